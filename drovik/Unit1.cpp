#include "drovik/Unit1.h"

#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "drovik/adapters/network_page.h"
#include "drovik/monitor/session_monitor.h"

TForm1::TForm1(platform::Services services, std::filesystem::path data_folder)
    : svc_(services), notices_(svc_.dialogs), data_(datastore::make_data_set()),
      files_(std::move(data_folder), *data_, notices_), library_(svc_.tariff_library, notices_)
{
    build_frame();
    files_.before_settings_written([this] { network_page_->copy_card_save_params(); });
    build_tray_menu();
    svc_.single_instance.on_activation_request([this] { come_forward(); });
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Window managers forget a window's states when it is unmapped (hidden to the tray).
    if (window_locked_)
        show_taskbar_entry();
    if (!event->spontaneous())
        FormShow();
}

void TForm1::end_program()
{
    ending_ = true;
    // Ends nested loops too, so an open message box returns without an answer.
    QCoreApplication::exit(0);
}

void TForm1::end_unattended()
{
    svc_.dialogs.stop_asking();
    end_program();
}

void TForm1::exitbutClick()
{
    end_program();
}

void TForm1::Button21Click()
{
    monitor_->Inet_disconnect();
}

void TForm1::show_session_state(bool online)
{
    Button21->setVisible(online);
    Image13->setVisible(online);
    Image14->setVisible(!online);
    Hint1->setEnabled(online);
    N23->setEnabled(online);
}

void TForm1::show_hang_up_pending(bool pending)
{
    Button21->setEnabled(!pending);
    Button21->setText(pending ? QStringLiteral("Связь разрывается...") : QStringLiteral("Разорвать связь"));
    // The hang-up may keep the event loop from painting for seconds: the press shows at once.
    if (pending)
        Button21->repaint();
}

void TForm1::come_forward()
{
    // As "Главное окно" does, but only ever taking the tray icon away.
    if (svc_.tray.visible())
        N3Click();
    else
        show_window();
}

QString TForm1::status_text(int panel) const
{
    return status_panels.at(static_cast<std::size_t>(panel))->text();
}

void TForm1::set_status_text(int panel, const QString &text)
{
    status_panels.at(static_cast<std::size_t>(panel))->setText(text);
}
