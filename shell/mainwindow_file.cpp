// The document commands: New, Open, Save, Save As and the question that guards changes.
#include "mainwindow.h"

#include "closerequest.h"
#include "compositing.h"
#include "hardtoolbarlock.h"
#include "idrawfacade.h"
#include "ioptionsmgr.h"
#include "iscreentooloptions.h"
#include "outsidetext.h"
#include "qdrawviewbase.h"
#include "qform.h"
#include "replacingsave.h"
#include "shellboxes.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString lowerSuffix(const QString &path)
{
    const int dot = path.lastIndexOf('.');
    return dot < 0 ? QString() : path.mid(dot + 1).toLower();
}

// A document opened from a PDF is named after the PDF but has no package yet: saving it in place
// would replace the teacher's PDF with pictures of its pages.
bool openedFromPdf(IDrawFacade *facade)
{
    return lowerSuffix(facade->getFilePathName()) == QLatin1String("pdf");
}

// A progress the teacher cannot put away while its step runs: a modal dialog hidden by Escape
// or a close would hand the window back in the middle of the step, and whatever came then (a
// close, a new document, a stroke) would meet a lesson half written. One with a cancel button
// cancels on Escape and on a close, as the button does.
class FileProgressDialog : public QProgressDialog
{
public:
    FileProgressDialog(const QString &label, QWidget *parent, bool cancel)
        : QProgressDialog(label, QString(), 0, 10, parent, Qt::FramelessWindowHint), m_cancel(cancel)
    {
        if (cancel)
            setCancelButtonText(QCoreApplication::translate("MainWindow", "Cancel"));
        else
            setCancelButton(nullptr);
        // It goes with its step, not when its bar is full: the step's last part has no value.
        setAutoClose(false);
        setAutoReset(false);
        setMinimumDuration(0);
    }

    void reject() override
    {
        if (m_cancel)
            cancel();
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (m_cancel)
            QProgressDialog::closeEvent(event);
        else
            event->ignore();
    }

private:
    const bool m_cancel;
};

// Whether widget belongs to a box, question or dialog run modally, or to a menu or drop-down one
// of them opened.
bool inModalWindow(const QWidget *widget)
{
    const QWidget *window = widget->window();
    while (window->windowType() == Qt::Popup && window->parentWidget())
        window = window->parentWidget()->window();
    return window->isModal();
}

// Holds back the teacher's input while the lesson's file is read or written: the modal progress
// keeps it from the program's windows, but not from the palette (a tool tip to the desktop), and
// a key or click there must not close, replace or change the document meanwhile. What runs
// modally is answered: the progress, and every box the work raises meanwhile (a damaged page the
// core reports, a question of a step run by the progress's loop), which would otherwise wait for
// keys and clicks that never reach it. Modality keeps the input from the windows under them.
// A window manager's close of the main window meanwhile (its frame's button, Alt+F4) would be
// dropped by the toolkit, the progress blocking the window: it is noted for after the work.
class InputHold : public QObject, public QAbstractNativeEventFilter
{
public:
    InputHold(QWidget *window, std::function<void()> closeAsked)
        : QObject(window), m_window(window), m_closeAsked(std::move(closeAsked))
    {
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        const quintptr target = CloseRequest::requestedWindow(eventType, message);
        if (target && target == quintptr(m_window->internalWinId()))
            m_closeAsked();
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            break;
        default:
            return false;
        }
        // Held where the widgets take it: the window an event comes through passes it on to them.
        if (!watched->isWidgetType())
            return false;
        return !inModalWindow(static_cast<QWidget *>(watched));
    }

private:
    QWidget *m_window;
    std::function<void()> m_closeAsked;
};

// Whether path is missing only because a name on its way cannot be read: the system gives the
// program names as UTF-8, and a name holding other bytes reaches it with those bytes replaced, so
// that no file answers to it. Qt's own folder lists leave such a name out: the system's list
// shows it, and decoded as the program decodes names it is the name that reached us.
bool nameCannotBeRead(const QString &path)
{
    QString there = QFileInfo(path).absoluteFilePath();
    QString part;
    for (QFileInfo info(there); !info.exists() && !info.isSymLink(); info.setFile(there)) {
        const int slash = there.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return false;
        part = there.mid(slash + 1);
        there = slash == 0 ? QStringLiteral("/") : there.left(slash);
    }
    if (!part.contains(QChar::ReplacementCharacter))
        return false;
    DIR *folder = ::opendir(QFile::encodeName(there).constData());
    if (!folder)
        return false;
    bool found = false;
    while (const dirent *entry = ::readdir(folder)) {
        const QByteArray bytes(entry->d_name);
        if (QFile::decodeName(bytes) == part && QFile::encodeName(part) != bytes) {
            found = true;
            break;
        }
    }
    ::closedir(folder);
    return found;
}

