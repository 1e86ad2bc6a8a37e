#ifndef QFORM_H
#define QFORM_H

#include "qdrawviewbase.h"

// The drawing view of the window mode, inside the main window's scroll area. While a left
// gesture runs it cuts off the main window's menu commands; its own shortcuts act only in the
// side preview, where the menus are hidden.
class QForm : public QDrawViewBase
{
    Q_OBJECT
public:
    explicit QForm(MainWindow *mainWindow);

    static const QStringList &imageExtensions();
    void disconnectSlot() override;
    void reConnectSlot() override;
    void disConnectPreViewSlot();
    void reConnectPreViewSlot();

protected:
    QScrollArea *viewScrollArea() const override;
    int otherViewForCursor() const override { return 0; }
    bool showsReplayFrame(IUpdateFacade *update) const override;
    void updateLinkOffset() override;
    ExtendResult extendByPress(const QPoint &point) override;
    void afterPress() override;
    void moveWithHandTool(QMouseEvent *event) override;
    bool ignoresKeysDuringGesture() const override { return true; }
    bool acceptsDroppedKind(const QString &kind) const override;
    bool insertsDroppedImages() const override { return true; }
    QWidget *damagedFileBoxParent() override;
    bool viewEvent(QEvent *event, bool *consumed) override;

private:
    bool m_bActionsDisconnected = false;
    int m_nHiddenWidth = 0;
};

#endif // QFORM_H
