/*
 * Runs the floating tool window of the rich-text editor and the text box it controls, which is a
 * separate widget placed on the parent view. Calls for text, SVG, frame and formats are passed on
 * to that box, while the window draws its own title band and handles dragging and closing. Closing
 * only hides the window and sends an event to the view; the object lives on until release() or its
 * destructor, which also delete the text box. Setup and display code takes care that only real
 * edits leave the document marked as modified.
 */
#include "qlettrovadialog.h"

#include "qtextboxproperties.h"
#include "qtexteditctrl.h"
#include "qtexteditembcontrol.h"
#include "safenumbers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

#include <cmath>

// The icons are compiled into the static core; a static archive needs them registered by hand.
static void initLettrovaResources()
{
    // This macro must not be used inside a namespace, so the function stands at file scope.
    Q_INIT_RESOURCE(lettrova);
}

namespace {
constexpr int WindowWidth = 435;
constexpr int WindowHeight = 92;
} // namespace

QLettrovaDialog::QLettrovaDialog(QWidget *parent) : ILettrova(nullptr), m_pParentView(parent)
{
    initLettrovaResources();
    setParent(parent);
    // Has to follow setParent, which resets the window flags; without a window type this would be
    // a plain child inside the view.
    setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_MouseTracking);

    resize(WindowWidth, WindowHeight);
    setMinimumSize(WindowWidth, WindowHeight);
    setMaximumSize(WindowWidth, WindowHeight);

    m_pEmbControl = new QTextEditEmbControl(parent);
    m_pTextEdit = m_pEmbControl->getTextEdit();
    m_pTextEdit->setDialog(this);

    m_pProperties = new QTextboxProperties(this);

    buildToolBars();
    m_pCloseLabel = new QLabel(this);
    m_pCloseLabel->setGeometry(closeBoxRect(width()));
    m_pCloseLabel->setToolTip(tr("Close Window"));
    setWindowTitle(QCoreApplication::translate("this", "Text"));

    connect(m_pTextEdit, &QTextEdit::currentCharFormatChanged, this, &QLettrovaDialog::currentCharFormatChanged);
    connect(m_pTextEdit, &QTextEdit::cursorPositionChanged, this, &QLettrovaDialog::cursorPositionChanged);

    // The signals report later changes only, so the starting font, colour and alignment are handed
    // over by hand.
    fontChanged(m_pTextEdit->font());
    colorChanged(m_pTextEdit->textColor());
    alignmentChanged(m_pTextEdit->alignment());

    m_nGraphicId = -1;
    m_bFramed = true;
    m_pTextEdit->setFocus();
}

QLettrovaDialog::~QLettrovaDialog()
{
    // Keeps closeEvent from sending the view an event while the object is being torn down.
    m_bDestroying = true;
    // The text box lives on the view: it goes with its editor.
    if (m_pEmbControl) {
        m_pTextEdit->setDialog(nullptr);
        delete m_pEmbControl;
    }
}

// Clears the pointers after deleting, so that the destructor does not delete the text box a second
// time. The editor must not be used after this call.
void QLettrovaDialog::release()
{
    delete m_pEmbControl;
    m_pEmbControl = nullptr;
    delete m_pProperties;
    m_pProperties = nullptr;
    delete this;
}

int QLettrovaDialog::getGraphicId()
{
    return m_nGraphicId;
}

void QLettrovaDialog::setGraphicId(int id)
{
    m_nGraphicId = id;
}

