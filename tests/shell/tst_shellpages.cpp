// Pages and material in and out of the main window with the real drawing core: insertion from
// files, exports and gallery hand-offs, replay controls and the page-title band.
#include "exportscript.h"
#include "guestwindow.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "igallerytarget.h"
#include "ioptionsmgr.h"
#include "ireplayoptions.h"
#include "iupdatefacade.h"
#include "mainwindow.h"
#include "qexportihrwidget.h"
#include "qform.h"
#include "qfullscreen.h"
#include "qfullscreenscroll.h"
#include "qpageobserverevent.h"
#include "qpagepreviewwidget.h"
#include "qpagetopiceditframe.h"
#include "qreplayconfig.h"
#include "qreplaypage.h"
#include "qreplayselectpage.h"
#include "qsendmailwidget.h"
#include "recordingstorage.h"
#include "replayspeed.h"
#include "shelltesthelpers.h"
#include "temproot.h"

#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUdpSocket>
#include <QWindow>

namespace {

class RecordingGallery : public IGalleryTarget
{
public:
    bool addResource(const QString &file, int type) override
    {
        files.append(QFileInfo(file).fileName());
        types.append(type);
        valid.append(QFileInfo(file).size() > 0);
        return true;
    }
    QStringList files;
    QList<int> types;
    QList<bool> valid;
};

QStringList handOffFolders()
{
    return QDir(karveloTempRoot()).entryList({QStringLiteral("GalleryTemp*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
}

bool switchTo(MainWindow &window, int mode)
{
    switch (mode) {
    case 0:
        return window.slotToControlMode();
    case 1:
        return window.slotToWindowMode();
    case 2:
        return window.slotToFullscreenMode();
    default:
        window.showWindowNormal();
        window.hideAllWindow();
        return window.slotToAnnotationMode(true);
    }
}

const QString kFailed = QStringLiteral("The pages could not be exported!");

} // namespace

class ShellPagesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void mediaKinds_data();
    void mediaKinds();
    void templateFromFile();
    void mediaFromFile();
    void movePage();
    void currentThumbnailFollowsEdits();
    void currentThumbnailWaitsForThePenUp();
    void currentThumbnailPaintedOffTheGuiThread();
    void currentThumbnailEditedWhileItsWorkerPaints_data();
    void currentThumbnailEditedWhileItsWorkerPaints();
    void turnedPageStaysCentred();
    void sendEmailRunsItsDialog();
    void exportNames_data();
    void exportNames();
    void exportQuestions_data();
    void exportQuestions();
    void galleryHandOffs();
    void speedTable();
    void replaySelectPage();
    void replayConfig();
    void replayBar();
    void replayFromEachMode_data();
    void replayFromEachMode();
    void replayRequestsAndGuard();
    void documentHandedOverEndsReplay_data();
    void documentHandedOverEndsReplay();
    void titleBand_data();
    void titleBand();
    void titleWindowOverAScrolledPage();
    void titleWindowKeepsTheTeachersPlace_data();
    void titleWindowKeepsTheTeachersPlace();
    void titleHandleAndDrag();
    void titleEnds();

private:
    // Red pixels of the current page's item in the strip, below the menu glyph and inside the
    // red frame.
    int redThumbnailPixels();
    // The current page's item in the strip.
    QImage currentItemImage();
    // Red pixels of the item once the thumbnail shows the page as it is: a whole repaint due from
    // the tests before is painted first.
    int settledRedThumbnailPixels();
    // Inserts a red picture of 300 x 200 from a file, as the teacher does.
    void insertRedPicture(const QString &folder);
    QString writeImage(const QString &path);
    MainWindow *m_window = nullptr;
};

void ShellPagesTest::initTestCase()
{
    m_window = newGuestWindow();
    QVERIFY(m_window);
    QVERIFY(m_window->replayBar());
}

void ShellPagesTest::cleanupTestCase()
{
    QVERIFY(closeGuestWindow(m_window));
}

void ShellPagesTest::init()
{
    m_window->slotToWindowMode();
    m_window->drawFacade()->setFileModified(false);
}

QString ShellPagesTest::writeImage(const QString &path)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image.save(path) ? path : QString();
}

void ShellPagesTest::mediaKinds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::newRow("picture") << "/a/b.png" << 1;
    QTest::newRow("resource item") << "/a/c.resitem" << 99;
    QTest::newRow("capitals") << "/a/c.RESITEM" << 99;
    QTest::newRow("dotted folder") << "/a.resitem/b.jpg" << 1;
}

void ShellPagesTest::mediaKinds()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QCOMPARE(MainWindow::mediaKind(file), kind);
}

// The Email command opens the mail dialog on the main window's own document, inside the
// dialog frame, and gives the window its state back when the dialog is closed.
void ShellPagesTest::sendEmailRunsItsDialog()
{
    MainWindow &window = *m_window;
    IDrawFacade *facade = window.drawFacade();
    bool lockedDuringDialog = false;
    ModalAnswer<QSendMailWidget> answer([&](QSendMailWidget *dialog) {
        lockedDuringDialog = window.isHardToolBarLocked();
        QCOMPARE(dialog->drawFacade(), facade);
        QCOMPARE(dialog->cboFrom->count(), facade->getPagesCount());
        QCOMPARE(dialog->pages(), QList<int> {facade->getCurPageIndex()});
        QVERIFY(!dialog->windowIcon().isNull());
        dialog->reject();
    });
    window.slotSendEmail();
    QCOMPARE(answer.count, 1);
    QVERIFY(lockedDuringDialog);
    QVERIFY(!window.isHardToolBarLocked());
}

