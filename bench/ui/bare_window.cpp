// The anchor of the window's start-up: a bare QMainWindow that shows one
// QLabel, which sets up fonts as every window with a text does.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Грифограф")));
    window.show();
    return QApplication::exec();
}
