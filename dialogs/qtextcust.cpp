/*
 * Edits a list of font presets, shown as row icons with a larger sample for the current row.
 * init() builds the widgets and has to run before getTextList(), which loads the presets and draws
 * the icons. Choosing a row copies its preset into the controls and the colour grid; the controls
 * then write straight back into that preset through currentPreset() and refresh icon and sample.
 * Ok stores the list and hands a selected text preset to the facade, and closing deletes the
 * presets.
 */
#include "qtextcust.h"

#include "dialogboxes.h"
#include "idrawfacade.h"
#include "ioptionsmgr.h"
#include "iupdatefacade.h"
#include "presetcommon.h"
#include "qcustlistwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

using DialogBoxes::thisText;

namespace {

QPresetColorGrid::Options textGridOptions()
{
    QPresetColorGrid::Options options;
    options.whiteGivesGrey = false;
    // Both frames start without size at (-10, -10), so they are painted off the window until the
    // first move or match.
    options.initialFrame = -10;
    return options;
}

// nStyle is a bit set: 1 bold, 2 italic, 4 underline, so 5 is bold and underlined. Qt rejects
// point sizes of 0 or less, hence the floor of 1.
QFont presetFont(const tagText &text, int pointSize)
{
    QFont font(text.strFamily);
    font.setPointSize(qMax(1, pointSize));
    font.setBold(text.nStyle & 1);
    font.setItalic(text.nStyle & 2);
    font.setUnderline(text.nStyle & 4);
    return font;
}

} // namespace

QTextCust::QTextCust(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags), m_grid(textGridOptions()) { }

// The dialog owns the presets; after closeEvent() the list is empty and this does nothing.
QTextCust::~QTextCust()
{
    qDeleteAll(m_presets);
}

// Rows outside the range use the nearest size: row 2 gives 18 points, row -1 gives 12.
tagText QTextCust::defaultText(int row)
{
    static const int sizes[kRows] = {12, 16, 18, 24, 36, 72};
    tagText text;
    const QFont font = QApplication::font();
    text.strFamily = font.family();
    if (text.strFamily.isEmpty())
        text.strFamily = font.defaultFamily();
    text.nPointSize = sizes[qBound(0, row, kRows - 1)];
    text.color = QColor(0, 0, 0);
    text.nStyle = 0;
    return text;
}

void QTextCust::init()
{
    PresetCommon::fixSize(this, QSize(680, 435));
    setMouseTracking(true);
    setWindowTitle(thisText("Customize Font"));
    setWindowIcon(QIcon(QStringLiteral(":/logo.png")));

    m_pList = new QCustListWidget(this);
    m_pList->setGeometry(20, 25, 135, 351);
    m_pList->setViewMode(QListView::IconMode);
    m_pList->setMovement(QListView::Static);
    m_pList->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_pList->setIconSize(QSize(120, 48));
    m_pList->setTextElideMode(Qt::ElideNone);
    for (int row = 0; row < kRows; ++row)
        m_items.append(new QListWidgetItem(m_pList));

    m_pFontBox = new QFontComboBox(this);
    m_pFontBox->setGeometry(185, 200, 120, 20);
    m_pFontBox->setEditable(false);
    m_pSizeBox = new QComboBox(this);
    m_pSizeBox->setGeometry(320, 200, 60, 20);
    m_pSizeBox->setEditable(false);
    const QList<int> sizes = QFontDatabase::standardSizes();
    for (int size : sizes)
        m_pSizeBox->addItem(QString::number(size));
    m_pBold = new QCheckBox(tr("Bold"), this);
    m_pBold->setGeometry(185, 250, 60, 30);
    m_pItalic = new QCheckBox(tr("Italic"), this);
    m_pItalic->setGeometry(245, 250, 60, 30);
    m_pUnderline = new QCheckBox(tr("Underline"), this);
    m_pUnderline->setGeometry(305, 250, 100, 30);

    QPushButton *ok = PresetCommon::makeButton(this, "pushButton", thisText("Ok"), QRect(590, 400, 80, 28));
    QPushButton *cancel = PresetCommon::makeButton(this, "pushButton_2", thisText("Cancel"), QRect(500, 400, 80, 28));
    QPushButton *recover = PresetCommon::makeButton(this, "pushButton_3", thisText("Default"), QRect(10, 400, 80, 28));

    // A click also reloads the row that is already current; the second signal follows keyboard
    // moves.
    connect(m_pList, &QListWidget::itemClicked, this, &QTextCust::getItemInfo);
    connect(m_pList, &QListWidget::currentItemChanged, this, &QTextCust::getItemInfo);
    connect(ok, &QPushButton::clicked, this, &QTextCust::slotOk);
    connect(cancel, &QPushButton::clicked, this, &QTextCust::slotCancel);
    connect(recover, &QPushButton::clicked, this, &QTextCust::slotRecover);
    // These signals come from user input, not from setCurrentIndex() or setChecked(). With change
    // signals, getItemInfo() would write into the preset while filling the controls: a size
    // missing from the list selects index -1, whose empty text would be stored as 0.
    connect(m_pFontBox, &QComboBox::activated, this, &QTextCust::slotChangeFont);
    connect(m_pSizeBox, &QComboBox::activated, this, &QTextCust::slotChangeSize);
    for (QCheckBox *box : {m_pBold, m_pItalic, m_pUnderline})
        connect(box, &QCheckBox::clicked, this, &QTextCust::slotChangeStyle);
}