void ShellPagesTest::templateFromFile()
{
    MainWindow &window = *m_window;
    QTemporaryDir dir;
    const QString picture = writeImage(dir.filePath(QStringLiteral("board.png")));
    QVERIFY(!picture.isEmpty());
    RecordingStorage *storage = new RecordingStorage;
    window.setExToolStorage(storage);
    storage->magnifierScreen()->show();
    IDrawPage *page = window.drawFacade()->getCurPage();
    QVERIFY(page && !page->isHadTemplate());
    bool magnifierDuringDialog = false;
    ModalAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
        magnifierDuringDialog = storage->magnifierScreen()->isVisible();
        QCOMPARE(dialog->maximumSize(), QSize(555, 385));
        QCOMPARE(dialog->nameFilters().constFirst(), QStringLiteral("Image files(*.png *.bmp *.jpg *jpeg)"));
        selectFileName(dialog, picture);
        static_cast<QDialog *>(dialog)->accept();
    });
    window.slotTemplFromFile();
    QCOMPARE(answer.count, 1);
    QVERIFY(magnifierDuringDialog);
    // The magnifier went off before the template came in.
    QCOMPARE(storage->calls.value(0), QStringLiteral("Magnifier"));
    QVERIFY(window.drawFacade()->getCurPage()->isHadTemplate());
    QVERIFY(window.updateFacade()->isCanUndo());
    window.slotUndo();
    QVERIFY(!window.drawFacade()->getCurPage()->isHadTemplate());
    QVERIFY(!window.isHardToolBarLocked());
    window.setExToolStorage(nullptr);
}

void ShellPagesTest::mediaFromFile()
{
    MainWindow &window = *m_window;
    QTemporaryDir dir;
    const QString a = writeImage(dir.filePath(QStringLiteral("a.png")));
    const QString b = writeImage(dir.filePath(QStringLiteral("b.jpg")));
    QStringList chosen;
    ModalAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
        dialog->setDirectory(dir.path());
        selectFileName(dialog, QStringLiteral("\"a.png\" \"b.jpg\""));
        chosen = dialog->selectedFiles();
        static_cast<QDialog *>(dialog)->accept();
    });
    const int before = window.drawFacade()->getCurPage()->getGraphicsCount();
    window.slotMediaFromFile();
    QCOMPARE(answer.count, 1);
    QCOMPARE(chosen, (QStringList {a, b}));
    QVERIFY(!window.isHardToolBarLocked());
    QCOMPARE(window.drawFacade()->getCurPage()->getGraphicsCount(), before + 2);
}

// The strip shows what is put on the page shown while the teacher stays on it, and loses it again
// on an undo.
void ShellPagesTest::currentThumbnailFollowsEdits()
{
    MainWindow &window = *m_window;
    QPagePreviewWidget *strip = window.pagePreview();
    QVERIFY(strip);
    QTemporaryDir dir;
    QImage big(300, 200, QImage::Format_RGB32);
    big.fill(Qt::red);
    const QString picture = dir.filePath(QStringLiteral("big.png"));
    QVERIFY(big.save(picture));
    auto redPixels = [&] { return redThumbnailPixels(); };
    const int before = settledRedThumbnailPixels();
    ModalAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
        dialog->setDirectory(dir.path());
        selectFileName(dialog, QStringLiteral("big.png"));
        static_cast<QDialog *>(dialog)->accept();
    });
    window.slotMediaFromFile();
    QCOMPARE(answer.count, 1);
    QTRY_VERIFY(redPixels() > before + 20);
    window.slotUndo();
    QTRY_COMPARE(redPixels(), before);
}

QImage ShellPagesTest::currentItemImage()
{
    QPagePreviewWidget *strip = m_window->pagePreview();
    strip->flushPendingRefresh();
    const QListWidgetItem *row = strip->item(m_window->drawFacade()->getCurPageIndex());
    return row ? row->icon().pixmap(QPagePreviewWidget::thumbnailRect().size()).toImage() : QImage();
}

int ShellPagesTest::settledRedThumbnailPixels()
{
    m_window->drawFacade()->getCurPage()->updatePreview(QPagePreviewWidget::thumbnailRect().size());
    m_window->pagePreview()->flushPendingRefresh();
    m_window->pagePreview()->flushCurrentThumbnail();
    return redThumbnailPixels();
}

int ShellPagesTest::redThumbnailPixels()
{
    const QImage shown = currentItemImage();
    int red = 0;
    for (int y = 20; y < shown.height() - 3; ++y)
        for (int x = 3; x < shown.width() - 3; ++x)
            red += qRed(shown.pixel(x, y)) > 200 && qGreen(shown.pixel(x, y)) < 80 ? 1 : 0;
    return red;
}

void ShellPagesTest::insertRedPicture(const QString &folder)
{
    QImage big(300, 200, QImage::Format_RGB32);
    big.fill(Qt::red);
    QVERIFY(big.save(folder + QStringLiteral("/big.png")));
    ModalAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
        dialog->setDirectory(folder);
        selectFileName(dialog, QStringLiteral("big.png"));
        static_cast<QDialog *>(dialog)->accept();
    });
    m_window->slotMediaFromFile();
    QCOMPARE(answer.count, 1);
}

