/*
 * Lets the user edit a few stamp presets in memory and stores them only on Ok. getStampList has to
 * run before init, because init builds the icons and the path field from the presets and the
 * folder it loads. From then on the list's current row decides which preset is edited: getItemInfo
 * shows it, changeSize and takePicture change it, and refreshCurrent redraws the result.
 * m_bLoading quiets the size handlers while code fills the boxes, and m_nRememberedRow and the
 * last sizes record what was shown before an edit.
 */
#include "qcuststamp.h"

#include "dialogboxes.h"
#include "dialoglock.h"
#include "ioptionsmgr.h"
#include "picturecopy.h"
#include "programsettings.h"
#include "qcustlistwidget.h"
#include "qpresetcolorgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// Stored sizes come from the options file: drawn within what the spin boxes allow and a margin.
QSize drawableStampSize(const tagSigil &sigil)
{
    // Only the drawn size is bounded; the preset keeps what was stored. A width of 0 is drawn as 1
    // and one of 5000 as 1000.
    return QSize(qBound(1, sigil.size.width(), 1000), qBound(1, sigil.size.height(), 1000));
}

} // namespace

QCustStamp::QCustStamp(QWidget *parent) : QDialog(parent)
{
    PresetCommon::fixSize(this, QSize(680, 435));
    setMouseTracking(true);
}

QCustStamp::~QCustStamp()
{
    // The presets have no Qt parent and must be deleted here, while the list items go with the
    // list and the widgets with the dialog.
    qDeleteAll(m_presets);
}

tagSigil QCustStamp::defaultStamp(int row)
{
    tagSigil sigil;
    sigil.size = QSize(40, 40);
    // The row is clamped, so row 7 gets the picture of row 2.
    sigil.strPath = QStringLiteral("/Image/Sigil/sigil%1.png").arg(qBound(0, row, kRows - 1));
    return sigil;
}

// Keeps the difference between the two sizes, not their quotient. From 40 and 60, an edit to 50
// gives 50 and 70.
QPair<int, int> QCustStamp::equalRatio(int last, int other, int value)
{
    // The boxes wrap, so a jump from 100 to 10 is one step up and the other size grows by 1, as in
    // 100 and 60 becoming 10 and 61. The next test handles the step down in the same way.
    if (last == 100 && value == 10)
        return {10, qMin(other + 1, 100)};
    if (last == 10 && value == 100)
        return {100, qMax(other - 1, 10)};
    const int t = other - last + value;
    // When the other size would pass a limit, it stops there and the edited one gives back the
    // excess. From 40 and 95, an edit to 50 makes t = 105 and ends as 45 and 100.
    if (t > 100)
        return {value - (t - 100), 100};
    if (t < 10)
        return {value + (10 - t), 10};
    return {value, t};
}

void QCustStamp::getStampList(IOptionsMgr *manager)
{
    // A null manager or missing options object is allowed: nothing is read then, and the list is
    // padded from defaultStamp.
    m_pManager = manager;
    m_pOptions = manager ? manager->getStampOptions() : nullptr;
    if (m_pOptions)
        m_pOptions->readPresets(m_presets);
    PresetCommon::padList(m_presets, kRows, &QCustStamp::defaultStamp);
    IUserOptions *user = manager ? manager->getUserOptions() : nullptr;
    m_strUserName = user ? user->getUserName() : QString();
    m_strUserFolder = PresetCommon::userFolder(manager);
    m_images.setFolder(m_strUserFolder);
}

void QCustStamp::readSettings()
{
    QSettings settings(ProgramSettings::organization(), ProgramSettings::application());
    settings.beginGroup(QStringLiteral("Stamp"));
    bool ok = false;
    const int value = settings.value(QStringLiteral("equalZoom"), 1).toInt(&ok);
    // Text or any value but 1 reads as off.
    m_nEqualZoom = ok ? value : 0;
    m_bEqualZoom = m_nEqualZoom == 1;
}

bool QCustStamp::writeSettings()
{
    QSettings settings(ProgramSettings::organization(), ProgramSettings::application());
    settings.beginGroup(QStringLiteral("Stamp"));
    m_nEqualZoom = m_bEqualZoom ? 1 : 0;
    settings.setValue(QStringLiteral("equalZoom"), m_nEqualZoom);
    // The write is forced out here so that the status checked next already reflects it.
    settings.sync();
    // Only a refused write fails the store; a complaint about what was read does not.
    return settings.status() != QSettings::AccessError;
}

