/*
 * Lets the user choose a text box's border line, border width, border colour and fill, with a live
 * preview painted beside the controls. The caller loads a frame with setTextFrame(), runs the
 * dialog and, if it is accepted, reads the result with getTextFrame(). The colour grids are not
 * widgets: they are rectangles in m_cells that the mouse handlers test and paintEvent() draws,
 * with the index of a cell deciding its meaning. Border changes are gathered in m_pen, the fill in
 * m_fillColor and m_bNoFill, and handlers repaint after changing them.
 */
#include "qtextboxproperties.h"

#include "modalcolor.h"
#include "textpalette.h"

#include <QApplication>
#include <QBitmap>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyleFactory>

namespace {
constexpr int DialogWidth = 550;
constexpr int DialogHeight = 335;
// The preview takes the part to the right of the controls, which end at x 280; 300 + 240 leaves a
// margin of 10 in the 550 wide dialog.
const QRectF Preview(300, 10, 240, 260);
} // namespace

QTextboxProperties::QTextboxProperties(QWidget *parent) : QDialog(parent)
{
    // The cells and colours must exist before anything reads or paints them, including the lookups
    // and update(0) at the end of this constructor.
    initStrokeandFillList();
    resize(DialogWidth, DialogHeight);
    setMinimumSize(DialogWidth, DialogHeight);
    setMaximumSize(DialogWidth, DialogHeight);
    setWindowTitle(QCoreApplication::translate("this", "Textbox Properties"));
    // Without tracking, move events would come only with a button held down, and cells would not
    // be marked on hover.
    setMouseTracking(true);

    auto label = [this](const char *name, const QRect &geometry, const char *text) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(geometry);
        l->setText(QCoreApplication::translate("this", text));
        return l;
    };
    m_pLabel = label("label", QRect(10, 15, 91, 21), "Frame");

    m_pFrameBox = new QComboBox(this);
    // Its own style object, owned by the box, so the line pictures show the same everywhere.
    QStyle *style = QStyleFactory::create(QStringLiteral("Fusion"));
    if (style) {
        // setStyle() does not take ownership, so the box is made the style's parent and deletes
        // it.
        style->setParent(m_pFrameBox);
        m_pFrameBox->setStyle(style);
    }
    m_pFrameBox->setGeometry(10, 35, 270, 30);
    // comboboxPixmap() takes its width from the box, so the geometry has to be set before the line
    // pictures are made.
    m_pFrameBox->setIconSize(QSize(m_pFrameBox->width() - 10, 30));
    // Positions in this box double as pen styles: 0 is no border and 1 to 5 are the Qt::PenStyle
    // values from SolidLine to DashDotDotLine. Adding or moving an entry would break update(),
    // setTextFrame() and getTextFrame().
    m_pFrameBox->addItem(tr("  No Frame"));
    for (int k = 0; k < 5; ++k)
        m_pFrameBox->addItem(QIcon(comboboxPixmap(k)), QString());

    m_pLabel3 = label("label_3", QRect(10, 70, 71, 21), "Color");
    m_pLabel4 = label("label_4", QRect(10, 90, 91, 21), "Stroke");
    m_pLabel5 = label("label_5", QRect(150, 90, 91, 21), "Fill");
    m_pLabel2 = label("label_2", QRect(20, 265, 54, 14), "Width");

    m_pspbStrokeWidth = new QSpinBox(this);
    m_pspbStrokeWidth->setObjectName(QStringLiteral("m_pspbStrokeWidth"));
    m_pspbStrokeWidth->setGeometry(130, 260, 121, 24);
    m_pspbStrokeWidth->setRange(1, 12);
    m_pspbStrokeWidth->setValue(1);
    m_phorSliderStrokeWidth = new QSlider(Qt::Horizontal, this);
    m_phorSliderStrokeWidth->setObjectName(QStringLiteral("m_phorSliderStrokeWidth"));
    m_phorSliderStrokeWidth->setGeometry(20, 290, 231, 16);
    m_phorSliderStrokeWidth->setRange(1, 12);

    m_pOk = new QPushButton(QCoreApplication::translate("this", "Ok"), this);
    m_pOk->setGeometry(456, 290, 80, 31);
    m_pCancel = new QPushButton(QCoreApplication::translate("this", "Cancel"), this);
    m_pCancel->setGeometry(370, 290, 80, 31);

    // Connected after the box is filled, because adding the first item changes the current index
    // and would run update() before the spin box and slider exist. The state for index 0 is
    // therefore applied by the direct call below.
    connect(m_pFrameBox, &QComboBox::currentIndexChanged, this, &QTextboxProperties::update);
    connect(m_pspbStrokeWidth, &QSpinBox::valueChanged, this, &QTextboxProperties::slotSpinBoxValueChanged);
    connect(m_phorSliderStrokeWidth, &QSlider::valueChanged, this, &QTextboxProperties::slotSliderValueChanged);
    connect(m_pOk, &QPushButton::clicked, this, &QTextboxProperties::slotOk);
    connect(m_pCancel, &QPushButton::clicked, this, &QTextboxProperties::slotCancel);

    m_borderColor = m_colors.value(m_nBorderCell);
    m_fillColor = m_colors.value(m_nFillCell);
    m_nBorderWidth = 1;
    m_pen = QPen(m_borderColor, 1, Qt::NoPen);
    m_bNoBorder = true;
    m_bNoFill = true;
    update(0);
}

