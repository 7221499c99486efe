/*
 * Shows the program's questions as Qt modal dialogs until stop_asking is called; from then on
 * messages are printed to standard error and every call returns no answer. run records the dialog
 * being executed in a guarded pointer, so stop_asking can reject it from inside its event loop.
 * Each caller checks stopped_ again once exec returns, so a box closed that way never yields the
 * button it showed. The caption and icon follow the message's kind, with the application's display
 * name as the caption when there is none.
 */
#include "linux_dialogs.h"

#include <cstdio>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

// Off unless asked for (QT_LOGGING_RULES="velmora.dialogs.info=true"): tells on standard error
// which box is open, the one thing a headless run cannot otherwise show.
Q_LOGGING_CATEGORY(lcDialogs, "velmora.dialogs", QtWarningMsg)

QString caption_of(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error: return QCoreApplication::translate("LinuxDialogs", "Ошибка");
    case MessageIcon::Information: return QCoreApplication::translate("LinuxDialogs", "Информация");
    case MessageIcon::Confirmation: return QCoreApplication::translate("LinuxDialogs", "Подтверждение");
    case MessageIcon::None: break;
    }
    return QApplication::applicationDisplayName();
}

QMessageBox::Icon qt_icon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Confirmation: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void LinuxDialogs::stop_asking()
{
    // Set before the box is closed, so the caller's check after exec already sees the stop and
    // returns no answer.
    stopped_ = true;
    if (!open_)
        return;
    // Closed unanswered, what it said goes where the later messages go.
    if (const auto *box = qobject_cast<QMessageBox *>(open_))
        std::fprintf(stderr, "%s\n", qUtf8Printable(box->text()));
    // Rejecting ends the dialog's exec, which hands control back to run and then to the waiting
    // caller.
    open_->done(QDialog::Rejected);
}

int LinuxDialogs::run(QDialog &dialog)
{
    // open_ is a QPointer, so it reads null once the dialog is destroyed; it is cleared after exec
    // so that stop_asking only closes a dialog that is still running.
    open_ = &dialog;
    const int result = dialog.exec();
    open_ = nullptr;
    return result;
}

Answer LinuxDialogs::message(const QString &text, MessageIcon icon, MessageButtons buttons)
{
    if (stopped_) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
        return Answer::None;
    }
    // The messages break their lines with a carriage return alone.
    QString shown = text;
    // Order matters: "\r\n" is replaced first so that it becomes one break, e.g. "a\r\nb" gives
    // "a\nb", where replacing lone "\r" first would give "a\n\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QMessageBox box(qt_icon(icon), caption_of(icon), shown, QMessageBox::NoButton, QApplication::activeWindow());
    QAbstractButton *ok = nullptr;
    QAbstractButton *yes = nullptr;
    QAbstractButton *no = nullptr;
    switch (buttons) {
    case MessageButtons::Ok: ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole); break;
    case MessageButtons::Yes: yes = box.addButton(tr("Да"), QMessageBox::YesRole); break;
    case MessageButtons::YesNo:
        yes = box.addButton(tr("Да"), QMessageBox::YesRole);
        no = box.addButton(tr("Нет"), QMessageBox::NoRole);
        // Escape picks No.
        box.setEscapeButton(no);
        break;
    }
    qCInfo(lcDialogs, "box open: %s", qUtf8Printable(shown));
    run(box);
    // A box closed because the program is ending gives no answer, whatever it shows.
    const QAbstractButton *clicked = box.clickedButton();
    // A null clicked button gives no answer, as does any stop during exec.
    if (stopped_ || clicked == nullptr)
        return Answer::None;
    if (clicked == ok)
        return Answer::Ok;
    if (clicked == yes)
        return Answer::Yes;
    if (clicked == no)
        return Answer::No;
    return Answer::None;
}

std::optional<QString> LinuxDialogs::input_box(const QString &caption, const QString &prompt, const QString &value)
{
    if (stopped_)
        return std::nullopt;
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    // A dialog that was accepted just as stop_asking ran still gives nothing.
    if (run(dialog) != QDialog::Accepted || stopped_)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> LinuxDialogs::open_file(const QString &caption, const QString &filter)
{
    if (stopped_)
        return std::nullopt;
    QFileDialog dialog(QApplication::activeWindow(), caption, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // ExistingFile lets only one file be chosen, so the first selected file is the answer; an
    // empty selection still counts as none.
    if (run(dialog) != QDialog::Accepted || stopped_ || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace platform
