#include "qmagnifierscreen.h"

#include "iscreentoolhost.h"
#include "qcustlabel.h"
#include "qmagnifier.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int kCloseButtonSize = 20;

QSize magnifierDesktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry().size() : QSize();
}

QCursor magnifierCursor()
{
    return QCursor(QPixmap(QStringLiteral(":/magnifier")));
}

} // namespace

QMagnifierScreen::QMagnifierScreen(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Its own name for the X server, not only the program's file name.
    setWindowTitle(tr("Magnifier"));
    setCursor(magnifierCursor());
    // The frozen picture is the background, set through the palette.
    setAutoFillBackground(true);
}

QRect QMagnifierScreen::visibleBounds(const QWidget *widget)
{
    if (!widget)
        return QRect();
    // The part of the widget inside every ancestor; what covers it (its own children too) does
    // not count, unlike visibleRegion().
    QRect bounds = widget->rect();
    for (const QWidget *w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        bounds &= QRect(widget->mapFrom(parent, QPoint(0, 0)), parent->size());
    }
    return widget->isVisible() ? bounds : QRect();
}

QMagnifierScreen::~QMagnifierScreen()
{
    delete m_pMagnifier;
}

IScreenToolHost *QMagnifierScreen::host() const
{
    return dynamic_cast<IScreenToolHost *>(m_pMainWindow.data());
}

int QMagnifierScreen::initialize(QWidget *view, QWidget *mainWindow)
{
    m_pView = view;
    m_pMainWindow = mainWindow;
    m_pMagnifier = new QMagnifier(this);
    m_pMagnifier->init(this, mainWindow);
    m_pMagnifier->hide();
    m_pBtnClose = new QCustLabel(this, {});
    m_pBtnClose->setCursor(Qt::PointingHandCursor);
    m_pBtnClose->setToolTip(QCoreApplication::translate("QMagnifierScreen", "Quit"));
    m_pBtnClose->setObjectName(QStringLiteral("btnClose"));
    m_pBtnClose->hide();
    moveCloseBtn();
    reSizeScreen();
    if (IScreenToolHost *h = host()) {
        connectScrollArea(h->formScrollArea());
        connectScrollArea(h->fullScreenScrollArea());
    }
    // Queued: ending the tool may delete the label whose press announced it.
    connect(m_pBtnClose, &QLabel::linkActivated, this, &QMagnifierScreen::slotClose, Qt::QueuedConnection);
    return 0;
}

void QMagnifierScreen::connectScrollArea(QWidget *widget)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    if (!area)
        return;
    for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, m_pMagnifier, &QMagnifier::getCopyPixmap);
        connect(bar, &QScrollBar::valueChanged, this, &QMagnifierScreen::moveCloseBtn);
        connect(bar, &QScrollBar::sliderMoved, m_pBtnClose, &QWidget::hide);
        connect(bar, &QScrollBar::sliderReleased, m_pBtnClose, &QWidget::show);
    }
}

int QMagnifierScreen::run()
{
    if (!parentWidget())
        move(0, 0);
    show();
    raise();
    return 0;
}

void QMagnifierScreen::shutDown()
{
    close();
    if (m_pMagnifier)
        m_pMagnifier->close();
    if (m_pBtnClose)
        m_pBtnClose->close();
    IScreenToolHost *h = host();
    if (h && h->isFloatBarHidden()) {
        h->setFloatBarHidden(false);
        if (QWidget *bar = h->floatBarWindow())
            bar->show();
        if (QWidget *side = h->floatBarChangeSide())
            side->show();
    }
    m_bEnabled = true;
}

void QMagnifierScreen::copyPixmap()
{
    if (m_pView) {
        // The overlay must not be part of its own picture.
        const bool shown = isVisible();
        if (shown)
            hide();
        m_pixFrozen = m_pView->grab();
        if (shown)
            show();
    } else {
        QScreen *screen = QGuiApplication::primaryScreen();
        m_pixFrozen = screen ? screen->grabWindow(0) : QPixmap();
    }
    if (m_pMagnifier)
        m_pMagnifier->setOverlayPixmap(m_pixFrozen);
    QPalette frozen = palette();
    frozen.setBrush(QPalette::Window, QBrush(m_pixFrozen));
    setPalette(frozen);
    repaint();
}

void QMagnifierScreen::reSizeScreen()
{
    setFixedSize(m_pView ? m_pView->size() : magnifierDesktopSize());
}

void QMagnifierScreen::moveCloseBtn()
{
    if (!m_pBtnClose)
        return;
    if (m_pView) {
        QRect r = visibleBounds(m_pView);
        // Only what the screen shows counts: a window reaching past the screen's edge would leave
        // the button cut in half at the corner, out of reach.
        if (const QScreen *screen = m_pView->screen()) {
            const QRect desktop = screen->virtualGeometry();
            const QRect shown = r & QRect(m_pView->mapFromGlobal(desktop.topLeft()), desktop.size());
            if (shown.width() >= kCloseButtonSize && shown.height() >= kCloseButtonSize)
                r = shown;
        }
        m_pBtnClose->setGeometry(QRect(QPoint(r.right() - 19, r.bottom() - 19), QPoint(r.right(), r.bottom())));
    } else {
        m_pBtnClose->setGeometry(
            width() - kCloseButtonSize, height() - kCloseButtonSize, kCloseButtonSize, kCloseButtonSize);
    }
}

void QMagnifierScreen::slotClose()
{
    m_bEnabled = false;
    // The main window's toggle ends the tool through the storage, which may delete this.
    if (IScreenToolHost *h = host())
        h->slotMagnifier();
}

void QMagnifierScreen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_pMagnifier)
        m_pMagnifier->hide();
    m_bPressed = true;
    m_ptStart = event->position().toPoint();
    m_ptCurrent = m_ptStart;
}

void QMagnifierScreen::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bPressed)
        return;
    const QRect before = QRect(m_ptStart, m_ptCurrent).normalized();
    m_bDragging = true;
    m_ptCurrent = event->position().toPoint();
    setCursor(magnifierCursor());
    // Only the old and the new outline are painted again.
    update((before | QRect(m_ptStart, m_ptCurrent).normalized()).adjusted(-2, -2, 2, 2));
}

void QMagnifierScreen::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_ptEnd = event->position().toPoint();
    m_bPressed = false;
    m_bDragging = false;
    if (m_bEnabled && m_pMagnifier) {
        m_pMagnifier->resizeMagnifier(m_ptStart, m_ptEnd);
        m_pMagnifier->updateBtn();
        m_pMagnifier->run();
        m_pMagnifier->drawAndCopyPoint();
    }
    update();
}

void QMagnifierScreen::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Drawn here too: a view's own palette changes must not reach the frozen picture.
    painter.drawPixmap(event->rect(), m_pixFrozen, event->rect());
    if (!m_bDragging)
        return;
    painter.setPen(QPen(Qt::blue, 1, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawRect(QRect(m_ptStart, m_ptCurrent - QPoint(1, 1)));
}
