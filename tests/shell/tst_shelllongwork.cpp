// Long work on the lesson that is no save: the pictures of many pages and the print preview's
// sheets. The window shows how far it has come and holds the teacher's input meanwhile, as a
// save does: a key that would replace the lesson waits for nothing and changes nothing.
#include "exportscript.h"
#include "guestwindow.h"
#include "idrawfacade.h"
#include "mainwindow.h"
#include "qexportihrwidget.h"
#include "qprintwidget.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// What a progress of the window showed while the work ran, and what got through meanwhile.
class ProgressWatch : public QObject
{
public:
    explicit ProgressWatch(MainWindow *window) : m_window(window)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(5);
    }
    // Also looked at from each step of the work, which moves the bar.
    void look()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<QProgressDialog *>(widget);
            if (!progress || !progress->isVisible())
                continue;
            labels.insert(progress->labelText());
            maximum = qMax(maximum, progress->maximum());
            highest = qMax(highest, progress->value());
            held = held && m_window->isFileWorkRunning();
            if (!keyed && typeDuringWork) {
                keyed = true;
                typeDuringWork();
            }
        }
    }
    QSet<QString> labels;
    int maximum = 0;
    int highest = 0;
    bool held = true;
    bool keyed = false;
    std::function<void()> typeDuringWork;

private:
    MainWindow *m_window;
    QTimer m_timer;
};

} // namespace

class ShellLongWorkTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pictureExportShowsItsProgress();
    void previewHoldsTheWindowWhileItRenders();

private:
    MainWindow *m_window = nullptr;
};

void ShellLongWorkTest::initTestCase()
{
    m_window = newGuestWindow();
    QVERIFY(m_window);
    QVERIFY(m_window->slotToWindowMode());
}

void ShellLongWorkTest::cleanupTestCase()
{
    QVERIFY(closeGuestWindow(m_window));
}

void ShellLongWorkTest::init()
{
    IDrawFacade *facade = m_window->drawFacade();
    facade->newFile(QSize(800, 600));
    for (int i = 1; i < 12; ++i)
        QVERIFY(facade->insertPage(i));
    QCOMPARE(facade->getPagesCount(), 12);
    facade->selectPageByIndex(0);
    // Changed, so that a new document would ask first.
    facade->setFileModified(true);
}

// Every page a picture of its own, one after another, under a bar that counts them.
void ShellLongWorkTest::pictureExportShowsItsProgress()
{
    QTemporaryDir dir;
    // All pages, to board.png: the pictures are board~0.png to board~11.png.
    QStringList boxes;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *range = qobject_cast<QExportIHRWIdget *>(modal)) {
            range->radAllPage->click();
            range->btnOk->click();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            dialog->selectNameFilter(QStringLiteral("The PNG image format(*.png)"));
            selectFileName(dialog, dir.filePath(QStringLiteral("board")));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->text();
            box->buttons().constFirst()->click();
        }
    });
    answer.start(10);
    ProgressWatch watch(m_window);
    m_window->slotExportImage();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('|')));
    QStringList expected;
    for (int i = 0; i < 12; ++i)
        expected << QStringLiteral("board~%1.png").arg(i);
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
    QCOMPARE(watch.labels, QSet<QString> {QStringLiteral("Export files...")});
    QCOMPARE(watch.maximum, 12);
    QVERIFY2(watch.highest >= 11, qPrintable(QString::number(watch.highest)));
    QVERIFY(watch.held);
    QVERIFY(!m_window->isFileWorkRunning());
}

// Ctrl+N typed while the sheets are rendered neither asks nor replaces the lesson; the preview
// that comes is of the lesson still open.
void ShellLongWorkTest::previewHoldsTheWindowWhileItRenders()
{
    IDrawFacade *facade = m_window->drawFacade();
    QStringList shown;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *setup = qobject_cast<QPrintWidget *>(modal)) {
            setup->btnOK->click();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            shown << box->text();
            box->buttons().constLast()->click();
        } else if (modal->windowTitle() == QLatin1String("Print Preview")) {
            shown << QStringLiteral("preview of %1 pages").arg(facade->getPagesCount());
            modal->close();
        }
    });
    answer.start(10);
    ProgressWatch watch(m_window);
    watch.typeDuringWork = [this] { QTest::keySequence(m_window->windowHandle(), QKeySequence::New); };
    m_window->slotPrintPreview();
    QVERIFY(watch.keyed);
    QCOMPARE(shown, QStringList {QStringLiteral("preview of 12 pages")});
    QCOMPARE(watch.labels, QSet<QString> {QStringLiteral("Preparing the preview...")});
    QVERIFY(watch.maximum >= 12);
    QVERIFY(watch.held);
    QCOMPARE(facade->getPagesCount(), 12);
    QVERIFY(facade->isFileModified());
    QVERIFY(!m_window->isFileWorkRunning());
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellLongWorkTest>(argc, argv);
}

#include "tst_shelllongwork.moc"
