/*
 * Edits pen presets and texture pen presets through one list, with the pen rows first, so a
 * texture's index is its row minus kPenRows. init creates the widgets and list items and so comes
 * before getPenList, which loads both preset lists, pads them with defaults and sets the icons.
 * Selecting a row loads its preset into the controls; the control slots and mouse presses write
 * straight into the in-memory presets and redraw. slotOk stores both lists and then passes the pen
 * selected in the draw facade back to it.
 */
#include "qcustpen.h"

#include "dialogboxes.h"
#include "dialoglock.h"
#include "idrawfacade.h"
#include "ioptionsmgr.h"
#include "picturecopy.h"
#include "presetcommon.h"
#include "qcustlistwidget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

using DialogBoxes::thisText;

namespace {

// These are the "transpen" rows of the default table. Other pen rows are set fully opaque when a
// colour is picked, so both places must agree on the row numbers.
bool isTransRow(int row)
{
    return row == 4 || row == 5;
}

// False for -1, so a missing selection does not count as a texture row.
bool isTextureRow(int row)
{
    return row >= QCustPen::kPenRows && row < QCustPen::kRows;
}

QSpinBox *makePenSpin(QWidget *parent, const QRect &geometry, int low, int high)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QStringLiteral("ledPenWidth"));
    box->setGeometry(geometry);
    // The range is set before init connects any signal, so a clamped start value reaches no slot.
    box->setRange(low, high);
    return box;
}

QSlider *makePenSlider(QWidget *parent, const QRect &geometry, int low, int high)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QStringLiteral("horizontalSlider"));
    slider->setGeometry(geometry);
    slider->setRange(low, high);
    // Keeps keyboard focus from landing on the slider; the spin box beside it takes typed values.
    slider->setFocusPolicy(Qt::NoFocus);
    return slider;
}

QLabel *makePenLabel(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(geometry);
    return label;
}

} // namespace

