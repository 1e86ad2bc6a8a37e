// The local command port: documents handed over by a second start and tool commands of other
// programs on this machine.
#include "mainwindow.h"

#include "commandport.h"
#include "desktopwindowstate.h"
#include "handovernotice.h"
#include "idrawfacade.h"
#include "iupdatefacade.h"
#include "printabletext.h"
#include "qaboutwindow.h"
#include "qform.h"
#include "qfullscreen.h"
#include "shellboxes.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>

namespace {
constexpr quint16 kCommandPort = CommandPort::kPort;
// A path or a command is far shorter; anything larger is not ours.
constexpr qint64 kMaxDatagram = 4096;

// The text of the next datagram on socket; empty for one that is not ours (too large, damaged, or
// from another machine). A document handed over is answered at once: the start that sent it
// waits for that and otherwise opens the lesson itself.
QString receiveText(QUdpSocket *socket, bool *isCommand)
{
    const qint64 size = socket->pendingDatagramSize();
    const QNetworkDatagram datagram = socket->receiveDatagram(qMin(size, kMaxDatagram));
    if (size > kMaxDatagram || !datagram.isValid() || !datagram.senderAddress().isLoopback())
        return QString();
    const QString text = MainWindow::datagramText(datagram.data(), isCommand);
    if (!*isCommand && !text.isEmpty())
        socket->writeDatagram(
            QByteArray(CommandPort::kTaken), datagram.senderAddress(), quint16(datagram.senderPort()));
    return text;
}
} // namespace

void MainWindow::bindCommandPort()
{
    // The start binds it before the login; the build after the login finds it bound.
    if (m_pHandOverNotice)
        return;
    // A document taken and waiting its turn opens first: a notice raised before it would refuse it.
    m_pHandOverNotice = new HandOverNotice(
        [this] { return m_bBuilt && !isTeacherBusy() && !m_bPortInputRunning && m_queuedCommands.isEmpty(); }, this);
    connect(m_pHandOverNotice, &HandOverNotice::tell, this, &MainWindow::tellRefusedHandOvers);
    // Only programs of this machine may command the window.
    m_pUdpSocket = new QUdpSocket(this);
    if (m_pUdpSocket->bind(QHostAddress::LocalHost, kCommandPort))
        connect(m_pUdpSocket, &QUdpSocket::readyRead, this, &MainWindow::processPendingDatagrams);
    else {
        qWarning("The command port 127.0.0.1:%d is in use; documents cannot be handed over.", kCommandPort);
        // Said once, when the window is there and the teacher is free.
        connect(m_pHandOverNotice, &HandOverNotice::tellPortHeld, this, [this] {
            showHandOverBox([this] {
                ShellBoxes::showOk(shownWindow(), QMessageBox::Warning,
                    tr("Another program holds the command port 127.0.0.1:%1: lessons opened from outside (a "
                       "double-click on a lesson, a second start) cannot be handed to this window.")
                        .arg(kCommandPort),
                    tr("OK"));
            });
        });
        m_pHandOverNotice->portHeld();
    }
    m_pUdpSocket6 = new QUdpSocket(this);
    if (m_pUdpSocket6->bind(QHostAddress::LocalHostIPv6, kCommandPort))
        connect(m_pUdpSocket6, &QUdpSocket::readyRead, this, &MainWindow::processPendingDatagrams);
}

int MainWindow::toolCommand(const QString &text)
{
    const QString number = text.mid(text.lastIndexOf(':') + 1);
    if (number.isEmpty())
        return -1;
    bool ok = false;
    const int command = number.trimmed().toInt(&ok);
    return ok ? command : 0;
}

QString MainWindow::datagramText(const QByteArray &payload, bool *isCommand)
{
    const int zero = payload.indexOf('\0');
    const QByteArray bytes = zero < 0 ? payload : payload.left(zero);
    *isCommand = bytes.contains("ToolID:");
    // Paths travel as file-system bytes; commands are plain ASCII either way.
    return QFile::decodeName(bytes);
}

void MainWindow::drainPendingDatagrams(const QString &handled)
{
    for (QUdpSocket *socket : {m_pUdpSocket, m_pUdpSocket6}) {
        while (socket && socket->hasPendingDatagrams()) {
            bool isCommand = false;
            const QString text = receiveText(socket, &isCommand);
            // The same document twice (a double-click the desktop repeats) is the one handled.
            if (!isCommand && !text.isEmpty() && QFileInfo(text).absoluteFilePath() != handled)
                noteRefusedHandOver(text);
        }
    }
}

