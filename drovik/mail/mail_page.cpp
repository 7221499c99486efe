// The "Почта" page: its controls, the stored mail settings and the two options.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

#include "datastore/scramble.h"
#include "drovik/mail/mail_page.h"
#include "drovik/monitor/running_session.h"
#include "drovik/shell/notices.h"
#include "drovik/mail/mail_logic.h"
#include "drovik/shell/widgets.h"
#include "platform/list_keys.h"

// Builds the widgets, then ties the externally owned mail timer to start_mail_check.
// check_mail_in_session starts or stops it, and each expiry lists the mailbox.
MailPage::MailPage(datastore::DataSet &data, const platform::Services &services, Notices &notices,
                   RunningSession &session, QTimer &mail, QWidget *parent)
    : QWidget(parent), data_(data), svc_(services), notices_(notices), session_(session), mail_(mail)
{
    build();
    connect(&mail_, &QTimer::timeout, this, &MailPage::start_mail_check);
}

void MailPage::restore_option_boxes()
{
    mail_in_session_check_->setChecked(datastore::is_set(settings().mail_check));
    via_lan_check_->setChecked(datastore::is_set(settings().mail_via_lan));
}

void MailPage::build()
{
    QWidget *page = this;
    auto *settings_group = named(new QGroupBox(tr("Почтовые настройки"), page), "GroupBox8");
    auto *grid = new QGridLayout(settings_group);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(2);
    // Creates one labelled line edit in grid row r and writes its pointer through the reference,
    // so each member is set before build goes on.
    auto row = [&](int r, const QString &caption, QLineEdit *&box, const char *name, const QString &text) {
        box = named(new QLineEdit(text, settings_group), name);
        grid->addWidget(label_for(box, caption, settings_group), r, 0);
        grid->addWidget(box, r, 1);
    };
    row(0, tr("Почтовый сервер POP3"), server_edit_, "fsEdit1", QStringLiteral("pop.mail.ru"));
    row(1, tr("Имя пользователя"), user_edit_, "fsEdit2", QString());
    row(2, tr("Пароль"), password_edit_, "fsEdit3", QString());
    row(3, tr("Порт (110)"), port_edit_, "fsEdit4", QStringLiteral("110"));
    row(4, tr("Ваш e-mail:"), own_address_edit_, "Address", QString());
    password_edit_->setEchoMode(QLineEdit::Password);
    save_settings_button_ = named(new QPushButton(tr("Сохранить"), settings_group), "suiButton15");
    grid->addWidget(save_settings_button_, 5, 0);
    grid->addWidget(new QLabel(tr("Проверка почты каждые 5 минут"), settings_group), 6, 0, 1, 2);

    via_lan_check_ = named(new QCheckBox(tr("Соединение через сетевую карту"), page), "proxy");
    mail_in_session_check_ = named(new QCheckBox(tr("Проверять почту"), page), "suiCheckBox12");
    check_now_button_ = named(new QPushButton(tr("Проверить почту"), page), "suiButton16");
    delete_ticked_button_ = named(new QPushButton(tr("Удалить с сервера отмеченное"), page), "suiButton17");
    auto *warning = new QLabel(tr("Будьте осторожны! Не пользуйтесь проверкой почты, если у вас имеются "
                                  "строго конфенденциальные данные!"),
                               page);
    warning->setWordWrap(true);
    auto *actions = new QVBoxLayout;
    actions->setSpacing(2);
    for (QWidget *w : std::initializer_list<QWidget *>{via_lan_check_, mail_in_session_check_, check_now_button_,
                                                       delete_ticked_button_, warning})
        actions->addWidget(w);
    actions->addStretch(1);

    // The whole width of the page, as tall as its text: an error with the server's words runs to
    // several lines and is never cut.
    check_status_label_ = named(new QLabel(tr("Проверка почты: неактивна"), page), "Label61");
    check_status_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    check_status_label_->setWordWrap(true);
    // Plain text, so a server's reply with angle brackets or markup is shown literally.
    check_status_label_->setTextFormat(Qt::PlainText);
    check_status_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    messages_table_ = named(new QTableView(page), "MailLV");
    messages_table_->setAccessibleName(tr("Сообщения на сервере"));
    // Parented to the table, so it is destroyed with it. The widths fitted just after come from
    // the header captions alone, since no rows exist yet.
    mail_rows_ = new MailListModel(messages_table_);
    messages_table_->setModel(mail_rows_);
    fit_columns();
    messages_table_->horizontalHeader()->setStretchLastSection(true);
    messages_table_->setShowGrid(true);
    messages_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Texts cannot be edited in place. Ticks still change through the check box and through
    // eventFilter.
    messages_table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    messages_table_->setSortingEnabled(false);
    messages_table_->verticalHeader()->hide();
    messages_table_->verticalHeader()->setDefaultSectionSize(20);
    messages_table_->setWordWrap(false);
    platform::keys_as_a_list(messages_table_);
    // Space ticks the row the focus is on, whichever of its cells is current.
    messages_table_->installEventFilter(this);

    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(settings_group, 318);
    top->addLayout(actions, 252);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(6, 0, 6, 6);
    column->setSpacing(4);
    column->addLayout(top);
    column->addWidget(check_status_label_);
    column->addWidget(messages_table_, 1);

    connect(save_settings_button_, &QPushButton::clicked, this, &MailPage::on_save_settings_clicked);
    connect(check_now_button_, &QPushButton::clicked, this, &MailPage::on_check_now_clicked);
    connect(delete_ticked_button_, &QPushButton::clicked, this, &MailPage::on_delete_ticked_clicked);
    connect(via_lan_check_, &QCheckBox::clicked, this, &MailPage::on_via_lan_clicked);
    connect(mail_in_session_check_, &QCheckBox::clicked, this, &MailPage::on_mail_in_session_clicked);
}