// Call this once per dialog, as it creates the child widgets and appends to m_items. The signals
// are connected only after the widgets have their first values, so that filling them does not run
// the edit handlers.
void QCustStamp::init()
{
    m_nRememberedRow = 0;
    m_nLastWidth = 0;
    m_nLastHeight = 0;
    m_bLoading = false;
    readSettings();

    m_pList = new QCustListWidget(this);
    m_pList->setGeometry(20, 26, 150, 348);
    m_pList->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_pList->setMovement(QListView::Static);
    m_pList->setViewMode(QListView::IconMode);
    m_pList->setGridSize(QSize(146, 114));
    m_pList->setIconSize(QSize(140, 116));
    m_pList->setTextElideMode(Qt::ElideNone);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Creating an item with the list as its parent appends it, so index and row match in m_items.
    for (int row = 0; row < kRows; ++row)
        m_items.append(new QListWidgetItem(m_pList));

    auto label = [this](const QString &text, const QRect &geometry) {
        auto *l = new QLabel(text, this);
        l->setGeometry(geometry);
    };
    label(tr("Stamp"), QRect(180, 40, 60, 25));
    m_pPathEdit = new QLineEdit(this);
    m_pPathEdit->setGeometry(180, 80, 290, 25);
    m_pPathEdit->setLayoutDirection(Qt::LeftToRight);
    if (!m_presets.isEmpty())
        m_pPathEdit->setText(m_strUserFolder + "/" + m_presets[0]->strPath);
    auto *brower = PresetCommon::makeButton(this, nullptr, tr("Brower..."), QRect(390, 120, 80, 25));
    label(tr("Size"), QRect(180, 160, 60, 25));
    label(tr("Width"), QRect(200, 200, 60, 25));
    m_pWidthBox = new QSpinBox(this);
    m_pWidthBox->setGeometry(280, 200, 60, 25);
    m_pWidthBox->setRange(10, 100);
    // Wrapping makes a step up from 100 land on 10, a jump that equalRatio recognises.
    m_pWidthBox->setWrapping(true);
    label(tr("(10~100)"), QRect(350, 200, 100, 25));
    label(tr("Height"), QRect(200, 230, 60, 25));
    m_pHeightBox = new QSpinBox(this);
    m_pHeightBox->setGeometry(280, 230, 60, 25);
    m_pHeightBox->setRange(10, 100);
    m_pHeightBox->setWrapping(true);
    label(tr("(10~100)"), QRect(350, 230, 100, 25));
    m_pZoomCheck = new QCheckBox(tr("Equal ratio zooming"), this);
    m_pZoomCheck->setGeometry(200, 260, 150, 25);
    m_pZoomCheck->setChecked(m_bEqualZoom);
    auto *cancel = PresetCommon::makeButton(this, nullptr, tr("Cancel"), QRect(490, 400, 80, 25));
    auto *ok = PresetCommon::makeButton(this, nullptr, tr("Ok"), QRect(590, 400, 80, 25));
    auto *recover
        = PresetCommon::makeButton(this, "pushButton_3", DialogBoxes::thisText("Default"), QRect(10, 400, 80, 28));
    setWindowTitle(DialogBoxes::thisText("Customize Stamp"));

    connect(m_pList, &QListWidget::currentItemChanged, this, &QCustStamp::getItemInfo);
    connect(m_pPathEdit, &QLineEdit::textChanged, this, &QCustStamp::slotStmpPathEditLine);
    connect(brower, &QPushButton::clicked, this, &QCustStamp::slotBrower);
    connect(m_pWidthBox, &QSpinBox::valueChanged, this, &QCustStamp::changeWidht);
    connect(m_pHeightBox, &QSpinBox::valueChanged, this, &QCustStamp::changeHeight);
    connect(m_pZoomCheck, &QCheckBox::toggled, this, &QCustStamp::slotZoom);
    connect(cancel, &QPushButton::clicked, this, &QCustStamp::slotCancel);
    connect(ok, &QPushButton::clicked, this, &QCustStamp::slotOk);
    connect(recover, &QPushButton::clicked, this, &QCustStamp::slotRecover);
    for (int row = 0; row < kRows; ++row)
        m_items[row]->setData(Qt::DecorationRole, QIcon(setItemPixmap(row)));
}

// Returns null before the list exists, when no row is current and when the row has no preset. The
// pointer is the list's own record, so changes through it edit the preset directly.
tagSigil *QCustStamp::currentPreset() const
{
    const int row = m_pList ? m_pList->currentRow() : -1;
    return row >= 0 && row < m_presets.size() ? m_presets[row] : nullptr;
}

QString QCustStamp::stampFolder() const
{
    return m_strUserFolder + "/Image/Sigil/";
}

void QCustStamp::warnPath()
{
    DialogBoxes::warn(this, tr("Invalidate file path!"));
}

