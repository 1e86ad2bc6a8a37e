/*
 * Shows a fixed set of line presets as icons and lets the user change each one's caps, pen style,
 * width, transparency and colour. Selecting a row loads its preset into the controls; each control
 * then writes straight into that preset in memory and redraws the icons. Nothing reaches the
 * options manager until OK stores the whole list. The controls, the colour grid and the preset
 * share the current row and alpha, so they call each other's slots and rely on unchanged values
 * raising no signal. The init method must run before getBeelineList, which fills the icons of the
 * items that init creates.
 */
#include "qcustbeeline.h"

#include "dialogboxes.h"
#include "idrawfacade.h"
#include "ioptionsmgr.h"
#include "iupdatefacade.h"
#include "presetcommon.h"
#include "qcustlistwidget.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>

using DialogBoxes::thisText;

namespace {

QPresetColorGrid::Options beelineGridOptions()
{
    QPresetColorGrid::Options options;
    options.whiteGivesGrey = false;
    options.moreLeftAligned = true;
    options.initialFrame = -10;
    return options;
}

} // namespace

QCustBeeline::QCustBeeline(QWidget *parent) : QDialog(parent), m_grid(beelineGridOptions())
{
    PresetCommon::fixSize(this, QSize(680, 435));
    // Without tracking, Qt sends move events only while a button is held, and the grid would get
    // no hover.
    setMouseTracking(true);
}

QCustBeeline::~QCustBeeline()
{
    // The combo boxes go before the style they share.
    delete m_pStartBox;
    // Left to Qt, the combo boxes would be deleted as children in the base destructor, after the
    // member holding their style is already gone.
    delete m_pStyleBox;
    delete m_pEndBox;
    qDeleteAll(m_presets);
}

// A row outside the table still gets an opaque black pen of width 2, but its caps and style stay
// as tagPen sets them. Row 1, for example, gives a plain start, an arrow at the end and a solid
// line.
tagPen QCustBeeline::defaultBeeline(int row)
{
    // The columns are start cap, end cap and pen style.
    static const int table[kRows][3] = {
        {CAP_NONE, CAP_NONE, Qt::SolidLine},
        {CAP_NONE, CAP_ARROW, Qt::SolidLine},
        {CAP_ARROW, CAP_ARROW, Qt::SolidLine},
        {CAP_NONE, CAP_NONE, Qt::DashLine},
        {CAP_NONE, CAP_ARROW, Qt::DashDotLine},
        {CAP_ARROW, CAP_ARROW, Qt::DashDotLine},
        {CAP_NONE, CAP_NONE, Qt::DashDotLine},
        {CAP_NONE, CAP_NONE, Qt::DashDotDotLine},
    };
    tagPen pen;
    pen.fWidth = 2.0f;
    pen.color = QColor(0, 0, 0, 255);
    if (row >= 0 && row < kRows) {
        pen.nStartCap = table[row][0];
        pen.nEndCap = table[row][1];
        pen.nPenStyle = table[row][2];
    }
    return pen;
}