// Whether the file at path (the file a link leads to) is one its mode does not let this user write:
// a lesson the teacher made read-only. Decided by the mode alone, as the system lets some users
// write any file.
bool isReadOnlyFile(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (st.st_uid == ::geteuid())
        return !(st.st_mode & S_IWUSR);
    bool inGroup = st.st_gid == ::getegid();
    const int count = ::getgroups(0, nullptr);
    if (!inGroup && count > 0) {
        QList<gid_t> groups(count);
        const int got = ::getgroups(count, groups.data());
        for (int i = 0; i < got && !inGroup; ++i)
            inGroup = groups.at(i) == st.st_gid;
    }
    return !(st.st_mode & (inGroup ? S_IWGRP : S_IWOTH));
}

// What is at path, for a box that refuses it as a lesson.
QString whatIsThere(const QString &path)
{
    // What is at the name, read without opening it: a pipe or a device would never answer.
    const QByteArray name = QFile::encodeName(path);
    struct stat link;
    if (::lstat(name.constData(), &link) != 0)
        return MainWindow::tr("there is no such file.");
    struct stat st;
    const bool isLink = S_ISLNK(link.st_mode);
    if (isLink && ::stat(name.constData(), &st) != 0)
        return MainWindow::tr("it is a link to a file that is not there.");
    if (!isLink)
        st = link;
    const char *what = nullptr;
    if (S_ISDIR(st.st_mode))
        what = isLink ? QT_TRANSLATE_NOOP("MainWindow", "it is a link to a folder, not a lesson file.")
                      : QT_TRANSLATE_NOOP("MainWindow", "it is a folder, not a lesson file.");
    else if (S_ISFIFO(st.st_mode))
        what = isLink ? QT_TRANSLATE_NOOP("MainWindow", "it is a link to a pipe (FIFO), not a lesson file.")
                      : QT_TRANSLATE_NOOP("MainWindow", "it is a pipe (FIFO), not a lesson file.");
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        what = isLink ? QT_TRANSLATE_NOOP("MainWindow", "it is a link to a device, not a lesson file.")
                      : QT_TRANSLATE_NOOP("MainWindow", "it is a device, not a lesson file.");
    else if (S_ISSOCK(st.st_mode))
        what = isLink ? QT_TRANSLATE_NOOP("MainWindow", "it is a link to a socket, not a lesson file.")
                      : QT_TRANSLATE_NOOP("MainWindow", "it is a socket, not a lesson file.");
    else
        what = QT_TRANSLATE_NOOP("MainWindow", "it is not a plain file.");
    return MainWindow::tr(what);
}

} // namespace

