/*
 * Runs the dialog that names an external program and gives its path. The constructor builds
 * nothing: init() must come first to create and connect the fields, which setToolName() and
 * setToolPath() then fill for an edit. Text changes pass through slotChangeBtnOk(), which enables
 * OK by isAcceptable(). slotOK() applies the same rule, refuses a name in use and hands the pair
 * to the manager. slotBrowse() is the other way to fill both fields and tests the chosen file more
 * strictly.
 */
#include "qaddtoolwidget.h"

#include "dialoglock.h"
#include "outsidetext.h"
#include "qextendouttool.h"
#include "taglaunchtoolinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

QSize toolDesktopSize()
{
    // The virtual geometry spans the whole desktop, not one monitor; without a screen the size is
    // invalid, -1 by -1.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry().size() : QSize();
}

} // namespace

QAddToolWidget::QAddToolWidget(QWidget *parent) : QDialog(parent) { }

QPoint QAddToolWidget::boxPosition(QSize desktop, QSize box)
{
    // Half the box is taken off before halving: a box 200 wide on a desktop 1000 wide starts at x
    // = 450.
    return QPoint((desktop.width() - box.width() / 2) / 2, (desktop.height() - box.height() / 2) / 2);
}

void QAddToolWidget::prepareBox(QMessageBox *box)
{
    box->setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    box->setWindowModality(Qt::WindowModal);
    OutsideText::makePlain(box);
    box->move(boxPosition(toolDesktopSize(), box->size()));
}

bool QAddToolWidget::isAcceptable(const QString &name, const QString &path)
{
    // A relative path would be resolved against whatever folder is current at launch.
    return !name.isEmpty() && !path.isEmpty() && QDir::isAbsolutePath(path) && QFileInfo::exists(path);
}

void QAddToolWidget::init(QWidget *manager)
{
    // A widget of another class casts to null, and slotOK() then does nothing; the QPointer also
    // goes null when the manager is destroyed.
    m_pManager = qobject_cast<QExtendOutTool *>(manager);
    setFixedSize(324, 147);
    setWindowTitle(QCoreApplication::translate("Dialog", "Add tool"));
    m_pGroupBox = new QGroupBox(QCoreApplication::translate("Dialog", "External Tool Info"), this);
    m_pGroupBox->setObjectName(QStringLiteral("groupBox"));
    m_pGroupBox->setGeometry(10, 10, 306, 101);
    m_pLabToolName = new QLabel(QCoreApplication::translate("Dialog", "Tool Name"), m_pGroupBox);
    m_pLabToolName->setObjectName(QStringLiteral("labToolName"));
    m_pLabToolName->setGeometry(10, 35, 71, 18);
    m_pLabToolPath = new QLabel(QCoreApplication::translate("Dialog", "Tool Path"), m_pGroupBox);
    m_pLabToolPath->setObjectName(QStringLiteral("labToolPath"));
    m_pLabToolPath->setGeometry(10, 65, 61, 20);
    m_pLedToolName = new QLineEdit(m_pGroupBox);
    m_pLedToolName->setObjectName(QStringLiteral("ledToolName"));
    m_pLedToolName->setGeometry(80, 30, 150, 28);
    m_pLedToolPath = new QLineEdit(m_pGroupBox);
    m_pLedToolPath->setObjectName(QStringLiteral("ledToolPath"));
    m_pLedToolPath->setGeometry(80, 60, 181, 28);
    m_pBtnBrowse = new QPushButton(QCoreApplication::translate("Dialog", "..."), m_pGroupBox);
    m_pBtnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    m_pBtnBrowse->setGeometry(269, 60, 28, 28);
    m_pBtnCancel = new QPushButton(QCoreApplication::translate("Dialog", "Cancel"), this);
    m_pBtnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_pBtnCancel->setGeometry(120, 116, 80, 28);
    m_pBtnOK = new QPushButton(QCoreApplication::translate("Dialog", "OK"), this);
    m_pBtnOK->setObjectName(QStringLiteral("btnOK"));
    m_pBtnOK->setGeometry(220, 116, 80, 28);
    // Both fields start empty; textChanged, connected below, re-evaluates the button, also when
    // the setters fill the fields.
    m_pBtnOK->setEnabled(false);
    connect(m_pBtnOK, &QPushButton::clicked, this, &QAddToolWidget::slotOK);
    connect(m_pBtnBrowse, &QPushButton::clicked, this, &QAddToolWidget::slotBrowse);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &QAddToolWidget::slotCancel);
    connect(m_pLedToolName, &QLineEdit::textChanged, this, &QAddToolWidget::slotChangeBtnOk);
    connect(m_pLedToolPath, &QLineEdit::textChanged, this, &QAddToolWidget::slotChangeBtnOk);
}

