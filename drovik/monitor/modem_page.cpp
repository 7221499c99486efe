// The "Модем" page: the provider list and panel, the running connection's figures, the modem.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "drovik/monitor/modem_page.h"

#include "datastore/formats.h"
#include "drovik/monitor/running_session.h"
#include "drovik/shell/warning_picture.h"
#include "drovik/shell/widgets.h"
#include "platform/list_keys.h"

namespace {

// Creates a label parented to the given widget and passes it through named, which sets its
// objectName and returns the label so the call can be used inline.
QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    return named(new QLabel(text, parent), name);
}

} // namespace

ModemPage::ModemPage(datastore::DataSet &data, const platform::Services &services, Notices &notices,
                     RunningSession &session, QWidget *parent)
    : QWidget(parent), data_(data), svc_(services), notices_(notices), session_(session)
{
    // The controls must exist before the connections below, which take their pointers.
    build();
    // These clicks go straight on to browser_options_asked and tariff_window_asked, with no
    // handler of the page in between.
    connect(browser_options_button_, &QPushButton::clicked, this, &ModemPage::browser_options_asked);
    connect(rename_button_, &QPushButton::clicked, this, &ModemPage::on_rename_clicked);
    connect(tariff_settings_button_, &QPushButton::clicked, this, &ModemPage::tariff_window_asked);
    connect(entry_properties_button_, &QPushButton::clicked, this, &ModemPage::on_entry_properties_clicked);
    connect(create_entry_button_, &QPushButton::clicked, this, &ModemPage::on_create_entry_clicked);
    // The arrow keys choose a provider as a click does; a click on the current row shows it again.
    connect(entries_list_, &QListWidget::currentRowChanged, this, &ModemPage::on_entries_changed);
    connect(entries_list_, &QListWidget::itemClicked, this, &ModemPage::on_entries_changed);
    // Both boxes answer clicked and not toggled, so the setChecked calls in restore_option_boxes
    // change them without running their handlers; only the user's click does.
    connect(month_bill_check_, &QCheckBox::clicked, this, &ModemPage::on_month_bill_clicked);
    connect(five_minute_warning_check_, &QCheckBox::clicked, this, &ModemPage::on_five_minute_warning_clicked);
}