// A thumbnail due while the pen is down waits for the pen-up: redrawing it holds up the pen, and
// on a full page for long.
void ShellPagesTest::currentThumbnailWaitsForThePenUp()
{
    QPagePreviewWidget *strip = m_window->pagePreview();
    QVERIFY(strip);
    auto *timer = strip->findChild<QTimer *>();
    QVERIFY(timer);
    const int before = settledRedThumbnailPixels();
    // The pen goes down elsewhere (a window of its own, so that nothing of the program is hit).
    QWindow pen;
    pen.resize(50, 50);
    pen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pen));
    QTest::mousePress(&pen, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(QGuiApplication::mouseButtons(), Qt::LeftButton);
    QTemporaryDir dir;
    insertRedPicture(dir.path());
    QVERIFY(timer->isActive());
    strip->flushCurrentThumbnail();
    QCOMPARE(redThumbnailPixels(), before);
    QVERIFY(timer->isActive());
    QSignalSpy due(timer, &QTimer::timeout);
    QVERIFY(due.wait());
    QCOMPARE(redThumbnailPixels(), before);
    QTest::mouseRelease(&pen, Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_VERIFY(redThumbnailPixels() > before + 20);
    m_window->slotUndo();
    QTRY_COMPARE(redThumbnailPixels(), before);
}

// A thumbnail due to be painted whole is painted on a worker: the strip goes on at once and
// shows the thumbnail it had until the new one is whole.
void ShellPagesTest::currentThumbnailPaintedOffTheGuiThread()
{
    QPagePreviewWidget *strip = m_window->pagePreview();
    QVERIFY(strip);
    QCOMPARE(m_window->drawFacade()->newFile(QSize(-1, -1)), 0);
    QTemporaryDir dir;
    insertRedPicture(dir.path());
    QVERIFY(settledRedThumbnailPixels() > 20);
    const QImage before = currentItemImage();
    const auto blue = [](const QImage &image) {
        int count = 0;
        for (int y = 20; y < image.height() - 3; ++y)
            for (int x = 3; x < image.width() - 3; ++x)
                count += qBlue(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 80 ? 1 : 0;
        return count;
    };
    QCOMPARE(blue(before), 0);
    // The background comes under every object: the thumbnail is painted whole.
    QVERIFY(m_window->drawFacade()->modifyPageBgColor(QColor(0, 0, 255)));
    strip->flushCurrentThumbnail();
    QCOMPARE(currentItemImage(), before);
    QTRY_VERIFY(blue(currentItemImage()) > 20);
    QVERIFY(redThumbnailPixels() > 20);
    m_window->drawFacade()->setFileModified(false);
}

void ShellPagesTest::currentThumbnailEditedWhileItsWorkerPaints_data()
{
    // Whether the strip's timer runs again while the worker paints, as after an edit of the
    // teacher's; otherwise the strip hears of the edit only from the paint it left behind.
    QTest::addColumn<bool>("told");
    QTest::newRow("told of the edit") << true;
    QTest::newRow("not told of the edit") << false;
}

// The page changes below what the worker paints: that paint is never shown, and the strip goes
// on to show the page as it is now, whether or not it heard of the edit.
void ShellPagesTest::currentThumbnailEditedWhileItsWorkerPaints()
{
    QFETCH(bool, told);
    QPagePreviewWidget *strip = m_window->pagePreview();
    QVERIFY(strip);
    auto *timer = strip->findChild<QTimer *>();
    QVERIFY(timer);
    QCOMPARE(m_window->drawFacade()->newFile(QSize(-1, -1)), 0);
    QTemporaryDir dir;
    insertRedPicture(dir.path());
    QVERIFY(settledRedThumbnailPixels() > 20);
    const auto shade = [](const QImage &image, QRgb colour) {
        int count = 0;
        for (int y = 20; y < image.height() - 3; ++y)
            for (int x = 3; x < image.width() - 3; ++x)
                count += image.pixel(x, y) == colour ? 1 : 0;
        return count;
    };
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb green = qRgb(0, 255, 0);
    QVERIFY(m_window->drawFacade()->modifyPageBgColor(QColor(blue)));
    strip->flushCurrentThumbnail();
    // The worker paints the blue page; the event loop has not run, so it cannot have ended.
    QCOMPARE(shade(currentItemImage(), blue), 0);
    QVERIFY(m_window->drawFacade()->modifyPageBgColor(QColor(green)));
    QVERIFY(!timer->isActive());
    if (told)
        strip->flushCurrentThumbnail();
    QTRY_VERIFY(shade(currentItemImage(), green) > 20);
    QVERIFY(redThumbnailPixels() > 20);
    m_window->drawFacade()->setFileModified(false);
}

void ShellPagesTest::movePage()
{
    MainWindow &window = *m_window;
    window.slotArrow();
    RecordingStorage *storage = new RecordingStorage;
    window.setExToolStorage(storage);
    storage->magnifierScreen()->show();
    window.slotMovePage();
    QCOMPARE(storage->calls, QStringList {"Magnifier"});
    QVERIFY(window.updateFacade()->isRunMovePage());
    window.slotMovePage();
    QCOMPARE(storage->calls.size(), 1);
    QVERIFY(!window.updateFacade()->isRunMovePage());
    QVERIFY(window.updateFacade()->isSelectArrow());
    window.setExToolStorage(nullptr);
}

// A page narrower than the view is shown in its middle after a page turn, as on opening; the
// turn starts at the page's top.
void ShellPagesTest::turnedPageStaysCentred()
{
    MainWindow &window = *m_window;
    IDrawFacade *facade = window.drawFacade();
    window.slotToWindowMode();
    QScrollArea *area = window.scrollArea();
    QTRY_VERIFY(area->isVisible());
    facade->setViewZoom(0.25f);
    QVERIFY(facade->insertPage(facade->getCurPageIndex() + 1));
    QWidget *view = area->widget();
    QTRY_VERIFY(view->width() < area->viewport()->width() - 20);
    facade->selectPageByIndex(facade->getCurPageIndex() == 0 ? 1 : 0);
    // In its place at once: nothing that comes later need put it back.
    const int centred = (area->viewport()->width() - view->width()) / 2;
    QVERIFY2(
        qAbs(view->x() - centred) <= 1, qPrintable(QString("page at x %1, centred at %2").arg(view->x()).arg(centred)));
    QCoreApplication::processEvents();
    const int after = (area->viewport()->width() - view->width()) / 2; // the scroll bars may have changed
    QVERIFY2(
        qAbs(view->x() - after) <= 1, qPrintable(QString("page at x %1, centred at %2").arg(view->x()).arg(after)));
    QCOMPARE(area->verticalScrollBar()->value(), 0);
    facade->setViewZoom(1.0f);
    QVERIFY(facade->deletePage(1));
}

void ShellPagesTest::exportNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("result");
    const QString jpg = QStringLiteral("The JPG image format(*.jpg)");
    QTest::newRow("image, JPG filter") << 0 << "/h/board" << jpg << "/h/board.jpg";
    QTest::newRow("image, BMP filter") << 0 << "/h/board"
                                       << "The BMP image format(*.bmp)"
                                       << "/h/board.bmp";
    QTest::newRow("image, JPEG filter") << 0 << "/h/board"
                                        << "The JPEG image format(*.jpeg)"
                                        << "/h/board.jpeg";
    QTest::newRow("image, no filter") << 0 << "/h/board"
                                      << ""
                                      << "/h/board.png";
    QTest::newRow("image, capitals kept") << 0 << "/h/board.PNG" << jpg << "/h/board.PNG";
    QTest::newRow("image, dotted folder") << 0 << "/h/a.png.d/board"
                                          << ""
                                          << "/h/a.png.d/board.png";
    QTest::newRow("html") << 1 << "/h/page"
                          << ""
                          << "/h/page.html";
    QTest::newRow("html kept") << 1 << "/h/page.HTML"
                               << ""
                               << "/h/page.HTML";
    QTest::newRow("resource item") << 2 << "/h/item.png"
                                   << ""
                                   << "/h/item.png.resitem";
    QTest::newRow("resource item kept") << 2 << "/h/item.ResItem"
                                        << ""
                                        << "/h/item.ResItem";
}

void ShellPagesTest::exportNames()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, result);
    bool appended = false;
    QCOMPARE(MainWindow::exportFileName(kind, name, filter, &appended), result);
    QCOMPARE(appended, result != name);
}

