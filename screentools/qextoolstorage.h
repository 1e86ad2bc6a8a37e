#ifndef QEXTOOLSTORAGE_H
#define QEXTOOLSTORAGE_H

#include "iextoolstorage.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class IScreenToolHost;

// Creates each screen tool on its first launch, keeps it between launches and deletes it when
// asked. Tools are held by QPointer: a tool that a view deleted along with itself reads as null.
class QExToolStorage : public IExToolStorage
{
public:
    explicit QExToolStorage(QWidget *mainWindow);
    ~QExToolStorage() override;
    QExToolStorage(const QExToolStorage &) = delete;
    QExToolStorage &operator=(const QExToolStorage &) = delete;

    void cleanAllIndependenceTool() override;
    void changeToCanDrawMode() override;
    void initExToolStorage(IOptionsMgr *) override { }
    long invoke(unsigned int, unsigned int, long) override { return 0; }
    void releaseAllExtool() override;
    void removeFromStorage(QString) override { }
    // Which tool this would hand out is not settled and nobody asks: none.
    IExtendTool *getExtendTool(QString) override { return nullptr; }
    void addToStorage(void *, IExtendTool **) override { }
    QString launchExtendTool(const QString &name, QWidget *parent, QWidget *mainWindow) override;
    void shutdownExtendTool(QString) override;

    QWidget *softKeyboard() const override { return m_pSoftKeyboard; }
    QWidget *screenShade() const override { return m_pScreenShade; }
    QWidget *magnifierScreen() const override { return m_pMagnifierScreen; }
    QWidget *spotlight() const override { return m_pSearchlight; }
    QWidget *cameraControl() const override;

    const QStringList &runningTools() const { return m_listRunTool; }

protected:
    // Builds the named tool, a widget that is also an IExtendTool, or null for a name with no
    // tool yet. Called once per tool life, before initialize().
    virtual QWidget *createTool(const QString &name, QWidget *parent);
    // The camera screen's control window, once the camera screen exists.
    virtual QWidget *cameraControlOf(QWidget *cameraScreen) const;

private:
    QPointer<QWidget> *slotOf(const QString &name);
    QWidget *ensureTool(QPointer<QWidget> &slot, const QString &name, QWidget *parent, QWidget *mainWindow);
    static void shutDownTool(QWidget *tool);
    static void runTool(QWidget *tool);
    // Deletes a tool now, or hides it and deletes it later when its own operation is running.
    static void destroyTool(QPointer<QWidget> &slot);
    void launchShade(QWidget *parent, QWidget *mainWindow);
    void launchKeyboard(QWidget *parent, QWidget *mainWindow);
    // The dialog a keyboard was made for has gone: so does that keyboard, and the desktop's keyboard
    // comes back as it was.
    void dialogKeyboardEnded(QWidget *keyboard);
    void syncKeyboardShown();
    void launchMagnifier(QWidget *parent, QWidget *mainWindow);
    void pushOut(QPointer<QWidget> &slot, const QString &name);
    IScreenToolHost *host() const;

    QPointer<QWidget> m_pMainWindow;
    QStringList m_listRunTool;
    QPointer<QWidget> m_pSoftKeyboard;
    QPointer<QWidget> m_pScreenShade;
    QPointer<QWidget> m_pMagnifierScreen;
    QPointer<QWidget> m_pSearchlight;
    QPointer<QWidget> m_pCameraScreen;
    // Whether m_pSoftKeyboard was made for a dialog rather than for the desktop.
    bool m_bDialogKeyboard = false;
    // The teacher's desktop keyboard, kept aside while a dialog's keyboard serves, and whether it
    // was on the screen then.
    QPointer<QWidget> m_pDesktopKeyboard;
    bool m_bDesktopKeyboardVisible = false;
    // Cleared by the destructor: a launch that ran the event loop checks it before going on.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

#endif // QEXTOOLSTORAGE_H
