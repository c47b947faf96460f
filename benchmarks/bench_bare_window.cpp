// The reference of bench_startup: a Qt Widgets program that shows one empty window the size of the
// logon form and waits.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1005, 680);
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.show();
    return app.exec();
}
