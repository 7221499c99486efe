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

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    return named(new QLabel(text, parent), name);
}

} // namespace

ModemPage::ModemPage(datastore::DataSet &data, const platform::Services &services, Notices &notices,
                     RunningSession &session, QWidget *parent)
    : QWidget(parent), data_(data), svc_(services), notices_(notices), session_(session)
{
    build();
    connect(suiButton5, &QPushButton::clicked, this, &ModemPage::browser_options_asked);
    connect(suiButton11, &QPushButton::clicked, this, &ModemPage::suiButton11Click);
    connect(suiButton22, &QPushButton::clicked, this, &ModemPage::tariff_window_asked);
    connect(suiButton4, &QPushButton::clicked, this, &ModemPage::Button4Click);
    connect(suiButton6, &QPushButton::clicked, this, &ModemPage::fsBitBtn9Click);
    // The arrow keys choose a provider as a click does; a click on the current row shows it again.
    connect(lstEntries, &QListWidget::currentRowChanged, this, &ModemPage::lstEntries1Click);
    connect(lstEntries, &QListWidget::itemClicked, this, &ModemPage::lstEntries1Click);
    connect(suiCheckBox3, &QCheckBox::clicked, this, &ModemPage::suiCheckBox3Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &ModemPage::CheckBox1Click);
}

void ModemPage::build()
{
    QWidget *page = this;
    lstEntries = named(new QListWidget(page), "lstEntries");
    lstEntries->setAccessibleName(QStringLiteral("Подключения"));
    lstEntries->setMinimumWidth(150);
    platform::keys_as_a_list(lstEntries);

    GroupBox1 = named(new QGroupBox(QStringLiteral("Информация о провайдере"), page), "GroupBox1");
    auto *info = new QGridLayout(GroupBox1);
    info->setContentsMargins(6, 2, 6, 2);
    info->setVerticalSpacing(6);
    auto pair = [&](int row, const char *caption_name, const QString &caption, QLabel *&value, const char *value_name,
                    const QString &start) {
        info->addWidget(label(GroupBox1, caption_name, caption), row, 0);
        value = label(GroupBox1, value_name, start);
        info->addWidget(value, row, 1, 1, 2);
    };
    pair(0, "Label5", QStringLiteral("Потраченое время:"), Label6, "Label6", QStringLiteral("00:00:00"));
    pair(1, "Label7", QStringLiteral("Cумма на счете:"), Label8, "Label8", QStringLiteral("0"));
    pair(2, "Label42", QStringLiteral("Предполагаемый остаток времени*:"), Label43, "Label43", QStringLiteral("0"));
    pair(3, "Label11", QStringLiteral("Число звонков:"), Label12, "Label12", QStringLiteral("0"));
    pair(4, "Label44", QStringLiteral("Дата и время последнего звонка:"), Label45, "Label45", QStringLiteral("3"));
    Label62 = label(GroupBox1, "Label62", QStringLiteral("IP адрес:"));
    info->addWidget(Label62, 5, 0, 1, 3);
    info->addWidget(label(GroupBox1, "Label53", QStringLiteral("* Расчет по максимальному тарифу")), 6, 0, 1, 3);
    Image9 = named(new WarningPicture(20, GroupBox1), "Image9");
    Image9->setAccessibleName(QStringLiteral("Сумма на счете не больше нуля"));
    info->addWidget(Image9, 1, 3);
    suiCheckBox3 = named(new QCheckBox(QStringLiteral("Показ счета за текущий месяц"), GroupBox1), "suiCheckBox3");
    info->addWidget(suiCheckBox3, 7, 0, 1, 3);
    info->setColumnStretch(1, 1);
    suiButton11 = named(new QPushButton(QStringLiteral("Переименовать"), GroupBox1), "suiButton11");
    suiButton22 = named(new QPushButton(QStringLiteral("Настройки тарифов"), GroupBox1), "suiButton22");
    suiButton4 = named(new QPushButton(QStringLiteral("Свойства подключения"), GroupBox1), "suiButton4");
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    for (QPushButton *b : {suiButton11, suiButton22, suiButton4})
        buttons->addWidget(b);
    info->addLayout(buttons, 8, 0, 1, 4);

    GroupBox2 = named(new QGroupBox(QStringLiteral("Статистика активного подключения"), page), "GroupBox2");
    auto *live = new QGridLayout(GroupBox2);
    live->setContentsMargins(6, 2, 6, 2);
    live->setVerticalSpacing(0);
    Label23 = label(GroupBox2, "Label23", QStringLiteral("Байт принято: 0   Байт отправлено: 0"));
    live->addWidget(Label23, 0, 0, 1, 3);
    const std::tuple<const char *, QString, QLabel **, const char *, QString> timers[] = {
        {"GroupBox3", QStringLiteral("Время сеанса"), &Label14, "Label14", QStringLiteral("0:00:00")},
        {"GroupBox4", QStringLiteral("Полное время"), &Label13, "Label13", QStringLiteral("0:00:00")},
        {"GroupBox5", QStringLiteral("Прогноз отключения"), &Label15, "Label15", QStringLiteral("0 сут. 0:00:00")},
    };
    int column = 0;
    for (const auto &[group_name, caption, value, value_name, start] : timers) {
        auto *group = named(new QGroupBox(caption, GroupBox2), group_name);
        // A box inside another is said by the outer one's title unless it is named.
        group->setAccessibleName(caption);
        auto *inside = new QVBoxLayout(group);
        inside->setContentsMargins(6, 0, 6, 2);
        *value = label(group, value_name, start);
        inside->addWidget(*value);
        live->addWidget(group, 1, column++);
    }
    Label17 = label(GroupBox2, "Label17", QStringLiteral("Сумма на счете - 0"));
    Label18 = label(GroupBox2, "Label18", QStringLiteral("Текущий тариф - 0"));
    live->addWidget(Label17, 2, 0);
    live->addWidget(Label18, 2, 1);
    CheckBox1 = named(new QCheckBox(QStringLiteral("Предупредить за 5 минут до отключения"), GroupBox2), "CheckBox1");
    live->addWidget(CheckBox1, 3, 0, 1, 2);
    Image5 = named(new WarningPicture(20, GroupBox2), "Image5");
    Image5->setAccessibleName(QStringLiteral("Слежение за модемом отключено"));
    live->addWidget(Image5, 3, 2, Qt::AlignRight);

    Label58 = label(page, "Label58", QStringLiteral("Модем:"));
    Label59 = label(page, "Label59", QStringLiteral("Порт модема:"));
    suiButton6 = named(new QPushButton(QStringLiteral("Создать подключение"), page), "suiButton6");
    suiButton5 = named(new QPushButton(QStringLiteral("Свойства обозревателя"), page), "suiButton5");
    auto *modem = new QVBoxLayout;
    modem->setSpacing(2);
    modem->addWidget(Label58);
    modem->addWidget(Label59);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(modem, 1);
    bottom->addWidget(suiButton6);
    bottom->addWidget(suiButton5);

    // The list takes what room the window gives; the provider's figures keep their own.
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->addWidget(lstEntries, 0, 0);
    // A taller window gives its room to the list, not to gaps between the panel's lines.
    grid->addWidget(GroupBox1, 0, 1, Qt::AlignTop);
    grid->addWidget(GroupBox2, 1, 0, 1, 2);
    grid->addLayout(bottom, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);
}