std::unique_ptr<QProgressDialog> MainWindow::fileProgress(const QString &label, QWidget *parent, bool cancel)
{
    auto progress = std::make_unique<FileProgressDialog>(label, parent, cancel);
    progress->setWindowModality(Qt::ApplicationModal);
    ShellBoxes::centre(progress.get());
    progress->show();
    // On the screen before the step begins: a long step may show no value for seconds, and a
    // progress the X server has not drawn yet would leave the teacher a window that stands still.
    QElapsedTimer waited;
    waited.start();
    while (!(progress->windowHandle() && progress->windowHandle()->isExposed()) && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    progress->repaint();
    return progress;
}

QWidget *MainWindow::progressParent() const
{
    // A progress owned by a minimised or hidden window would not be seen.
    QWidget *parent = shownWindow();
    return parent->isVisible() && !parent->isMinimized() ? parent : nullptr;
}

MainWindow::FileWork::FileWork(MainWindow *window) : m_window(window)
{
    if (m_window->m_nFileWork++ > 0)
        return;
    auto *hold = new InputHold(window, [window] { window->m_bCloseWaiting = true; });
    m_window->m_pInputHold = hold;
    qApp->installEventFilter(hold);
    qApp->installNativeEventFilter(hold);
}

MainWindow::FileWork::~FileWork()
{
    if (--m_window->m_nFileWork > 0)
        return;
    delete m_window->m_pInputHold;
    m_window->m_pInputHold = nullptr;
    // Once the command that ran the file work is done with it.
    if (m_window->m_bCloseWaiting)
        QTimer::singleShot(0, m_window, &MainWindow::closeWhenFree);
    if (!m_window->m_queuedCommands.isEmpty())
        QTimer::singleShot(0, m_window, &MainWindow::runQueuedCommands);
}

void MainWindow::closeWhenFree()
{
    if (!m_bCloseWaiting || !m_pDrawFacade)
        return;
    // A dialog of the command that saved (a failed save's report) is answered first.
    if (m_nFileWork > 0 || m_bLockHardToolBar || QApplication::activeModalWidget()) {
        if (m_nFileWork == 0)
            QTimer::singleShot(100, this, &MainWindow::closeWhenFree);
        return;
    }
    m_bCloseWaiting = false;
    close();
}

int MainWindow::saveWithProgress(const QString &path)
{
    const FileWork work(this);
    const std::unique_ptr<QProgressDialog> progress = fileProgress(tr("Save files..."), progressParent(), false);
    return m_pDrawFacade->saveFile(path, true, progress.get());
}

bool MainWindow::isDocumentName(const QString &path)
{
    const QString suffix = lowerSuffix(QFileInfo(path).fileName());
    return suffix == QLatin1String("kvd") || suffix == QLatin1String("pdf");
}

bool MainWindow::isOpenableDocument(const QString &path, QString *absolute)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !isDocumentName(path))
        return false;
    if (absolute)
        *absolute = info.absoluteFilePath();
    return true;
}

bool MainWindow::refuseMissingDocument(const QString &path)
{
    if (QFileInfo(path).isFile())
        return false;
    // A box owned by a minimised or hidden window would not be seen.
    QWidget *parent = shownWindow();
    if (!parent->isVisible() || parent->isMinimized())
        parent = nullptr;
    // Told truly: the file may well be there, and the teacher can mend its name.
    const bool unreadable = nameCannotBeRead(path);
    ShellBoxes::showOkAboutFile(parent, QMessageBox::Warning,
        unreadable ? tr("The document could not be opened: its name, or the name of a folder on its way, holds bytes "
                        "that are not UTF-8 text and cannot be read.\nRename it, then open it again.")
                   : tr("The document could not be opened: %1").arg(whatIsThere(path)),
        QFileInfo(path).absoluteFilePath(), tr("OK"),
        unreadable ? QStringLiteral("unreadableNameBox") : QStringLiteral("missingDocumentBox"));
    return true;
}

void MainWindow::setTitleFromDocument()
{
    if (!m_pDrawFacade)
        return;
    const QString path = m_pDrawFacade->getFilePathName();
    if (m_pDrawFacade->isFileUntitle())
        setUntitledTitle();
    else
        setWindowTitle(OutsideText::inTitle(path.mid(path.lastIndexOf('/') + 1)) + " - " + tr("KARVELO"));
}

// One form of the title from the start on: name, " - ", program.
void MainWindow::setUntitledTitle()
{
    setWindowTitle(QStringLiteral("Untitle") + " - " + tr("KARVELO"));
}

bool MainWindow::openDocument(const QString &path, QWidget *parent)
{
    if (!m_pDrawFacade)
        return false;
    // Told before the drawing core is asked, which would let the lesson go first.
    if (refuseMissingDocument(path))
        return false;
    bool opened = false;
    {
        const FileWork work(this);
        const std::unique_ptr<QProgressDialog> progress = fileProgress(
            QCoreApplication::translate("QObject", "Open files..."), parent, lowerSuffix(path) == QLatin1String("pdf"));
        m_strOpeningDoc = QFileInfo(path).absoluteFilePath();
        opened = m_pDrawFacade->openFile(path, true, progress.get());
        m_strOpeningDoc.clear();
    }
    if (m_pForm)
        m_pForm->setFixedSize(m_pDrawFacade->getPageSize(-1));
    if (opened) {
        setTitleFromDocument();
        dropOpenFile();
    } else {
        // The core shows a new untitled document after a failed open (a damaged file it has had
        // reported); the title says the page is not that lesson.
        setUntitledTitle();
        dropOpenFile();
        // Told once the file work is over: a working folder that failed is no fault of the lesson.
        tellOpenFailure(path);
    }
    relistAttachments();
    updateToolBar();
    return opened;
}

