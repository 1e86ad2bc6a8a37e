#ifndef PALETTEFIXTURE_H
#define PALETTEFIXTURE_H

// What the palette's X11 tests share: the main window built in process after a Guest login on
// the real drawing core, loaded from a private application folder, and small helpers.

#include "idrawfacade.h"
#include "iexttooloptions.h"
#include "ifloatbaroptions.h"
#include "ioptionsmgr.h"
#include "iupdatefacade.h"
#include "mainwindow.h"
#include "qdrapbutton.h"
#include "qeditwidget.h"
#include "qfloattoolbar.h"
#include "qmenupopu.h"
#include "qmorebuttonwidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace PaletteFixture {

// The plug-ins the program loads, copied into the private application folder.
inline QStringList plugins()
{
    return {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options", "Morvish", "Lettrova", "Protractor",
        "Tallimer", "Clock"};
}

// Closes the window as the user would (the drawing core then clears its working folders) and
// deletes it; a modified document is dropped without a question.
struct CloseAndDelete
{
    void operator()(MainWindow *window) const
    {
        if (window->drawFacade())
            window->drawFacade()->setFileModified(false);
        window->close();
        delete window;
    }
};
using WindowPtr = std::unique_ptr<MainWindow, CloseAndDelete>;

// The main window after a Guest login, as the program builds it; its palette starts in control
// mode. Saved lists of the Guest are forgotten first so every window starts from the defaults.
inline WindowPtr guestWindow()
{
    WindowPtr window(new MainWindow);
    if (!window->init())
        return nullptr;
    window->drawFacade()->load(QStringLiteral("Guest"), QString());
    IFloatBarOptions *options = window->drawFacade()->getOptionsMgr()->getFloatBarOptions();
    options->resetControlList();
    options->resetDrawList();
    bChangeFlag = false;
    window->userLoaded();
    return window;
}

inline IFloatBarOptions *floatBarOptions(MainWindow *window)
{
    return window->drawFacade()->getOptionsMgr()->getFloatBarOptions();
}

inline IExtToolOptions *extToolOptions(MainWindow *window)
{
    return window->drawFacade()->getOptionsMgr()->getExtToolOptions();
}

inline QList<tagFLOATBTNINFO *> records(const QList<unsigned int> &ids)
{
    QList<tagFLOATBTNINFO *> list;
    for (unsigned int id : ids) {
        auto *record = new tagFLOATBTNINFO;
        record->id = id;
        list.append(record);
    }
    return list;
}

inline void storeList(MainWindow *window, bool control, const QList<unsigned int> &ids)
{
    QList<tagFLOATBTNINFO *> list = records(ids);
    if (control)
        floatBarOptions(window)->writeControlList(list, true);
    else
        floatBarOptions(window)->writeDrawList(list, true);
    qDeleteAll(list);
}

inline void storeTools(MainWindow *window, const QList<QPair<QString, QString>> &tools, bool firstHidden = false)
{
    QList<tagLaunchToolInfo *> list;
    for (const auto &tool : tools) {
        auto *record = new tagLaunchToolInfo;
        record->strName = tool.first;
        record->strPath = tool.second;
        record->bShown = !(firstHidden && list.isEmpty());
        list.append(record);
    }
    extToolOptions(window)->writeTools(list, true);
    qDeleteAll(list);
}

inline QStringList buttonNames(const QFloatToolBar *bar)
{
    QStringList names;
    for (const QDrapButton *button : bar->m_vecBtn)
        names.append(button->objectName());
    return names;
}

inline QDrapButton *stripButton(const QFloatToolBar *bar, const QString &key)
{
    for (QDrapButton *button : bar->m_vecBtn)
        if (button->objectName() == key)
            return button;
    return nullptr;
}

// A push button that carries a command key, as a popup row or a strip button does.
class KeyButton : public QPushButton
{
public:
    KeyButton(QFloatToolBar *bar, const QString &key, QWidget *parent = nullptr) : QPushButton(parent)
    {
        setObjectName(key);
        setCheckable(true);
        connect(this, &QPushButton::clicked, bar, &QFloatToolBar::btnFloatBarClicked);
    }
};

// Answers the next modal dialog of type D: act() gets it once it is up.
template<typename D> inline void answerNext(std::function<void(D *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act]() {
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

inline void answerNextBox(std::function<void(QMessageBox *)> act)
{
    answerNext<QMessageBox>(std::move(act));
}

inline QAbstractButton *boxButton(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

// A freehand stroke with the current tool through the drawing core.
inline void stroke(IDrawFacade *facade, QPointF from = QPointF(100, 100))
{
    facade->mousePressEvent(0, from, 0);
    facade->mouseMoveEvent(0, from + QPointF(20, 10), 0);
    facade->mouseMoveEvent(0, from + QPointF(40, 30), 0);
    facade->mouseReleaseEvent(0, from + QPointF(60, 40), 0);
}

} // namespace PaletteFixture

#endif // PALETTEFIXTURE_H
