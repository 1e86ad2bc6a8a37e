/*
 * Edits the colour, pen and spacings of a page's grid beside a live sample. Edits gather in
 * m_gridPen, m_nHorSpacing and m_nVerSpacing: the combo boxes write there through their change
 * slots, and presses on the painted colour cells set the pen's colour. The sample is drawn from
 * the same values that Ok hands to the facade. The constructor fills the cells and boxes, connects
 * the slots and then loads the page's grid, in that order, because loading relies on both the
 * cells and the slots.
 */
#include "qpagegridstyledialog.h"

#include "dialogboxes.h"
#include "dialoglock.h"
#include "idrawfacade.h"
#include "iupdatefacade.h"
#include "iwbfrontpage.h"
#include "presetcommon.h"
#include "qpresetcolorgrid.h"

#include <QApplication>
#include <QBitmap>
#include <QColorDialog>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

using DialogBoxes::thisText;

namespace {

constexpr int kGridMoreBox = 30; // index of the "More..." box among the cells
// Both corner points lie inside the rectangle, so it is 235 wide and 270 high, the numbers
// paintEvent() divides by the spacings.
const QRect kGridPreview(QPoint(250, 25), QPoint(484, 294));

Qt::PenStyle gridLineStyle(int kind)
{
    static const Qt::PenStyle styles[]
        = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    return styles[qBound(0, kind, 4)];
}

} // namespace

QPageGridStyleDialog::QPageGridStyleDialog(IDrawFacade *facade, QWidget *parent) : QDialog(parent), m_pFacade(facade)
{
    // Comes first, since readCurrentGrid() below indexes the cells and compares their colours.
    initColorGrid();
    PresetCommon::fixSize(this, QSize(503, 350));
    setWindowTitle(thisText("Page Grid"));
    setMouseTracking(true);
    m_gridPen = QPen(QColor(0, 0, 0), 1, Qt::DotLine);

    auto label = [this](const char *text, const QRect &geometry) {
        auto *l = new QLabel(thisText(text), this);
        l->setGeometry(geometry);
        return l;
    };
    // setStyle() does not take ownership, so the dialog holds the style. If create() gives null,
    // the boxes keep their default style.
    m_pLineBoxStyle.reset(QStyleFactory::create(QStringLiteral("Fusion")));
    auto lineBox = [this](const QRect &geometry) {
        auto *box = new QComboBox(this);
        box->setGeometry(geometry);
        if (m_pLineBoxStyle)
            box->setStyle(m_pLineBoxStyle.get());
        box->setIconSize(QSize(210, 30));
        return box;
    };
    m_pColorLabel = label("Color:", QRect(10, 15, 54, 16));
    m_pStyleLabel = label("Style:", QRect(12, 203, 90, 16));
    m_pStyleBox = lineBox(QRect(12, 220, 219, 28));
    for (int kind = 0; kind < 5; ++kind)
        m_pStyleBox->addItem(QIcon(comboboxPixmap(kind, 2, false)), QString());
    m_pWidthLabel = label("Width:", QRect(12, 262, 90, 16));
    m_pWidthBox = lineBox(QRect(12, 279, 219, 28));
    for (int width = 1; width <= 5; ++width)
        m_pWidthBox->addItem(QIcon(comboboxPixmap(0, width, true)), QString());
    m_pHorLabel = label("Horizontal: ", QRect(13, 151, 111, 16));
    m_pHorValidator = std::make_unique<QIntValidator>(0, 100);
    m_pHorBox = makeSpacingBox(QRect(13, 168, 101, 27), m_pHorValidator.get());
    m_pVerLabel = label("Vertical Spacing:", QRect(130, 151, 101, 16));
    m_pVerValidator = std::make_unique<QIntValidator>(0, 100);
    m_pVerBox = makeSpacingBox(QRect(130, 168, 101, 28), m_pVerValidator.get());
    m_pCancel = PresetCommon::makeButton(this, nullptr, thisText("Cancel"), QRect(325, 320, 80, 25));
    m_pOk = PresetCommon::makeButton(this, nullptr, thisText("Ok"), QRect(415, 320, 80, 25));
    m_pRecover = PresetCommon::makeButton(this, nullptr, thisText("Default"), QRect(5, 320, 80, 25));
    m_pOk->setFocus();

    // Connected after the boxes are filled, so that adding the first entries does not reach the
    // slots, but before readCurrentGrid(), which needs them to carry the edit text into the
    // spacings.
    connect(m_pHorBox, &QComboBox::currentIndexChanged, this,
        [this](int index) { horSpacingChanged(m_pHorBox->itemText(index)); });
    connect(m_pHorBox, &QComboBox::editTextChanged, this, &QPageGridStyleDialog::horSpacingTextEditChanged);
    connect(m_pVerBox, &QComboBox::currentIndexChanged, this,
        [this](int index) { verSpacingChanged(m_pVerBox->itemText(index)); });
    connect(m_pVerBox, &QComboBox::editTextChanged, this, &QPageGridStyleDialog::verSpacingTextEditChanged);
    connect(m_pStyleBox, &QComboBox::currentIndexChanged, this, &QPageGridStyleDialog::currentStyleChanged);
    connect(m_pWidthBox, &QComboBox::currentIndexChanged, this, &QPageGridStyleDialog::strokeWidthChanged);
    connect(m_pOk, &QPushButton::clicked, this, &QPageGridStyleDialog::slotOk);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pRecover, &QPushButton::clicked, this, &QPageGridStyleDialog::slotRecover);

    readCurrentGrid();
}