// Space or Select, with no modifier other than the keypad one, toggles the current row's tick and
// is consumed. Every other event goes on to the base filter.
bool MailPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != messages_table_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<const QKeyEvent *>(event);
    const QModelIndex current = messages_table_->currentIndex();
    // A row is selected whole, so the user sees no cell of it apart from the others: only the
    // tick box's own cell would take Space otherwise.
    if ((key->key() != Qt::Key_Space && key->key() != Qt::Key_Select) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !current.isValid())
        return QWidget::eventFilter(watched, event);
    // Always column 0, whichever cell of the row is current, because that is the only checkable
    // cell.
    const QModelIndex box = mail_rows_->index(current.row(), 0);
    const bool ticked = box.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    mail_rows_->setData(box, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    return true;
}

// Column 0 needing 400 px gets clamp(400, 110, 330) = 330. Needing 50 px, it gets 110.
void MailPage::fit_columns()
{
    // The designed widths, or what the header and the cells need, up to three times as much: a
    // longer text ends in "..." and shows whole on hovering.
    constexpr int kWidths[] = {110, 110, 110, 170, 60};
    const QAbstractItemView &view = *messages_table_;
    for (int c = 0; c < mail_rows_->columnCount(); ++c) {
        const int needed = std::max(messages_table_->horizontalHeader()->sectionSizeHint(c), view.sizeHintForColumn(c));
        messages_table_->setColumnWidth(c, std::clamp(needed, kWidths[c], 3 * kWidths[c]));
    }
}

void MailPage::on_page_shown()
{
    auto &p = data_.providers;
    own_address_edit_->setText(datastore::mail_address(p).text().toLower());
    server_edit_->setText(datastore::pop3_server(p).text());
    user_edit_->setText(datastore::pop3_user(p).text());
    port_edit_->setText(settings().pop3_port.text());
    // One star per stored byte. Windows-1251 holds one byte per character, so this matches the
    // password's length.
    password_edit_->setText(QString(static_cast<qsizetype>(datastore::pop3_password(p).bytes().size()), u'*'));
}

void MailPage::on_save_settings_clicked()
{
    auto &p = data_.providers;
    // Each field is cut to 50 characters, and the port to 10, before it is stored.
    datastore::mail_address(p).assign(own_address_edit_->text().toLower().left(50));
    datastore::pop3_server(p).assign(server_edit_->text().left(50));
    datastore::pop3_user(p).assign(user_edit_->text().left(50));
    settings().pop3_port.assign(port_edit_->text().left(10));
    // A box holding any '*' is taken for the mask, and the stored password stays as it was.
    if (!is_mask(password_edit_->text())) {
        const std::string typed = datastore::to_cp1251(password_edit_->text().left(50));
        // Stored in Windows-1251: a character it cannot hold would change the password.
        if (datastore::from_cp1251(typed) != password_edit_->text().left(50)) {
            svc_.dialogs.message(tr("Пароль может содержать только русские и латинские буквы, цифры и знаки."),
                                 platform::MessageIcon::Error, platform::MessageButtons::Ok);
            return;
        }
        // Scrambled forward with "947". password_of reverses it with the same key before each mail
        // conversation.
        datastore::pop3_password(p).assign_bytes(
            datastore::scramble(typed, "947", datastore::ScrambleDirection::Forward));
    }
    // The box then shows the mask of the text it held, never the password itself.
    password_edit_->setText(masked(password_edit_->text()));
}

void MailPage::on_via_lan_clicked()
{
    // Stored as 1 or 0. mail_reachable and start_mail_check read this value to allow mail without
    // a dial-up session.
    settings().mail_via_lan = via_lan_check_->isChecked() ? 1 : 0;
}

void MailPage::on_mail_in_session_clicked()
{
    // check_mail_in_session runs the mail timer only while this is exactly 1.
    settings().mail_check = mail_in_session_check_->isChecked() ? 1 : 0;
}
