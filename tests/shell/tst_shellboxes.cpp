// Boxes that name a file or folder from outside, with the real drawing core on a real X server:
// a crafted name shows as the text it is, loads no picture, makes no link, forges no line, the
// box fits on the screen and Return answers it.
#include "guestwindow.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "mainwindow.h"
#include "qdrawviewbase.h"
#include "qexportihrwidget.h"
#include "qform.h"
#include "qpageobserverevent.h"
#include "qresourcepretreewidget.h"
#include "qtreewidgetitemcustom.h"
#include "shelltesthelpers.h"
#include "zipfolder.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QXmlStreamWriter>

namespace {

// The colour of the picture a crafted name asks for; nothing else in a box has it.
const QRgb kSecret = qRgb(255, 0, 255);

// What is wrong with a message box that names name, or an empty text: checked as it stands,
// then answered with Return.
QString boxFault(QMessageBox *box, const QString &name)
{
    QStringList faults;
    const QList<QLabel *> labels = box->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        const bool markup = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (markup)
            faults << QStringLiteral("a label read as markup: ") + label->text().left(60);
    }
    // Its first line: what follows a line break is told in the box's own words.
    const QStringList nameLines = name.split(QLatin1Char('\n'));
    const QString told = box->text() + QLatin1Char('\n') + box->informativeText();
    if (!told.contains(nameLines.constFirst().left(40)))
        faults << QStringLiteral("the name is not told: ") + box->text().left(60);
    // A line break in the name makes no line of the box, and no character turns the box's words
    // around or breaks them where the box does not.
    const QStringList boxLines = told.split(QLatin1Char('\n'));
    for (const QString &forged : nameLines.mid(1))
        for (const QString &line : boxLines)
            if (!forged.isEmpty() && line.startsWith(forged))
                faults << QStringLiteral("a forged line: ") + line.left(60);
    for (const QLabel *label : labels)
        for (const QChar c : label->text()) {
            const char16_t u = c.unicode();
            if ((u < 0x20 && u != '\n') || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029
                || (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069) || u == 0x200e || u == 0x200f
                || u == 0x061c) {
                faults << QStringLiteral("U+%1 shows").arg(int(u), 4, 16, QLatin1Char('0'));
                break;
            }
        }
    const QImage shot = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int secret = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            secret += shot.pixel(x, y) == kSecret;
    if (secret > 0)
        faults << QStringLiteral("%1 pixels of the picture").arg(secret);
    const QRect screen = box->screen()->availableGeometry();
    if (!screen.contains(box->frameGeometry()))
        faults << QStringLiteral("%1x%2 at %3,%4 is off the screen %5x%6")
                      .arg(box->frameGeometry().width())
                      .arg(box->frameGeometry().height())
                      .arg(box->frameGeometry().x())
                      .arg(box->frameGeometry().y())
                      .arg(screen.width())
                      .arg(screen.height());
    QTest::keyClick(box, Qt::Key_Return);
    if (box->isVisible()) {
        faults << QStringLiteral("Return did not answer");
        box->buttons().constFirst()->click();
    }
    return faults.join(QStringLiteral("; "));
}

// Answers the dialogs of a command: the page range, the file dialog with fileName, and checks
// every message box before Return answers it.
class BoxChecker : public QObject
{
public:
    BoxChecker(QString fileName, QString name) : m_fileName(std::move(fileName)), m_name(std::move(name))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto *range = qobject_cast<QExportIHRWIdget *>(modal)) {
                range->btnOk->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                // Once: a dialog still up after its question was answered No is closed.
                if (dialog == m_dialog) {
                    dialog->reject();
                    return;
                }
                m_dialog = dialog;
                selectFileName(dialog, m_fileName);
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                texts << box->text();
                faults << boxFault(box, m_name);
            }
        });
        m_timer.start();
    }
    QStringList texts;
    QStringList faults;

private:
    QString m_fileName;
    QString m_name;
    QTimer m_timer;
    QPointer<QFileDialog> m_dialog;
};

} // namespace

class ShellBoxesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void craftedNameShownAsText_data();
    void craftedNameShownAsText();
    void titleShowsTheName();

private:
    MainWindow *m_window = nullptr;
    QTemporaryDir *m_tmp = nullptr;
    QString m_wasCurrent;
};

void ShellBoxesTest::initTestCase()
{
    // A public gallery: the gallery takes in nothing while either library is missing.
    const QString publicRoot = QCoreApplication::applicationDirPath() + QStringLiteral("/Gallerys");
    QVERIFY(QDir().mkpath(publicRoot + QStringLiteral("/G1")));
    QFile index(publicRoot + QStringLiteral("/GalleryIndex.xml"));
    if (!index.exists()) {
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("<?xml version='1.0'?>\n<content><Catalog name=\"Maps\" file=\"G1\" type=\"0\"/></content>\n");
        index.close();
    }
    m_window = newGuestWindow();
    QVERIFY(m_window);
    m_window->slotToWindowMode();
}

