#include "shellboxes.h"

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
#include <QPushButton>
#include <QScreen>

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

} // namespace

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
