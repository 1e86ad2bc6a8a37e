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
// The program's tests resolve every name below against its real window and palette.
namespace HostLink {

inline constexpr char kToolClosed[] = "measuringToolClosed";
inline constexpr char kToolClosedSignature[] = "measuringToolClosed(QString)";
// The main window's property that hands out its palette.
inline constexpr char kPaletteProperty[] = "floatToolBar";
inline constexpr char kPaletteRefresh[] = "updateFloatBarBtn";
inline constexpr char kPaletteRefreshSignature[] = "updateFloatBarBtn()";

// Tells the main window that the tool was quit, so that its next command shows it again.
inline void toolClosed(QWidget *host, const QString &tool)
{
    if (!host || host->metaObject()->indexOfMethod(kToolClosedSignature) < 0)
        return;
    QMetaObject::invokeMethod(host, kToolClosed, Qt::DirectConnection, Q_ARG(QString, tool));
}

// Quit also refreshes the main window's tool palette, which shows the tool as closed then.
inline void connectPaletteRefresh(QAction *quit, QWidget *host)
{
    if (!host)
        return;
    QObject *palette = host->property(kPaletteProperty).value<QObject *>();
    if (!palette || palette->metaObject()->indexOfMethod(kPaletteRefreshSignature) < 0)
        return;
    QObject::connect(quit, &QAction::triggered, palette,
        [palette] { QMetaObject::invokeMethod(palette, kPaletteRefresh, Qt::DirectConnection); });
}

} // namespace HostLink

#endif // HOSTLINK_H
