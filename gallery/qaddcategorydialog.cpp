/*
 * Builds a fixed-size form that asks for a category name and checks it before the dialog can be
 * accepted. The caller sets the parent's tree item and fills in the parent name, runs the dialog,
 * and after acceptance reads the new name from m_pLedNewCategoryName. The dialog only checks the
 * name against the item's children; it adds nothing to the tree itself.
 */
#include "qaddcategorydialog.h"

#include "dialoglock.h"
#include "outsidetext.h"
#include "qtreewidgetitemcustom.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

namespace {

// The translation context is the literal word "this", so the translation files must list these
// texts under that name.
QString dialogText(const char *text)
{
    return QCoreApplication::translate("this", text);
}

} // namespace

QAddCategoryDialog::QAddCategoryDialog(QWidget *parent) : QDialog(parent)
{
    // Every child is placed by absolute coordinates and no layout moves them, so the size is held
    // fixed.
    setMinimumSize(410, 279);
    setMaximumSize(410, 279);
    resize(410, 279);
    setWindowTitle(dialogText("Add Category"));

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("label_4"));
    picture->setGeometry(10, 10, 151, 231);
    picture->setPixmap(QPixmap(QStringLiteral(":/GalleryAddClass.png")));

    auto *group = new QGroupBox(dialogText("New Category Info"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    group->setGeometry(170, 20, 231, 211);
    auto *parentLabel = new QLabel(dialogText("Parent Category Name"), group);
    parentLabel->setObjectName(QStringLiteral("label"));
    parentLabel->setGeometry(20, 21, 189, 30);
    m_pLedParentName = new QLineEdit(group);
    m_pLedParentName->setObjectName(QStringLiteral("m_pLedParentName"));
    m_pLedParentName->setGeometry(20, 50, 189, 27);
    // Shown for information only: the parent is chosen through setTreeItem(), not by typing here.
    m_pLedParentName->setEnabled(false);
    auto *nameLabel = new QLabel(dialogText("Category Name"), group);
    nameLabel->setObjectName(QStringLiteral("label_2"));
    nameLabel->setGeometry(20, 90, 189, 31);
    m_pLedNewCategoryName = new QLineEdit(group);
    m_pLedNewCategoryName->setObjectName(QStringLiteral("m_pLedNewCategoryName"));
    m_pLedNewCategoryName->setGeometry(20, 120, 189, 27);
    // The field itself stops input at 128 characters, so slotOk() needs no length check.
    m_pLedNewCategoryName->setMaxLength(128);
    auto *notice = new QLabel(dialogText("Notice: category name shall not\n exceed 128 characters in length!"), group);
    notice->setObjectName(QStringLiteral("label_3"));
    notice->setGeometry(12, 160, 208, 45);

    auto *cancel = new QPushButton(dialogText("Cancel"), this);
    cancel->setObjectName(QStringLiteral("pBtnCancel"));
    cancel->setGeometry(220, 240, 80, 27);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *ok = new QPushButton(dialogText("Ok"), this);
    ok->setObjectName(QStringLiteral("pBtnOk"));
    ok->setGeometry(320, 240, 80, 27);
    connect(ok, &QPushButton::clicked, this, &QAddCategoryDialog::slotOk);
    // Enter after typing the name makes the category; Cancel was made first and would take it.
    ok->setDefault(true);
}

// Without a parent item there are no siblings to compare with, so the dialog simply stays open.
// Each refused name also leaves it open with the text kept, so the user can correct it.
void QAddCategoryDialog::slotOk()
{
    if (!m_pTreeItem)
        return;
    // Not trimmed: blanks at either end are part of the name.
    const QString name = m_pLedNewCategoryName->text();
    // Takes the untranslated text and translates it here, so callers pass the plain literal.
    auto refuse = [this](const char *text) {
        const DialogLock lock(this);
        OutsideText::warning(this, dialogText("Add Category"), dialogText(text), QMessageBox::Yes, QMessageBox::Yes);
    };
    if (name.isEmpty()) {
        refuse("The category name can't be empty!");
        return;
    }
    // The name becomes a part of the category's path, where "/" separates the parts.
    if (name.contains(QLatin1Char('/'))) {
        refuse("The category name can't contain \"/\"!");
        return;
    }
    // Only direct children count, and the comparison is exact: beside "Maps", the name "maps" is
    // accepted, and so is "Maps" with a blank at its end.
    for (int i = 0; i < m_pTreeItem->childCount(); ++i) {
        if (m_pTreeItem->child(i)->text(0) == name) {
            refuse("The category name had existed!");
            return;
        }
    }
    accept();
}