bool MainWindow::isTeacherBusy() const
{
    // The plug-ins' own boxes and menus hold no lock: their loops count too.
    return m_bLockHardToolBar || QApplication::activeModalWidget() || QApplication::activePopupWidget();
}

void MainWindow::processPendingDatagrams()
{
    auto *socket = qobject_cast<QUdpSocket *>(sender());
    if (!socket)
        socket = m_pUdpSocket;
    // Read as it comes and run from the event loop: what arrives while a command runs its dialog
    // is judged then, and what arrives while one runs without a dialog waits its turn.
    while (socket && socket->hasPendingDatagrams()) {
        bool isCommand = false;
        const QString text = receiveText(socket, &isCommand);
        if (!text.isEmpty())
            takePortInput(text, isCommand);
    }
}

void MainWindow::takePortInput(const QString &text, bool isCommand)
{
    // Commands are remote-control input: while the lesson is read or written they wait, and run
    // after it in the order they came, before any that comes later.
    if (isCommand && m_nFileWork > 0) {
        m_queuedCommands.append(text);
        return;
    }
    // While a dialog waits for the teacher, nothing from outside is raised over it or changes the
    // document under it. The window is locked from its start until it is built: what comes
    // during the login and the restore question is told once the window is there. A document
    // comes in its turn only to a window that is free.
    const auto isDocument = [](const QString &queued) { return !queued.contains(QLatin1String("ToolID:")); };
    if (isTeacherBusy()
        || (!isCommand
            && (m_bPortInputRunning || std::any_of(m_queuedCommands.cbegin(), m_queuedCommands.cend(), isDocument)))) {
        if (!isCommand && QFileInfo(text).absoluteFilePath() != m_strHandOverInHand)
            noteRefusedHandOver(text);
        return;
    }
    m_queuedCommands.append(text);
    QTimer::singleShot(0, this, &MainWindow::runQueuedCommands);
}

void MainWindow::runQueuedCommands()
{
    // The end of the file work, and of the one running, post this again.
    if (m_nFileWork > 0 || m_bPortInputRunning || m_queuedCommands.isEmpty())
        return;
    if (!m_bBuilt || !m_pDrawFacade) {
        m_queuedCommands.clear();
        return;
    }
    // The command that ran the file work has not ended yet.
    if (m_bLockHardToolBar && !QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
        QTimer::singleShot(50, this, &MainWindow::runQueuedCommands);
        return;
    }
    // One at a time: the next one waits until this one is done with its dialogs.
    const QString text = m_queuedCommands.takeFirst();
    bool isCommand = false;
    datagramText(text.toUtf8(), &isCommand);
    if (isTeacherBusy()) {
        // A box that came after the file work waits for the teacher: what waited is dropped, as
        // anything that comes while a dialog is up; a document is told once it is answered.
        if (!isCommand)
            noteRefusedHandOver(text);
    } else {
        // A stroke in progress ends as the pen's release would end it: kept on its page, before the
        // page turns, the lesson is printed or replaced.
        for (QDrawViewBase *view : std::initializer_list<QDrawViewBase *> {m_pForm, m_pFullScreen})
            if (view)
                view->endGesture();
        m_bPortInputRunning = true;
        if (isCommand) {
            const int command = toolCommand(text);
            // A replay, playing or paused, owns the screen until it ends.
            if (!replayExists() && command >= 0)
                handleToolCommand(command);
        } else {
            m_strHandOverInHand = QFileInfo(text).absoluteFilePath();
            handleDocumentPath(text);
            m_strHandOverInHand.clear();
        }
        m_bPortInputRunning = false;
    }
    if (!m_queuedCommands.isEmpty())
        QTimer::singleShot(0, this, &MainWindow::runQueuedCommands);
}

void MainWindow::letGoOfCommandPort()
{
    // What waits unread goes with the sockets: the starts that sent it hear nothing and open their
    // lessons themselves, as does any start from now on.
    for (QUdpSocket *socket : {m_pUdpSocket, m_pUdpSocket6})
        if (socket)
            socket->close();
    // Taken and not opened yet: named with the refused ones.
    const QStringList waiting = std::exchange(m_queuedCommands, {});
    for (const QString &text : waiting) {
        bool isCommand = false;
        datagramText(text.toUtf8(), &isCommand);
        if (!isCommand)
            noteRefusedHandOver(text);
    }
}