std::vector<QString> ModemPage::shown_entries() const
{
    std::vector<QString> entries;
    for (int i = 0; i < lstEntries->count(); ++i)
        entries.push_back(lstEntries->item(i)->text());
    return entries;
}

void ModemPage::show_entries(const std::vector<QString> &entries)
{
    if (entries == shown_entries())
        return;
    const int remembered = lstEntries->currentRow();
    // Refilling the list is not the user choosing a provider.
    const QSignalBlocker quiet(lstEntries);
    lstEntries->clear();
    for (const QString &entry : entries) {
        lstEntries->addItem(entry);
        // A name wider than the list ends in "..." there; the whole of it shows on hovering.
        lstEntries->item(lstEntries->count() - 1)->setToolTip(entry);
    }
    if (remembered >= 0 && remembered < lstEntries->count())
        lstEntries->setCurrentRow(remembered);
}

void ModemPage::show_panel(bool shown)
{
    GroupBox1->setVisible(shown);
}

void ModemPage::enable_panel(bool enabled)
{
    GroupBox1->setEnabled(enabled);
}

void ModemPage::restore_option_boxes()
{
    suiCheckBox3->setChecked(datastore::provider_flags(data_.providers, 1).show_month_bill != 0);
    CheckBox1->setChecked(datastore::is_set(settings().warn_5min));
}

void ModemPage::show_modem(const QString &name, const QString &port)
{
    Label58->setText(QStringLiteral("Модем: ") + name);
    Label59->setText(QStringLiteral("Порт модема: ") + port);
}

void ModemPage::show_modem_watch_state(bool off)
{
    Image5->setVisible(off);
}

void ModemPage::show_session_provider(const QString &name)
{
    GroupBox2->setTitle(QStringLiteral("Статистика активного подключения к ") + name);
}

void ModemPage::show_no_session()
{
    GroupBox2->setTitle(QStringLiteral("Статистика активного подключения"));
}

namespace {

// A byte count with its digits grouped in threes, as the Russian convention writes them.
QString grouped(std::int64_t value)
{
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QChar(0x00A0));
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

} // namespace

void ModemPage::show_traffic(std::int64_t bytes_in, std::int64_t bytes_out)
{
    Label23->setText(QStringLiteral("Байт принято: ") + grouped(bytes_in) + QStringLiteral("   Байт отправлено: ") +
                     grouped(bytes_out));
}

void ModemPage::show_times(datastore::TDateTime session, datastore::TDateTime total)
{
    const datastore::Formats &f = datastore::Formats::russian();
    Label14->setText(f.time_text(session));
    Label13->setText(f.time_text(total));
}

void ModemPage::show_balance(const QString &text)
{
    Label17->setText(text);
}

void ModemPage::show_rate(float price)
{
    Label18->setText(QStringLiteral("Текущий тариф - ") + datastore::realtostr(3, price));
}

void ModemPage::show_forecast(const QString &text)
{
    Label15->setText(text);
}

void ModemPage::reset_session_labels()
{
    Label14->setText(QStringLiteral("0:00:00"));
    Label13->setText(QStringLiteral("0:00:00"));
    Label15->setText(QStringLiteral("0 сут. 0:00:00"));
    Label17->setText(QStringLiteral("Сумма на счете - 0"));
    Label18->setText(QStringLiteral("Текущий тариф - 0"));
    Label23->setText(QStringLiteral("Байт принято: 0   Байт отправлено: 0"));
}