void ShellBoxesTest::cleanupTestCase()
{
    QVERIFY(closeGuestWindow(m_window));
}

void ShellBoxesTest::init()
{
    // The picture waits in the current folder, where a relative name in markup finds it.
    m_tmp = new QTemporaryDir;
    QVERIFY(m_tmp->isValid());
    QImage secret(300, 300, QImage::Format_RGB32);
    secret.fill(kSecret);
    QVERIFY(secret.save(m_tmp->filePath(QStringLiteral("secret.png"))));
    m_wasCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_tmp->path()));
}

void ShellBoxesTest::cleanup()
{
    QDir::setCurrent(m_wasCurrent);
    delete m_tmp;
    m_tmp = nullptr;
}

void ShellBoxesTest::craftedNameShownAsText_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("name");
    const QString picture = QStringLiteral("<img src=secret.png width=300 height=300>x");
    const QString link = QStringLiteral("<a href=https:evil.example><font size=7>RETRY");
    const QString longName(30000, QLatin1Char('n'));
    // Two lines of its own and a name turned around, where one line belongs.
    const QString forging = QStringLiteral("week3\nThe lesson was saved to a safe place.\n\u202Edvk.exe");
    // A file name has at most 255 bytes: the long name comes only where a path is not a file's.
    for (const char *box :
        {"save failure", "name in the way", "foreign picture folder", "held-back pages", "file dialog's question"}) {
        QTest::addRow("%s, picture", box) << box << picture;
        QTest::addRow("%s, link", box) << box << link;
        QTest::addRow("%s, forged lines", box) << box << forging;
    }
    for (const char *box :
        {"Save As replace question", "export replace question", "auto-save failure", "gallery import refusal"}) {
        QTest::addRow("%s, picture", box) << box << picture;
        QTest::addRow("%s, forged lines", box) << box << forging;
    }
    QTest::addRow("save failure, long name") << "save failure" << longName;
    QTest::addRow("held-back pages, long name") << "held-back pages" << longName;
}