// Members are destroyed before the QWidget base deletes its children, so left to the base the
// boxes would outlive what the unique_ptr members hold. A child deleted here leaves its parent's
// list and is not deleted twice.
QPageGridStyleDialog::~QPageGridStyleDialog()
{
    // The boxes go before the style and the validators they use.
    delete m_pStyleBox;
    delete m_pWidthBox;
    delete m_pHorBox;
    delete m_pVerBox;
}

QComboBox *QPageGridStyleDialog::makeSpacingBox(const QRect &geometry, QIntValidator *validator)
{
    auto *box = new QComboBox(this);
    box->setGeometry(geometry);
    // The validator goes to the line edit, which exists once the box is editable, so this precedes
    // setValidator().
    box->setEditable(true);
    box->setMaxVisibleItems(5);
    box->setValidator(validator);
    for (int i = 0; i <= 100; ++i)
        box->addItem(QString::number(i));
    return box;
}

void QPageGridStyleDialog::initColorGrid()
{
    m_cells.clear();
    m_colors.clear();
    for (int i = 0; i < PresetColors::kCount; ++i) {
        // Cells of 18 at a pitch of 22 leave gaps of 4. Cell 8 is column 2 of row 1: x = 30 + 44 =
        // 74, y = 35 + 22 = 57.
        m_cells.append(QRect(30 + 22 * (i % 6), 35 + 22 * (i / 6), 18, 18));
        m_colors.insert(i, PresetColors::painted(i));
    }
    m_cells.append(QRect(163, 123, 48, 18));
}

// Loads the page's grid if one is shown and can be read, else falls back to spacings of 50 and a
// thin black dotted pen. Changing a box fires its slot, which writes into the pen or a spacing, so
// the order of steps matters.
void QPageGridStyleDialog::readCurrentGrid()
{
    IUpdateFacade *update = m_pFacade ? m_pFacade->getUpdateFacade() : nullptr;
    tagPageGrid grid;
    if (update && update->isShowGrid() && m_pFacade->getPageGrid(&grid)) {
        setComboxHSpacingCurrentIndex(grid.nHorizontal);
        setComboxVSpacingCurrentIndex(grid.nVertical);
        QColor colour = grid.color;
        // QColor equality includes alpha and the cell colours are opaque, so a translucent grid
        // colour would match no cell without this.
        colour.setAlpha(255);
        m_gridPen.setColor(colour);
        m_current = colour;
        // Stands when no preset cell has the colour; a match below replaces it.
        m_selected = m_cells[kGridMoreBox];
        for (int i = 0; i < PresetColors::kCount; ++i) {
            if (m_colors.value(i) == colour) {
                m_selected = m_cells[i];
                break;
            }
        }
        // The page file may hold any number: a width far beyond what can be drawn is bounded.
        m_gridPen.setWidth(qBound(0, int(qBound(-1.0e6f, grid.fWidth, 1.0e6f)), 1000));
        m_gridPen.setStyle(Qt::PenStyle(qBound(0, grid.nPenStyle, int(Qt::DashDotDotLine))));
        // The pen is complete before these boxes are set, so their slots write back values it
        // already holds.
        setComboxStyleCurrentIndex();
        setComboxWidthCurrentIndex();
        return;
    }
    m_nHorSpacing = 50;
    m_nVerSpacing = 50;
    m_pHorBox->setCurrentIndex(5);
    m_pVerBox->setCurrentIndex(5);
    m_pStyleBox->setCurrentIndex(2);
    // Replaces the pen last, since the style box's slot may have written into the old one.
    m_gridPen = QPen(m_colors.value(0), 1, Qt::DotLine);
}

