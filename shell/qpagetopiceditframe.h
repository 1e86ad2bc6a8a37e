#ifndef QPAGETOPICEDITFRAME_H
#define QPAGETOPICEDITFRAME_H

#include <QDialog>
#include <QPointer>
#include <QRect>

class IDrawFacade;
class QShortcut;
class QPainter;
class QPushButton;

// The small tool window that ends a page-title edit: "Create" or "Remove". It is a tool window of
// the window showing the page, so later dialogs of that window come above it; Escape ends the edit
// as "Remove".
class QTopicWidget : public QDialog
{
    Q_OBJECT
public:
    explicit QTopicWidget(QWidget *mainWindow);

    QPushButton *m_pBtnCreate = nullptr;
    QPushButton *m_pBtnRemove = nullptr;

    // Makes the tool window one of owner's (the window that shows the page), keeping its place;
    // a window of its own while owner is hidden.
    void followWindow(QWidget *owner);
    // Escape, or closing the tool window, ends the edit as "Remove".
    void reject() override;
    // The teacher dragged it somewhere: it stays where it was put.
    bool isPlacedByTeacher() const { return m_bPlacedByTeacher; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_bDragging = false;
    bool m_bPlacedByTeacher = false;
    QPoint m_ptNewPos;
    QPoint m_ptPressGlobal;
    QPoint m_ptOffset;
};

// The hatched band over the top of the page while its title area is edited; its bottom edge is
// dragged by the handle in its middle.
class QPageTopicEditFrame
{
public:
    QPageTopicEditFrame(QWidget *parent, IDrawFacade *facade, QRect rect);
    ~QPageTopicEditFrame();
    QPageTopicEditFrame(const QPageTopicEditFrame &) = delete;
    QPageTopicEditFrame &operator=(const QPageTopicEditFrame &) = delete;

    QRect rect() const { return m_rect; }
    void setRect(QRect rect) { m_rect = rect; }
    void setView(QWidget *view);
    QWidget *view() const { return m_pView; }
    QTopicWidget *topicWidget() const { return m_pTopicWidget; }
    // The 10 x 10 square on the middle of the bottom edge.
    QRect handle() const;
    unsigned int mousePress(QPointF point);
    unsigned int mouseMove(QPointF point);
    unsigned int mouseRelease(QPointF point);
    void drawFrame(QPainter &painter, QRect *clip);

private:
    QRect m_rect;
    int m_nState = 0;
    QWidget *m_pParent = nullptr;
    QPointer<QWidget> m_pView;
    IDrawFacade *m_pDrawFacade = nullptr;
    QPointer<QTopicWidget> m_pTopicWidget;
    // Escape in the window showing the page; the tool window itself seldom has the keyboard.
    QPointer<QShortcut> m_pEscape;
};

#endif // QPAGETOPICEDITFRAME_H