void QAddToolWidget::setToolName(const QString &name)
{
    // Remembered so that an edit may keep its own name; while it is empty, slotOK() looks up
    // whatever was typed.
    m_strOriginalName = name;
    if (m_pLedToolName)
        m_pLedToolName->setText(name);
}

void QAddToolWidget::setToolPath(const QString &path)
{
    if (m_pLedToolPath)
        m_pLedToolPath->setText(path);
}

void QAddToolWidget::slotChangeBtnOk(const QString &)
{
    // Both fields share this slot, so both are read anew and the argument is ignored.
    if (m_pBtnOK && m_pLedToolName && m_pLedToolPath)
        m_pBtnOK->setEnabled(isAcceptable(m_pLedToolName->text(), m_pLedToolPath->text()));
}

void QAddToolWidget::slotOK()
{
    if (!m_pManager || !m_pLedToolName || !m_pLedToolPath)
        return;
    // The button may be pressed by a shortcut while disabled: the rule holds here too.
    if (!isAcceptable(m_pLedToolName->text(), m_pLedToolPath->text()))
        return;
    // The name is what a launch looks a tool up by: two of one name would start the same program.
    const QString name = m_pLedToolName->text();
    if (name != m_strOriginalName && m_pManager->hasToolName(name)) {
        warn(QT_TRANSLATE_NOOP("Dialog", "A tool with this name already exists!"));
        return;
    }
    // Handed over before accept(), so the manager has been given the pair by the time the dialog
    // reports success.
    m_pManager->setPending(m_pLedToolName->text(), m_pLedToolPath->text());
    accept();
}

void QAddToolWidget::slotCancel()
{
    reject();
}

// Takes the untranslated text: callers mark it with QT_TRANSLATE_NOOP under "Dialog", and the
// lookup here must use that same context or it finds no translation.
void QAddToolWidget::warn(const char *text)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("QAddToolWidget", "KARVELO"),
        QCoreApplication::translate("Dialog", text), QMessageBox::Close, this);
    box.setObjectName(QStringLiteral("toolWarning"));
    prepareBox(&box);
    const DialogLock lock(this);
    box.exec();
}

void QAddToolWidget::slotBrowse()
{
    QFileDialog dialog(this, QCoreApplication::translate("QAddToolWidget", "Open File"), QDir::homePath(),
        QCoreApplication::translate("QAddToolWidget", "All File(*)"));
    dialog.setObjectName(QStringLiteral("browseDialog"));
    // Qt's own dialog is a plain widget, so the size limit and the move below act on it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // This mode also accepts a name that does not exist, hence the isFile() test below.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setMaximumSize(555, 385);
    const QSize desktop = toolDesktopSize();
    dialog.move((desktop.width() - dialog.width()) / 2, (desktop.height() - dialog.height()) / 2);
    // Held to the end of the slot, so warn() locks again while this lock stands; DialogLock has to
    // allow nesting.
    const DialogLock lock(this);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable()) {
        warn(QT_TRANSLATE_NOOP("Dialog", "The file is not executable!"));
        return;
    }
    if (m_pManager && m_pManager->hasToolPath(path)) {
        warn(QT_TRANSLATE_NOOP("Dialog", "File is existed!"));
        return;
    }
    // A changed text re-evaluates OK. The name becomes the part after the last slash,
    // "/opt/tools/viewer" giving "viewer", and replaces one already typed; without a slash
    // lastIndexOf() is -1 and the whole path is taken.
    m_pLedToolPath->setText(path);
    m_pLedToolName->setText(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}
