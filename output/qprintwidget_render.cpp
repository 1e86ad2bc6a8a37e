// The sheet renderer and the entry flows of the page set-up dialog.
#include "dialoglock.h"
#include "qprintwidget.h"

#include "idrawfacade.h"
#include "idrawpage.h"
#include "qprintjob.h"
#include "qprintpreviewdialog_c.h"
#include "safenumbers.h"
#include "sheetlayout.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QProgressDialog>
#include <QScopeGuard>

#include <climits>

namespace {
// Every rendering loads all pages first and lets them go again, on every way out. Pages that
// cannot all be had (held back for want of room; the drawing core tells the teacher which) are
// not rendered at all: they would come out as empty frames.
class PrintBracket
{
public:
    // Null facade and refused beginPrint() both end as "not begun", and the flag is kept so that
    // endPrint() answers only a beginPrint() that succeeded.
    explicit PrintBracket(IDrawFacade *facade) : m_pFacade(facade), m_bBegun(facade && facade->beginPrint()) { }
    ~PrintBracket()
    {
        if (m_bBegun)
            m_pFacade->endPrint();
    }
    // A copy would call endPrint() a second time for the same beginPrint().
    PrintBracket(const PrintBracket &) = delete;
    PrintBracket &operator=(const PrintBracket &) = delete;
    bool begun() const { return m_bBegun; }

private:
    IDrawFacade *m_pFacade;
    bool m_bBegun;
};

QFont sizedFont(const QFont &base, int points)
{
    QFont font(base);
    font.setPointSize(points);
    return font;
}
} // namespace

// The lock taken here lasts until the method returns, so it also spans the preview or the printing
// that follows acceptance. Each branch hides the dialog first, because shownOwner() picks the
// parent window only while this dialog is not visible. Another mode value does nothing after OK.
void QPrintWidget::showDialog(int mode)
{
    const DialogLock lock(this);
    if (exec() != QDialog::Accepted)
        return;
    if (mode == 0) {
        hide();
        printPreview();
    } else if (mode == 1) {
        hide();
        printing();
    }
}

void QPrintWidget::clearPictures()
{
    // qDeleteAll frees the pictures but leaves their pointers in the list, so clear() has to
    // follow.
    qDeleteAll(m_listPicture);
    m_listPicture.clear();
}

void QPrintWidget::printPreview()
{
    QPrinter printer(QPrinter::ScreenResolution);
    // generatePages() appends to the list; sheets left from an earlier run would come before the
    // new ones.
    clearPictures();
    if (!previewPages(&printer))
        return;
    {
        // The inner block destroys the preview before clearPictures() deletes the pictures it was
        // given. Reparenting passes the window flags along, since setParent() with a parent alone
        // would turn the dialog into an embedded child widget.
        QPrintPreviewDialog_C preview(&printer, m_listPicture, this);
        // This dialog is hidden by now: the preview belongs to the window the teacher sees.
        preview.setParent(shownOwner(), preview.windowFlags());
        preview.setWindowTitle(QStringLiteral("Print Preview"));
        const DialogLock lock(this);
        preview.exec();
    }
    clearPictures();
}

void QPrintWidget::printing()
{
    QPrintJob::run(this, shownOwner());
}

QWidget *QPrintWidget::shownOwner()
{
    // A window manager keeps a dialog that belongs to a hidden window under a full-screen view.
    QWidget *owner = parentWidget();
    return owner && !isVisible() ? owner : this;
}

// Must run before generatePages() and drawHeader(), which read these rectangles. The drawing area
// has the paper's corner but the printable size: paper 800 x 1000 at (0,0) with a page of 760 x
// 960 at (20,20) gives 760 x 960 at (0,0).
void QPrintWidget::takeRects(QPrinter *printer)
{
    m_rcPaper = printer->paperRect(QPrinter::DevicePixel).toRect();
    m_rcPage = printer->pageRect(QPrinter::DevicePixel).toRect();
    m_rcDraw = QRect(m_rcPaper.topLeft(), m_rcPage.size());
}