void ShellPagesTest::exportQuestions_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("name"); // below the test folder; "/" starts an absolute name
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("replaced"); // the earlier board.png gave way to the new picture
    const QString replace = QStringLiteral("board.png already exists.\nDo you want to replace it?");
    const QString png = QStringLiteral("The PNG image format(*.png)");
    QTest::newRow("appended name exists, No")
        << "slotExportImage"
        << "board" << png << int(QMessageBox::No) << QStringList {replace} << false;
    QTest::newRow("appended name exists, Yes")
        << "slotExportImage"
        << "board" << png << int(QMessageBox::Yes) << QStringList {replace} << true;
    // A link under the name, even one to nothing, is replaced too: it is asked about.
    QTest::newRow("appended name is a dangling link, No")
        << "slotExportImage"
        << "dangling" << png << int(QMessageBox::No)
        << QStringList {QStringLiteral("dangling.png already exists.\nDo you want to replace it?")} << false;
    // A name given with its extension is the user's choice: no question of the program's own.
    QTest::newRow("name with extension") << "slotExportImage"
                                         << "board.PNG" << png << int(QMessageBox::Yes) << QStringList {} << false;
    QTest::newRow("root folder, image")
        << "slotExportImage"
        << "/board.png" << png << int(QMessageBox::Yes)
        << QStringList {"Can not creat files in the root path!\nPlease choose other path to export your images!"}
        << false;
    QTest::newRow("root folder, html")
        << "slotExportHtml"
        << "/board.html"
        << "" << int(QMessageBox::Yes)
        << QStringList {"Can not creat files the root path!\nPlease choose other path to export your html files!"}
        << false;
    QTest::newRow("root folder, resource")
        << "slotExportResource"
        << "/board.resitem"
        << "" << int(QMessageBox::Yes)
        << QStringList {"Can not creat files in the root path!\nPlease choose other path to export your resource!"}
        << false;
    QTest::newRow("target folder is a file") << "slotExportResource"
                                             << "afile/board.resitem"
                                             << "" << int(QMessageBox::Yes) << QStringList {kFailed} << false;
}

void ShellPagesTest::exportQuestions()
{
    QFETCH(QString, slot);
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(int, answer);
    QFETCH(QStringList, boxes);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("board.png"));
    QVERIFY(QFile(existing).open(QIODevice::WriteOnly));
    QFile(existing).open(QIODevice::Append);
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier export");
    }
    {
        QFile file(dir.filePath(QStringLiteral("afile")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere.png")), dir.filePath(QStringLiteral("dangling.png"))));
    ExportScript script(name.startsWith('/') ? name : dir.filePath(name), filter, QMessageBox::StandardButton(answer));
    QVERIFY(QMetaObject::invokeMethod(m_window, slot.toLatin1().constData(), Qt::DirectConnection));
    QCOMPARE(script.boxes, boxes);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("dangling.png"))).isSymLink());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowhere.png"))));
    // An earlier export of the same name survives unless the teacher agreed to replace it.
    if (replaced)
        QVERIFY(fileBytes(existing).startsWith("\x89PNG"));
    else
        QCOMPARE(fileBytes(existing), QByteArray("earlier export"));
    QVERIFY(!QFile::exists(QStringLiteral("/board.png")));
    QVERIFY(!m_window->isHardToolBarLocked());
}

void ShellPagesTest::galleryHandOffs()
{
    MainWindow &window = *m_window;
    RecordingGallery gallery;
    window.setGalleryTarget(&gallery);
    QVERIFY(handOffFolders().isEmpty());
    window.exportPagesToGallery();
    QVERIFY(handOffFolders().isEmpty());
    window.slotSeleteAll();
    window.slotAddToGallery();
    QVERIFY(handOffFolders().isEmpty());
    window.setGalleryTarget(nullptr);
    QVERIFY(!gallery.files.isEmpty());
    QCOMPARE(gallery.files.constFirst(), QStringLiteral("Pages.resitem"));
    QCOMPARE(gallery.types.constFirst(), 99);
    QVERIFY(gallery.valid.constFirst());
}

