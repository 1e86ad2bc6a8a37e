#ifndef QMENUPOPU_H
#define QMENUPOPU_H

#include <QDialog>
#include <QRect>

class IOptionsMgr;
class QDrawPopu;
class QEditPopu;
class QFilePopu;
class QFloatToolBar;
class QFormatPopu;
class QHotKeyPopu;
class QInsertPopu;
class QToolPopu;
class QViewPopu;

// The menu popup's used-buttons panel: parent of the palette's last-used buttons.
class QUsedWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QUsedWidget(QWidget *parent);
    // The hovered row band; all zero for none.
    QRect m_rectHover;
};

// The palette's menu popup, owner of its drop-down panels. Stand-in form: it keeps the panels
// and records its layout; its painting, rows and used-buttons panel come with the popup family.
class QMenuPopu : public QDialog
{
    Q_OBJECT
public:
    QMenuPopu(QFloatToolBar *palette, IOptionsMgr *options);

    // Unchecks, un-presses and flattens every row button.
    void updateMenuPopu();
    // A mouse event a sub-popup hands up, with its point in this popup's coordinates. Stand-in
    // form: the menu rows come with the popup family; only the pointer's y is kept.
    void custMouseEvent(QMouseEvent *event, QPoint point);
    void changeControlMode();
    void changeDrawMode();
    // 0 the control layout, 2 the draw layout.
    int layoutMode() const { return m_nMode; }

    QFloatToolBar *m_pFloatToolBar = nullptr;
    IOptionsMgr *m_pOptionsMgr = nullptr;
    QHotKeyPopu *m_pHotKeyPopu = nullptr;
    QToolPopu *m_pToolPopu = nullptr;
    QDrawPopu *m_pDrawPopu = nullptr;
    QFormatPopu *m_pFormatPopu = nullptr;
    QInsertPopu *m_pInsertPopu = nullptr;
    QViewPopu *m_pViewPopu = nullptr;
    QEditPopu *m_pEditPopu = nullptr;
    QFilePopu *m_pFilePopu = nullptr;
    QUsedWidget *m_usedWidget = nullptr;
    // The hovered row band; all zero for none.
    QRect m_rectHover;
    bool m_bHover = false;
    // 0 primary, 1 advanced user.
    int m_nUserLevel = 0;
    // Set by the menu's own left press before a row drag; sub-popups clear it on release.
    bool m_bDragArmed = false;
    // The pointer's screen y of the last event handed up by a sub-popup.
    int m_nMouseY = 0;

private:
    int m_nMode = 0;
};

#endif // QMENUPOPU_H