void MainWindow::handleToolCommand(int command)
{
    switch (command) {
    case 2:
        if (m_nWorkMode != 0)
            slotToControlMode();
        break;
    case 4:
        if (m_nWorkMode != 1)
            slotToWindowMode();
        break;
    case 6:
    case 7:
    case 8:
    case 9:
        if (m_nWorkMode == 0)
            slotToWindowMode();
        if (command == 6)
            slotFirstPage();
        else if (command == 7)
            slotPrevPage();
        else if (command == 8)
            slotNextPage();
        else
            slotLastPage();
        break;
    case 13:
        slotScreenShade();
        break;
    case 14:
        slotReplayCurPage();
        break;
    case 15:
        slotCamera();
        break;
    case 16:
        if (m_nWorkMode == 0)
            slotToWindowMode();
        slotPrint();
        break;
    default:
        // The remaining commands drive tools this window does not offer yet.
        break;
    }
}

void MainWindow::bringToTeacher()
{
    // The hand-over comes from where the teacher works: the window, and the question it may ask,
    // go there rather than staying on another desktop or behind other windows.
    QWidget *shown = shownWindow();
    DesktopWindowState::moveToCurrentDesktop(shown);
    if (shown->isMinimized())
        shown->showNormal();
    raiseUnderScreenTools(shown);
    shown->activateWindow();
}

bool MainWindow::handleDocumentPath(const QString &path)
{
    QString absolute;
    // Checked before the save question, so a wrong path never disturbs the open document.
    if (!isDocumentName(path)) {
        warnNotADocument(path);
        return false;
    }
    if (!isOpenableDocument(path, &absolute)) {
        const HandOverNotice::Told told = m_pHandOverNotice->missing();
        if (told.line)
            qWarning("A document handed over was refused: there is no file %s.", printableText(path).constData());
        // The teacher asked for it: the box names it, once for a burst.
        if (told.box)
            showHandOverBox([this, &path] { refuseMissingDocument(path); });
        return true;
    }
    // Handed over again and opened now: the notice of its refusal would say the opposite.
    m_pHandOverNotice->opened(absolute);
    m_bLockHardToolBar = true;
    // The About box only informs; the page title being typed is kept, so the save question
    // covers it.
    if (m_pAboutWindow)
        m_pAboutWindow->hide();
    commitTitleInEdit();
    endReplay();
    if (m_nWorkMode == 0)
        slotToWindowMode();
    bringToTeacher();
    m_bOpeningDoc = true;
    if (maybeFileSave())
        openDocument(absolute, shownWindow());
    m_bLockHardToolBar = false;
    return true;
}

void MainWindow::warnNotADocument(const QString &path)
{
    if (m_pHandOverNotice->notADocument().line)
        qWarning("A document handed over was refused: %s is not a \"kvd\" or \"pdf\" file.",
            printableText(path).constData());
}

bool MainWindow::isHandOverBurst() const
{
    return m_pHandOverNotice && m_pHandOverNotice->isBurst();
}

void MainWindow::showHandOverBox(const std::function<void()> &box)
{
    // Hand-overs meanwhile are refused, and told once it is answered.
    m_bLockHardToolBar = true;
    m_pHandOverNotice->runBox(box);
    m_bLockHardToolBar = false;
    // What waited in the port while the box was up.
    drainPendingDatagrams();
}

void MainWindow::noteRefusedHandOver(const QString &path)
{
    // Only what the program would open is told; other names get their line of standard error.
    if (!isDocumentName(path)) {
        warnNotADocument(path);
        return;
    }
    QString absolute;
    const bool exists = isOpenableDocument(path, &absolute);
    if (!exists)
        absolute = QFileInfo(path).absoluteFilePath();
    const HandOverNotice::Told told = m_pHandOverNotice->refused(absolute, exists);
    if (!told.line)
        return;
    if (told.kept)
        qWarning("A document handed over was refused: a dialog or a command is running (%s); the teacher is told "
                 "once it has ended.",
            printableText(path).constData());
    else
        qWarning("A document handed over was refused: there is no file %s.", printableText(path).constData());
}

void MainWindow::tellRefusedHandOvers(const QStringList &names)
{
    // The one the teacher handed over last is named; a box owned by a hidden window is not seen.
    QWidget *parent = shownWindow();
    if (!parent->isVisible() || parent->isMinimized())
        parent = nullptr;
    const QString text = names.size() == 1
        ? tr("The document was not opened: it was handed over while a dialog or a command was running. Open it "
             "again.")
        : tr("%n documents were not opened: they were handed over while a dialog or a command was running. The last "
             "of them:",
            "", int(names.size()));
    showHandOverBox([&] {
        ShellBoxes::showOkAboutFile(
            parent, QMessageBox::Information, text, names.constLast(), tr("OK"), QStringLiteral("handOverNotice"));
    });
}