void ShellPagesTest::speedTable()
{
    const int delays[] = {64, 40, 32, 16, 8, 4};
    for (int index = 0; index < 6; ++index) {
        QCOMPARE(ReplaySpeed::delayOf(index), delays[index]);
        QCOMPARE(ReplaySpeed::indexOf(delays[index]), index);
    }
    QCOMPARE(ReplaySpeed::delayOf(6), 32);
    QCOMPARE(ReplaySpeed::delayOf(-1), 32);
    QCOMPARE(ReplaySpeed::indexOf(0), 2);
    QCOMPARE(ReplaySpeed::indexOf(33), 2);
}

void ShellPagesTest::replaySelectPage()
{
    MainWindow &window = *m_window;
    IDrawFacade *facade = window.drawFacade();
    while (facade->getPagesCount() < 5)
        facade->insertPage(facade->getPagesCount());
    facade->selectPageByIndex(2);
    QTRY_COMPARE(facade->getCurPageIndex(), 2);
    IReplayOptions *replay = facade->getOptionsMgr()->getReplayOptions();
    replay->setReplayDelay(8, false);
    window.setReplayPages({});

    QReplaySelectPage dialog(nullptr, {});
    dialog.init(&window);
    QCOMPARE(dialog.size(), QSize(383, 274));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Page Replay"));
    auto *from = dialog.findChild<QComboBox *>(QStringLiteral("cboFrom"));
    auto *to = dialog.findChild<QComboBox *>(QStringLiteral("cboTo"));
    auto *speed = dialog.findChild<QComboBox *>(QStringLiteral("cboSpeed"));
    QCOMPARE(speed->currentIndex(), 4);
    QCOMPARE(speed->itemText(5), QStringLiteral("x  8"));
    QCOMPARE(speed->itemText(0), QStringLiteral("x 0.5"));
    QCOMPARE(from->count(), 5);
    QCOMPARE(from->currentIndex(), 2);
    QVERIFY(!from->isEnabled() && !to->isEnabled());
    // "To" starts at the preselected "From": no page before it is offered.
    QCOMPARE(to->itemText(0), QStringLiteral("3"));
    QCOMPARE(to->count(), 3);
    dialog.findChild<QRadioButton *>(QStringLiteral("rabSelPage"))->setChecked(true);
    QVERIFY(from->isEnabled() && to->isEnabled());
    from->setCurrentIndex(1);
    emit from->activated(1);
    QCOMPARE(to->itemText(0), QStringLiteral("2"));
    to->setCurrentIndex(2);
    dialog.slotChangeSpeed(0);
    dialog.slotOk();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(window.replayPages(), (QList<int> {1, 2, 3}));
    QCOMPARE(window.replayDelay(), 64);

    QReplaySelectPage current(nullptr, {});
    current.init(&window);
    current.slotOk();
    QCOMPARE(window.replayPages(), QList<int> {2});
    QReplaySelectPage all(nullptr, {});
    all.init(&window);
    all.findChild<QRadioButton *>(QStringLiteral("rabAllPage"))->setChecked(true);
    all.slotOk();
    QCOMPARE(window.replayPages(), (QList<int> {0, 1, 2, 3, 4}));
}

void ShellPagesTest::replayConfig()
{
    QReplayConfig dialog(nullptr);
    dialog.init(m_window);
    QCOMPARE(dialog.size(), QSize(327, 120));
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("comboBox"));
    QCOMPARE(combo->count(), 6);
    QCOMPARE(combo->itemText(0), QStringLiteral("x  0.5"));
    QCOMPARE(combo->currentIndex(), ReplaySpeed::indexOf(int(m_window->drawFacade()->getReplayDelay())));
    dialog.slotChangeSpeed(3);
    QCOMPARE(dialog.delay(), 16);
    dialog.show();
    dialog.close();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The delay goes to the running replay: a long stroke keeps one running meanwhile.
    IDrawFacade *facade = m_window->drawFacade();
    facade->setCurCmdType("pen", "normalpen");
    facade->mousePressEvent(0, QPoint(40, 40), 0);
    for (int i = 1; i < 400; ++i)
        facade->mouseMoveEvent(0, QPoint(40 + i % 300, 40 + i / 2), 0);
    facade->mouseReleaseEvent(0, QPoint(40, 300), 0);
    facade->replaySelPages({facade->getCurPageIndex()}, 16);
    QTRY_VERIFY(m_window->updateFacade()->isReplaying());
    dialog.slotChangeSpeed(0);
    QVERIFY(dialog.delay() != 16);
    dialog.slotOk();
    QCOMPARE(facade->getReplayDelay(), unsigned(dialog.delay()));
    facade->replayEnd();
    QTRY_VERIFY(!m_window->updateFacade()->isReplayState());
}