void ModemPage::build()
{
    QWidget *page = this;
    entries_list_ = named(new QListWidget(page), "lstEntries");
    entries_list_->setAccessibleName(tr("Подключения"));
    entries_list_->setMinimumWidth(150);
    platform::keys_as_a_list(entries_list_);

    provider_group_ = named(new QGroupBox(tr("Информация о провайдере"), page), "GroupBox1");
    auto *info = new QGridLayout(provider_group_);
    info->setContentsMargins(6, 2, 6, 2);
    info->setVerticalSpacing(6);
    // Puts a caption in column 0 and a value label spanning columns 1 and 2 of the given row, and
    // stores the value label into the member passed by reference, so each call both lays out and
    // fills one field.
    auto pair = [&](int row, const char *caption_name, const QString &caption, QLabel *&value, const char *value_name,
                    const QString &start) {
        info->addWidget(label(provider_group_, caption_name, caption), row, 0);
        value = label(provider_group_, value_name, start);
        info->addWidget(value, row, 1, 1, 2);
    };
    pair(0, "Label5", tr("Потраченое время:"), logged_time_label_, "Label6", QStringLiteral("00:00:00"));
    pair(1, "Label7", tr("Cумма на счете:"), balance_label_, "Label8", QStringLiteral("0"));
    pair(2, "Label42", tr("Предполагаемый остаток времени*:"), time_left_label_, "Label43",
         QStringLiteral("0"));
    pair(3, "Label11", tr("Число звонков:"), call_count_label_, "Label12", QStringLiteral("0"));
    pair(4, "Label44", tr("Дата и время последнего звонка:"), last_call_label_, "Label45",
         QStringLiteral("3"));
    server_ip_label_ = label(provider_group_, "Label62", tr("IP адрес:"));
    // The IP line spans the three text columns, since it carries its own caption and value
    // together.
    info->addWidget(server_ip_label_, 5, 0, 1, 3);
    info->addWidget(label(provider_group_, "Label53", tr("* Расчет по максимальному тарифу")), 6, 0, 1, 3);
    // The warning picture sits in column 3 of row 1, next to the balance it is about.
    balance_warning_picture_ = named(new WarningPicture(20, provider_group_), "Image9");
    balance_warning_picture_->setAccessibleName(tr("Сумма на счете не больше нуля"));
    info->addWidget(balance_warning_picture_, 1, 3);
    month_bill_check_ =
        named(new QCheckBox(tr("Показ счета за текущий месяц"), provider_group_), "suiCheckBox3");
    info->addWidget(month_bill_check_, 7, 0, 1, 3);
    // Only the value column stretches, so the captions keep their width and the values take any
    // extra room.
    info->setColumnStretch(1, 1);
    rename_button_ = named(new QPushButton(tr("Переименовать"), provider_group_), "suiButton11");
    tariff_settings_button_ =
        named(new QPushButton(tr("Настройки тарифов"), provider_group_), "suiButton22");
    entry_properties_button_ =
        named(new QPushButton(tr("Свойства подключения"), provider_group_), "suiButton4");
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    for (QPushButton *b : {rename_button_, tariff_settings_button_, entry_properties_button_})
        buttons->addWidget(b);
    // The button row spans all four columns, the picture's column included.
    info->addLayout(buttons, 8, 0, 1, 4);

    session_group_ = named(new QGroupBox(tr("Статистика активного подключения"), page), "GroupBox2");
    auto *live = new QGridLayout(session_group_);
    live->setContentsMargins(6, 2, 6, 2);
    live->setVerticalSpacing(0);
    traffic_label_ = label(session_group_, "Label23", tr("Байт принято: 0   Байт отправлено: 0"));
    live->addWidget(traffic_label_, 0, 0, 1, 3);
    // Each entry gives the box's objectName, its caption, the address of the member that receives
    // the value label, the value's objectName and its start text; the loop below builds the three
    // boxes side by side in row 1.
    const std::tuple<const char *, QString, QLabel **, const char *, QString> timers[] = {
        {"GroupBox3", tr("Время сеанса"), &session_time_label_, "Label14", QStringLiteral("0:00:00")},
        {"GroupBox4", tr("Полное время"), &total_time_label_, "Label13", QStringLiteral("0:00:00")},
        {"GroupBox5", tr("Прогноз отключения"), &forecast_label_, "Label15",
         tr("0 сут. 0:00:00")},
    };
    int column = 0;
    for (const auto &[group_name, caption, value, value_name, start] : timers) {
        auto *group = named(new QGroupBox(caption, session_group_), group_name);
        // A box inside another is said by the outer one's title unless it is named.
        group->setAccessibleName(caption);
        auto *inside = new QVBoxLayout(group);
        inside->setContentsMargins(6, 0, 6, 2);
        *value = label(group, value_name, start);
        inside->addWidget(*value);
        // The boxes land in columns 0, 1 and 2 in table order.
        live->addWidget(group, 1, column++);
    }
    session_balance_label_ = label(session_group_, "Label17", tr("Сумма на счете - 0"));
    rate_label_ = label(session_group_, "Label18", tr("Текущий тариф - 0"));
    live->addWidget(session_balance_label_, 2, 0);
    live->addWidget(rate_label_, 2, 1);
    five_minute_warning_check_ =
        named(new QCheckBox(tr("Предупредить за 5 минут до отключения"), session_group_), "CheckBox1");
    live->addWidget(five_minute_warning_check_, 3, 0, 1, 2);
    modem_watch_off_picture_ = named(new WarningPicture(20, session_group_), "Image5");
    modem_watch_off_picture_->setAccessibleName(tr("Слежение за модемом отключено"));
    // The picture shares row 3 with the checkbox, kept to the right edge of the third column.
    live->addWidget(modem_watch_off_picture_, 3, 2, Qt::AlignRight);

    modem_label_ = label(page, "Label58", tr("Модем:"));
    modem_port_label_ = label(page, "Label59", tr("Порт модема:"));
    create_entry_button_ = named(new QPushButton(tr("Создать подключение"), page), "suiButton6");
    browser_options_button_ = named(new QPushButton(tr("Свойства обозревателя"), page), "suiButton5");
    auto *modem = new QVBoxLayout;
    modem->setSpacing(2);
    modem->addWidget(modem_label_);
    modem->addWidget(modem_port_label_);
    auto *bottom = new QHBoxLayout;
    // Stretch 1 gives spare width to the modem's two labels, so the buttons keep their own size at
    // the right.
    bottom->addLayout(modem, 1);
    bottom->addWidget(create_entry_button_);
    bottom->addWidget(browser_options_button_);

    // The list takes what room the window gives; the provider's figures keep their own.
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->addWidget(entries_list_, 0, 0);
    // A taller window gives its room to the list, not to gaps between the panel's lines.
    grid->addWidget(provider_group_, 0, 1, Qt::AlignTop);
    grid->addWidget(session_group_, 1, 0, 1, 2);
    grid->addLayout(bottom, 2, 0, 1, 2);
    // Column 0 and row 0 are the only stretching ones, so spare width and height both go to the
    // entries list.
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);
}

