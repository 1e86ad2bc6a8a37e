#ifndef SHELLTESTHELPERS_H
#define SHELLTESTHELPERS_H

// Small helpers of the main window's tests: answering modal dialogs, drawing a stroke and
// telling whether a folder's files changed.
#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include "idrawfacade.h"
#include "tagresourceitem.h"

#include <functional>

// Runs answer on the first visible modal dialog of type T, counted once. A dialog still up
// after its answer (a file dialog still loading its folder can refuse one) is answered again
// until it goes.
template<typename T> class ModalAnswer : public QObject
{
public:
    explicit ModalAnswer(std::function<void(T *)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            const bool again = dialog == m_answered;
            if (!again && count > 0)
                return;
            if (!again) {
                ++count;
                m_answered = dialog;
            }
            m_answer(dialog);
        });
        m_timer.start();
    }
    int count = 0;

private:
    std::function<void(T *)> m_answer;
    QTimer m_timer;
    QPointer<QWidget> m_answered;
};

// What is wrong with where the page title's Create/Remove window (tool, on the screen) stands:
// it belongs just below the band (band, in view's coordinates; up to slack pixels either way),
// across from it, on the screen, and never over the menus. Empty when nothing is.
inline QString titleWindowPlacementFault(
    const QRect &tool, const QWidget *view, const QRect &band, const QWidget *menuBar, int slack = 0)
{
    const QRect bandOnScreen(view->mapToGlobal(band.topLeft()), view->mapToGlobal(band.bottomRight()));
    const auto where = [&] {
        return QStringLiteral(" (at %1,%2; the band ends at %3,%4)")
            .arg(tool.x())
            .arg(tool.y())
            .arg(bandOnScreen.right())
            .arg(bandOnScreen.bottom());
    };
    if (!view->screen()->geometry().contains(tool))
        return QStringLiteral("off the screen") + where();
    if (tool.top() <= bandOnScreen.bottom() - slack || tool.top() > bandOnScreen.bottom() + tool.height() + slack)
        return QStringLiteral("not just below the band") + where();
    if (tool.left() < bandOnScreen.left() || tool.right() > bandOnScreen.right())
        return QStringLiteral("not across from the band") + where();
    if (menuBar && menuBar->isVisible() && tool.intersects(QRect(menuBar->mapToGlobal(QPoint(0, 0)), menuBar->size())))
        return QStringLiteral("over the menus") + where();
    return QString();
}

// Types a name into a file dialog. The dialog leaves its name field alone while that field
// has the keyboard, which it gets as soon as the window is active: the field lets go first.
inline void selectFileName(QFileDialog *dialog, const QString &name)
{
    if (QWidget *focus = dialog->focusWidget())
        focus->clearFocus();
    dialog->selectFile(name);
}

// Presses the button of every message box that has it, and records the last text.
class BoxAnswer : public QObject
{
public:
    explicit BoxAnswer(QMessageBox::StandardButton button) : m_button(button)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !box->button(m_button))
                return;
            text = box->text();
            ++count;
            box->button(m_button)->click();
        });
        m_timer.start();
    }
    QString text;
    int count = 0;

private:
    QMessageBox::StandardButton m_button;
    QTimer m_timer;
};

// Answers every message box of the given object name as the teacher does, through the window
// system's road (events handed to the box's window, which the program then routes as it routes
// the teacher's): a click on a button (the first, or the one named in buttonName), or the key
// given. Whatever holds the program's input meanwhile holds these too. Keeps each box's text and
// the line below it. A box still up a while after its answer is counted in unanswered, fails the
// test and is closed, so that the test ends.
class NamedBoxAnswer : public QObject
{
public:
    explicit NamedBoxAnswer(const QString &name, int key = 0) : m_name(name), m_key(key)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->objectName() != m_name || box->buttons().isEmpty()
                || !box->windowHandle())
                return;
            if (box != m_box) {
                m_box = box;
                m_answered = false;
                m_since.start();
                texts << box->text() + " | " + box->informativeText();
                if (onShown)
                    onShown(box);
            }
            // Keys are typed once the box has the keyboard, as the teacher sees it come up.
            if (!m_answered && (!m_key || QApplication::activeWindow() == box)) {
                m_answered = true;
                answer(box);
                return;
            }
            if (m_since.elapsed() < 3000)
                return;
            qWarning("The box %s took no answer.", qPrintable(m_name));
            ++unanswered;
            m_box = nullptr;
            box->done(0);
        });
        m_timer.start();
    }
    ~NamedBoxAnswer() override
    {
        if (unanswered > 0 && QTest::currentTestFunction())
            QTest::qFail("A box did not take the teacher's answer", __FILE__, __LINE__);
    }
    QStringList texts;
    int unanswered = 0;
    // The button clicked; the first when empty or not found.
    QString buttonName;
    // Run as a box is found, before its answer.
    std::function<void(QMessageBox *)> onShown;

private:
    void answer(QMessageBox *box)
    {
        QWindow *window = box->windowHandle();
        if (m_key) {
            QTest::keyClick(window, Qt::Key(m_key));
            return;
        }
        QAbstractButton *button = buttonName.isEmpty() ? nullptr : box->findChild<QAbstractButton *>(buttonName);
        if (!button)
            button = box->buttons().constFirst();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, button->mapTo(box, button->rect().center()));
    }

    QString m_name;
    int m_key;
    QTimer m_timer;
    QPointer<QMessageBox> m_box;
    bool m_answered = false;
    QElapsedTimer m_since;
};

inline void drawStroke(QWidget *view, QPoint from, QPoint to)
{
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(view, (from + to) / 2);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
}

// Relative path -> digest of every file below folder.
inline QMap<QString, QByteArray> folderDigest(const QString &folder)
{
    QMap<QString, QByteArray> digest;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            digest.insert(path.mid(folder.size()), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5));
    }
    return digest;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes bytes into a new file at path and inserts it into the open lesson as an attachment.
inline bool attachNewFile(IDrawFacade *facade, const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    tagResourceItem item;
    item.nType = RES_ATTACHMENT;
    item.strSourcePath = path;
    facade->insertResourceFile(&item, false);
    return true;
}

#endif // SHELLTESTHELPERS_H