void ShellPagesTest::replayBar()
{
    QReplayPage *bar = m_window->replayBar();
    const QSize desk = QGuiApplication::primaryScreen()->geometry().size();
    QCOMPARE(bar->size(), QSize(36, 120));
    bar->workMode(1, 205);
    QCOMPARE(bar->pos(), QPoint(desk.width() - 40, desk.height() / 2));
    QCOMPARE(bar->playButton()->geometry(), QRect(QPoint(6, 30), QPoint(29, 53)));
    QCOMPARE(bar->stopButton()->geometry(), QRect(QPoint(6, 60), QPoint(29, 83)));
    QCOMPARE(bar->optionButton()->geometry(), QRect(QPoint(6, 90), QPoint(29, 113)));
    QCOMPARE(bar->stopButton()->toolTip(), QStringLiteral("Stop"));
    QVERIFY(bar->windowFlags().testFlag(Qt::ToolTip));
    QCOMPARE(QReplayPage::clampedPosition(QPoint(-5, 10), QSize(36, 120), QSize(100, 200)), QPoint(0, 10));
    QCOMPARE(QReplayPage::clampedPosition(QPoint(90, 190), QSize(36, 120), QSize(100, 200)), QPoint(64, 80));
    // After the end the speed button opens nothing.
    QVERIFY(bar->isFinished());
    ModalAnswer<QReplayConfig> answer([](QReplayConfig *dialog) { dialog->reject(); });
    bar->optionButton()->click();
    QTest::qWait(100);
    QCOMPARE(answer.count, 0);
}

void ShellPagesTest::replayFromEachMode_data()
{
    QTest::addColumn<int>("mode");
    for (int mode = 0; mode < 4; ++mode)
        QTest::addRow("mode %d", mode) << mode;
}

