#ifndef QMAGNIFIERSCREEN_H
#define QMAGNIFIERSCREEN_H

#include "qextendtool.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class IScreenToolHost;
class QCustLabel;
class QMagnifier;

// The magnifier: a frozen picture of the view (or of the desktop) on which a zone is dragged;
// the lens (QMagnifier) shows that zone enlarged. A close button at the lower right of the part
// in view ends the tool.
class QMagnifierScreen : public QWidget, public QExtendTool
{
    Q_OBJECT

public:
    explicit QMagnifierScreen(QWidget *parent = nullptr);
    ~QMagnifierScreen() override;

    int initialize(QWidget *view, QWidget *mainWindow) override;
    void shutDown() override;
    int run() override;
    void release() override { }
    QString getClassCLSID() override { return QString(); }
    bool canUnLoadExtendTool() override { return false; }

    QMagnifier *magnifier() const { return m_pMagnifier; }
    QCustLabel *closeButton() const { return m_pBtnClose; }
    QPixmap frozenPixmap() const { return m_pixFrozen; }
    IScreenToolHost *host() const;

    void copyPixmap();
    void reSizeScreen();
    // The bounding rectangle of the part of a widget in its window, whatever covers it.
    static QRect visibleBounds(const QWidget *widget);

public slots:
    void slotClose();
    void moveCloseBtn();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void connectScrollArea(QWidget *area);

    QPointer<QWidget> m_pMainWindow;
    QPointer<QWidget> m_pView;
    QMagnifier *m_pMagnifier = nullptr;
    QCustLabel *m_pBtnClose = nullptr;
    QPoint m_ptStart;
    QPoint m_ptEnd;
    QPoint m_ptCurrent;
    QPixmap m_pixFrozen;
    bool m_bPressed = false;
    bool m_bDragging = false;
    bool m_bEnabled = true;
};

#endif // QMAGNIFIERSCREEN_H