QCustPen::QCustPen(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_pParentWindow(parent), m_grid(QPresetColorGrid::Options())
{
}

QCustPen::~QCustPen()
{
    freeRecords();
}

// The dialog owns the records. The lists are cleared after deletion because closeEvent and the
// destructor both come here, and the second call must find nothing to delete.
void QCustPen::freeRecords()
{
    qDeleteAll(m_pens);
    m_pens.clear();
    qDeleteAll(m_textures);
    m_textures.clear();
}

tagPenNode QCustPen::defaultPen(int row)
{
    static const struct
    {
        const char *type;
        float width;
        QRgb rgb;
        int alpha;
    } table[kPenRows] = {
        {"normalpen", 2.0f, qRgb(0, 0, 0), 255},
        {"normalpen", 2.0f, qRgb(255, 0, 0), 255},
        {"normalpen", 2.0f, qRgb(0, 255, 0), 255},
        {"normalpen", 2.0f, qRgb(0, 0, 255), 255},
        {"transpen", 20.0f, qRgb(255, 255, 0), 125},
        {"transpen", 20.0f, qRgb(0, 255, 0), 125},
        {"brushpen", 4.0f, qRgb(0, 0, 0), 255},
        {"flatpen", 4.0f, qRgb(0, 0, 0), 255},
    };
    tagPenNode node;
    // A row outside the table gives a default-constructed node.
    if (row < 0 || row >= kPenRows)
        return node;
    node.strPenType = QLatin1String(table[row].type);
    node.pen.fWidth = table[row].width;
    node.pen.color = QColor(table[row].rgb);
    // Alpha is set separately because a QColor built from a QRgb ignores its alpha and comes out
    // opaque.
    node.pen.color.setAlpha(table[row].alpha);
    node.pen.nStartCap = CAP_NONE;
    node.pen.nEndCap = CAP_NONE;
    node.pen.nPenStyle = Qt::SolidLine;
    return node;
}

tagTexturePen QCustPen::defaultTexture(int index)
{
    static const QRgb colours[kTextureRows] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    tagTexturePen texture;
    // An index out of range is clamped, not refused: 5 gives the same preset as 2.
    const int i = qBound(0, index, kTextureRows - 1);
    texture.bBorder = i != 2;
    texture.pen.fWidth = 20.0f;
    texture.pen.color = QColor(colours[i]);
    // The path is relative to the user folder, which is put in front wherever the file itself is
    // needed.
    texture.strTexture = QStringLiteral("Image/Veins/veins%1.bmp").arg(i);
    return texture;
}

void QCustPen::init()
{
    PresetCommon::fixSize(this, QSize(680, 435));
    setMouseTracking(true);
    setWindowTitle(thisText("Customize Pen Style"));
    setWindowIcon(QIcon(QStringLiteral(":/logo.png")));

    m_pList = new QCustListWidget(this);
    m_pList->setGeometry(20, 20, 150, 360);
    m_pList->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_pList->setMovement(QListView::Static);
    m_pList->setIconSize(QSize(120, 48));
    m_pList->setTextElideMode(Qt::ElideNone);
    m_pList->setViewMode(QListView::IconMode);
    // Items are created in row order and owned by the list; m_items keeps their pointers so that
    // icons can be set by row.
    for (int row = 0; row < kRows; ++row)
        m_items.append(new QListWidgetItem(m_pList));

    m_pWidthLabel = makePenLabel(this, thisText("Width:"), QRect(185, 220, 80, 18));
    m_pWidthSlider = makePenSlider(this, QRect(185, 250, 161, 20), 1, 30);
    m_pWidthBox = makePenSpin(this, QRect(285, 210, 51, 28), 1, 30);
    m_pTransLabel = makePenLabel(this, thisText("Transparency:"), QRect(185, 310, 80, 18));
    m_pTransSlider = makePenSlider(this, QRect(185, 340, 161, 20), 0, 100);
    m_pTransBox = makePenSpin(this, QRect(285, 300, 51, 28), 0, 100);
    m_pTextureLabel = new QLabel(tr("Texture:"), this);
    m_pTextureLabel->setGeometry(185, 295, 80, 28);
    m_pPathEdit = new QLineEdit(this);
    m_pPathEdit->setGeometry(185, 320, 200, 28);
    m_pBorderCheck = new QCheckBox(tr("Bordering"), this);
    m_pBorderCheck->setGeometry(185, 355, 80, 28);
    m_pBrowerButton = new QPushButton(tr("Brower..."), this);
    m_pBrowerButton->setGeometry(305, 355, 80, 28);
    // The transparency and texture controls occupy the same area, so all of them start hidden and
    // getItemInfo shows the group that fits the row.
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_pTransLabel, m_pTransSlider, m_pTransBox, m_pTextureLabel, m_pPathEdit, m_pBorderCheck, m_pBrowerButton})
        w->hide();

    QPushButton *ok = PresetCommon::makeButton(this, "pushButton", thisText("Ok"), QRect(590, 400, 80, 28));
    QPushButton *cancel = PresetCommon::makeButton(this, "pushButton_2", thisText("Cancel"), QRect(500, 400, 80, 28));
    QPushButton *recover = PresetCommon::makeButton(this, "pushButton_3", thisText("Default"), QRect(10, 400, 80, 28));
    ok->setFocus();
    ok->setDefault(true);

    // Slider and spin box set each other. This settles because setValue with an unchanged value
    // emits no signal.
    connect(m_pWidthSlider, &QSlider::valueChanged, this, qOverload<int>(&QCustPen::changePenWidth));
    connect(m_pWidthBox, &QSpinBox::valueChanged, this, [this](int v) { changePenWidth(QString::number(v)); });
    connect(m_pTransSlider, &QSlider::valueChanged, this, qOverload<int>(&QCustPen::changeTrans));
    connect(m_pTransBox, &QSpinBox::valueChanged, this, [this](int v) { changeTrans(QString::number(v)); });
    connect(m_pPathEdit, &QLineEdit::textChanged, this, &QCustPen::slotTextureEditLine);
    connect(m_pBorderCheck, &QCheckBox::toggled, this, &QCustPen::slotTextureCheck);
    connect(m_pBrowerButton, &QPushButton::clicked, this, &QCustPen::slotBrower);
    connect(m_pList, &QListWidget::currentItemChanged, this, &QCustPen::getItemInfo);
    connect(ok, &QPushButton::clicked, this, &QCustPen::slotOk);
    connect(cancel, &QPushButton::clicked, this, &QCustPen::slotCancel);
    connect(recover, &QPushButton::clicked, this, &QCustPen::slotRecover);
}