void QCustStamp::getItemInfo(QListWidgetItem *item)
{
    Q_UNUSED(item)
    if (!m_pList)
        return;
    const int row = m_pList->currentRow();
    // A row may not be left while the path field names no regular file. Going back emits the
    // change signal again; this time the row equals m_nRememberedRow, so the check is skipped and
    // that preset is shown afresh.
    if (row != m_nRememberedRow && !PresetCommon::isRegularFile(m_pPathEdit->text())) {
        warnPath();
        m_pList->setCurrentRow(m_nRememberedRow);
        return;
    }
    tagSigil *preset = currentPreset();
    if (!preset)
        return;
    {
        // Showing a preset changes none of its sizes.
        const QScopedValueRollback<bool> quiet(m_bLoading, true); // the size handlers stay quiet
        m_pWidthBox->setValue(preset->size.width());
        m_pHeightBox->setValue(preset->size.height());
    }
    // A changed text also runs slotStmpPathEditLine. The new row is already current by then, so
    // the path is applied to the preset being shown.
    m_pPathEdit->setText(m_strUserFolder + "/" + preset->strPath);
    refreshCurrent();
    m_nRememberedRow = row;
    m_nLastWidth = preset->size.width();
    m_nLastHeight = preset->size.height();
    repaint();
}

void QCustStamp::changeWidht(int value)
{
    changeSize(true, value);
}

void QCustStamp::changeHeight(int value)
{
    changeSize(false, value);
}

void QCustStamp::changeSize(bool widthEdited, int value)
{
    tagSigil *preset = currentPreset();
    // Ignores values that code puts into the boxes, as well as edits made while no preset is
    // current.
    if (m_bLoading || !preset)
        return;
    if (widthEdited)
        preset->size.setWidth(m_pWidthBox->value());
    else
        preset->size.setHeight(value);
    refreshCurrent();
    // Without coupling only the edited side's last size moves on. Both sides therefore stay up to
    // date for the moment zooming is switched on.
    if (!m_bEqualZoom) {
        (widthEdited ? m_nLastWidth : m_nLastHeight) = value;
        return;
    }
    // The last sizes belong to the remembered row and would give a wrong step for another one.
    if (m_nRememberedRow != m_pList->currentRow())
        return;
    const int last = widthEdited ? m_nLastWidth : m_nLastHeight;
    const int other = widthEdited ? m_nLastHeight : m_nLastWidth;
    const QPair<int, int> result = equalRatio(last, other, value);
    const int finalWidth = widthEdited ? result.first : result.second;
    const int finalHeight = widthEdited ? result.second : result.first;
    {
        // Both boxes are set because the edited one may have been pulled back too; without the
        // guard each setValue would come back here and couple the sizes again.
        const QScopedValueRollback<bool> quiet(m_bLoading, true); // the size handlers stay quiet
        m_pWidthBox->setValue(finalWidth);
        m_pHeightBox->setValue(finalHeight);
    }
    preset->size = QSize(finalWidth, finalHeight);
    m_nLastWidth = finalWidth;
    m_nLastHeight = finalHeight;
    refreshCurrent();
}

void QCustStamp::slotZoom(bool on)
{
    // Sizes stay as they are; the setting takes effect with the next size edit.
    m_bEqualZoom = on;
}

void QCustStamp::slotStmpPathEditLine(const QString &text)
{
    tagSigil *preset = currentPreset();
    // This runs on each change of the text, so a half-typed path that names no file is simply
    // ignored.
    if (!preset || m_strUserFolder.isEmpty() || !PresetCommon::isRegularFile(text))
        return;
    // A typed path is stored without the leading "/" and a browsed one with it (below): the
    // options files teachers already have hold both forms, and both are read the same way.
    takePicture(text, QStringLiteral("Image/Sigil/"));
}

// The current preset takes the picture file, copied into the stamp folder, under prefix + its
// name there. A picture that cannot be copied is reported and the preset keeps its own, which
// the path field then shows again.
void QCustStamp::takePicture(const QString &file, const QString &prefix)
{
    // Callers must have checked that a preset is current, since the pointer is used here without a
    // test.
    tagSigil *preset = currentPreset();
    const QString name = PictureCopy::copyInto(file, m_strUserFolder, QStringLiteral("Image/Sigil"));
    if (name.isEmpty()) {
        PictureCopy::warnNotCopied(this, file, stampFolder());
        // Putting the old path back must not count as an edit, or it would start another copy.
        const QSignalBlocker quiet(m_pPathEdit);
        m_pPathEdit->setText(m_strUserFolder + "/" + preset->strPath);
    } else {
        preset->strPath = prefix + name;
    }
    refreshCurrent();
}

