// The Screenshade page: the pictures of the user's shade folder, their preview, adding by Browse
// and removing by Delete. A picture that cannot be copied in is reported; other failures are
// silent: the list shows what is there.
#include "dialoglock.h"
#include "qconfigwindow.h"

#include "dialogboxes.h"
#include "ioptionsmgr.h"
#include "picturecopy.h"
#include "replacingsave.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

QString QConfigWindow::shadeFolder() const
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Users/") + m_strUserName
        + QStringLiteral("/Image/Shade/");
}

void QConfigWindow::loadShadePictures()
{
    m_listPictureName = QDir(shadeFolder()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (m_listPictureName.isEmpty()) {
        btDelete->setEnabled(false);
        return;
    }
    listWidgetPicture->clear();
    listWidgetPicture->addItems(m_listPictureName);
}

void QConfigWindow::setCurrenShadePixmap()
{
    QStringList stored;
    m_pOptionsMgr->getScreenToolOptions()->getShadePicture(stored);
    if (stored.isEmpty() || listWidgetPicture->count() == 0)
        return;
    // Only the bare name is matched against the files listed, so a stored path never reaches
    // outside the shade folder.
    const QString wanted = stored.first().section(QLatin1Char('/'), -1);
    bool matched = false;
    for (int row = 0; row < listWidgetPicture->count(); ++row) {
        QListWidgetItem *item = listWidgetPicture->item(row);
        if (item->text() != wanted)
            continue;
        getItemName(item);
        listWidgetPicture->setCurrentRow(row);
        matched = true;
    }
    btDelete->setEnabled(matched);
}

void QConfigWindow::getItemName(QListWidgetItem *item)
{
    if (listWidgetPicture->count() == 0 || !item || item->text().isEmpty())
        return;
    lbPreview->show();
    const QImage image(shadeFolder() + item->text());
    const QImage scaled
        = image.isNull() ? image : image.scaled(150, 115, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    lbPreview->setPixmap(QPixmap::fromImage(scaled));
    lbPreview->setGeometry(18, 17, 150, 110);
    slotsOptionModified();
}

void QConfigWindow::setItemState()
{
    if (listWidgetPicture->selectedItems().isEmpty()) {
        btDelete->setEnabled(false);
        lbPreview->hide();
    } else {
        btDelete->setEnabled(true);
    }
}

void QConfigWindow::slotBrowse()
{
    QFileDialog dialog(this, tr("Open File"), QDir::currentPath(), QStringLiteral("Images (*.png *.bmp *.jpg)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setMaximumSize(555, 385);
    const QSize desktop = DialogBoxes::desktopSize();
    dialog.move((desktop.width() - dialog.width()) / 2, (desktop.height() - dialog.height()) / 2);
    const DialogLock lock(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.selectedFiles().value(0);
    // A folder or a name that does not exist is no picture.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const QString folder = shadeFolder();
    QString name = path.section(QLatin1Char('/'), -1);
    while (QFileInfo::exists(folder + name))
        name = PictureCopy::nextName(name);
    if (ReplacingSave::copyNew(path, QDir(folder).absolutePath() + QLatin1Char('/') + name))
        listWidgetPicture->addItem(name);
    else
        PictureCopy::warnNotCopied(this, path, folder);
}

void QConfigWindow::slotDelete()
{
    if (listWidgetPicture->selectedItems().isEmpty()) {
        if (QListWidgetItem *current = listWidgetPicture->currentItem()) {
            current->setSelected(true);
            getItemName(current);
        }
        return;
    }
    QMessageBox box(this);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("KARVELO"));
    box.setText(tr("Are you sure you want to delete the image?"));
    box.addButton(tr("Cancle"), QMessageBox::RejectRole);
    QPushButton *ok = box.addButton(tr("OK"), QMessageBox::AcceptRole);
    box.setWindowModality(Qt::WindowModal);
    box.setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    DialogBoxes::placeBox(&box);
    const DialogLock lock(this);
    box.exec();
    if (box.clickedButton() != ok)
        return;
    QListWidgetItem *current = listWidgetPicture->currentItem();
    if (!current)
        return;
    // The item text is a bare name this page listed or copied, so the removal stays in the folder.
    const QString file = shadeFolder() + current->text();
    if (QFileInfo::exists(file))
        QFile::remove(file);
    delete listWidgetPicture->takeItem(listWidgetPicture->currentRow());
    if (listWidgetPicture->count() == 0) {
        lbPreview->hide();
        btDelete->setEnabled(false);
    }
}