void QCustPen::getPenList(IOptionsMgr *manager)
{
    m_pManager = manager;
    m_strUserFolder = PresetCommon::userFolder(manager);
    m_textureImages.setFolder(m_strUserFolder);
    // Without a manager or its options the lists stay as they are and the padding below supplies
    // the presets.
    m_pPenOptions = manager ? manager->getPenOptions() : nullptr;
    if (m_pPenOptions)
        m_nPresetCount = m_pPenOptions->readPresets(m_pens);
    m_pTextureOptions = manager ? manager->getTexturePenOptions() : nullptr;
    if (m_pTextureOptions)
        m_pTextureOptions->readPresets(m_textures);
    // Padding precedes the icons, and getItemInfo refuses to load a row while either list is
    // short.
    PresetCommon::padList(m_pens, kPenRows, &QCustPen::defaultPen);
    PresetCommon::padList(m_textures, kTextureRows, &QCustPen::defaultTexture);
    setItemIcon();
}

// Goes by the list's current row, not by the item passed in, so it also serves to reload the
// controls after a reset.
void QCustPen::getItemInfo(QListWidgetItem *item)
{
    Q_UNUSED(item)
    if (!m_pList)
        return;
    const int row = m_pList->currentRow();
    // A texture row cannot be left while its path names no file. setCurrentRow then enters this
    // method again with row equal to m_nCurRow, which passes this test and reloads the stored
    // path.
    if (isTextureRow(m_nCurRow) && row != m_nCurRow && !PresetCommon::isRegularFile(m_pPathEdit->text())) {
        warnPath();
        m_pList->setCurrentRow(m_nCurRow);
        return;
    }
    // The sizes are tested as well as the row because closeEvent empties both lists.
    if (row < 0 || row >= kRows || m_pens.size() < kPenRows || m_textures.size() < kTextureRows)
        return;
    if (isTextureRow(row)) {
        const tagTexturePen *t = m_textures[row - kPenRows];
        m_grid.setCurrent(t->pen.color);
        m_nPenWidth = int(t->pen.fWidth);
        const bool border = t->bBorder;
        m_pBorderCheck->setChecked(border);
        // Without a border the grid is matched against (1,1,1), while the preset keeps its own
        // colour.
        changeColor(border ? t->pen.color : QColor(1, 1, 1));
        // A changed text runs slotTextureEditLine at once; the list's current row is already the
        // new one, so it acts on the right preset.
        m_pPathEdit->setText(m_strUserFolder + "/" + t->strTexture);
    } else {
        m_grid.setCurrent(m_pens[row]->pen.color);
        changeColor(m_grid.current());
        m_nPenWidth = int(m_pens[row]->pen.fWidth);
    }
    // Held in a local because setting the slider can run changePenWidth, which overwrites
    // m_nPenWidth before the box is set.
    const int width = m_nPenWidth;
    m_pWidthSlider->setValue(width);
    m_pWidthBox->setValue(width);

    const bool trans = isTransRow(row);
    if (trans) {
        // Turns alpha into percent transparency, cutting off the fraction: 255 gives 0, and 125
        // gives 50.98, so 50.
        const int t = int(float(100.0 - m_grid.current().alpha() * 100.0 / 255.0));
        m_pTransSlider->setValue(t);
        m_pTransBox->setValue(t);
    }
    for (QWidget *w : std::initializer_list<QWidget *> {m_pTransLabel, m_pTransSlider, m_pTransBox})
        w->setVisible(trans);
    for (QWidget *w : std::initializer_list<QWidget *> {m_pTextureLabel, m_pPathEdit, m_pBorderCheck, m_pBrowerButton})
        w->setVisible(isTextureRow(row));
    m_bExtraShown = trans || isTextureRow(row);
    // Updated last, so that until here m_nCurRow still names the row being left, which the path
    // check above depends on.
    m_nCurRow = row;
    refreshCurrent();
}