void ShellPagesTest::replayFromEachMode()
{
    QFETCH(int, mode);
    MainWindow &window = *m_window;
    QVERIFY(switchTo(window, mode));
    QTRY_VERIFY(!window.isReplayBusy());
    window.slotReplayCurPage();
    QReplayPage *bar = window.replayBar();
    QVERIFY(bar->isVisible());
    QVERIFY(!bar->isFinished());
    QCOMPARE(bar->storedWorkMode(), mode);
    QCOMPARE(window.workMode(), 2);
    QVERIFY(window.fullScreenScroll()->isVisible());
    QVERIFY(window.replayTimer()->isSingleShot());
    QCOMPARE(window.replayTimer()->interval(), 1000);
    // The engine reports the end through the full-screen view.
    QCoreApplication::postEvent(window.fullScreen(), new QEvent(QEvent::Type(ReplayEndedEventType)));
    QTRY_VERIFY(bar->isHidden());
    QVERIFY(bar->isFinished());
    QCOMPARE(window.workMode(), mode == 3 ? 3 : mode);
    QVERIFY(!window.fullScreen()->isInputEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(window.fullScreen()->isInputEnabled(), 3000);
}

namespace {
void drawLongStroke(MainWindow &window)
{
    IDrawFacade *facade = window.drawFacade();
    facade->setCurCmdType("pen", "normalpen");
    facade->mousePressEvent(0, QPoint(40, 40), 0);
    for (int i = 1; i < 800; ++i)
        facade->mouseMoveEvent(0, QPoint(40 + i % 300, 40 + i / 4), 0);
    facade->mouseReleaseEvent(0, QPoint(40, 300), 0);
}
} // namespace

void ShellPagesTest::replayRequestsAndGuard()
{
    MainWindow &window = *m_window;
    QTRY_VERIFY(!window.isReplayBusy());
    RecordingStorage *storage = new RecordingStorage;
    window.setExToolStorage(storage);
    storage->spotlight()->show();
    // Cancelling the page-replay dialog starts nothing and shows the tools again.
    bool hiddenDuring = false;
    ModalAnswer<QReplaySelectPage> cancel([&](QReplaySelectPage *dialog) {
        hiddenDuring = storage->spotlight()->isHidden();
        dialog->reject();
    });
    window.slotReplaySpecialPage();
    QCOMPARE(cancel.count, 1);
    QVERIFY(hiddenDuring);
    QVERIFY(storage->spotlight()->isVisible());
    QVERIFY(!window.isReplayBusy());
    QVERIFY(window.replayBar()->isHidden());

    // Over the command port, then a second request within the guard's second does nothing. The
    // command runs as it comes, and a replay of a short page can end before the test looks: a long
    // stroke keeps it running.
    const int before = window.workMode();
    drawLongStroke(window);
    QUdpSocket socket;
    socket.writeDatagram(QByteArrayLiteral("ToolID:14"), QHostAddress::LocalHost, 4444);
    QTRY_VERIFY(window.replayBar()->isVisible());
    QVERIFY(window.isReplayBusy());
    QCOMPARE(window.replayBar()->storedWorkMode(), before);
    window.replayBar()->hide();
    window.slotReplayCurPage();
    QVERIFY(window.replayBar()->isHidden());
    QSignalSpy cleared(window.replayTimer(), &QTimer::timeout);
    QVERIFY(cleared.wait(3000));
    QVERIFY(!window.isReplayBusy());
    QCoreApplication::postEvent(window.fullScreen(), new QEvent(QEvent::Type(ReplayEndedEventType)));
    window.replayBar()->show();
    QTRY_VERIFY(window.replayBar()->isHidden());
    QCOMPARE(window.workMode(), before);
    window.setExToolStorage(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(window.fullScreen()->isInputEnabled(), 3000);

    // A replay that exists, playing or paused, is left alone by a page request: the bar keeps
    // the mode to return to. A long stroke keeps the replay running meanwhile.
    QVERIFY(switchTo(window, 1));
    drawLongStroke(window);
    QTRY_VERIFY(!window.isReplayBusy());
    window.slotReplayCurPage();
    QTRY_VERIFY(window.updateFacade()->isReplaying());
    QCOMPARE(window.replayBar()->storedWorkMode(), 1);
    for (const bool paused : {false, true}) {
        if (paused) {
            window.replayBar()->playButton()->click();
            QVERIFY(window.updateFacade()->isReplayPause());
        }
        QSignalSpy guard(window.replayTimer(), &QTimer::timeout);
        QVERIFY(guard.wait(3000));
        window.slotReplayCurPage();
        QVERIFY(window.isReplayBusy());
        QCOMPARE(window.replayBar()->storedWorkMode(), 1);
        QCOMPARE(window.workMode(), 2);
        QVERIFY(window.updateFacade()->isReplayState());
        QCOMPARE(window.updateFacade()->isReplayPause(), paused);
        QVERIFY(!window.replayBar()->isFinished());
    }
    window.replayBar()->stopButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(window.replayBar()->isHidden(), 10000);
    QCOMPARE(window.workMode(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(window.fullScreen()->isInputEnabled(), 3000);
}

void ShellPagesTest::documentHandedOverEndsReplay_data()
{
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("command port, playing") << false << false;
    QTest::newRow("command port, paused") << true << false;
    QTest::newRow("dropped, paused") << true << true;
}

// A document handed over through the command port (or dropped) while a replay plays or pauses:
// the replay ends first, the screen goes back to the mode the replay came from, and the
// document opens. A command that arrives with it during the replay is ignored; were it run,
// the document behind it would be dropped with the rest of the queue.
void ShellPagesTest::documentHandedOverEndsReplay()
{
    QFETCH(bool, paused);
    QFETCH(bool, dropped);
    MainWindow &window = *m_window;
    QVERIFY(switchTo(window, 1));
    IDrawFacade *facade = window.drawFacade();
    QCOMPARE(facade->newFile(QSize(-1, -1)), 0);
    QVERIFY(facade->insertPage(1));
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("handed.kvd"));
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QCOMPARE(facade->saveFile(dir.filePath(QStringLiteral("shown.kvd")), true, nullptr), 0);
    facade->setCurCmdType("pen", "normalpen");
    facade->mousePressEvent(0, QPoint(40, 40), 0);
    for (int i = 1; i < 800; ++i)
        facade->mouseMoveEvent(0, QPoint(40 + i % 300, 40 + i / 4), 0);
    facade->mouseReleaseEvent(0, QPoint(40, 300), 0);
    facade->setFileModified(false);
    QTRY_VERIFY(!window.isReplayBusy());
    window.slotReplayCurPage();
    QTRY_VERIFY(window.updateFacade()->isReplaying());
    if (paused) {
        window.replayBar()->playButton()->click();
        QVERIFY(window.updateFacade()->isReplayPause());
    }
    QCOMPARE(window.workMode(), 2);

    QUdpSocket socket;
    if (dropped) {
        window.acceptDropFile(lesson);
    } else {
        socket.writeDatagram(QByteArrayLiteral("ToolID:4"), QHostAddress::LocalHost, 4444);
        socket.writeDatagram(QFile::encodeName(lesson), QHostAddress::LocalHost, 4444);
    }
    QTRY_COMPARE_WITH_TIMEOUT(facade->getFilePathName(), lesson, 10000);
    QVERIFY(!window.updateFacade()->isReplayState());
    QVERIFY(window.replayBar()->isHidden());
    QVERIFY(window.replayBar()->isFinished());
    QCOMPARE(window.workMode(), 1);
    QCOMPARE(facade->getPagesCount(), 2);
    QVERIFY(!window.isHardToolBarLocked());
}

void ShellPagesTest::titleBand_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("view"); // empty: none
    QTest::newRow("control") << 0 << "";
    QTest::newRow("window") << 1 << "frame";
    QTest::newRow("full screen") << 2 << "fullScreen";
}

void ShellPagesTest::titleBand()
{
    QFETCH(int, mode);
    QFETCH(QString, view);
    MainWindow &window = *m_window;
    QVERIFY(switchTo(window, mode));
    window.slotEditPageTopic();
    QPageTopicEditFrame *frame = window.topicFrame();
    QVERIFY(frame);
    const int width = window.drawFacade()->getPageSize(-1).width();
    QCOMPARE(frame->rect(), QRect(QPoint(0, 0), QPoint(width - 1, 299)));
    QVERIFY(frame->topicWidget()->isVisible());
    QCOMPARE(frame->topicWidget()->size(), QSize(150, 44));
    QCOMPARE(window.form()->topicFrame() == frame, view == QLatin1String("frame"));
    QCOMPARE(window.fullScreen()->topicFrame() == frame, view == QLatin1String("fullScreen"));
    QCOMPARE(window.drawFacade()->isTopicEditting(), !view.isEmpty());
    // Beside the band it ends, never at the corner of the screen over the menus.
    if (QWidget *shown = frame->view()) {
        const QString fault = titleWindowPlacementFault(
            frame->topicWidget()->frameGeometry(), shown, frame->rect(), window.findChild<QToolBar *>("menuBar"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QPointer<QTopicWidget> tool = frame->topicWidget();
    tool->m_pBtnRemove->click();
    QVERIFY(!window.topicFrame());
    QVERIFY(!window.form()->topicFrame() && !window.fullScreen()->topicFrame());
    QVERIFY(!window.drawFacade()->isTopicEditting());
    QTRY_VERIFY(!tool);
}

// With the band scrolled out of sight the Create/Remove window stays on the part of the page
// that shows, clear of the menus and tool bars above it.
void ShellPagesTest::titleWindowOverAScrolledPage()
{
    MainWindow &window = *m_window;
    QVERIFY(switchTo(window, 1));
    window.slotZoom200();
    auto zoomBack = qScopeGuard([&window] { window.slotZoom100(); });
    QScrollBar *bar = window.scrollArea()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 600);
    bar->setValue(bar->maximum());
    window.slotEditPageTopic();
    QPageTopicEditFrame *frame = window.topicFrame();
    QVERIFY(frame);
    QPointer<QTopicWidget> tool = frame->topicWidget();
    const QWidget *viewport = window.scrollArea()->viewport();
    const QRect shown(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    QVERIFY2(shown.contains(tool->frameGeometry()),
        qPrintable(QStringLiteral("at %1,%2").arg(tool->frameGeometry().x()).arg(tool->frameGeometry().y())));
    tool->m_pBtnRemove->click();
    QVERIFY(!window.topicFrame());
    bar->setValue(0);
}

void ShellPagesTest::titleWindowKeepsTheTeachersPlace_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("window mode to full screen") << 1 << 2;
    QTest::newRow("full screen to window mode") << 2 << 1;
}

// The Create/Remove window the teacher dragged somewhere stays there when the page moves to the
// view of another work mode: only one the teacher left where it came goes beside the band again.
void ShellPagesTest::titleWindowKeepsTheTeachersPlace()
{
    QFETCH(int, from);
    QFETCH(int, to);
    MainWindow &window = *m_window;
    QVERIFY(switchTo(window, from));
    window.slotEditPageTopic();
    QPageTopicEditFrame *frame = window.topicFrame();
    QVERIFY(frame);
    QPointer<QTopicWidget> tool = frame->topicWidget();
    // A failed row leaves no edit open for the next.
    const auto endEdit = qScopeGuard([&window] {
        if (QPageTopicEditFrame *open = window.topicFrame())
            open->topicWidget()->m_pBtnRemove->click();
    });
    QVERIFY(QTest::qWaitForWindowExposed(tool));
    QVERIFY(!tool->isPlacedByTeacher());
    // Dragged by its face, as the teacher drags it, far from the band's corner.
    const QPoint grip(20, 20);
    const QPoint by(-400, 300);
    const QPoint before = tool->pos();
    QTest::mousePress(tool, Qt::LeftButton, {}, grip);
    QTest::mouseMove(tool, grip + by);
    // The window is under the pointer again where it was grabbed.
    QTest::mouseRelease(tool, Qt::LeftButton, {}, grip);
    const QPoint placed = tool->pos();
    QCOMPARE(placed, before + by);
    QVERIFY(tool->isPlacedByTeacher());

    QVERIFY(switchTo(window, to));
    QCOMPARE(window.topicFrame(), frame);
    QCOMPARE(tool.data(), frame->topicWidget());
    QVERIFY(tool->isVisible());
    QCOMPARE(tool->pos(), placed);
    QVERIFY(QTest::qWaitForWindowExposed(tool));
    QCOMPARE(tool->pos(), placed);
}

void ShellPagesTest::titleHandleAndDrag()
{
    QPageTopicEditFrame frame(nullptr, m_window->drawFacade(), QRect(QPoint(0, 0), QPoint(799, 299)));
    QWidget view;
    frame.setView(&view);
    QCOMPARE(frame.handle(), QRect(QPoint(395, 294), QPoint(404, 303)));
    QCOMPARE(frame.mousePress(QPointF(400, 299)), 4u);
    QCOMPARE(frame.mouseRelease(QPointF(400, 299)), 4u);
    QCOMPARE(frame.mousePress(QPointF(405, 299)), 0u);
    QCOMPARE(frame.mousePress(QPointF(395, 293)), 0u);
    QCOMPARE(frame.mouseMove(QPointF(400, 300)), 4u);
    QCOMPARE(view.cursor().shape(), Qt::SizeVerCursor);
    QCOMPARE(frame.mouseMove(QPointF(100, 100)), 0u);
    QCOMPARE(frame.mousePress(QPointF(399.6, 303.4)), 4u);
    QCOMPARE(frame.mouseMove(QPointF(400, 420.7)), 4u);
    QCOMPARE(frame.rect().bottom(), 420);
    QCOMPARE(frame.mouseRelease(QPointF(400, 420)), 4u);
    QCOMPARE(frame.mouseRelease(QPointF(400, 420)), 0u);
    QCOMPARE(view.cursor().shape(), Qt::ArrowCursor);
}

void ShellPagesTest::titleEnds()
{
    MainWindow &window = *m_window;
    IDrawFacade *facade = window.drawFacade();
    while (facade->getPagesCount() < 2)
        facade->insertPage(facade->getPagesCount());
    facade->selectPageByIndex(0);
    QTRY_COMPARE(facade->getCurPageIndex(), 0);
    // An object in the band becomes the title area on Create.
    window.slotNormalPen1();
    drawStroke(window.form(), QPoint(60, 60), QPoint(200, 90));
    window.slotEditPageTopic();
    QVERIFY(window.topicFrame());
    window.topicFrame()->topicWidget()->m_pBtnCreate->click();
    QVERIFY(!window.topicFrame());
    QVERIFY(facade->getCurPage()->isHadTopic());
    // A second start ends the first as Remove.
    window.slotEditPageTopic();
    QVERIFY(facade->isTopicEditting());
    window.slotEditPageTopic();
    QVERIFY(!window.topicFrame());
    QVERIFY(!facade->isTopicEditting());
    // A page switch commits.
    window.slotEditPageTopic();
    window.slotNextPage();
    QVERIFY(!window.topicFrame());
    QVERIFY(!facade->isTopicEditting());
    // Create with nothing in the band leaves no title area.
    window.slotEditPageTopic();
    window.slotCreatePagetTopic();
    QVERIFY(!facade->getCurPage()->isHadTopic());
    // A replay start removes.
    QTRY_VERIFY(!window.isReplayBusy());
    window.slotEditPageTopic();
    window.slotReplayCurPage();
    QVERIFY(!window.topicFrame());
    QCoreApplication::postEvent(window.fullScreen(), new QEvent(QEvent::Type(ReplayEndedEventType)));
    QTRY_VERIFY(window.replayBar()->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(window.fullScreen()->isInputEnabled(), 3000);
    window.slotDelPageTopic();
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellPagesTest>(argc, argv);
}

#include "tst_shellpages.moc"