namespace {

// Files named in a box: each as outside text, a long list cut after the first few.
QString shownFiles(const QStringList &files)
{
    constexpr int Named = 5;
    QStringList shown;
    for (const QString &file : files.mid(0, Named))
        shown << OutsideText::shown(file);
    QString text = shown.join(QStringLiteral(", "));
    if (files.size() > Named)
        text = MainWindow::tr("%1 and %n other file(s)", nullptr, int(files.size() - Named)).arg(text);
    return text;
}

} // namespace

bool MainWindow::reportSaveFailure(const QString &path, int result)
{
    const QString name = path.isEmpty() && m_pDrawFacade ? m_pDrawFacade->getFilePathName() : path;
    // The step that failed told what it failed at: the box names that, and where another place
    // helps, offers it.
    const QString shownName = OutsideText::shown(QDir::toNativeSeparators(name));
    const QString workingFolder
        = OutsideText::shown(QDir::toNativeSeparators(m_pDrawFacade ? m_pDrawFacade->getDocPath() : QString()));
    const int error = m_pDrawFacade ? m_pDrawFacade->saveError() : 0;
    const QString why = error ? QString::fromLocal8Bit(std::strerror(error)) : tr("unknown error");
    QString text
        = tr("The document could not be saved to %1.\nIt is still open; please choose another place.").arg(shownName);
    if (result == IDrawFacade::SaveTargetFailed) {
        const QString folder = OutsideText::shown(QDir::toNativeSeparators(QFileInfo(name).absolutePath()));
        // A failed save writes nothing: what is at the name now is what was there, if anything was.
        const QFileInfo there(name);
        const QString kept = there.exists() || there.isSymLink() ? tr("The file there is as it was.")
                                                                 : tr("No file was written there.");
        if (error == ENOSPC || error == EDQUOT)
            text = tr("The document could not be saved to %1: there is not enough space on the disk of the folder %2 "
                      "for the new file, which is written there whole before it takes its name. %3\nIt is still "
                      "open; free some space there, or save it in another place with \"Save As\".")
                       .arg(shownName, folder, kept);
        else if (error == EROFS)
            text = tr("The document could not be saved to %1: the folder %2 is on a disk that cannot be written. "
                      "%3\nIt is still open; save it in another place with \"Save As\".")
                       .arg(shownName, folder, kept);
        else
            text = tr("The document could not be saved to %1: the new file could not be made, written or put in "
                      "place in the folder %2 (%3). %4\nIt is still open; save it in another place with \"Save "
                      "As\".")
                       .arg(shownName, folder, why, kept);
    } else if (result == IDrawFacade::SaveLessonChanged) {
        text = tr("The document could not be saved to %1: the lesson file it takes the unchanged pages from was "
                  "changed or removed during the save (%2).\nIt is still open; save again.")
                   .arg(shownName, why);
    } else if (result == IDrawFacade::SaveWorkingFolderFailed) {
        text = tr("The document could not be saved to %1: the working folder %2, where the pages the save writes "
                  "are prepared, cannot be written (%3).\nIt is still open; another place would fail alike.")
                   .arg(shownName, workingFolder, why);
    }
    const QList<int> unsavable = m_pDrawFacade ? m_pDrawFacade->unsavablePages() : QList<int>();
    if (result == IDrawFacade::SaveUnsavablePages && !unsavable.isEmpty()) {
        text = (unsavable.size() == 1
                ? tr("The document could not be saved to %1: page %2 cannot be read, neither here nor from the "
                     "lesson file, and the lesson is not saved without it.\nIt is still open; delete that page to "
                     "save the others.")
                : tr("The document could not be saved to %1: pages %2 cannot be read, neither here nor from the "
                     "lesson file, and the lesson is not saved without them.\nIt is still open; delete those pages "
                     "to save the others."))
                   .arg(OutsideText::shown(QDir::toNativeSeparators(name)), pageRuns(unsavable));
    } else if (result == IDrawFacade::SaveNoRoom && m_pDrawFacade) {
        text = tr("The document could not be saved to %1: there is not enough space in the working folder %2 for "
                  "the pages not opened yet.\nIt is still open; free some space there and save again.")
                   .arg(shownName, workingFolder);
    }
    const QStringList notCarried
        = m_pDrawFacade && result == IDrawFacade::SaveIncomplete ? m_pDrawFacade->notCarriedFiles() : QStringList();
    if (!notCarried.isEmpty()) {
        // A failed save writes nothing: what is at the name now is what was there, if anything was.
        const QFileInfo there(name);
        text = (there.exists() || there.isSymLink()
                ? tr("The document could not be saved to %1: it would have lacked %2. The file there is as it was.\n"
                     "It is still open. \"Save without them\" saves everything else and leaves them out of this "
                     "save only: the open lesson still names them, and a later save asks again.")
                : tr("The document could not be saved to %1: it would have lacked %2. No file was written there.\n"
                     "It is still open. \"Save without them\" saves everything else and leaves them out of this "
                     "save only: the open lesson still names them, and a later save asks again."))
                   .arg(OutsideText::shown(QDir::toNativeSeparators(name)), shownFiles(notCarried));
    } else if (result == IDrawFacade::SaveWorkingFolderFull && m_pDrawFacade) {
        text = tr("The document could not be saved to %1: there is not enough space in the working folder %2, "
                  "where the pages the save writes are prepared.\nIt is still open; free some space there and "
                  "save again.")
                   .arg(shownName, workingFolder);
    }
    QMessageBox box(QMessageBox::Warning, tr("KARVELO"), text, QMessageBox::NoButton, shownWindow());
    box.setObjectName(QStringLiteral("saveFailedBox"));
    // A file that cannot be carried must not keep the whole lesson from being saved.
    box.setDefaultButton(box.addButton(tr("OK"), QMessageBox::AcceptRole));
    QAbstractButton *without = nullptr;
    if (!notCarried.isEmpty()) {
        without = box.addButton(tr("Save without them"), QMessageBox::DestructiveRole);
        without->setObjectName(QStringLiteral("saveWithoutButton"));
    }
    OutsideText::makePlain(&box);
    ShellBoxes::placeMessageBox(&box);
    box.exec();
    if (!without || box.clickedButton() != without)
        return false;
    m_pDrawFacade->leaveOutOfNextSave(notCarried);
    const int again = saveWithProgress(path);
    return again == 0 || reportSaveFailure(path, again);
}