void QCustPen::changePenWidth(int width)
{
    m_nPenWidth = width;
    m_pWidthBox->setValue(width);
    const int row = m_pList->currentRow();
    // With no row selected the two controls still agree, but no preset is changed.
    if (row < 0)
        return;
    if (row < kPenRows && row < m_pens.size())
        m_pens[row]->pen.fWidth = float(width);
    else if (isTextureRow(row) && row - kPenRows < m_textures.size())
        m_textures[row - kPenRows]->pen.fWidth = float(width);
    refreshCurrent();
}

void QCustPen::changePenWidth(const QString &text)
{
    const int v = text.toInt();
    // Text that is not a number converts to 0 and is ignored along with zero and negative widths.
    if (v <= 0)
        return;
    m_pWidthSlider->setValue(v);
    const int row = m_pList->currentRow();
    if (row < 0)
        return;
    m_nPenWidth = v;
    if (row < kPenRows && row < m_pens.size())
        m_pens[row]->pen.fWidth = float(v);
    else if (isTextureRow(row) && row - kPenRows < m_textures.size())
        m_textures[row - kPenRows]->pen.fWidth = float(v);
    refreshCurrent();
}

void QCustPen::changeTrans(int percent)
{
    m_nTrans = percent;
    m_pTransBox->setValue(percent);
    // Transparency 0 gives alpha 255, 20 gives 204 and 100 gives 0. The result is kept in m_fAlpha
    // so that mousePressEvent can apply it to a newly picked colour.
    m_fAlpha = float(percent * 255.0 / -100.0 + 255.0);
    const int row = m_pList->currentRow();
    if (isTransRow(row) && row < m_pens.size()) {
        m_pens[row]->pen.color.setAlpha(int(m_fAlpha));
        refreshCurrent();
    }
}

void QCustPen::changeTrans(const QString &text)
{
    const float v = text.toFloat();
    // Moving the slider runs the other overload, which brings m_fAlpha up to date.
    m_pTransSlider->setValue(int(v));
    if (v >= 101)
        return;
    const int alpha = int(v * 255.0 / -100.0 + 255.0);
    QColor current = m_grid.current();
    current.setAlpha(qBound(0, alpha, 255));
    // The grid's current colour gets the new alpha too, so it stays in step with the preset.
    m_grid.setCurrent(current);
    const int row = m_pList->currentRow();
    if (isTransRow(row) && row < m_pens.size()) {
        m_pens[row]->pen.color.setAlpha(qBound(0, alpha, 255));
        refreshCurrent();
    }
}

QString QCustPen::veinsFolder() const
{
    return m_strUserFolder + "/Image/Veins/";
}

void QCustPen::slotTextureEditLine(const QString &text)
{
    const int row = m_pList->currentRow();
    if (!isTextureRow(row) || row - kPenRows >= m_textures.size() || m_strUserFolder.isEmpty())
        return;
    // This runs at every change of the text, so a half-typed path is passed over quietly until it
    // names a file.
    if (!PresetCommon::isRegularFile(text))
        return;
    takeTexture(text);
}