// Entries are one below the pen style: DotLine, 3, is entry 2. Style 0, no line, has no entry and
// leaves the box alone.
void QPageGridStyleDialog::setComboxStyleCurrentIndex()
{
    const int style = int(m_gridPen.style());
    if (style >= 1 && style <= 5)
        m_pStyleBox->setCurrentIndex(style - 1);
}

// A width without an entry, such as 8, leaves the box unchanged while the pen keeps its 8.
void QPageGridStyleDialog::setComboxWidthCurrentIndex()
{
    const int width = m_gridPen.width();
    if (width >= 1 && width <= 5)
        m_pWidthBox->setCurrentIndex(width - 1);
}

void QPageGridStyleDialog::setComboxHSpacingCurrentIndex(int spacing)
{
    // Shown in tens; the edit's handler stores the shown value times ten.
    m_pHorBox->setEditText(QString::number(spacing / 10));
}

// A spacing of 50 is shown as 5, which verSpacingChanged() turns back into 5 * 10 = 50.
void QPageGridStyleDialog::setComboxVSpacingCurrentIndex(int spacing)
{
    m_pVerBox->setEditText(QString::number(spacing / 10));
}

// Paints the sample on the window colour and then masks that colour out, so the box's own
// background shows through.
QPixmap QPageGridStyleDialog::comboboxPixmap(int kind, int width, bool withNumber)
{
    const QColor window = QApplication::palette().color(QPalette::Current, QPalette::Window);
    QPixmap pixmap(219, 30);
    pixmap.fill(window);
    {
        // The painter's scope ends before setMask(), which must not run while the pixmap is being
        // painted on.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, width, gridLineStyle(kind), Qt::FlatCap, Qt::BevelJoin));
        int from = 15;
        if (withNumber) {
            p.drawText(QRect(0, 0, 30, 30), Qt::AlignCenter, QStringLiteral("%1.0").arg(width));
            from = 40;
        }
        p.drawLine(from, 15, 219 - 28, 15);
    }
    pixmap.setMask(pixmap.createMaskFromColor(window, Qt::MaskInColor));
    return pixmap;
}

int QPageGridStyleDialog::cellAt(QPoint pos) const
{
    for (int i = 0; i < m_cells.size(); ++i) {
        if (m_cells[i].contains(pos))
            return i;
    }
    return -1;
}

void QPageGridStyleDialog::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(Qt::ArrowCursor);
    const QPoint pos = event->position().toPoint();
    // The corners enclose the colour block: the last column ends at 140 + 17 = 157, the last row
    // at 123 + 17 = 140. In a gap between cells the earlier hover frame stays.
    if (QRect(QPoint(30, 35), QPoint(157, 140)).contains(pos)) {
        const int cell = cellAt(pos);
        if (cell >= 0) {
            m_hover = m_cells[cell];
            repaint();
        }
    } else if (m_cells[kGridMoreBox].contains(pos)) {
        setCursor(Qt::PointingHandCursor);
    } else {
        m_hover = QRect();
        repaint();
    }
}

void QPageGridStyleDialog::mousePressEvent(QMouseEvent *event)
{
    const int cell = cellAt(event->position().toPoint());
    if (cell < 0)
        return;
    if (cell == kGridMoreBox) {
        const DialogLock lock(this);
        const QColor chosen = QColorDialog::getColor(m_current, this);
        if (chosen.isValid())
            m_current = chosen;
    } else {
        // The white cell yields grey, which stays visible on the sample's white background.
        m_current = cell == PresetColors::kWhiteCell ? PresetColors::grey() : m_colors.value(cell);
    }
    m_selected = m_cells[cell];
    // Before any colour was chosen a cancelled colour dialog leaves the pen as it is.
    if (m_current.isValid()) {
        QColor colour = m_current;
        // The pen keeps its own transparency; the choice supplies red, green and blue.
        colour.setAlpha(m_gridPen.color().alpha());
        m_gridPen.setColor(colour);
    }
    repaint();
}

void QPageGridStyleDialog::horSpacingChanged(const QString &text)
{
    m_nHorSpacing = text.toInt() * 10;
    repaint();
}

void QPageGridStyleDialog::verSpacingChanged(const QString &text)
{
    m_nVerSpacing = text.toInt() * 10;
    repaint();
}

