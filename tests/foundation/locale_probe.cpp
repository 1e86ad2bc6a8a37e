/*
 * Prints the decimal point of the system's locale as UTF-8 text.
 */
#include <QCoreApplication>
#include <QLocale>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%s\n", QString(QLocale::system().decimalPoint()).toUtf8().constData());
    return 0;
}