// The current texture preset takes the picture file, copied into the Veins folder. A picture
// that cannot be copied is reported and the preset keeps its own, which the path edit then
// shows again.
void QCustPen::takeTexture(const QString &file)
{
    // Callers must have checked that the current row is a texture row within the list; the index
    // is not tested here.
    tagTexturePen *texture = m_textures[m_pList->currentRow() - kPenRows];
    const QString name = PictureCopy::copyInto(file, m_strUserFolder, QStringLiteral("Image/Veins"));
    if (name.isEmpty()) {
        PictureCopy::warnNotCopied(this, file, veinsFolder());
        // Blocks textChanged, which would otherwise send the restored path through
        // slotTextureEditLine and back into this method.
        const QSignalBlocker quiet(m_pPathEdit);
        m_pPathEdit->setText(m_strUserFolder + "/" + texture->strTexture);
    } else {
        texture->strTexture = "Image/Veins/" + name;
    }
    refreshCurrent();
}

void QCustPen::slotBrower()
{
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(veinsFolder());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setMaximumSize(555, 385);
    const QSize desktop = DialogBoxes::desktopSize();
    dialog.move((desktop.width() - dialog.width()) / 2, (desktop.height() - dialog.height()) / 2);
    dialog.setNameFilters({QStringLiteral("Image files (*.png *.jpg *.tiff *.bmp)"),
        QStringLiteral("PNG files (*.png)"), QStringLiteral("JPG files (*.jpg)"), QStringLiteral("TIFF files (*.tiff)"),
        QStringLiteral("BMP files (*.bmp)")});
    const DialogLock lock(this);
    if (!dialog.exec())
        return;
    const QStringList files = dialog.selectedFiles();
    // Several files can be selected but the first is used; value(0) gives an empty string instead
    // of failing on an empty list.
    const QString file = files.value(0);
    if (!PresetCommon::isRegularFile(file))
        return;
    {
        // Copied once, below, so that a failed copy is reported once.
        const QSignalBlocker quiet(m_pPathEdit);
        m_pPathEdit->setText(file);
    }
    const int row = m_pList->currentRow();
    if (!isTextureRow(row) || row - kPenRows >= m_textures.size() || m_strUserFolder.isEmpty())
        return;
    takeTexture(file);
}

void QCustPen::slotTextureCheck(bool on)
{
    const int row = m_pList->currentRow();
    if (!isTextureRow(row) || row - kPenRows >= m_textures.size())
        return;
    tagTexturePen *t = m_textures[row - kPenRows];
    t->bBorder = on;
    // The preset's colour is left alone when the border is switched off, so switching it on again
    // brings the same colour back.
    changeColor(on ? t->pen.color : QColor(1, 1, 1));
    refreshCurrent();
}

void QCustPen::changeColor(const QColor &c)
{
    m_grid.match(c);
    repaint();
}

void QCustPen::mouseMoveEvent(QMouseEvent *event)
{
    // Moves arrive without a pressed button because init turned mouse tracking on.
    const bool overMore = m_grid.hoverMove(event->position().toPoint());
    setCursor(overMore ? Qt::PointingHandCursor : Qt::ArrowCursor);
    repaint();
}

void QCustPen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_grid.leftPress(event->position().toPoint(), m_pParentWindow))
        m_grid.takeHover();
    const int row = m_pList ? m_pList->currentRow() : -1;
    if (row < 0)
        return;
    const QColor current = m_grid.current();
    if (row < kPenRows && row < m_pens.size()) {
        QColor &c = m_pens[row]->pen.color;
        c = current;
        // The alpha of the picked colour is replaced: translucent rows take the value from the
        // slider, for example 127 at 50 percent, and other pen rows become opaque.
        c.setAlpha(isTransRow(row) ? qBound(0, int(m_fAlpha), 255) : 255);
    } else if (isTextureRow(row) && row - kPenRows < m_textures.size() && m_textures[row - kPenRows]->bBorder) {
        // Reached just for textures with a border; without one, a click leaves the stored colour
        // unchanged.
        m_textures[row - kPenRows]->pen.color = current;
    }
    refreshCurrent();
}

