// The floor of the start-up measurement: the smallest Qt program that shows a window of the start form's
// size with one line of text.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Программа электронного анкетирования"));
    window.setFixedSize(481, 354);
    QLabel label(QStringLiteral("Пожалуйста, заполните все поля для начала работы"), &window);
    label.move(16, 12);
    window.show();
    return application.exec();
}
