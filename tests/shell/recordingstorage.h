/*
 * Keeps five parentless widgets as screen tools and toggles them by name, so a test can check both
 * the log of calls and what is visible. launchExtendTool() logs first, then finds the tool through
 * widgetOf() and flips it. The getters hand out the same widgets without giving up ownership.
 */
#ifndef RECORDINGSTORAGE_H
#define RECORDINGSTORAGE_H

#include "iextoolstorage.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

// A screen-tool storage whose tools are plain widgets: it records every call and shows or hides
// the tool's widget as the real storage toggles it.
class RecordingStorage : public IExToolStorage
{
public:
    // Widgets need a living QApplication, so construct this after it. They start hidden, so the
    // first launch of a tool shows it.
    RecordingStorage()
    {
        for (auto *widget : {&m_keyboard, &m_shade, &m_magnifier, &m_spotlight, &m_camera})
            *widget = std::make_unique<QWidget>();
    }

    QString launchExtendTool(const QString &name, QWidget *parent, QWidget *) override
    {
        calls.append(name);
        parents.append(parent);
        QWidget *tool = widgetOf(name);
        if (tool) {
            // A hidden tool gets setVisible(true), a shown one setVisible(false): launching Camera
            // twice leaves it hidden again.
            tool->setVisible(tool->isHidden());
            // Only opening the magnifier hides the shade; closing it leaves the shade as it was.
            if (name == QLatin1String("Magnifier") && !tool->isHidden())
                m_shade->hide();
        }
        return QString();
    }
    void changeToCanDrawMode() override
    {
        calls.append(QStringLiteral("changeToCanDrawMode"));
        m_magnifier->hide();
    }
    void releaseAllExtool() override { calls.append(QStringLiteral("releaseAllExtool")); }
    void cleanAllIndependenceTool() override { calls.append(QStringLiteral("cleanAllIndependenceTool")); }
    void initExToolStorage(IOptionsMgr *) override { calls.append(QStringLiteral("initExToolStorage")); }
    // Adds no entry to calls, and neither does getExtendTool().
    long invoke(unsigned int, unsigned int, long) override { return 0; }
    void removeFromStorage(QString) override { calls.append(QStringLiteral("removeFromStorage")); }
    IExtendTool *getExtendTool(QString) override { return nullptr; }
    // The output pointer is left unwritten, so the caller has to initialize it.
    void addToStorage(void *, IExtendTool **) override { calls.append(QStringLiteral("addToStorage")); }
    void shutdownExtendTool(QString) override { calls.append(QStringLiteral("shutdownExtendTool")); }
    QWidget *softKeyboard() const override { return m_keyboard.get(); }
    QWidget *screenShade() const override { return m_shade.get(); }
    QWidget *magnifierScreen() const override { return m_magnifier.get(); }
    QWidget *spotlight() const override { return m_spotlight.get(); }
    QWidget *cameraControl() const override { return m_camera.get(); }

    QWidget *widgetOf(const QString &name) const
    {
        if (name == QLatin1String("ScreenShade"))
            return m_shade.get();
        if (name == QLatin1String("Magnifier"))
            return m_magnifier.get();
        if (name == QLatin1String("SpotLight"))
            return m_spotlight.get();
        if (name == QLatin1String("Camera"))
            return m_camera.get();
        if (name == QLatin1String("SoftKeyboard"))
            return m_keyboard.get();
        return nullptr;
    }

    QStringList calls;
    // Filled by launchExtendTool() alone, so indexes differ from calls: after changeToCanDrawMode
    // and then Magnifier, calls[1] belongs to parents[0]. An entry turns null when its widget is
    // destroyed.
    QList<QPointer<QWidget>> parents;

private:
    std::unique_ptr<QWidget> m_keyboard, m_shade, m_magnifier, m_spotlight, m_camera;
};

#endif // RECORDINGSTORAGE_H