// Cells 0 to 29 are border colours and 30 to 59 fill colours; 60 opens more border colours, 61
// means no fill and 62 opens more fill colours. The keys of m_colors must equal the positions in
// m_cells, which requires six columns. For the second grid, row 2, column 3, the key is 30 + 12 +
// 3 = 45 and the cell starts at (221, 154).
void QTextboxProperties::initStrokeandFillList()
{
    const QPoint origins[] = {QPoint(6, 105), QPoint(150, 105)};
    for (int grid = 0; grid < 2; ++grid) {
        m_nOriginX = origins[grid].x();
        m_nOriginY = origins[grid].y();
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < TextPalette::Columns; ++c) {
                m_cells.append(QRect(m_nOriginX + 5 + 22 * c, m_nOriginY + 5 + 22 * r, 18, 18));
                m_colors.insert(30 * grid + 6 * r + c, TextPalette::color(6 * r + c));
            }
        }
    }
    // The origin still holds the second grid's (150, 105) here, so these three cells start at x
    // 85, 155 and 235, the first of them under the border grid.
    m_cells.append(QRect(m_nOriginX - 65, m_nOriginY + 115, 48, 18));
    m_cells.append(QRect(m_nOriginX + 5, m_nOriginY + 115, 48, 18));
    m_cells.append(QRect(m_nOriginX + 85, m_nOriginY + 115, 48, 18));
}

QPixmap QTextboxProperties::comboboxPixmap(int style) const
{
    const int w = m_pFrameBox->width() - 10;
    QPixmap pixmap(w, 30);
    const QColor window = QApplication::palette().color(QPalette::Window);
    pixmap.fill(window);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QBrush(Qt::black), 3, Qt::PenStyle(style + 1), Qt::FlatCap, Qt::BevelJoin));
        painter.drawLine(10, 15, w - 20, 15);
    }
    // Pixels in the window colour become transparent, so the line also shows correctly on a
    // highlighted entry.
    pixmap.setMask(pixmap.createMaskFromColor(window));
    return pixmap;
}

void QTextboxProperties::update(int index)
{
    // Choosing no border also resets colour and width, so a line picked afterwards starts black
    // and 1 wide. A null selection rectangle is skipped by paintEvent().
    if (index <= 0) {
        m_bNoBorder = true;
        slotSliderValueChanged(1);
        m_pspbStrokeWidth->setEnabled(false);
        m_phorSliderStrokeWidth->setEnabled(false);
        m_borderColor = Qt::black;
        m_nBorderWidth = 1;
        m_pen.setStyle(Qt::NoPen);
        m_borderSelection = QRect();
    } else {
        m_bNoBorder = false;
        m_pspbStrokeWidth->setEnabled(true);
        m_phorSliderStrokeWidth->setEnabled(true);
        m_pen = QPen(QBrush(m_borderColor), m_nBorderWidth, Qt::PenStyle(index), Qt::SquareCap, Qt::BevelJoin);
    }
    repaint();
}