QRect QLettrovaDialog::getBound()
{
    // The 12 is the margin showTextEditCtl adds on each side of the box; a framed box counts 2
    // more. The result is in the view's coordinates.
    const int inset = m_bFramed ? 14 : 12;
    const QPoint origin = m_pEmbControl->mapToParent(QPoint(inset, inset));

    QTextDocument *document = m_pTextEdit->document();
    int width = m_pTextEdit->width();
    const int documentWidth = SafeNumbers::toInt(document->size().width());
    if (documentWidth > width)
        width = documentWidth + 4;
    QTextBlock block = document->firstBlock();
    if (!block.isValid()) {
        width = 8;
    } else {
        // Only left-aligned single lines shrink the box to their text. The line's right edge is
        // taken in the document, past its margin, and rounded up: the text object lays the same
        // line out in a width derived from this box, and a box a fraction too narrow there
        // wraps its last letter onto a second line below the object's bound.
        int right = 0;
        bool natural = true;
        for (; block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            const Qt::Alignment alignment = block.blockFormat().alignment();
            // A paragraph wrapped onto several lines, or one not aligned left, depends on the
            // width of the box, so a single one of them keeps the full width.
            if (!layout || layout->lineCount() > 1
                || (alignment & (Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify))) {
                natural = false;
                break;
            }
            if (layout->lineCount() == 1) {
                const QRectF r = layout->lineAt(0).naturalTextRect();
                // A paragraph at x 4 with a text 50.3 wide ends at 54.3, which is rounded up to 55
                // and gives a box width of 63.
                const qreal edge = layout->position().x() + r.x() + r.width();
                right = qMax(right, SafeNumbers::toInt(std::ceil(edge)));
            }
        }
        if (natural)
            width = 8 + right;
    }

    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    // The cursor at the end of the text marks the bottom of the last line. The height follows it
    // but does not exceed the edit widget.
    const QRect cursorRect = m_pTextEdit->cursorRect(end);
    const int height = qMin(m_pTextEdit->height(), cursorRect.y() + cursorRect.height());
    return QRect(origin, QSize(width, height));
}

bool QLettrovaDialog::isModify()
{
    return m_pTextEdit->document()->isModified();
}

void QLettrovaDialog::setText(QString &text)
{
    // QTextEdit guesses here whether the text is plain or HTML, unlike the insertion in
    // transferToSvg.
    m_pTextEdit->setText(text);
}

QString QLettrovaDialog::getSvg()
{
    return m_pEmbControl->getSvg();
}

void QLettrovaDialog::setSvg(QString &svg)
{
    m_defaultFormat.setFont(QApplication::font(m_pTextEdit));
    m_pEmbControl->setSvg(svg);
    // Loading changes the document too; clearing the flag lets isModify report only what is edited
    // afterwards.
    m_pTextEdit->document()->setModified(false);
}

void QLettrovaDialog::showTextEditCtl(QRectF rect, bool framed)
{
    // Placing and showing the box resizes it; that is not an edit of the text.
    const bool wasModified = m_pTextEdit->document()->isModified();
    m_bFramed = framed;

    const QRectF grown = rect.adjusted(-12, -12, 12, 12);
    m_pEmbControl->setGeometry(SafeNumbers::roundToInt(grown.x()), SafeNumbers::roundToInt(grown.y()),
        SafeNumbers::roundToInt(grown.width()), SafeNumbers::roundToInt(grown.height()));

    const QPoint g = m_pParentView->mapToGlobal(QPoint(SafeNumbers::toInt(grown.x()), SafeNumbers::toInt(grown.y())));
    // The window sits right above the box. With a height of 92, a box at y 300 puts it at 208; a
    // box at y 150 would give 58, which is less than 92, so it goes to 68.
    int top = g.y() - height();
    if (top < height())
        top = height() - 24;
    int left = g.x();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 0;
    // A window that would stick out is moved left to end at the screen edge: at x 1600 on a screen
    // 1920 wide, a width of 435 gives 1485.
    if (g.x() + width() > screenWidth)
        left = screenWidth - width();
    setGeometry(left, top, width(), height());
    show();

    m_buttons[Properties]->setEnabled(framed);
    m_pEmbControl->showOut(framed);
    activateTextEdit();

    const QFontMetrics metrics(m_defaultFormat.font());
    const int em = metrics.horizontalAdvance(QLatin1Char('m'));
    // The edit must have room for one letter and one line. The outer control is resized last,
    // because it takes the final size plus the margin of 12 on each side: an edit 34 high makes it
    // 58.
    if (m_pTextEdit->width() < em)
        m_pTextEdit->resize(em + 8, m_pTextEdit->height());
    if (m_pTextEdit->height() < metrics.height())
        m_pTextEdit->resize(m_pTextEdit->width(), metrics.height() + 18);
    m_pEmbControl->resize(m_pTextEdit->width() + 24, m_pTextEdit->height() + 24);
    showFormatAtCursor();

    m_pTextEdit->document()->setModified(wasModified);
}

QTextDocument *QLettrovaDialog::getDocument()
{
    // The copy has no parent, so the caller owns it and must delete it; changes to it do not reach
    // the text box.
    return m_pTextEdit->document()->clone(nullptr);
}