void QCustBeeline::init(QWidget *owner)
{
    Q_UNUSED(owner)
    m_pList = new QCustListWidget(this);
    m_pList->setGeometry(35, 30, 118, 351);
    m_pList->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_pList->setMovement(QListView::Static);
    m_pList->setViewMode(QListView::IconMode);
    m_pList->setGridSize(QSize(112, 43));
    m_pList->setIconSize(QSize(112, 43));
    m_pList->setTextElideMode(Qt::ElideNone);
    for (int row = 0; row < kRows; ++row)
        m_items.append(new QListWidgetItem(m_pList));

    // If Fusion can't be created the pointer is null and the boxes keep the application's style.
    // QWidget::setStyle takes no ownership, so this member must outlive them.
    m_pComboStyle.reset(QStyleFactory::create(QStringLiteral("Fusion")));
    // The five entries are icons without text, and an entry's index is the value that the slots
    // work with. The kinds run on from firstKind, so the end box asks for pictures 30 to 34.
    auto makeCombo = [this](const QRect &geometry, int firstKind) {
        auto *box = new QComboBox(this);
        box->setGeometry(geometry);
        if (m_pComboStyle)
            box->setStyle(m_pComboStyle.get());
        box->setIconSize(QSize(40, 30));
        for (int i = 0; i < 5; ++i)
            box->insertItem(i, QIcon(comboboxPixmap(firstKind + i)), QString());
        return box;
    };
    m_pStartBox = makeCombo(QRect(185, 200, 60, 20), 10);
    m_pStyleBox = makeCombo(QRect(260, 200, 60, 20), 20);
    m_pEndBox = makeCombo(QRect(340, 200, 60, 20), 30);

    auto *widthLabel = new QLabel(thisText("Width:"), this);
    widthLabel->setObjectName(QStringLiteral("label"));
    widthLabel->setGeometry(185, 240, 100, 18);
    m_pWidthBox = new QSpinBox(this);
    m_pWidthBox->setObjectName(QStringLiteral("ledPenWidth"));
    m_pWidthBox->setGeometry(285, 230, 51, 28);
    m_pWidthBox->setRange(1, 30);
    m_pWidthSlider = new QSlider(Qt::Horizontal, this);
    m_pWidthSlider->setObjectName(QStringLiteral("horizontalSlider"));
    m_pWidthSlider->setGeometry(175, 270, 161, 20);
    m_pWidthSlider->setRange(1, 30);
    m_pWidthSlider->setFocusPolicy(Qt::NoFocus);
    auto *transLabel = new QLabel(thisText("Transparency:"), this);
    transLabel->setObjectName(QStringLiteral("label"));
    transLabel->setGeometry(185, 310, 100, 18);
    transLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_pTransBox = new QSpinBox(this);
    m_pTransBox->setGeometry(285, 300, 51, 28);
    m_pTransBox->setRange(0, 100);
    m_pTransSlider = new QSlider(Qt::Horizontal, this);
    m_pTransSlider->setObjectName(QStringLiteral("horizontalSlider"));
    m_pTransSlider->setGeometry(175, 340, 161, 20);
    m_pTransSlider->setRange(0, 100);
    m_pTransSlider->setFocusPolicy(Qt::NoFocus);

    QPushButton *ok = PresetCommon::makeButton(this, "pushButton", thisText("Ok"), QRect(590, 400, 80, 28));
    QPushButton *cancel = PresetCommon::makeButton(this, "pushButton_2", thisText("Cancel"), QRect(500, 400, 80, 28));
    QPushButton *recover = PresetCommon::makeButton(this, "pushButton_3", thisText("Default"), QRect(10, 400, 80, 28));

    setWindowTitle(thisText("Customize Beelines"));
    setWindowIcon(QIcon(QStringLiteral(":/logo.png")));

    // Both signals are needed: the second follows keyboard moves, the first also reloads the row
    // when the current item is clicked again. Connecting comes last in the setup, so the setRange
    // calls above reach no slot.
    connect(m_pList, &QListWidget::itemClicked, this, &QCustBeeline::getItemInfo);
    connect(m_pList, &QListWidget::currentItemChanged, this, &QCustBeeline::getItemInfo);
    // QComboBox emits activated only for a choice by the user, so setCurrentIndex in getItemInfo
    // doesn't write back through these slots.
    connect(m_pStartBox, &QComboBox::activated, this, &QCustBeeline::slotChangeStart);
    connect(m_pStyleBox, &QComboBox::activated, this, &QCustBeeline::slotChangeStyle);
    connect(m_pEndBox, &QComboBox::activated, this, &QCustBeeline::slotChangeEnd);
    // Box and slider set each other. The echo ends because setValue with an unchanged value emits
    // nothing.
    connect(m_pWidthBox, &QSpinBox::valueChanged, this, [this](int v) { changeLineWidth(QString::number(v)); });
    connect(m_pWidthSlider, &QSlider::valueChanged, this, qOverload<int>(&QCustBeeline::changeLineWidth));
    connect(m_pTransBox, &QSpinBox::valueChanged, this, [this](int v) { changeTrans(QString::number(v)); });
    connect(m_pTransSlider, &QSlider::valueChanged, this, qOverload<int>(&QCustBeeline::changeTrans));
    connect(ok, &QPushButton::clicked, this, &QCustBeeline::slotOk);
    connect(cancel, &QPushButton::clicked, this, &QCustBeeline::slotCancel);
    connect(recover, &QPushButton::clicked, this, &QCustBeeline::slotRecover);

    const QSize desktop = DialogBoxes::desktopSize();
    move((desktop.width() - width()) / 2, (desktop.height() - height()) / 2);
}

