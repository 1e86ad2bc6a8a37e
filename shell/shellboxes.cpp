#include "shellboxes.h"

#include "desktopwindowstate.h"
#include "dialoglock.h"
#include "outsidetext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <utility>

namespace ShellBoxes {

QSize desktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

void centre(QWidget *dialog)
{
    const QSize desk = desktopSize();
    dialog->move((desk.width() - dialog->width()) / 2, (desk.height() - dialog->height()) / 2);
}

namespace {

// A box learns its size only in its own show handling, and Qt then places it by a guessed frame:
// the show runs first here, and the box is centred on its owner afterwards.
class BoxPlacer : public QObject
{
public:
    BoxPlacer(QMessageBox *box, int raise) : QObject(box), m_pBox(box), m_nRaise(raise) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_pBox || event->type() != QEvent::Show || event->spontaneous())
            return false;
        m_pBox->removeEventFilter(this);
        QCoreApplication::sendEvent(m_pBox, event);
        const QWidget *owner = m_pBox->parentWidget() ? m_pBox->parentWidget()->window() : nullptr;
        QRect area = owner && owner->isVisible() && !owner->isMinimized() ? owner->frameGeometry() : QRect();
        if (area.isEmpty()) {
            const QScreen *screen = QGuiApplication::primaryScreen();
            area = screen ? screen->geometry() : QRect(QPoint(0, 0), QSize(1024, 768));
        }
        const QSize size = m_pBox->frameGeometry().size();
        m_pBox->move(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2 - m_nRaise);
        deleteLater();
        return true;
    }

private:
    QMessageBox *m_pBox;
    int m_nRaise;
};

// Watches the whole program: a box of the toolkit's own is made where no rule of ours reaches.
class PlainBoxes : public QObject
{
public:
    explicit PlainBoxes(QObject *owner) : QObject(owner) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Before the box's own show handling, which sizes it by its texts.
        if (event->type() == QEvent::Show && !event->spontaneous())
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                // A file dialog's own box (a name that is there, one that is not) puts the name
                // typed or picked into its text as it is: written out here as ours are.
                if (const auto *dialog = qobject_cast<QFileDialog *>(box->parentWidget())) {
                    QString text = box->text();
                    const QStringList files = dialog->selectedFiles();
                    for (const QString &file : files) {
                        const QString name = QFileInfo(file).fileName();
                        if (!name.isEmpty())
                            text.replace(name, OutsideText::shown(name));
                    }
                    box->setText(text);
                }
                OutsideText::makePlain(box);
            }
        return false;
    }
};

// The screen tools stand over every window without a window manager's say (their windows are
// override-redirect). A window manager stacks what it manages below them, a box among them, so
// the box lies under the keyboard or the spotlight's cover with its buttons out of reach. While
// a box is up, the tools above it go just under it; once the last box is answered, they go back
// on top in the order they had.
class BoxesOverTools : public QObject
{
public:
    explicit BoxesOverTools(QObject *owner) : QObject(owner) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowActivate:
            // Shown, and again once the window manager has stacked and activated it.
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                if (!m_boxes.contains(box))
                    m_boxes.append(box);
                lift(box);
            }
            break;
        case QEvent::Expose:
            // The box's own window is exposed only once the window manager has framed and
            // stacked it.
            if (auto *handle = qobject_cast<QWindow *>(watched); handle && handle->isExposed())
                for (const QPointer<QMessageBox> &box : std::as_const(m_boxes))
                    if (box && box->windowHandle() == handle)
                        lift(box);
            break;
        case QEvent::Hide:
            if (auto *box = qobject_cast<QMessageBox *>(watched); box && m_boxes.contains(box))
                answered(box);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void answered(QMessageBox *box)
    {
        m_boxes.removeAll(box);
        m_boxes.removeAll(nullptr);
        // A box still up (the one that opened this one) keeps the tools under it.
        for (auto it = m_boxes.crbegin(); it != m_boxes.crend(); ++it)
            if ((*it)->isVisible()) {
                lift(*it);
                return;
            }
        const QList<QPointer<QWidget>> was = std::exchange(m_lowered, {});
        QList<QWidget *> lowered;
        for (const QPointer<QWidget> &tool : was)
            if (tool)
                lowered.append(tool);
        DesktopWindowState::raiseInOrder(lowered);
    }

    void lift(QMessageBox *box)
    {
        if (!box->isVisible())
            return;
        // The program's own windows that stand over every other, boxes apart.
        const QWidgetList all = QApplication::topLevelWidgets();
        QList<QWidget *> windows;
        for (QWidget *window : all)
            if (window != box && !qobject_cast<QMessageBox *>(window))
                windows.append(window);
        for (QWidget *tool : DesktopWindowState::stackUnder(DesktopWindowState::overrideRedirect(windows), box))
            if (!m_lowered.contains(tool))
                m_lowered.append(tool);
    }

    QList<QPointer<QMessageBox>> m_boxes;
    // The tools put under a box, bottom first.
    QList<QPointer<QWidget>> m_lowered;
};

} // namespace

void keepBoxesOverTools(QObject *owner)
{
    qApp->installEventFilter(new BoxesOverTools(owner));
}

void keepBoxesPlain(QObject *owner)
{
    qApp->installEventFilter(new PlainBoxes(owner));
}

void placeMessageBox(QMessageBox *box, int raise)
{
    box->installEventFilter(new BoxPlacer(box, raise));
}

void showOk(QWidget *parent, QMessageBox::Icon icon, const QString &text, const QString &okText, int raise)
{
    QMessageBox box(icon, QStringLiteral("KARVELO"), text, QMessageBox::NoButton, parent);
    box.setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    box.addButton(okText, QMessageBox::AcceptRole);
    // Our texts carry names from outside: none is taken for markup.
    OutsideText::makePlain(&box);
    placeMessageBox(&box, raise);
    const DialogLock lock(parent);
    box.exec();
}

void showOkAboutFile(QWidget *parent, QMessageBox::Icon icon, const QString &text, const QString &path,
    const QString &okText, const QString &objectName)
{
    QMessageBox box(icon, QStringLiteral("KARVELO"), text, QMessageBox::NoButton, parent);
    box.setObjectName(objectName);
    box.setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    if (!path.isEmpty())
        box.setInformativeText(OutsideText::shown(QDir::toNativeSeparators(path)));
    box.addButton(okText, QMessageBox::AcceptRole);
    OutsideText::makePlain(&box);
    placeMessageBox(&box);
    const DialogLock lock(parent);
    box.exec();
}

} // namespace ShellBoxes
