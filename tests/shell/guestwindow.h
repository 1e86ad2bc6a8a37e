#ifndef GUESTWINDOW_H
#define GUESTWINDOW_H

// The main window as the tests of the real plug-ins start it: logged in as the guest, in a
// test program that runs from a private application folder holding those plug-ins.
#include "idrawfacade.h"
#include "mainwindow.h"
#include "privateappfolder.h"

#include <QApplication>
#include <QStringList>
#include <QtTest>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Closes a window of newGuestWindow() as a test leaves it, dropping what was drawn unasked, and
// deletes it. A window whose drawing core is gone (closed already, or never opened) is only
// deleted. True when the close went through.
inline bool closeGuestWindow(MainWindow *&window)
{
    bool closed = true;
    if (window && window->drawFacade()) {
        window->drawFacade()->setFileModified(false);
        closed = window->close();
    }
    delete window;
    window = nullptr;
    return closed;
}

inline bool closeGuestWindow(std::unique_ptr<MainWindow> &window)
{
    MainWindow *raw = window.release();
    return closeGuestWindow(raw);
}

// A main window built for the guest, as after the login; the test picks the work mode. Null, with
// a warning that says why, when it cannot be built.
inline MainWindow *newGuestWindow()
{
    auto *window = new MainWindow;
    if (!window->init()) {
        qWarning("The main window cannot open its drawing core: %s", qPrintable(window->errorString()));
        closeGuestWindow(window);
        return nullptr;
    }
#if defined(__SANITIZE_ADDRESS__)
    // The drawing core's release() ends its engine but leaves the facade object itself to a
    // destructor the interface does not offer: not this program's leak.
    __lsan_ignore_object(window->drawFacade());
#endif
    const int loaded = window->drawFacade()->load(QStringLiteral("Guest"), QString());
    if (loaded != 0) {
        qWarning("The guest cannot log in: the drawing core's load returned %d.", loaded);
        closeGuestWindow(window);
        return nullptr;
    }
    window->userLoaded();
    if (!window->isBuilt()) {
        qWarning("The main window is not built after the guest's login.");
        closeGuestWindow(window);
        return nullptr;
    }
    return window;
}

// main() of a test of the main window: the test runs from a private application folder with the
// real plug-ins and those named in more.
template<typename Test> int runWindowTest(int argc, char **argv, const QStringList &more = {})
{
    int rc = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc,
            QStringList {
                "Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options", "Protractor", "Tallimer", "Clock"}
                + more))
        return rc;
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(shell);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

#endif // GUESTWINDOW_H
