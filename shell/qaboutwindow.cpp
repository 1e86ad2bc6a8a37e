/*
 * Builds the About box from labels over a background picture and handles its mouse by hand. A left
 * press outside the OK area starts a drag, moves shift the window within the desktop, and a left
 * release on the area hides it.
 */
#include "qaboutwindow.h"

#include "shellboxes.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace {
// In window coordinates; both corners belong to the rectangle, so it is 76 by 28 pixels.
const QRect kOkArea(QPoint(377, 257), QPoint(452, 284));
}

QAboutWindow::QAboutWindow(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    // A tool window, not a tool tip: it takes the keyboard, so Escape closes it, and the
    // dialogs opened after it come above it.
    setWindowTitle(tr("About"));
    setGeometry(400, 300, 480, 310);
    setFixedSize(480, 310);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(QPixmap(QStringLiteral(":/aboutwindow.png"))));
    setPalette(pal);
    setAutoFillBackground(true);
    const QFont font(QStringLiteral("Helvetica"), 10);
    const QString texts[4]
        = {tr("KARVELO interactive whiteboard"), tr("Version 1.0"), tr("Home page:"), tr("Free software for teaching")};
    // Paired with the texts by index: the third text, at 113, stands below the fourth, at 93.
    const int tops[4] = {53, 73, 113, 93};
    for (int i = 0; i < 4; ++i) {
        m_pLines[i] = new QLabel(texts[i], this);
        m_pLines[i]->setFont(font);
        m_pLines[i]->setGeometry(164, tops[i], 450, 20);
    }
    // The link starts after the measured caption, so it follows a translated one: a width of 70
    // puts it at x = 244.
    const int captionWidth = QFontMetrics(font).horizontalAdvance(texts[2] + " ");
    m_pLink = new QLabel(this);
    m_pLink->setFont(font);
    m_pLink->setGeometry(174 + captionWidth, 113, 450, 20);
    m_pLink->setText(QStringLiteral("<a href=\"https://karvelo.invalid/\">karvelo.invalid</a>"));
    m_pLink->setOpenExternalLinks(true);
    m_pOk = new QLabel(QStringLiteral("OK"), this);
    m_pOk->setFont(font);
    m_pOk->setAlignment(Qt::AlignCenter);
    m_pOk->setGeometry(QRect(QPoint(373, 255), QPoint(448, 282)));
    // Clicks pass through the label to the window, whose handlers test the OK area.
    m_pOk->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QPoint QAboutWindow::clampedPosition(const QPoint &wanted, const QSize &size, const QSize &desktop)
{
    // On a desktop 1024 wide a window of 480 stops at x = 544. For a window larger than the
    // desktop, qMax keeps the upper bound at 0, not below the lower one.
    const int x = qBound(0, wanted.x(), qMax(0, desktop.width() - size.width()));
    const int y = qBound(0, wanted.y(), qMax(0, desktop.height() - size.height()));
    return QPoint(x, y);
}

void QAboutWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Without a window manager nothing else gives a new window the keyboard.
    activateWindow();
}

void QAboutWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Global, because local positions shift as the window moves under the pointer.
    m_ptPressGlobal = event->globalPosition().toPoint();
    m_ptWindowPos = pos();
    m_bDragging = !kOkArea.contains(event->position().toPoint());
}

void QAboutWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bDragging)
        return;
    m_ptNewPos = clampedPosition(
        m_ptWindowPos + event->globalPosition().toPoint() - m_ptPressGlobal, size(), ShellBoxes::desktopSize());
    move(m_ptNewPos);
}

void QAboutWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_bDragging = false;
    if (event->button() == Qt::LeftButton && kOkArea.contains(event->position().toPoint()))
        hide();
}
