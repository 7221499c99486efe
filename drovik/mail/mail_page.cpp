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

MailPage::MailPage(datastore::DataSet &data, const platform::Services &services, Notices &notices,
                   RunningSession &session, QTimer &mail, QWidget *parent)
    : QWidget(parent), data_(data), svc_(services), notices_(notices), session_(session), mail_(mail)
{
    build();
    connect(&mail_, &QTimer::timeout, this, &MailPage::mailTimer);
}

void MailPage::restore_option_boxes()
{
    suiCheckBox12->setChecked(datastore::is_set(settings().mail_check));
    proxy->setChecked(datastore::is_set(settings().mail_via_lan));
}

void MailPage::build()
{
    QWidget *page = this;
    auto *settings_group = named(new QGroupBox(QStringLiteral("Почтовые настройки"), page), "GroupBox8");
    auto *grid = new QGridLayout(settings_group);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(2);
    auto row = [&](int r, const QString &caption, QLineEdit *&box, const char *name, const QString &text) {
        box = named(new QLineEdit(text, settings_group), name);
        grid->addWidget(label_for(box, caption, settings_group), r, 0);
        grid->addWidget(box, r, 1);
    };
    row(0, QStringLiteral("Почтовый сервер POP3"), fsEdit1, "fsEdit1", QStringLiteral("pop.mail.ru"));
    row(1, QStringLiteral("Имя пользователя"), fsEdit2, "fsEdit2", QString());
    row(2, QStringLiteral("Пароль"), fsEdit3, "fsEdit3", QString());
    row(3, QStringLiteral("Порт (110)"), fsEdit4, "fsEdit4", QStringLiteral("110"));
    row(4, QStringLiteral("Ваш e-mail:"), Address, "Address", QString());
    fsEdit3->setEchoMode(QLineEdit::Password);
    suiButton15 = named(new QPushButton(QStringLiteral("Сохранить"), settings_group), "suiButton15");
    grid->addWidget(suiButton15, 5, 0);
    grid->addWidget(new QLabel(QStringLiteral("Проверка почты каждые 5 минут"), settings_group), 6, 0, 1, 2);

    proxy = named(new QCheckBox(QStringLiteral("Соединение через сетевую карту"), page), "proxy");
    suiCheckBox12 = named(new QCheckBox(QStringLiteral("Проверять почту"), page), "suiCheckBox12");
    suiButton16 = named(new QPushButton(QStringLiteral("Проверить почту"), page), "suiButton16");
    suiButton17 = named(new QPushButton(QStringLiteral("Удалить с сервера отмеченное"), page), "suiButton17");
    auto *warning = new QLabel(QStringLiteral("Будьте осторожны! Не пользуйтесь проверкой почты, если у вас имеются "
                                              "строго конфенденциальные данные!"),
                               page);
    warning->setWordWrap(true);
    auto *actions = new QVBoxLayout;
    actions->setSpacing(2);
    for (QWidget *w : std::initializer_list<QWidget *>{proxy, suiCheckBox12, suiButton16, suiButton17, warning})
        actions->addWidget(w);
    actions->addStretch(1);

    // The whole width of the page, as tall as its text: an error with the server's words runs to
    // several lines and is never cut.
    Label61 = named(new QLabel(QStringLiteral("Проверка почты: неактивна"), page), "Label61");
    Label61->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label61->setWordWrap(true);
    Label61->setTextFormat(Qt::PlainText);
    Label61->setTextInteractionFlags(Qt::TextSelectableByMouse);

    MailLV = named(new QTableView(page), "MailLV");
    MailLV->setAccessibleName(QStringLiteral("Сообщения на сервере"));
    mail_rows_ = new MailListModel(MailLV);
    MailLV->setModel(mail_rows_);
    fit_columns();
    MailLV->horizontalHeader()->setStretchLastSection(true);
    MailLV->setShowGrid(true);
    MailLV->setSelectionBehavior(QAbstractItemView::SelectRows);
    MailLV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MailLV->setSortingEnabled(false);
    MailLV->verticalHeader()->hide();
    MailLV->verticalHeader()->setDefaultSectionSize(20);
    MailLV->setWordWrap(false);
    platform::keys_as_a_list(MailLV);
    // Space ticks the row the focus is on, whichever of its cells is current.
    MailLV->installEventFilter(this);

    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(settings_group, 318);
    top->addLayout(actions, 252);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(6, 0, 6, 6);
    column->setSpacing(4);
    column->addLayout(top);
    column->addWidget(Label61);
    column->addWidget(MailLV, 1);

    connect(suiButton15, &QPushButton::clicked, this, &MailPage::fsBitBtn11Click);
    connect(suiButton16, &QPushButton::clicked, this, &MailPage::fsBitBtn14Click);
    connect(suiButton17, &QPushButton::clicked, this, &MailPage::fsBitBtn13Click);
    connect(proxy, &QCheckBox::clicked, this, &MailPage::proxyClick);
    connect(suiCheckBox12, &QCheckBox::clicked, this, &MailPage::suiCheckBox12Click);
}