bool QPrintWidget::previewPages(QPrinter *printer)
{
    takeRects(printer);
    PrintBracket bracket(m_pDrawFacade);
    if (!bracket.begun())
        return false;
    // Held once the pages are there: what the drawing core says of them is answered first.
    const std::shared_ptr<QProgressDialog> progress = m_renderHold ? m_renderHold() : nullptr;
    // A borrowed pointer: the local shared_ptr keeps the progress alive. The guard is declared
    // after it and so runs first, clearing the member before the progress can go.
    m_pRenderProgress = progress.get();
    const auto told = qScopeGuard([this] { m_pRenderProgress = nullptr; });
    // Both are on the heap because generatePages() replaces them for each further sheet. It takes
    // them over: it deletes the painter, and the picture either joins m_listPicture or is deleted
    // there.
    auto *picture = new QPicture;
    auto *painter = new QPainter(picture);
    generatePages(painter, printer, picture);
    return true;
}

bool QPrintWidget::print(QPrinter *printer)
{
    PrintBracket bracket(m_pDrawFacade);
    QPainter painter;
    // The pages are checked first, so no print job is started on the printer when they could not
    // be loaded.
    if (!bracket.begun() || !painter.begin(printer))
        return false;
    takeRects(printer);
    // The null picture selects printer mode, in which generatePages() neither deletes nor replaces
    // this stack painter.
    generatePages(&painter, printer, nullptr);
    return painter.end();
}