// The slider and the spin box set each other, and the loop ends because setValue() emits nothing
// for an unchanged value. The pen's width is set here: typing 5 in the spin box moves the slider
// to 5, which calls this slot, whose setValue(5) then changes nothing.
void QTextboxProperties::slotSliderValueChanged(int value)
{
    m_nBorderWidth = value;
    m_pspbStrokeWidth->setValue(value);
    m_pen.setWidth(value);
    repaint();
}

void QTextboxProperties::slotSpinBoxValueChanged(int value)
{
    if (value == 0) {
        m_pspbStrokeWidth->setValue(m_nBorderWidth);
        return;
    }
    m_nBorderWidth = value;
    m_phorSliderStrokeWidth->setValue(value);
    repaint();
}

void QTextboxProperties::slotOk()
{
    accept();
}

void QTextboxProperties::slotCancel()
{
    reject();
}

// The border is drawn centred on the preview's edge, so half of its width lies inside and the fill
// is moved in by that much, rounded up. Width 5 gives an inset of 3 and a rectangle of 235 by 255
// at (303, 13).
QRect QTextboxProperties::previewFillRect() const
{
    const int w = m_nBorderWidth;
    const int half = (w + 1) / 2;
    return QRect(int(Preview.x()) + half, int(Preview.y()) + half, int(Preview.width()) - w, int(Preview.height()) - w);
}

void QTextboxProperties::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    int i = -1;
    for (int k = 0; k < m_cells.size(); ++k) {
        if (m_cells.at(k).contains(pos)) {
            i = k;
            break;
        }
    }
    if (i < 0)
        return;

    if (i < 30) {
        // Without a border line the border grid does not react to clicks.
        if (m_bNoBorder) {
            m_borderSelection = QRect();
        } else {
            m_nBorderCell = i;
            m_borderSelection = m_cells.at(i);
            m_borderColor = i == 29 ? QColor(200, 200, 200) : m_colors.value(i);
        }
    } else if (i < 60) {
        m_nFillCell = i;
        m_fillSelection = m_cells.at(i);
        m_fillColor = m_colors.value(i);
        m_bNoFill = false;
    } else if (i == 61) {
        // The fill colour is still set because the preview paints m_fillColor in any case; it is
        // m_bNoFill that keeps the fill out of the result.
        m_nFillCell = 59;
        m_fillColor = m_colors.value(59);
        m_fillSelection = m_cells.at(61);
        m_bNoFill = true;
    } else {
        const QPointer<QTextboxProperties> self(this);
        const QColor color = runColorDialog(i == 60 ? m_borderColor : m_fillColor, this);
        // The editor may have been released, and this dialog with it, while the colour dialog ran.
        if (!self)
            return;
        // An invalid colour leaves the colours and marks as they were.
        if (color.isValid()) {
            if (i == 60) {
                m_borderColor = color;
                m_borderSelection = m_cells.at(60);
            } else {
                m_fillColor = color;
                m_bNoFill = false;
                m_fillSelection = m_cells.at(62);
            }
        }
    }
    // Without a border the pen is left alone, but m_borderColor is kept and update() uses it when
    // a line is chosen.
    if (!m_bNoBorder)
        m_pen.setColor(m_borderColor);
    repaint();
}

void QTextboxProperties::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(Qt::ArrowCursor);
    const QPoint pos = event->position().toPoint();
    const QRect borderArea(m_cells.at(0).topLeft(), m_cells.at(29).bottomRight());
    const QRect fillArea(m_cells.at(30).topLeft(), m_cells.at(59).bottomRight());
    // In the gaps between cells the pointer is still inside the grid's area, so the last mark
    // stays instead of flickering; it goes when the pointer leaves the grids for plain background.
    if (borderArea.contains(pos) || fillArea.contains(pos)) {
        for (int i = 0; i < 60; ++i) {
            if (m_cells.at(i).contains(pos)) {
                m_hoverCell = m_cells.at(i);
                repaint();
                break;
            }
        }
    } else if (m_cells.at(60).contains(pos) || m_cells.at(61).contains(pos) || m_cells.at(62).contains(pos)) {
        setCursor(Qt::PointingHandCursor);
    } else {
        m_hoverCell = QRect();
        repaint();
    }
}