bool MailPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != MailLV || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<const QKeyEvent *>(event);
    const QModelIndex current = MailLV->currentIndex();
    // A row is selected whole, so the user sees no cell of it apart from the others: only the
    // tick box's own cell would take Space otherwise.
    if ((key->key() != Qt::Key_Space && key->key() != Qt::Key_Select) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !current.isValid())
        return QWidget::eventFilter(watched, event);
    const QModelIndex box = mail_rows_->index(current.row(), 0);
    const bool ticked = box.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    mail_rows_->setData(box, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    return true;
}

void MailPage::fit_columns()
{
    // The designed widths, or what the header and the cells need, up to three times as much: a
    // longer text ends in "..." and shows whole on hovering.
    constexpr int kWidths[] = {110, 110, 110, 170, 60};
    const QAbstractItemView &view = *MailLV;
    for (int c = 0; c < mail_rows_->columnCount(); ++c) {
        const int needed = std::max(MailLV->horizontalHeader()->sectionSizeHint(c), view.sizeHintForColumn(c));
        MailLV->setColumnWidth(c, std::clamp(needed, kWidths[c], 3 * kWidths[c]));
    }
}

void MailPage::TabSheet5Show()
{
    auto &p = data_.providers;
    Address->setText(datastore::mail_address(p).text().toLower());
    fsEdit1->setText(datastore::pop3_server(p).text());
    fsEdit2->setText(datastore::pop3_user(p).text());
    fsEdit4->setText(settings().pop3_port.text());
    fsEdit3->setText(QString(static_cast<qsizetype>(datastore::pop3_password(p).bytes().size()), u'*'));
}

void MailPage::fsBitBtn11Click()
{
    auto &p = data_.providers;
    datastore::mail_address(p).assign(Address->text().toLower().left(50));
    datastore::pop3_server(p).assign(fsEdit1->text().left(50));
    datastore::pop3_user(p).assign(fsEdit2->text().left(50));
    settings().pop3_port.assign(fsEdit4->text().left(10));
    if (!is_mask(fsEdit3->text())) {
        const std::string typed = datastore::to_cp1251(fsEdit3->text().left(50));
        // Stored in Windows-1251: a character it cannot hold would change the password.
        if (datastore::from_cp1251(typed) != fsEdit3->text().left(50)) {
            svc_.dialogs.message(QStringLiteral("Пароль может содержать только русские и латинские буквы, цифры и знаки."),
                                 platform::MessageIcon::Error, platform::MessageButtons::Ok);
            return;
        }
        datastore::pop3_password(p).assign_bytes(
            datastore::scramble(typed, "947", datastore::ScrambleDirection::Forward));
    }
    fsEdit3->setText(masked(fsEdit3->text()));
}

void MailPage::proxyClick()
{
    settings().mail_via_lan = proxy->isChecked() ? 1 : 0;
}

void MailPage::suiCheckBox12Click()
{
    settings().mail_check = suiCheckBox12->isChecked() ? 1 : 0;
}