// A null manager is allowed: the list then gets nothing from the options, and OK has no options
// object to store to.
void QCustBeeline::getBeelineList(IOptionsMgr *manager)
{
    m_pManager = manager;
    m_pOptions = manager ? manager->getBeelineOptions() : nullptr;
    if (m_pOptions) {
        m_pOptions->readPresets(m_presets);
        m_nPresetCount = m_pOptions->getPresetCount();
    }
    PresetCommon::padList(m_presets, kRows, &QCustBeeline::defaultBeeline);
    setItemIcon();
}

// Null means that no usable row is selected; the editing slots test for it before they write.
tagPen *QCustBeeline::currentPreset() const
{
    return m_nCurRow >= 0 && m_nCurRow < m_presets.size() ? m_presets[m_nCurRow] : nullptr;
}

void QCustBeeline::getItemInfo(QListWidgetItem *item)
{
    Q_UNUSED(item)
    if (!m_pList)
        return;
    const int row = m_pList->currentRow();
    // The row must be set before the controls below, because their signals write into whatever
    // preset is current at that moment.
    m_nCurRow = row < m_presets.size() ? row : -1;
    tagPen *preset = currentPreset();
    if (!preset)
        return;
    m_grid.setCurrent(preset->color);
    changeRectColor(preset->color);
    m_nWidth = int(preset->fWidth);
    m_pWidthSlider->setValue(m_nWidth);
    m_pWidthBox->setValue(m_nWidth);
    m_fAlpha = float(preset->color.alpha());
    // Alpha 255 is 0 percent and alpha 0 is 100 percent. Alpha 51 gives -20 + 100 = 80; alpha 128
    // gives 49.8, cut to 49.
    const int t = int(float(m_fAlpha * 100.0 / -255.0 + 100));
    m_pTransSlider->setValue(t);
    m_pTransBox->setValue(t);
    m_pStartBox->setCurrentIndex(preset->nStartCap);
    m_pEndBox->setCurrentIndex(preset->nEndCap);
    // Qt::SolidLine is 1 while the box counts from 0; slotChangeStyle adds the 1 back. A style of
    // 0 would give -1, which leaves the box with no selection.
    m_pStyleBox->setCurrentIndex(preset->nPenStyle - 1);
    refreshCurrent();
}

void QCustBeeline::changeLineWidth(int width)
{
    m_nWidth = width;
    m_pWidthBox->setValue(width);
    if (tagPen *preset = currentPreset()) {
        preset->fWidth = float(width);
        refreshCurrent();
    }
}

void QCustBeeline::changeLineWidth(const QString &text)
{
    const int v = text.toInt();
    // Text that is no number converts to 0 and is dropped here too.
    if (v <= 0)
        return;
    m_pWidthSlider->setValue(v);
    if (tagPen *preset = currentPreset()) {
        m_nWidth = v;
        preset->fWidth = float(v);
        refreshCurrent();
    }
}

void QCustBeeline::changeTrans(int percent)
{
    tagPen *preset = currentPreset();
    if (!preset)
        return;
    m_nTrans = percent;
    m_pTransBox->setValue(percent);
    // The reverse of the sum in getItemInfo: 80 percent gives -204 + 255 = 51, and 25 percent
    // gives 191.25, stored as 191. The value is kept in m_fAlpha for the next colour picked with
    // the mouse.
    m_fAlpha = float(percent * 255.0 / -100.0 + 255.0);
    preset->color.setAlpha(qBound(0, int(m_fAlpha), 255));
    refreshCurrent();
}

void QCustBeeline::changeTrans(const QString &text)
{
    const int t = text.toInt();
    // When the value differs, this runs the int overload first, and that is what updates m_fAlpha.
    // This overload adds the grid's colour, so a slider move gets there as well, by way of the
    // spin box.
    m_pTransSlider->setValue(t);
    const int a = int(t * 255.0 / -100.0 + 255.0);
    if (t <= 100) {
        QColor current = m_grid.current();
        current.setAlpha(qBound(0, a, 255));
        m_grid.setCurrent(current);
    }
    if (tagPen *preset = currentPreset()) {
        preset->color.setAlpha(qBound(0, a, 255));
        refreshCurrent();
    }
}

