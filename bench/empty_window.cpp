// The floor the program's start-up is measured against: an empty Qt Widgets window with the
// program's title, shown the way the program shows its own. With --clock it also shows the time
// to the second at its foot, as the program's status bar does: the floor of an idle window that
// shows a running clock.
#include <cstring>

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    const bool clock = argc == 2 && std::strcmp(argv[1], "--clock") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velmora XP"));
    window.resize(750, 460);
    QTimer tick;
    if (clock) {
        auto *time = new QLabel(&window);
        time->setGeometry(8, 436, 400, 20);
        QObject::connect(&tick, &QTimer::timeout, time, [time] {
            time->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy H:mm:ss")));
        });
        tick.start(1000);
    }
    window.show();
    return QApplication::exec();
}