void QCustStamp::slotBrower()
{
    QFileDialog dialog(this);
    // Qt's own dialog is used, so the maximum size and the position set below apply to it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(stampFolder());
    dialog.setNameFilters({QStringLiteral("Image files (*.png *.jpg *.bmp)"), QStringLiteral("PNG files (*.png)"),
        QStringLiteral("JPG files (*.jpg)"), QStringLiteral("BMP files (*.bmp)")});
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setMaximumSize(555, 385);
    const QSize desktop = DialogBoxes::desktopSize();
    dialog.move((desktop.width() - dialog.width()) / 2, (desktop.height() - dialog.height()) / 2);
    const DialogLock lock(this);
    if (!dialog.exec())
        return;
    // Several files can be selected, but only the first is used; value(0) gives an empty string if
    // there is none.
    const QString file = dialog.selectedFiles().value(0);
    if (!PresetCommon::isRegularFile(file))
        return;
    {
        // Copied once, below, so that a failed copy is reported once.
        const QSignalBlocker quiet(m_pPathEdit);
        m_pPathEdit->setText(file);
    }
    if (!currentPreset() || m_strUserFolder.isEmpty())
        return;
    takePicture(file, QStringLiteral("/Image/Sigil/"));
}

void QCustStamp::slotOk()
{
    // Only the path on show is checked here, as getItemInfo checks the others when their row is
    // left.
    if (!PresetCommon::isRegularFile(m_pPathEdit->text())) {
        warnPath();
        m_pList->setCurrentRow(m_nRememberedRow);
        return;
    }
    // A failure is reported and the dialog stays open with its edits, to be tried again or cancelled.
    PresetCommon::PresetSnapshot<tagSigil> stored(m_pOptions);
    if (!stored.store(m_presets)) {
        DialogBoxes::warn(this, tr("The stamp presets could not be stored!"));
        return;
    }
    if (!writeSettings()) {
        DialogBoxes::warn(this, tr("The stamp settings could not be stored!"));
        return;
    }
    accept();
}

void QCustStamp::slotCancel()
{
    // Nothing is written here, so the stored presets stay as they were; edits live only in
    // m_presets until slotOk.
    close();
}

void QCustStamp::slotRecover()
{
    PresetCommon::resetList(m_presets, kRows, &QCustStamp::defaultStamp);
    // setChecked emits nothing if the box is already checked, so the flag is also set directly.
    m_pZoomCheck->setChecked(true);
    m_bEqualZoom = true;
    // getItemInfo sets the same flag for itself and puts it back to true, so the handlers stay
    // quiet until this guard ends.
    const QScopedValueRollback<bool> quiet(m_bLoading, true);
    getItemInfo(m_pList->currentItem());
    refreshCurrent();
    repaint();
}

QPixmap QCustStamp::setItemPixmap(int index)
{
    QPixmap pixmap(148, 110);
    pixmap.fill(Qt::white);
    if (index < 0 || index >= m_presets.size())
        return pixmap;
    const tagSigil *preset = m_presets[index];
    QPainter p(&pixmap);
    const QImage image = m_images.image(preset->strPath);
    const QSize size = drawableStampSize(*preset);
    // The picture is centred in a 118-pixel square, so a 40 x 40 stamp starts at (39, 39). The 30
    // columns to its right hold the stamp icon.
    if (!image.isNull())
        p.drawImage(QRect(QPoint((118 - size.width()) / 2, (118 - size.height()) / 2), size), image);
    const QImage stamp(QStringLiteral(":/stamp.png"));
    if (!stamp.isNull())
        p.drawImage(QRect(118, 40, 30, 30), stamp);
    return pixmap;
}

void QCustStamp::setItemIcon()
{
    for (int row = 0; row < m_items.size(); ++row)
        m_items[row]->setData(Qt::DecorationRole, QIcon(setItemPixmap(row)));
}

void QCustStamp::refreshCurrent()
{
    setItemIcon();
    const int row = m_pList ? m_pList->currentRow() : -1;
    // With no current row only the icons and the dialog are redrawn.
    if (row >= 0)
        m_pList->refresh(row, m_pList->currentItem(), setItemPixmap(row));
    repaint();
}

void QCustStamp::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawRect(QRect(QPoint(480, 20), QPoint(659, 379)));
    p.fillRect(QRect(QPoint(481, 21), QPoint(658, 378)), Qt::white);
    p.drawRect(QRect(QPoint(10, 10), QPoint(669, 390)));
    if (const tagSigil *preset = currentPreset()) {
        const QImage image = m_images.image(preset->strPath);
        const QSize size = drawableStampSize(*preset);
        // The preview is centred on (569, 201): a 40 x 40 stamp starts at (549, 181).
        if (!image.isNull())
            p.drawImage(QRect(QPoint(569 - size.width() / 2, 201 - size.height() / 2), size), image);
    }
    p.setPen(QPen(QColor(138, 138, 138), 1));
    p.drawLine(250, 55, 470, 55);
    p.drawLine(250, 170, 470, 170);
    QPresetColorGrid::paintTitle(p, tr("Stamp Option"), 10);
}