void QCustBeeline::slotChangeStart(int index)
{
    if (tagPen *preset = currentPreset()) {
        if (index >= 0 && index <= 4)
            preset->nStartCap = index;
        refreshCurrent();
    }
}

void QCustBeeline::slotChangeStyle(int index)
{
    if (tagPen *preset = currentPreset()) {
        // An index outside the five entries leaves the style as it was; the icons are redrawn
        // either way.
        if (index >= 0 && index <= 4)
            preset->nPenStyle = index + 1;
        refreshCurrent();
    }
}

void QCustBeeline::slotChangeEnd(int index)
{
    if (tagPen *preset = currentPreset()) {
        if (index >= 0 && index <= 4)
            preset->nEndCap = index;
        refreshCurrent();
    }
}

void QCustBeeline::changeRectColor(const QColor &c)
{
    m_grid.match(c);
    repaint();
}

void QCustBeeline::mouseMoveEvent(QMouseEvent *event)
{
    const bool overMore = m_grid.hoverMove(event->position().toPoint());
    setCursor(overMore ? Qt::PointingHandCursor : Qt::ArrowCursor);
    repaint();
}

void QCustBeeline::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_grid.leftPress(event->position().toPoint(), this)) {
        if (!currentPreset())
            return;
        m_grid.takeHover();
    }
    if (tagPen *preset = currentPreset()) {
        preset->color = m_grid.current();
        // The grid's colour has an alpha of its own, so the preset's transparency is put back: at
        // 80 percent a new colour again gets alpha 51.
        preset->color.setAlpha(qBound(0, int(m_fAlpha), 255));
        refreshCurrent();
    }
}

void QCustBeeline::slotOk()
{
    // A failure is reported and the dialog stays open with its edits, to be tried again or cancelled.
    PresetCommon::PresetSnapshot<tagPen> stored(m_pOptions);
    if (!stored.store(m_presets)) {
        DialogBoxes::warn(this, tr("The line presets could not be stored!"));
        return;
    }
    IUpdateFacade *update = m_pFacade ? m_pFacade->getUpdateFacade() : nullptr;
    // Here -1 stands for no selected beeline and also for a missing facade, so past the next test
    // m_pFacade is not null.
    const int index = update ? update->getSelectBeelineIndex() : -1;
    if (index != -1) {
        // The pen is read back from the options after the store, so the drawing side gets the
        // stored preset and not this dialog's copy.
        IBeelineOptions *options = m_pManager ? m_pManager->getBeelineOptions() : nullptr;
        if (const tagPen *stored = options ? options->getPreset(index) : nullptr)
            m_pFacade->setCurBeelineProp(*stored);
    }
    accept();
}

void QCustBeeline::slotCancel()
{
    reject();
}

void QCustBeeline::slotRecover()
{
    // Only the list in memory is reset; the stored presets change when OK is pressed.
    PresetCommon::resetList(m_presets, kRows, &QCustBeeline::defaultBeeline);
    getItemInfo(m_pList->currentItem());
    // With no current row getItemInfo returns early, and this call still redraws the icons.
    refreshCurrent();
}

void QCustBeeline::closeEvent(QCloseEvent *event)
{
    // Clearing the list after the delete keeps the destructor from freeing the presets twice, and
    // row -1 makes currentPreset return null. The dialog needs getBeelineList again before it can
    // edit anything.
    qDeleteAll(m_presets);
    m_presets.clear();
    m_nCurRow = -1;
    QDialog::closeEvent(event);
}

void QCustBeeline::setItemIcon()
{
    for (int row = 0; row < m_items.size(); ++row)
        m_items[row]->setData(Qt::DecorationRole, QIcon(setBeelineActionAttr(row)));
}

void QCustBeeline::refreshCurrent()
{
    // All icons are rebuilt, whichever preset changed; the list's own refresh follows only when a
    // row is current.
    setItemIcon();
    if (m_pList && m_nCurRow >= 0)
        m_pList->refresh(m_nCurRow, m_pList->currentItem(), setBeelineActionAttr(m_nCurRow));
    repaint();
}