void QTextboxProperties::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(m_colors.value(i));
        painter.drawRect(m_cells.at(i));
    }
    painter.setBrush(Qt::NoBrush);
    for (int i = 60; i < 63; ++i)
        painter.drawRect(m_cells.at(i));
    painter.setPen(QPen(Qt::blue, 1));
    painter.drawText(m_cells.at(60), Qt::AlignCenter, tr("more..."));
    painter.drawText(m_cells.at(61), Qt::AlignCenter, tr("No Fill"));
    painter.drawText(m_cells.at(62), Qt::AlignCenter, tr("more..."));

    // Cap and join are changed on a copy, so painting does not alter m_pen. With no border the pen
    // is NoPen and the brush is empty, so the rectangle draws nothing.
    QPen pen = m_pen;
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(Preview);

    painter.fillRect(previewFillRect(), m_fillColor);

    QFont font(QApplication::font().family(), 30);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(Preview, Qt::AlignCenter, tr("Demo Text"));

    painter.setPen(QPen(Qt::blue, 2));
    painter.setBrush(Qt::NoBrush);
    for (const QRect &mark : {m_hoverCell, m_fillSelection, m_borderSelection}) {
        if (!mark.isNull())
            painter.drawRect(mark);
    }
}

// Bit 1 of nFlags means a border and bit 2 a fill. Changing the box's index runs update(), which
// rebuilds the pen from the old colour and width, so the frame's own values must be applied after
// it.
void QTextboxProperties::setTextFrame(tagTextFrame frame)
{
    if (frame.nFlags & 1) {
        m_pen.setJoinStyle(Qt::MiterJoin);
        if (frame.nPenStyle >= 1 && frame.nPenStyle <= 5) {
            m_pFrameBox->setCurrentIndex(frame.nPenStyle);
            // Set directly as well, because no signal comes when the box already shows this style.
            m_pen.setStyle(Qt::PenStyle(frame.nPenStyle));
        }
        m_borderColor = frame.borderColor;
        m_pen.setColor(m_borderColor);
        // The mark goes to "more..." unless a grid cell has the same colour. Comparing QColor
        // includes alpha, so the cells are made opaque for the test.
        m_borderSelection = m_cells.at(60);
        for (int i = 0; i < 30; ++i) {
            QColor cell = m_colors.value(i);
            cell.setAlpha(255);
            if (cell == m_borderColor) {
                m_borderSelection = m_cells.at(i);
                break;
            }
        }
        // Limited to the range of the spin box and slider, so the pen and both controls agree: 0
        // becomes 1 and 20 becomes 12.
        const int width = qBound(1, frame.nBorderWidth, 12);
        m_nBorderWidth = width;
        m_pen.setWidth(width);
        m_phorSliderStrokeWidth->setValue(width);
        m_pspbStrokeWidth->setValue(width);
    } else {
        // A frame without a border shows "  No Frame", so a border cancelled earlier is not
        // added by the next OK.
        m_pFrameBox->setCurrentIndex(0);
    }
    if (!(frame.nFlags & 2)) {
        m_bNoFill = true;
        m_fillSelection = m_cells.at(61);
    } else {
        m_fillColor = frame.fillColor;
        m_fillSelection = m_cells.at(62);
        for (int i = 30; i < 60; ++i) {
            QColor cell = m_colors.value(i);
            cell.setAlpha(255);
            if (cell == m_fillColor) {
                m_fillSelection = m_cells.at(i);
                break;
            }
        }
        m_bNoFill = false;
    }
}

// The box's index decides whether there is a border, and m_bNoFill whether there is a fill. Values
// for a part that is absent are left at the defaults of tagTextFrame, so a caller has to test
// nFlags before using them.
tagTextFrame QTextboxProperties::getTextFrame() const
{
    tagTextFrame frame;
    frame.nFlags = 0;
    const int index = m_pFrameBox->currentIndex();
    if (index >= 1 && index <= 5) {
        frame.nFlags |= 1;
        frame.nPenStyle = m_pen.style();
        frame.borderColor = m_pen.color();
        frame.nBorderWidth = m_pen.width();
    }
    if (!m_bNoFill) {
        frame.nFlags |= 2;
        frame.fillColor = m_fillColor;
    }
    return frame;
}
