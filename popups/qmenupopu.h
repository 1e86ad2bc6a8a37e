#ifndef QMENUPOPU_H
#define QMENUPOPU_H

#include "qsubpopu.h"
#include "qusedwidget.h"

class IOptionsMgr;
class QDrawPopu;
class QEditPopu;
class QFilePopu;
class QFloatToolBar;
class QFormatPopu;
class QHotKeyPopu;
class QInsertPopu;
class QToolPopu;
class QVBoxLayout;
class QViewPopu;

// The palette's menu popup: the last-used buttons at the top, one row per command group, the
// Exit row and the user-level row at the bottom. Its rows are counted up from its bottom edge,
// since its height follows the number of last-used buttons. It owns the first-level panels.
class QMenuPopu : public QSubPopu
{
    Q_OBJECT
public:
    enum Row { FileRow, EditRow, ViewRow, FormatRow, InsertRow, DrawRow, ToolRow, HotKeyRow, ExitRow };

    QMenuPopu(QFloatToolBar *palette, IOptionsMgr *options);

    // Unchecks, un-presses and flattens every row button.
    void updateMenuPopu();
    void custMouseEvent(QMouseEvent *event, QPoint point) override;
    void changeControlMode();
    void changeDrawMode();
    // 0 the control layout, 2 the draw layout.
    int layoutMode() const { return m_nMode; }
    QRect rowBand(int row) const override;
    int rowAt(QPoint point) const override;
    QRect userRowBand() const { return QRect(0, height() - 30, width(), 30); }

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();

    QFloatToolBar *m_pFloatToolBar = nullptr;
    QHotKeyPopu *m_pHotKeyPopu = nullptr;
    QToolPopu *m_pToolPopu = nullptr;
    QDrawPopu *m_pDrawPopu = nullptr;
    QFormatPopu *m_pFormatPopu = nullptr;
    QInsertPopu *m_pInsertPopu = nullptr;
    QViewPopu *m_pViewPopu = nullptr;
    QEditPopu *m_pEditPopu = nullptr;
    QFilePopu *m_pFilePopu = nullptr;
    QUsedWidget *m_usedWidget = nullptr;
    // 0 primary, 1 advanced user; the palette copies it at each of its releases.
    int m_nUserLevel = 0;
    // The user-level row is hovered.
    bool m_bHover = false;
    // The user-level row is pressed.
    bool m_bPressed = false;
    QVBoxLayout *m_pLayout = nullptr;
    IOptionsMgr *m_pOptionsMgr = nullptr;
    QWidget *m_menuWidget = nullptr;
    QWidget *m_fileWidget = nullptr;
    QWidget *m_primaryWidget = nullptr;
    // Global y of the last move over the popup or of the last release a panel passed up: the
    // panels open with their bottom edge just above it.
    int m_nMouseY = 0;

public slots:
    void showFilePopu();
    void showEditPopu();
    void showViewPopu();
    void showFormatPopu();
    void showInsertPopu();
    void showDrawPopu();
    void showToolPopu();
    void showHotKeyPopu();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void createRowButtons();
    void layOut(int mode);
    void placePanel(QWidget *panel, int width, int height);
    bool rowActive(int row) const;

    int m_nMode = 2;
};

#endif // QMENUPOPU_H