void ShellBoxesTest::craftedNameShownAsText()
{
    QFETCH(QString, box);
    QFETCH(QString, name);
    const QString folder = m_tmp->path();
    if (box == QLatin1String("save failure")) {
        // Saved into a folder that is not there: the save fails and names the file.
        BoxChecker checker(folder + QStringLiteral("/gone/") + name + QStringLiteral(".kvd"), name);
        m_window->slotSaveAs();
        QCOMPARE(checker.faults, QStringList {QString()});
        QVERIFY(checker.texts.constFirst().startsWith(QLatin1String("The document could not be saved")));
    } else if (box == QLatin1String("file dialog's question")) {
        // The toolkit's own question about a name that is there; Return answers No.
        const QString there = folder + QLatin1Char('/') + name + QStringLiteral(".kvd");
        QFile file(there);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("mine") == 4);
        file.close();
        BoxChecker checker(there, name);
        m_window->slotSaveAs();
        QCOMPARE(checker.faults, QStringList {QString()});
        QVERIFY(checker.texts.constFirst().endsWith(QLatin1String("Do you want to replace it?")));
        QCOMPARE(fileBytes(there), QByteArray("mine"));
    } else if (box == QLatin1String("Save As replace question") || box == QLatin1String("export replace question")) {
        // The name typed without its extension: the program's own question about the name it
        // will write. Return answers Yes.
        const bool saveAs = box == QLatin1String("Save As replace question");
        const QString there
            = folder + QLatin1Char('/') + name + (saveAs ? QStringLiteral(".kvd") : QStringLiteral(".html"));
        QFile file(there);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("mine") == 4);
        file.close();
        BoxChecker checker(folder + QLatin1Char('/') + name, name);
        if (saveAs)
            m_window->slotSaveAs();
        else
            m_window->slotExportHtml();
        QCOMPARE(checker.faults, QStringList {QString()});
        QVERIFY(checker.texts.constFirst().endsWith(QLatin1String("Do you want to replace it?")));
        QVERIFY(fileBytes(there) != QByteArray("mine"));
    } else if (box == QLatin1String("auto-save failure")) {
        // The working folder is named after the lesson; a folder where the page's file goes
        // stands for a full disk.
        IDrawFacade *facade = m_window->drawFacade();
        const QString lesson = folder + QLatin1Char('/') + name + QStringLiteral(".kvd");
        QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
        QVERIFY(m_window->openDocument(lesson, m_window));
        m_window->slotNormalPen1();
        drawStroke(m_window->form(), QPoint(60, 60), QPoint(160, 120));
        const QString pageFile
            = facade->getDocPath() + QStringLiteral("/page%1.svg").arg(facade->getCurPage()->getPageId());
        QFile::remove(pageFile);
        QVERIFY(QDir().mkdir(pageFile));
        {
            BoxChecker checker(QString(), QFileInfo(lesson).baseName());
            m_window->slotSaveFileFirer();
            QTRY_COMPARE_WITH_TIMEOUT(checker.faults.size(), 1, 5000);
            QCOMPARE(checker.faults, QStringList {QString()});
            QVERIFY2(checker.texts.constFirst().startsWith(QLatin1String("The automatic save could not write page 1")),
                qPrintable(checker.texts.constFirst().left(60)));
        }
        // A write that succeeds lets the next row's failure be told.
        QVERIFY(QDir().rmdir(pageFile));
        m_window->slotSaveFileFirer();
        QTRY_VERIFY(QFileInfo(pageFile).isFile());
        facade->saveDocFile();
        QCoreApplication::processEvents();
        facade->setFileModified(false);
    } else if (box == QLatin1String("gallery import refusal")) {
        // A package whose index names a category with a "/" in it: the refusal names it.
        const QString content = folder + QStringLiteral("/package");
        QVERIFY(QDir().mkpath(content));
        QFile index(content + QStringLiteral("/Index.xml"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        QXmlStreamWriter xml(&index);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("content"));
        xml.writeStartElement(QStringLiteral("Catalog"));
        xml.writeAttribute(QStringLiteral("name"), name + QStringLiteral("/1"));
        xml.writeAttribute(QStringLiteral("file"), QStringLiteral("G1"));
        xml.writeEndDocument();
        index.close();
        const QString package = folder + QStringLiteral("/pack.kvc");
        QVERIFY(zipFolder(content, package));
        QResourcePreTreeWidget *tree = m_window->resourceTree();
        QVERIFY(tree && tree->userRoot() && tree->userRoot()->childCount() > 0);
        tree->setCurrentCustomItem(static_cast<QTreeWidgetItemCustom *>(tree->userRoot()->child(0)));
        BoxChecker checker(package, name);
        QVERIFY(QMetaObject::invokeMethod(tree, "importResources"));
        QCOMPARE(checker.faults, QStringList {QString()});
        QVERIFY2(checker.texts.constFirst().startsWith(QLatin1String("The resources could not be imported!")),
            qPrintable(checker.texts.constFirst().left(60)));
    } else if (box == QLatin1String("held-back pages")) {
        auto *view = m_window->findChild<QDrawViewBase *>();
        QVERIFY(view);
        BoxChecker checker(QString(), name);
        QUnreadablePagesEvent event;
        event.heldBack = {2};
        event.folder = folder + QLatin1Char('/') + name;
        QCoreApplication::sendEvent(view, &event);
        QTRY_COMPARE_WITH_TIMEOUT(checker.faults.size(), 1, 5000);
        QCOMPARE(checker.faults, QStringList {QString()});
        // One page is a page.
        QVERIFY2(checker.texts.constFirst().startsWith(QLatin1String("Page 2 could not be opened")),
            qPrintable(checker.texts.constFirst().left(60)));
    } else {
        // A file, or a folder of the teacher's, under the picture folder's name.
        const QString pictures = folder + QLatin1Char('/') + name + QStringLiteral(".files");
        if (box == QLatin1String("name in the way")) {
            QFile file(pictures);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(pictures));
            QFile notes(pictures + QStringLiteral("/notes.txt"));
            QVERIFY(notes.open(QIODevice::WriteOnly));
        }
        BoxChecker checker(folder + QLatin1Char('/') + name, name);
        m_window->slotExportHtml();
        QCOMPARE(checker.faults, QStringList {QString()});
    }
    QVERIFY(!m_window->isHardToolBarLocked());
}

// The window's title shows the lesson's name as it is, marks and all.
void ShellBoxesTest::titleShowsTheName()
{
    const QString name = QStringLiteral("<b>week [*] 3.kvd");
    // A box that comes up is answered, and fails the test below.
    BoxChecker checker(m_tmp->filePath(name), name);
    m_window->slotSaveAs();
    QCOMPARE(checker.texts, QStringList());
    QVERIFY(QFileInfo::exists(m_tmp->filePath(name)));
    QVERIFY(m_window->windowHandle());
    QCOMPARE(m_window->windowHandle()->title(), name + QStringLiteral(" - KARVELO"));
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellBoxesTest>(argc, argv);
}

#include "tst_shellboxes.moc"
