#ifndef HOSTLINK_H
#define HOSTLINK_H

#include <QAction>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QWidget>

// The measuring tools share no symbols with the program that loads them: they reach the main
// window only by name through Qt's meta-object system. A host that offers neither gets no call.
namespace HostLink {

// Tells the main window that the tool was quit, so that its next command shows it again.
inline void toolClosed(QWidget *host, const QString &tool)
{
    if (!host || host->metaObject()->indexOfMethod("measuringToolClosed(QString)") < 0)
        return;
    QMetaObject::invokeMethod(host, "measuringToolClosed", Qt::DirectConnection, Q_ARG(QString, tool));
}

// Quit also refreshes the main window's tool palette, which shows the tool as closed then.
inline void connectPaletteRefresh(QAction *quit, QWidget *host)
{
    if (!host)
        return;
    QObject *palette = host->property("floatToolBar").value<QObject *>();
    if (!palette || palette->metaObject()->indexOfSlot("updateFloatBarBtn()") < 0)
        return;
    QObject::connect(quit, SIGNAL(triggered()), palette, SLOT(updateFloatBarBtn()));
}

} // namespace HostLink

#endif // HOSTLINK_H