// sheet counts from 1 within this rendering and is not a document page number: pages 5 to 8 at two
// per sheet are labelled "page1" and "page2". save() and restore() keep the caller's pen for the
// frames drawn afterwards.
void QPrintWidget::drawHeader(QPainter *painter, int sheet)
{
    const int T = m_rcPage.top();
    const int R = m_rcPage.right();
    const QString speaker = leSpeaker->text();
    const QString date = deDate->text();
    painter->save();
    painter->setPen(QPen(QColor(qRgb(0, 0, 20))));
    painter->setFont(sizedFont(QApplication::font(), 28));
    painter->drawText(SheetLayout::titleBox(m_rcDraw), Qt::AlignCenter, leTitle->text());
    painter->setFont(sizedFont(QApplication::font(), 16));
    painter->drawText(SheetLayout::speakerBox(m_rcDraw, T, int(speaker.size())), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Speech person: ") + speaker);
    // Right and horizontal centre together, no vertical flag: the date has always sat this way.
    painter->drawText(SheetLayout::dateBox(T, R, int(date.size())), Qt::AlignRight | Qt::AlignHCenter,
        QStringLiteral("Speech Date: ") + date);
    painter->drawLine(m_rcDraw.x(), T + 50, SheetLayout::headerLineEnd(), T + 50);
    painter->drawLine(m_rcDraw.x(), T + 55, SheetLayout::headerLineEnd(), T + 55);
    painter->setFont(sizedFont(QApplication::font(), 14));
    painter->drawText(SheetLayout::sheetLabelBox(m_rcDraw), Qt::AlignCenter, QStringLiteral("page%1").arg(sheet));
    painter->restore();
}

void QPrintWidget::generatePages(QPainter *painter, QPrinter *printer, QPicture *picture)
{
    const bool pictureMode = picture != nullptr;
    // Local copies, as resolveRange() may change them; the range chosen in the dialog stays as it
    // was.
    quint64 f = m_nFromPage;
    quint64 t = m_nToPage;
    const int pageCount = m_pDrawFacade ? m_pDrawFacade->getPagesCount() : 0;
    if (!SheetLayout::resolveRange(f, t, pageCount)) {
        if (pictureMode) {
            // The painter goes first because it is still active on the picture.
            delete painter;
            delete picture;
        }
        return;
    }
    const QPen pen(QColor(qRgb(0, 0, 30)));
    painter->setPen(pen);
    // The count must be at least 1, otherwise nothing is drawn, p never advances and the loop does
    // not end.
    const int k = SheetLayout::normalisedCount(cbPagePerSheet->currentText().toInt());
    const int cols = SheetLayout::columns(k);
    const int T = m_rcPage.top();

    quint64 p = f;
    int s = 1;
    for (;;) {
        if (pictureMode)
            m_listPicture.append(picture);
        drawHeader(painter, s);
        // rowAbove is where the finished row ends, measured at its first box. With two columns,
        // box 0 sets firstOfRow and box 1 passes it on, so boxes 2 and 3 both start from the same
        // height.
        int rowAbove = 0;
        int firstOfRow = 0;
        int drawn = 0;
        for (int i = 0; i < k && p + quint64(i) <= t; ++i) {
            const QRect box = SheetLayout::box(k, i, m_rcDraw, T, rowAbove);
            const quint64 number = p + quint64(i);
            const int below = drawPicture(painter, box, int(qMin<quint64>(number, quint64(INT_MAX))));
            if (i % cols == 0)
                firstOfRow = below;
            if (i % cols == cols - 1)
                rowAbove = firstOfRow;
            ++drawn;
        }
        // Pages 3 to 9 at four per sheet: the first sheet draws 3 to 6, so last is 6 and p becomes
        // 7; the second draws 7 to 9 and ends the loop. The progress counts pages, not sheets: 4
        // of 7, then 7 of 7.
        const quint64 last = p + quint64(drawn) - 1;
        if (m_pRenderProgress) {
            // A modal progress lets the window paint as its value moves.
            m_pRenderProgress->setMaximum(int(qMin<quint64>(t - f + 1, INT_MAX)));
            m_pRenderProgress->setValue(int(qMin<quint64>(last - f + 1, INT_MAX)));
        } else {
            QCoreApplication::processEvents();
        }
        // Leaving before the next sheet is begun avoids a blank one at the end.
        if (last >= t)
            break;
        if (pictureMode) {
            picture = new QPicture;
            // Deleting the painter completes the previous picture, which the list already holds.
            // The new painter starts with default settings and needs the pen again.
            delete painter;
            painter = new QPainter(picture);
            painter->setPen(pen);
        } else {
            printer->newPage();
        }
        p += quint64(drawn);
        ++s;
    }
    if (pictureMode)
        delete painter;
}

QRect QPrintWidget::getDestPreViewRect(int index, QRect box)
{
    return SheetLayout::fit(m_pDrawFacade ? m_pDrawFacade->getPageSize(index) : QSize(), box);
}

// page counts from 1, the facade's index from 0. The result is the height below the page number,
// from which generatePages() places the next row.
int QPrintWidget::drawPicture(QPainter *painter, QRect box, int page)
{
    const int index = page - 1;
    const int count = m_pDrawFacade ? m_pDrawFacade->getPagesCount() : 0;
    const bool exists = index >= 0 && index < count;
    // A page outside the document, or without area, gets its frame and number only.
    const QSize size = exists ? m_pDrawFacade->getPageSize(index) : QSize();
    const QRect d = exists ? getDestPreViewRect(index, box) : box;
    if (exists && size.width() > 0 && size.height() > 0 && d.width() > 0 && d.height() > 0) {
        const QList<IDrawPage *> &pages = m_pDrawFacade->getPagesList();
        if (index < pages.size() && pages.at(index)) {
            QPicture pagePicture;
            pages.at(index)->drawPage(pagePicture, 1.0f, nullptr, false);
            const float sx = float(d.width()) / float(size.width());
            const float sy = float(d.height()) / float(size.height());
            painter->save();
            painter->scale(sx, sy);
            // The scale applies to the position too, so it is divided out first: an 800-wide page
            // in a 400-wide box at x 100 has sx 0.5 and is drawn at 200, which lands on 100.
            painter->drawPicture(QPoint(SafeNumbers::toInt(d.x() / sx), SafeNumbers::toInt(d.y() / sy)), pagePicture);
            painter->restore();
        }
    }
    // Drawn after restore(), so the frame is unscaled and lies over the page's content.
    painter->drawRects(&d, 1);
    painter->save();
    painter->setFont(sizedFont(QFont(), 9));
    painter->drawText(SheetLayout::numberBox(d), Qt::AlignCenter, QStringLiteral("%1").arg(page));
    painter->restore();
    return SheetLayout::belowNumber(d);
}