// While the field is empty during typing, the last spacing stays in force instead of dropping to
// 0.
void QPageGridStyleDialog::horSpacingTextEditChanged(const QString &text)
{
    if (!text.isEmpty())
        horSpacingChanged(text);
}

void QPageGridStyleDialog::verSpacingTextEditChanged(const QString &text)
{
    if (!text.isEmpty())
        verSpacingChanged(text);
}

void QPageGridStyleDialog::currentStyleChanged(int index)
{
    // PenStyle 0 is NoPen, so entry 0 maps to 1, SolidLine. An index of -1 changes nothing.
    if (index >= 0 && index <= 4)
        m_gridPen.setStyle(Qt::PenStyle(index + 1));
    repaint();
}

void QPageGridStyleDialog::strokeWidthChanged(int index)
{
    m_gridPen.setWidth(index + 1);
    repaint();
}

// The edits reach the facade here and nowhere else. The grid is marked visible even if it was
// hidden before.
void QPageGridStyleDialog::slotOk()
{
    tagPageGrid grid;
    grid.nHorizontal = m_nHorSpacing;
    grid.nVertical = m_nVerSpacing;
    grid.color = m_gridPen.color();
    grid.fWidth = float(m_gridPen.width());
    grid.nPenStyle = int(m_gridPen.style());
    grid.bVisible = true;
    if (m_pFacade)
        m_pFacade->setPageGrid(&grid);
    accept();
}

void QPageGridStyleDialog::slotRecover()
{
    m_pVerBox->setCurrentIndex(5);
    m_pHorBox->setCurrentIndex(5);
    m_pStyleBox->setCurrentIndex(2);
    m_pWidthBox->setCurrentIndex(0);
    m_selected = m_cells[0];
    // Set after the boxes, whose slots write style and width into the pen it replaces.
    m_gridPen = QPen(QColor(0, 0, 0), 1, Qt::DotLine);
    repaint();
}

void QPageGridStyleDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(this);
    p.setPen(QPen(QColor(138, 138, 138), 1));
    for (int i = 0; i < PresetColors::kCount; ++i) {
        p.fillRect(m_cells[i], m_colors.value(i));
        p.drawRect(m_cells[i]);
    }
    p.setPen(Qt::blue);
    p.drawText(m_cells[kGridMoreBox], Qt::AlignCenter, thisText("More..."));
    p.setPen(Qt::black);
    p.drawRect(m_cells[kGridMoreBox]);
    p.setPen(QPen(Qt::blue, 1.5));
    for (const QRect &r : {m_selected, m_hover}) {
        if (!r.isNull())
            p.drawRect(r);
    }

    p.fillRect(kGridPreview, Qt::white);
    p.save();
    // Keeps thick lines at the edges from spilling over the controls.
    p.setClipRect(kGridPreview);
    p.setPen(m_gridPen);
    // A spacing of 0 draws no lines in that direction; a negative one from a damaged page neither.
    if (m_nHorSpacing > 0) {
        // The horizontal spacing is the distance between horizontal lines. With 50, 270 / 50 = 5
        // gives six lines, from y = 25 to 275.
        for (int k = 0; k <= 270 / m_nHorSpacing; ++k) {
            const int y = 25 + k * m_nHorSpacing;
            p.drawLine(250, y, 485, y);
        }
    }
    if (m_nVerSpacing > 0) {
        for (int k = 0; k <= 235 / m_nVerSpacing; ++k) {
            const int x = 250 + k * m_nVerSpacing;
            p.drawLine(x, 25, x, 295);
        }
    }
    // Drops the clip and the grid pen before the frames are drawn.
    p.restore();

    p.setPen(QPen(Qt::black, 1));
    p.drawLine(5, 10, 10, 10);
    // The top edge leaves out x = 10 to 88, where the group title goes.
    p.drawLine(88, 10, 497, 10);
    p.drawLine(497, 10, 497, 313);
    p.drawLine(497, 313, 5, 313);
    p.drawLine(5, 313, 5, 10);
    p.drawRect(kGridPreview);
    const QString title = thisText("Page Option");
    const QRect bounds = QFontMetrics(QApplication::font()).boundingRect(title);
    p.fillRect(QRect(20, 3, bounds.width() + 3, bounds.height()),
        QApplication::palette().color(QPalette::Current, QPalette::Window));
    p.drawText(QRect(20, 3, bounds.width(), bounds.height()), Qt::AlignCenter, title);
}