void QCustPen::warnPath()
{
    DialogBoxes::warn(this, tr("Invalidate file path!"));
}

void QCustPen::slotOk()
{
    if (isTextureRow(m_pList->currentRow()) && !PresetCommon::isRegularFile(m_pPathEdit->text())) {
        warnPath();
        return;
    }
    // Storing comes before the facade is updated, because the presets handed over below are read
    // back from the options.
    if (!storePresets())
        return;
    // This is the pen selected in the facade, which may differ from the row being edited. Without
    // a facade it is -1 and neither branch runs.
    const int index = m_pFacade ? m_pFacade->getSelectPenIndex() : -1;
    if (index >= 0 && index < kPenRows) {
        IPenOptions *pens = m_pManager ? m_pManager->getPenOptions() : nullptr;
        if (const tagPenNode *preset = pens ? pens->getPreset(index) : nullptr) {
            // Must stay in the same row order as the type names in defaultPen.
            static const char *const kinds[kPenRows]
                = {"normalpen", "normalpen", "normalpen", "normalpen", "transpen", "transpen", "brushpen", "flatpen"};
            m_pFacade->setSpecialPenProp(QLatin1String(kinds[index]), preset->pen);
        }
    } else if (isTextureRow(index) && m_pTextureOptions) {
        if (const tagTexturePen *preset = m_pTextureOptions->getPreset(index - kPenRows)) {
            // The full path goes into a copy, so the stored preset keeps its relative one.
            tagTexturePen copy = *preset;
            copy.strTexture = m_strUserFolder + "/" + copy.strTexture;
            m_pFacade->setCurTexturePenProp(copy);
        }
    }
    accept();
}

// Both lists are stored, or neither: a failure is reported and the dialog stays open with its
// edits, to be tried again or cancelled.
bool QCustPen::storePresets()
{
    // Lives until the end of the method because a failed texture store uses it to undo the pens
    // already stored.
    PresetCommon::PresetSnapshot<tagPenNode> pens(m_pPenOptions);
    if (!pens.store(m_pens)) {
        DialogBoxes::warn(this, tr("The pen presets could not be stored!"));
        return false;
    }
    PresetCommon::PresetSnapshot<tagTexturePen> textures(m_pTextureOptions);
    if (!textures.store(m_textures)) {
        pens.undo(m_pens);
        DialogBoxes::warn(this, tr("The texture pen presets could not be stored!"));
        return false;
    }
    return true;
}

void QCustPen::slotCancel()
{
    // Skips storePresets, so the edited lists are not handed to the options. Pictures already
    // copied into the Veins folder stay there.
    reject();
}

void QCustPen::slotRecover()
{
    // Resets the lists in memory; the options change once slotOk stores them. The controls are
    // reloaded afterwards because they still show the old values.
    PresetCommon::resetList(m_pens, kPenRows, &QCustPen::defaultPen);
    PresetCommon::resetList(m_textures, kTextureRows, &QCustPen::defaultTexture);
    getItemInfo(m_pList->currentItem());
    refreshCurrent();
}

void QCustPen::closeEvent(QCloseEvent *event)
{
    // From here on the slots find empty lists, and their size checks keep them from touching a
    // deleted preset.
    freeRecords();
    QDialog::closeEvent(event);
}

void QCustPen::setItemIcon()
{
    for (int row = 0; row < m_items.size(); ++row)
        m_items[row]->setData(Qt::DecorationRole, QIcon(setItemPixmap(row)));
}

void QCustPen::refreshCurrent()
{
    // Redrawing every icon plain removes the frame from the previously current row; the frame is
    // then put on the current one, so the order matters.
    setItemIcon();
    const int row = m_pList->currentRow();
    if (row >= 0)
        m_pList->refresh(row, m_pList->currentItem(), setItemPixmap(row));
    repaint();
}
