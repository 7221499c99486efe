// The floor the program's start-up is measured against: an empty Qt Widgets window with the
// program's title, shown the way the program shows its own.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velmora XP"));
    window.resize(750, 460);
    window.show();
    return QApplication::exec();
}