bool MainWindow::saveCurrentFile()
{
    // A lesson the teacher made read-only is replaced only on the teacher's word.
    const QString path = m_pDrawFacade->getFilePathName();
    if (isReadOnlyFile(path)) {
        QMessageBox box(QMessageBox::Warning, tr("KARVELO"),
            tr("%1 is read-only.\nDo you want to replace it?")
                .arg(OutsideText::shown(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1))),
            QMessageBox::No | QMessageBox::Yes, shownWindow());
        box.setObjectName(QStringLiteral("readOnlyQuestion"));
        OutsideText::makePlain(&box);
        box.setDefaultButton(QMessageBox::No);
        ShellBoxes::placeMessageBox(&box);
        if (box.exec() != QMessageBox::Yes)
            return false;
    }
    const int result = saveWithProgress(QString());
    return result == 0 || reportSaveFailure(QString(), result);
}

bool MainWindow::maybeFileSave()
{
    if (!m_pDrawFacade)
        return true;
    HardToolBarLock lock(this);
    if (!m_pDrawFacade->isFileModified())
        return true;
    QMessageBox box(QMessageBox::Warning, tr("KARVELO"),
        tr("The document has been modified.\nDo you want to save your changes?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, shownWindow());
    box.setObjectName(QStringLiteral("modifiedQuestion"));
    box.setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    box.setDefaultButton(QMessageBox::Save);
    if (m_bOpeningDoc)
        box.button(QMessageBox::Discard)->setText(tr("Open without Saving"));
    ShellBoxes::placeMessageBox(&box);
    const int answer = box.exec();
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Save) {
        if (m_pDrawFacade->isFileUntitle() || openedFromPdf(m_pDrawFacade)) {
            lock.release();
            // A PDF written from here is a copy: the document itself is still unsaved.
            return saveFileAs() && !m_pDrawFacade->isFileModified();
        }
        // A failed save must not let the caller drop the document.
        return saveCurrentFile();
    }
    return true;
}

void MainWindow::slotNew()
{
    if (!m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    ToolsHidden tools(this);
    if (m_pDrawFacade->isFileUntitle() && !m_pDrawFacade->isFileModified())
        return;
    m_bOpeningDoc = false;
    if (!maybeFileSave())
        return;
    cleanAttachment();
    m_pDrawFacade->newFile(QSize(-1, -1));
    if (m_pForm)
        m_pForm->setFixedSize(m_pDrawFacade->getPageSize(-1));
    relistAttachments();
    updateToolBar();
    setUntitledTitle();
    armAutoSave();
}

void MainWindow::slotOpen()
{
    if (!m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    ToolsHidden tools(this);
    if (m_nWorkMode == 0)
        slotToWindowMode();
    m_bOpeningDoc = true;
    if (!maybeFileSave())
        return;
    QFileDialog dialog(dialogParent());
    dialog.setObjectName(QStringLiteral("openDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(QDir::homePath());
    dialog.setMaximumSize(555, 385);
    dialog.setWindowTitle(tr("Open File"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(tr("Files(*.kvd *.pdf);;The KVD file format(*.kvd);;The PDF file format(*.pdf)"));
    ShellBoxes::centre(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    if (!isDocumentName(path))
        return;
    openDocument(path, shownWindow());
}

void MainWindow::acceptDropFile(QString path)
{
    if (!m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    endReplay();
    if (m_nWorkMode == 0)
        slotToWindowMode();
    m_bOpeningDoc = true;
    if (!maybeFileSave())
        return;
    openDocument(path, shownWindow());
}

void MainWindow::slotSave()
{
    if (!m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    if (m_pDrawFacade->isFileUntitle() || openedFromPdf(m_pDrawFacade)) {
        saveFileAs();
        return;
    }
    saveCurrentFile();
    updateToolBar();
}

void MainWindow::slotSaveAs()
{
    saveFileAs();
}

bool MainWindow::saveFileAs()
{
    if (!m_pDrawFacade)
        return false;
    HardToolBarLock lock(this);
    // The keyboard pops up beside the dialog; otherwise the floating tools make way for it.
    const bool popKeyboard = isPopKeyboardOnSave();
    std::optional<ToolsHidden> tools;
    if (!popKeyboard)
        tools.emplace(this);
    QString fileName = tr("Untitle");
    if (!m_pDrawFacade->isFileUntitle())
        fileName = QFileInfo(m_pDrawFacade->getFilePathName()).baseName();
    const bool fromPdf = openedFromPdf(m_pDrawFacade);

    QFileDialog dialog(dialogParent());
    dialog.setObjectName(QStringLiteral("saveAsDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(QDir::homePath());
    dialog.setMaximumSize(555, 385);
    dialog.setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    if (popKeyboard) {
        slotKeyboard(&dialog);
        dialog.setWindowModality(Qt::WindowModal);
    }
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("KVD Files (*.kvd)"), QStringLiteral("PDF Files (*.pdf)")});
    if (fromPdf) {
        // The lesson gets a package of its own beside the PDF, under the PDF's name.
        const QFileInfo pdf(m_pDrawFacade->getFilePathName());
        if (pdf.dir().exists())
            dialog.setDirectory(pdf.absolutePath());
        dialog.selectNameFilter(QStringLiteral("KVD Files (*.kvd)"));
        dialog.selectFile(pdf.completeBaseName() + QStringLiteral(".kvd"));
    }
    dialog.setViewMode(QFileDialog::Detail);
    ShellBoxes::centre(&dialog);
    keyboardBesideSaveDialog(&dialog);
    const int answer = dialog.exec();
    keyboardAfterSaveDialog(popKeyboard);
    if (popKeyboard)
        getIsOpenCompiz(QString());
    if (answer != QDialog::Accepted)
        return false;
    const QString filter = dialog.selectedNameFilter();
    if (!dialog.selectedFiles().isEmpty())
        fileName = dialog.selectedFiles().constFirst();
    if (fileName.isEmpty())
        return false;
    const QString suffix = lowerSuffix(fileName);
    if (suffix != QLatin1String("kvd") && suffix != QLatin1String("pdf")) {
        fileName += filter == QLatin1String("PDF Files (*.pdf)") ? QStringLiteral(".pdf") : QStringLiteral(".kvd");
        if (ReplacingSave::wouldReplace(fileName)) {
            QMessageBox box(QMessageBox::Warning, tr("KARVELO"), ReplacingSave::replaceQuestion(fileName),
                QMessageBox::No | QMessageBox::Yes, shownWindow());
            box.setObjectName(QStringLiteral("replaceQuestion"));
            OutsideText::makePlain(&box);
            box.setDefaultButton(QMessageBox::Yes);
            ShellBoxes::placeMessageBox(&box);
            if (box.exec() != QMessageBox::Yes)
                return false;
        }
    }
    const int result = saveWithProgress(fileName);
    if (result != 0 && !reportSaveFailure(fileName, result))
        return false;
    setTitleFromDocument();
    updateToolBar();
    return true;
}
