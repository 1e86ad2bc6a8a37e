// The program karvelo: one instance per user on the display, the login, the main window.
#include "commandport.h"
#include "idrawfacade.h"
#include "mainwindow.h"
#include "printabletext.h"
#include "qmyapplication.h"
#include "shellboxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTranslator>

namespace {
void criticalBox(const QString &text)
{
    ShellBoxes::showOk(nullptr, QMessageBox::Critical, text, QCoreApplication::translate("this", "OK"), 150);
}
} // namespace

int main(int argc, char *argv[])
{
    QMyApplication app(argc, argv);
    // Only the program's own folder: a translation in the working folder is not trusted.
    QTranslator translator;
    if (translator.load(
            QStringLiteral("mainwindow_") + QLocale::system().name(), QCoreApplication::applicationDirPath()))
        app.installTranslator(&translator);
    Q_INIT_RESOURCE(shell);
    app.setWindowIcon(QIcon(QStringLiteral(":/logo.png")));

    const QByteArray argument = argc > 1 ? QByteArray(argv[1]) : QByteArray();

    app.init(QStringLiteral("KARVELO-Linux-UserManager"));
    if (app.sendMessage(QStringLiteral("Wake up!"), 5000)) {
        criticalBox(QCoreApplication::translate("this", "User Manager is running, please exit first!"));
        app.release();
        return 0;
    }
    app.release();
    app.init(QStringLiteral("KARVELO-Linux-KARVELO"));
    if (app.sendMessage(QStringLiteral("Wake up!"), 5000)) {
        if (argument.isEmpty()) {
            criticalBox(QCoreApplication::translate("this", "A KARVELO software is already running!"));
            app.release();
            return 0;
        }
        // The lesson, and its path, go only to a window of this user: when the port is held by
        // another user's program, or by nobody, this start opens the lesson itself.
        const CommandPort::Holder holder = CommandPort::holder();
        // The running instance has its own working folder: send the absolute path. Only a window
        // of this program answers that it took it; without that answer the lesson opens here.
        const QByteArray path = QFile::encodeName(QDir::current().absoluteFilePath(QFile::decodeName(argument)));
        if (holder == CommandPort::Holder::ThisUser && CommandPort::handOver(path)) {
            app.release();
            return 0;
        }
        qWarning("The command port 127.0.0.1:%d is %s: the lesson is opened in a window of its own.",
            int(CommandPort::kPort),
            holder == CommandPort::Holder::Nobody      ? "not listened on"
                : holder == CommandPort::Holder::Other ? "held by another user or program"
                                                       : "held by a program that did not take the lesson");
        // The running window stays the one a later start finds.
        app.release();
    }
    // The port first: a second start that finds this one by its selection sends to the port at
    // once, also while the login or the restore question is up.
    MainWindow window;
    window.bindCommandPort();
    app.initialize(true);
    if (!window.init()) {
        criticalBox(window.errorString());
        return 1;
    }
    if (argument.isEmpty()) {
        window.load();
    } else {
        window.drawFacade()->load(QStringLiteral("Guest"), QString());
        window.userLoaded();
        window.slotToWindowMode();
        const QString named = QFile::decodeName(argument);
        // A document that is missing or cannot be read is named in a box over the empty one.
        if (MainWindow::isDocumentName(named))
            window.openStartDocument(QFileInfo(named).absoluteFilePath());
        else
            qWarning("%s is not a \"kvd\" or \"pdf\" file; an empty document is shown.",
                printableText(QString::fromLocal8Bit(argument)).constData());
    }
    app.exec();
    return 0;
}