// Returns the item texts in row order; show_entries compares against this to tell whether the list
// needs refilling.
std::vector<QString> ModemPage::shown_entries() const
{
    std::vector<QString> entries;
    for (int i = 0; i < entries_list_->count(); ++i)
        entries.push_back(entries_list_->item(i)->text());
    return entries;
}

void ModemPage::show_entries(const std::vector<QString> &entries)
{
    // An unchanged list is left alone, so its selection and scroll position stay and no refill
    // happens.
    if (entries == shown_entries())
        return;
    // The choice is kept by row index, not by name: after a refill the same index may hold another
    // provider, and an index past the new end leaves no row set here.
    const int remembered = entries_list_->currentRow();
    // Refilling the list is not the user choosing a provider.
    const QSignalBlocker quiet(entries_list_);
    entries_list_->clear();
    for (const QString &entry : entries) {
        entries_list_->addItem(entry);
        // A name wider than the list ends in "..." there; the whole of it shows on hovering.
        entries_list_->item(entries_list_->count() - 1)->setToolTip(entry);
    }
    if (remembered >= 0 && remembered < entries_list_->count())
        entries_list_->setCurrentRow(remembered);
}

void ModemPage::show_panel(bool shown)
{
    provider_group_->setVisible(shown);
}

void ModemPage::enable_panel(bool enabled)
{
    provider_group_->setEnabled(enabled);
}

void ModemPage::restore_option_boxes()
{
    // setChecked does not emit clicked, so restoring the boxes does not write the settings back
    // through their handlers.
    month_bill_check_->setChecked(datastore::provider_flags(data_.providers, 1).show_month_bill != 0);
    five_minute_warning_check_->setChecked(datastore::is_set(settings().warn_5min));
}

void ModemPage::show_modem(const QString &name, const QString &port)
{
    modem_label_->setText(tr("Модем: %1").arg(name));
    modem_port_label_->setText(tr("Порт модема: %1").arg(port));
}

void ModemPage::show_modem_watch_state(bool off)
{
    modem_watch_off_picture_->setVisible(off);
}

void ModemPage::show_session_provider(const QString &name)
{
    // show_no_session puts back the plain title once the session is over.
    session_group_->setTitle(tr("Статистика активного подключения к %1").arg(name));
}

void ModemPage::show_no_session()
{
    session_group_->setTitle(tr("Статистика активного подключения"));
}

namespace {

// A byte count with its digits grouped in threes, as the Russian convention writes them.
QString grouped(std::int64_t value)
{
    // Digits are grouped on the absolute value and the minus sign added afterwards, so it is never
    // counted as a digit. For 1234567, digits has size 7: a space goes in at 4 ("1234 567"), then
    // at 1 ("1 234 567"), then i becomes -2 and the loop stops. The space is a non-breaking one,
    // so a number never wraps inside the label.
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QChar(0x00A0));
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

} // namespace

void ModemPage::show_traffic(std::int64_t bytes_in, std::int64_t bytes_out)
{
    // A single two-argument arg fills %1 and %2 in one pass, so text substituted for %1 is not
    // scanned again for %2.
    traffic_label_->setText(tr("Байт принято: %1   Байт отправлено: %2").arg(grouped(bytes_in), grouped(bytes_out)));
}

void ModemPage::show_times(datastore::TDateTime session, datastore::TDateTime total)
{
    // Session and total time use the Russian formats whatever the system locale is.
    const datastore::Formats &f = datastore::Formats::russian();
    session_time_label_->setText(f.time_text(session));
    total_time_label_->setText(f.time_text(total));
}

void ModemPage::show_balance(const QString &text)
{
    session_balance_label_->setText(text);
}

void ModemPage::show_rate(float price)
{
    rate_label_->setText(tr("Текущий тариф - %1").arg(datastore::realtostr(3, price)));
}

void ModemPage::show_forecast(const QString &text)
{
    forecast_label_->setText(text);
}

// These are the same start texts that build gives the labels, so the two places must change
// together. The session box's title is not touched here; show_no_session resets it.
void ModemPage::reset_session_labels()
{
    session_time_label_->setText(QStringLiteral("0:00:00"));
    total_time_label_->setText(QStringLiteral("0:00:00"));
    forecast_label_->setText(tr("0 сут. 0:00:00"));
    session_balance_label_->setText(tr("Сумма на счете - 0"));
    rate_label_->setText(tr("Текущий тариф - 0"));
    traffic_label_->setText(tr("Байт принято: 0   Байт отправлено: 0"));
}