void QLettrovaDialog::activateTextEdit() { }

void QLettrovaDialog::setDefaultTextProp(tagText *text)
{
    if (!text)
        return;
    QTextCharFormat format;
    if (!text->strFamily.isEmpty())
        format.setFontFamilies(QStringList {text->strFamily});
    if (text->nPointSize > 0)
        format.setFontPointSize(text->nPointSize);
    if (text->color.isValid())
        format.setForeground(QBrush(text->color));
    // The style is a set of bits: 1 bold, 2 italic, 4 underline, so 5 is bold and underlined.
    // Unlike family, size and colour, these three are set in every case.
    format.setFontWeight((text->nStyle & 1) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(text->nStyle & 2);
    format.setFontUnderline(text->nStyle & 4);

    // The tool bar shows a family the box offers; the format keeps the one asked for.
    QFont font = format.font();
    if (m_pFamilyBox->findText(font.family(), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        const QFont app = QApplication::font();
        if (m_pFamilyBox->findText(app.family(), Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
            font.setFamilies(QStringList {app.family()});
        else
            font.setFamilies(QStringList {app.defaultFamily()});
    }
    mergeFormatOnWordOrSelection(format);
    m_defaultFormat = format;
    fontChanged(font);
    colorChanged(format.foreground().color());
}

void QLettrovaDialog::setTextFrame(tagTextFrame frame)
{
    m_pEmbControl->setTextFrame(frame);
    m_textFrame = frame;
}

tagTextFrame QLettrovaDialog::getTextFrame()
{
    return m_textFrame;
}

// Both arguments are input and output: rect keeps its top left corner and is resized to the text,
// and text is replaced by the SVG. The default format set on the text box remains after the call.
bool QLettrovaDialog::transferToSvg(QRect &rect, QString &text)
{
    QTextCharFormat defaultFormat;
    QFont font;
    font.setPointSize(9);
    defaultFormat.setFont(font);
    m_pEmbControl->setCusTextCharFormat(defaultFormat);

    QTextEdit edit;
    edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit.setGeometry(rect);
    edit.setLineWrapMode(QTextEdit::FixedColumnWidth);
    edit.setLineWrapColumnOrWidth(rect.width());
    // Plain text stays plain: nothing in it is taken for markup.
    QTextCursor cursor(edit.document());
    cursor.insertText(text);

    const QFontMetrics metrics(edit.currentFont());
    // Line breaks are respected, so this is the width of the widest line. With left 0 and 100
    // measured, right becomes 134 and the width 135.
    const int measured = metrics.size(Qt::TextExpandTabs, text).width();
    rect.setRight(rect.left() + measured + 34);
    // The new width must be set before the height is read, since wrapping decides the height.
    edit.document()->setTextWidth(rect.width());
    rect.setHeight(SafeNumbers::toInt(edit.document()->size().height()) + 45);

    text = m_pEmbControl->changeTextToSvg(&edit);
    return true;
}

// Returns a font size in points, not an indent: that of the first fragment in the last non-empty
// list paragraph without block indent. Sizes below 36 give -1, as does a text without such a
// paragraph, so 40 returns 40 and 12 returns -1.
int QLettrovaDialog::getMaxTextListIndent()
{
    int size = -1;
    for (QTextBlock block = m_pTextEdit->document()->begin(); block.isValid(); block = block.next()) {
        if (block.textList() && block.blockFormat().indent() < 1 && !block.begin().atEnd())
            size = SafeNumbers::toInt(block.begin().fragment().charFormat().fontPointSize());
    }
    return size < 36 ? -1 : size;
}

void QLettrovaDialog::setDefaultTextCharFormat()
{
    // Registered for the class name, so setSvg can get this font back through QApplication::font.
    QApplication::setFont(m_defaultFormat.font(), "QTextEditCtrl");
    // What the bar chose for this very paragraph before its first letter stays over the default.
    const QTextCharFormat chosen = m_emptyParagraphFormat;
    const QTextBlock paragraph = m_emptyParagraph;
    mergeFormatOnWordOrSelection(m_defaultFormat);
    // Uses the copies taken before the merge, so the choice is put back as it stood on entry, and
    // only while the cursor is still in that paragraph.
    if (paragraph.isValid() && paragraph == m_pTextEdit->textCursor().block()) {
        mergeFormatOnWordOrSelection(chosen);
        m_emptyParagraphFormat = chosen;
    }
    m_pEmbControl->setCusTextCharFormat(m_defaultFormat);
}

// ---------------------------------------------------------------------------------------------------------------
// The window: title bar, close box, dragging

QRegion QLettrovaDialog::roundedRect(const QRect &rect, int radius)
{
    // Two crossing bands leave the four corners open, and a circle of diameter d fills each of
    // them.
    QRegion region(QRect(QPoint(rect.left() + radius, rect.top()), QPoint(rect.right() - radius, rect.bottom())));
    region += QRect(QPoint(rect.left(), rect.top() + radius), QPoint(rect.right(), rect.bottom() - radius));
    const int d = 2 * radius;
    region += QRegion(rect.left(), rect.top(), d, d, QRegion::Ellipse);
    // QRect::right() is the last column inside, hence the + 1: for right 433 and d 10 the circle
    // starts at 424 and covers ten columns up to 433.
    region += QRegion(rect.right() - d + 1, rect.top(), d, d, QRegion::Ellipse);
    region += QRegion(rect.left(), rect.bottom() - d + 1, d, d, QRegion::Ellipse);
    region += QRegion(rect.right() - d + 1, rect.bottom() - d + 1, d, d, QRegion::Ellipse);
    return region;
}

void QLettrovaDialog::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 6, 6, Qt::AbsoluteSize);

    // The title image belongs to the program; without it the band is drawn plain.
    const QPixmap title(QStringLiteral(":/floattitle.png"));
    if (!title.isNull()) {
        // A strip cut from the image serves as a brush, so it repeats over the whole width of the
        // band.
        painter.fillRect(QRect(0, 0, width(), 24), QBrush(title.copy(10, 0, 20, 24)));
        painter.drawPixmap(closeBoxRect(width()), title, QRect(QPoint(49, 4), QPoint(70, 20)));
    } else {
        painter.fillRect(QRect(0, 0, width(), 24), QColor(40, 80, 150));
        const QRect box = closeBoxRect(width());
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(box.center() + QPoint(-4, -4), box.center() + QPoint(4, 4));
        painter.drawLine(box.center() + QPoint(-4, 4), box.center() + QPoint(4, -4));
    }
    QFont font = painter.font();
    font.setPointSize(12);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawText(QRect(0, 4, width(), 20), Qt::AlignCenter, QCoreApplication::translate("this", "Text"));
    painter.end();
    QWidget::paintEvent(event);
}

void QLettrovaDialog::resizeEvent(QResizeEvent *event)
{
    setMask(roundedRect(QRect(1, 1, width() - 2, height() - 2), 5));
    QWidget::resizeEvent(event);
}

void QLettrovaDialog::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton || pos.y() >= 25)
        return;
    const QPoint global = event->globalPosition().toPoint();
    // The grab point is kept relative to the frame: a press at (500,300) on a frame at (480,290)
    // stores (20,10), and moving the mouse to (600,400) puts the window at (580,390).
    m_nDragX = global.x() - frameGeometry().x();
    m_nDragY = global.y() - frameGeometry().y();
    // A press on the close box does not start a drag; the release there closes the window.
    m_bDragging = !closeBoxRect(width()).contains(pos);
}

void QLettrovaDialog::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && m_bDragging)
        move(event->globalPosition().toPoint() - QPoint(m_nDragX, m_nDragY));
}

void QLettrovaDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_bDragging = false;
    if (closeBoxRect(width()).contains(event->position().toPoint()))
        close();
}

void QLettrovaDialog::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (m_bDestroying || !m_pParentView)
        return;
    // The view may end the edit inside the event: the window is hidden by then.
    hide();
    // The view ends the edit on this event; the editor stays alive until it is released.
    QEvent closed {QEvent::Type(EditorClosedEvent)};
    // The view's handler runs before this call returns, so it stays the last statement and no
    // member is touched after it.
    QCoreApplication::sendEvent(m_pParentView, &closed);
}

void QLettrovaDialog::showEvent(QShowEvent *event)
{
    // The window can be shown again after a close, so no drag is carried over and closeEvent may
    // report to the view again.
    m_bDragging = false;
    m_bDestroying = false;
    QWidget::showEvent(event);
}

void QLettrovaDialog::slotQuit()
{
    close();
}
