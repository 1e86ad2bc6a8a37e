#ifndef TESTHOST_H
#define TESTHOST_H

#include "qmodulelibrary.h"
#include "whenshown.h"

#include <QApplication>
#include <QMenu>
#include <QObject>
#include <QSettings>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

// Stands in for the main window's tool palette: records each refresh.
class PaletteRecorder : public QObject
{
    Q_OBJECT

public:
    explicit PaletteRecorder(QStringList *log) : m_pLog(log) { }

public slots:
    void updateFloatBarBtn() { m_pLog->append(QStringLiteral("updateFloatBarBtn")); }

private:
    QStringList *m_pLog;
};

// Stands in for the main window as the measuring tools see it: an invokable that clears the
// tool's shown flag and the palette as a property. Each call is recorded with what the tool's
// window and its stored settings looked like at that moment.
class TestHost : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QObject *floatToolBar READ floatToolBar)

public:
    TestHost() : m_palette(&log) { }

    QObject *floatToolBar() const { return const_cast<PaletteRecorder *>(&m_palette); }

    Q_INVOKABLE void measuringToolClosed(const QString &tool)
    {
        QSettings settings(QStringLiteral("OSTRAV"), QStringLiteral("KARVELO For Linux"));
        const bool stored = settings.childGroups().contains(tool == QLatin1String("Ruler") ? "Ruler" : "Protractor");
        log.append(QStringLiteral("closed %1 visible=%2 stored=%3")
                       .arg(tool)
                       .arg(m_pTool && m_pTool->isVisible() ? 1 : 0)
                       .arg(stored ? 1 : 0));
    }

    void watch(QWidget *tool) { m_pTool = tool; }

    QStringList log;

private:
    PaletteRecorder m_palette;
    QWidget *m_pTool = nullptr;
};

// The host without the invokable and without the property.
class BareHost : public QWidget
{
    Q_OBJECT
};

namespace MeasuringTest {

inline QAction *item(QWidget *window, const QString &text)
{
    const QList<QAction *> actions = window->findChildren<QAction *>();
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

inline QStringList checkedItems(QWidget *window)
{
    QStringList texts;
    const QList<QAction *> actions = window->findChildren<QAction *>();
    for (QAction *action : actions) {
        if (action->isChecked())
            texts << action->text();
    }
    texts.sort();
    return texts;
}

// Runs once the modal menu is up: records its items (submenus with their items) and closes it.
inline void closeMenuSoon(QStringList *texts)
{
    whenShown<QMenu>(
        [texts](QMenu *menu) {
            const QList<QAction *> actions = menu->actions();
            for (QAction *action : actions) {
                if (!action->menu()) {
                    texts->append(action->text());
                    continue;
                }
                QStringList items;
                const QList<QAction *> inner = action->menu()->actions();
                for (QAction *entry : inner)
                    items << entry->text();
                texts->append(action->menu()->title() + ": " + items.join('|'));
            }
            menu->close();
        },
        [texts] { texts->append(QStringLiteral("<no menu>")); });
}

// One measuring tool's module and the window its entry point made, as the main window holds
// them. The window goes before its code: nothing of an unloaded module may run afterwards.
class ToolModule
{
public:
    explicit ToolModule(const QString &name) : m_name(name) { }
    ~ToolModule() { close(); }
    ToolModule(const ToolModule &) = delete;
    ToolModule &operator=(const ToolModule &) = delete;

    QWidget *open(QWidget *host)
    {
        using GetInterface = QWidget *(*)(QWidget *);
        m_lib = std::make_unique<QModuleLibrary>(m_name);
        if (!m_lib->load()) {
            qWarning("%s", qPrintable(m_lib->errorString()));
            return nullptr;
        }
        const GetInterface entry = m_lib->entryPoint<GetInterface>();
        if (!entry)
            return nullptr;
        m_window = entry(host);
        return m_window;
    }

    void close()
    {
        delete m_window;
        m_window = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_lib.reset();
    }

private:
    QString m_name;
    std::unique_ptr<QModuleLibrary> m_lib;
    QWidget *m_window = nullptr;
};

inline void clearSettings()
{
    QSettings settings(QStringLiteral("OSTRAV"), QStringLiteral("KARVELO For Linux"));
    settings.clear();
    settings.sync();
}

} // namespace MeasuringTest

#endif // TESTHOST_H