void QTextCust::getTextList(IOptionsMgr *manager)
{
    m_pManager = manager;
    m_pOptions = manager ? manager->getTextOptions() : nullptr;
    if (m_pOptions) {
        m_pOptions->readPresets(m_presets);
        m_nPresetCount = m_pOptions->getPresetCount();
    }
    // Runs without options too, so that defaultText() can supply rows that were not read.
    PresetCommon::padList(m_presets, kRows, &QTextCust::defaultText);
    setItemIcon();
}

// Null while no row is current and after closeEvent() has emptied the list, so callers test it.
tagText *QTextCust::currentPreset() const
{
    return m_nCurRow >= 0 && m_nCurRow < m_presets.size() ? m_presets[m_nCurRow] : nullptr;
}

// Takes the row from the list, not from the argument, so slotRecover() may pass a null item.
void QTextCust::getItemInfo(QListWidgetItem *item)
{
    Q_UNUSED(item)
    if (!m_pList)
        return;
    m_nCurRow = m_pList->currentRow();
    tagText *preset = currentPreset();
    if (!preset)
        return;
    // mousePressEvent() writes the grid's current colour into the preset even when a press picks
    // nothing, so the grid has to hold this row's colour.
    m_grid.setCurrent(preset->color);
    changeRectColor(preset->color);
    // Exact, case-sensitive matches; none leaves the box without a selection.
    m_pSizeBox->setCurrentIndex(
        m_pSizeBox->findText(QString::number(preset->nPointSize), Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_pFontBox->setCurrentIndex(m_pFontBox->findText(preset->strFamily, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_pBold->setChecked(preset->nStyle & 1);
    m_pItalic->setChecked(preset->nStyle & 2);
    m_pUnderline->setChecked(preset->nStyle & 4);
    refreshCurrent();
}

void QTextCust::slotChangeFont(int index)
{
    Q_UNUSED(index)
    if (tagText *preset = currentPreset()) {
        preset->strFamily = m_pFontBox->currentFont().family();
        refreshCurrent();
    }
}

void QTextCust::slotChangeSize(int index)
{
    if (tagText *preset = currentPreset()) {
        preset->nPointSize = m_pSizeBox->itemText(index).toInt();
        refreshCurrent();
    }
}

// Rebuilds the bits from the three boxes: bold and underline give 1 | 4 = 5.
void QTextCust::slotChangeStyle(bool on)
{
    Q_UNUSED(on)
    if (tagText *preset = currentPreset()) {
        preset->nStyle
            = (m_pBold->isChecked() ? 1 : 0) | (m_pItalic->isChecked() ? 2 : 0) | (m_pUnderline->isChecked() ? 4 : 0);
        refreshCurrent();
    }
}

void QTextCust::changeRectColor(const QColor &c)
{
    m_grid.match(c);
    repaint();
}

void QTextCust::mouseMoveEvent(QMouseEvent *event)
{
    const bool overMore = m_grid.hoverMove(event->position().toPoint());
    setCursor(overMore ? Qt::PointingHandCursor : Qt::ArrowCursor);
    repaint();
}

void QTextCust::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_grid.leftPress(event->position().toPoint(), this)) {
        if (!currentPreset())
            return;
        // The hover frame lies on the pressed cell after the pointer moved there, so it becomes
        // the selected one.
        m_grid.takeHover();
    }
    // Stays outside the branch above to serve "More..." as well, for which leftPress() returns
    // false although the grid's colour has changed.
    if (tagText *preset = currentPreset()) {
        preset->color = m_grid.current();
        refreshCurrent();
    }
}

void QTextCust::slotOk()
{
    // A failure is reported and the dialog stays open with its edits, to be tried again or cancelled.
    PresetCommon::PresetSnapshot<tagText> stored(m_pOptions);
    if (!stored.store(m_presets)) {
        DialogBoxes::warn(this, tr("The font presets could not be stored!"));
        return;
    }
    IUpdateFacade *update = m_pFacade ? m_pFacade->getUpdateFacade() : nullptr;
    // With -1 no text preset is selected, and the facade is left alone.
    const int index = update ? update->getSelectTextIndex() : -1;
    if (index != -1) {
        // Read back after storing, so the facade gets the options' preset, not the dialog's
        // working copy.
        ITextOptions *options = m_pManager ? m_pManager->getTextOptions() : nullptr;
        if (const tagText *stored = options ? options->getPreset(index) : nullptr)
            m_pFacade->setCurTextProp(*stored);
    }
    // Leads to closeEvent(), which deletes the presets, so storing has to come first.
    close();
}

void QTextCust::slotCancel()
{
    reject();
}

// getItemInfo() loads the reset preset into the controls but returns early when no row is current;
// the last call then still redraws the row icons.
void QTextCust::slotRecover()
{
    PresetCommon::resetList(m_presets, kRows, &QTextCust::defaultText);
    getItemInfo(m_pList->currentItem());
    refreshCurrent();
}

void QTextCust::closeEvent(QCloseEvent *event)
{
    // Both Ok and the window manager's close end here, and both count as accepted.
    qDeleteAll(m_presets);
    // With list and row cleared, currentPreset() is null and a late repaint does not touch deleted
    // presets. getTextList() has to run again before further editing.
    m_presets.clear();
    m_nCurRow = -1;
    event->accept();
    accept();
}

QPixmap QTextCust::setTextActionAttr(int index)
{
    QPixmap pixmap(120, 48);
    pixmap.fill(Qt::white);
    // A row without a preset gets a plain white icon.
    if (index < 0 || index >= m_presets.size())
        return pixmap;
    tagText *preset = m_presets[index];
    PresetCommon::whiteAsGrey(preset->color);
    QPainter p(&pixmap);
    // Drawn at a fixed 12 points whatever the preset's size, which appears as the number in
    // brackets.
    QFont font = presetFont(*preset, 12);
    font.setWeight(preset->nStyle & 1 ? QFont::Bold : QFont::Normal);
    p.setFont(font);
    p.setPen(QPen(preset->color, 1));
    p.drawText(pixmap.rect(), Qt::AlignCenter, preset->strFamily + "(" + QString::number(preset->nPointSize) + ")");
    return pixmap;
}

void QTextCust::setItemIcon()
{
    for (int row = 0; row < m_items.size(); ++row)
        m_items[row]->setData(Qt::DecorationRole, QIcon(setTextActionAttr(row)));
}

// Brings the row icons, the current list entry and the painted sample in line with the preset
// after a change.
void QTextCust::refreshCurrent()
{
    setItemIcon();
    if (m_pList && m_nCurRow >= 0)
        m_pList->refresh(m_nCurRow, m_pList->currentItem(), setTextActionAttr(m_nCurRow));
    repaint();
}

void QTextCust::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(this);
    p.drawRect(410, 20, 250, 355);
    p.fillRect(411, 21, 248, 353, Qt::white);
    p.drawRect(10, 10, 661, 381);
    m_grid.paintMoreFrame(p);
    p.setRenderHint(QPainter::Antialiasing);
    m_grid.paintCaption(p);
    m_grid.paintCells(p);
    p.setPen(QPen(QColor(138, 138, 138), 1));
    m_grid.paintOutlines(p);
    // Follows the outer frame, whose top edge the title's background covers.
    QPresetColorGrid::paintTitle(p, tr("Font Properties Setting"), 10);
    p.setPen(Qt::black);
    p.drawText(QRect(185, 180, 80, 25), Qt::AlignLeft, tr("Font:"));
    p.drawText(QRect(320, 180, 80, 25), Qt::AlignLeft, tr("Size:"));
    const tagText *preset = currentPreset();
    if (!preset)
        return;
    // Sizes come from the options file: bounded so that a damaged value cannot ask for a huge font.
    p.setFont(presetFont(*preset, qBound(1, preset->nPointSize, 1000)));
    p.setPen(preset->color);
    // Above 28 points the words go on two lines meeting at y = 26 + 179 = 205, the upper aligned
    // to the bottom and the lower to the top. So 36 points gives two lines, 24 one.
    if (preset->nPointSize > 28) {
        p.drawText(QRect(411, 26, 248, 179), Qt::AlignHCenter | Qt::AlignBottom, tr("Demo"));
        p.drawText(QRect(411, 205, 248, 179), Qt::AlignHCenter | Qt::AlignTop, tr("Text"));
    } else {
        p.drawText(QRect(411, 26, 248, 358), Qt::AlignCenter, tr("Demo Text"));
    }
}
