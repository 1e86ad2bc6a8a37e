// What the preset dialogs do when their presets or pictures cannot be stored: a refused Ok is
// reported and keeps the dialog open with its edits, a picture that cannot be copied in is
// reported and the preset keeps its own, and a name already taken is never overwritten.
#include "modalanswerer.h"
#include "presetfixture.h"
#include "qcustbeeline.h"
#include "qcustpen.h"
#include "qcuststamp.h"
#include "qtextcust.h"
#include "refusingoptions.h"

#include <QCheckBox>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace PresetUi;

namespace {

// Direct children only, because a spin box has a line edit of its own inside it that would
// otherwise be found too.
QLineEdit *pathField(QWidget *dialog)
{
    return dialog->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

// Keeps the alpha in the text, so a change of transparency alone also shows: opaque green gives
// "#ff00ff00".
QString colourOf(const QColor &c)
{
    return c.name(QColor::HexArgb);
}

// One preset dialog as the main window opens it, over manager.
struct Opened
{
    std::unique_ptr<QDialog> dialog;
    // Belongs to the dialog, so it is valid only as long as dialog is.
    QCustListWidget *list = nullptr;
};

// The manager is kept by the dialog's caller and has to outlive the returned dialog. Any kind
// other than pen, line or stamp opens the font dialog.
Opened openDialog(const QString &kind, IOptionsMgr *manager)
{
    Opened o;
    if (kind == "pen") {
        auto *d = new QCustPen(nullptr, {});
        d->init();
        d->setDrawFacade(nullptr);
        d->getPenList(manager);
        o.list = d->listWidget();
        o.dialog.reset(d);
    } else if (kind == "line") {
        auto *d = new QCustBeeline(nullptr);
        d->init(nullptr);
        d->getBeelineList(manager);
        o.list = d->listWidget();
        o.dialog.reset(d);
    } else if (kind == "stamp") {
        auto *d = new QCustStamp(nullptr);
        // Here the list comes before init(), the reverse of the other three dialogs.
        d->getStampList(manager);
        d->init();
        o.list = d->listWidget();
        o.dialog.reset(d);
    } else {
        auto *d = new QTextCust(nullptr, {});
        d->init();
        d->getTextList(manager);
        o.list = d->listWidget();
        o.dialog.reset(d);
    }
    // Starts on the first row, so that the row chosen later by a test is a real change.
    o.list->setCurrentRow(0);
    return o;
}

// The edits each dialog makes, and the preset values they change as a manager holds them.
void editPresets(const QString &kind, QDialog *d, QCustListWidget *list)
{
    // The pen dialog edits both of its lists: row 1 is a plain pen, row 9 is entry 1 of the
    // texture pens. A test can then tell whether one list was stored without the other.
    if (kind == "pen") {
        selectRow(list, 1);
        pick(d, cellCentre(20));
        selectRow(list, 9);
        d->findChild<QCheckBox *>()->setChecked(false);
    } else if (kind == "line") {
        selectRow(list, 6);
        pick(d, cellCentre(3));
    } else if (kind == "stamp") {
        selectRow(list, 2);
        d->findChild<QSpinBox *>()->stepUp();
    } else {
        selectRow(list, 4);
        pick(d, cellCentre(8));
    }
}

// Reads exactly the presets that editPresets() changes, so the two have to be altered together.
// For the pens the text is the colour, a space and the border flag; penUndoRefused() splits it at
// that space.
QString presetValues(const QString &kind, IOptionsMgr *m)
{
    if (kind == "pen")
        return colourOf(m->getPenOptions()->getPreset(1)->pen.color) + " "
            + QString::number(m->getTexturePenOptions()->getPreset(1)->bBorder);
    if (kind == "line")
        return colourOf(m->getBeelineOptions()->getPreset(6)->color);
    if (kind == "stamp") {
        // Both sides go into the text, so a step on either one shows up.
        const QSize size = m->getStampOptions()->getPreset(2)->size;
        return QString("%1x%2").arg(size.width()).arg(size.height());
    }
    return colourOf(m->getTextOptions()->getPreset(4)->color);
}

// Lets every list be stored again, for the second Ok of a test.
void allowStores(RefusingOptions &fake)
{
    fake.pens.refuse = false;
    fake.textures.refuse = false;
    fake.lines.refuse = false;
    fake.stamps.refuse = false;
    fake.texts.refuse = false;
}

// A failed save marks the test as failed but returns only from this helper. The colour sets the
// content, so two pictures of different colours differ in their bytes.
void writePicture(const QString &path, const QColor &colour)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPresetStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void refusedStore_data();
    void refusedStore();
    void penUndoRefused();
    void stampSettingsRefused();
    void pictureCopy_data();
    void pictureCopy();

private:
    // Reads through a second session, so it shows what is in the file and not what the session
    // under test has in memory.
    QString storedValues(const QString &kind);
    ConfigFixture m_fixture;
    QTemporaryDir m_files;
};

void TestPresetStore::initTestCase()
{
    QVERIFY(m_fixture.loadPlugin());
    QVERIFY(m_files.isValid());
    // The one source picture for all the rows of pictureCopy(). It lies outside the user's folder,
    // so choosing it calls for a copy.
    writePicture(m_files.filePath("sky.png"), Qt::cyan);
}

void TestPresetStore::init()
{
    // Qt Test calls init() before each data row too, so edits and pictures of one row do not reach
    // the next.
    m_fixture.resetPrograms();
}

QString TestPresetStore::storedValues(const QString &kind)
{
    OptionsSession second(m_fixture.entry());
    if (second->load("Guest", "") != 0)
        return QString();
    return presetValues(kind, second.get());
}

void TestPresetStore::refusedStore_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refused"); // the list whose store is refused
    QTest::addColumn<QString>("message");
    QTest::newRow("pens") << "pen"
                          << "pens"
                          << "The pen presets could not be stored!";
    // The pens stored just before are put back: both lists or neither.
    QTest::newRow("texture pens") << "pen"
                                  << "textures"
                                  << "The texture pen presets could not be stored!";
    QTest::newRow("lines") << "line"
                           << "lines"
                           << "The line presets could not be stored!";
    QTest::newRow("stamps") << "stamp"
                            << "stamps"
                            << "The stamp presets could not be stored!";
    QTest::newRow("fonts") << "text"
                           << "texts"
                           << "The font presets could not be stored!";
}

// Ok whose store is refused: reported, the dialog stays open with its edits, the presets stay
// as they were, in the file and for this run; Ok again, once the store works, stores the edits.
void TestPresetStore::refusedStore()
{
    QFETCH(QString, kind);
    QFETCH(QString, refused);
    QFETCH(QString, message);
    // Taken before anything is opened, as the measure for both the file and the memory after the
    // refusal.
    const QString before = storedValues(kind);
    QVERIFY(!before.isEmpty());
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    // The dialog works through the fake, while the checks below read m directly and so see what
    // really reached the manager.
    RefusingOptions fake(m.get());
    // At most one list refuses in each row. With "textures" the pens are accepted first, so the
    // dialog has to undo them for the comparison with before to hold.
    fake.pens.refuse = refused == "pens";
    fake.textures.refuse = refused == "textures";
    fake.lines.refuse = refused == "lines";
    fake.stamps.refuse = refused == "stamps";
    fake.texts.refuse = refused == "texts";
    Opened opened = openDialog(kind, &fake);
    QDialog *dialog = opened.dialog.get();
    QString edited;
    ModalAnswerer answerer;
    // The whole course runs inside exec(): edit, refused Ok, checks, stores allowed, Ok again. The
    // second Ok makes no new edits, so what it stores is what the dialog kept.
    answerer.onDialog = [&](QWidget *) {
        editPresets(kind, dialog, opened.list);
        buttonWithText(dialog, "Ok")->click();
        QCOMPARE(answerer.messages, QStringList {message});
        QVERIFY(dialog->isVisible());
        // Checked in memory and then in the file, because either could have changed without the
        // other.
        QCOMPARE(presetValues(kind, m.get()), before);
        QCOMPARE(storedValues(kind), before);
        allowStores(fake);
        buttonWithText(dialog, "Ok")->click();
        edited = presetValues(kind, m.get());
    };
    QCOMPARE(dialog->exec(), int(QDialog::Accepted));
    // Still the one message from the refusal: the second Ok reported nothing.
    QCOMPARE(answerer.messages.size(), 1);
    // Guards against edits that change nothing, with which the comparisons above would hold for no
    // reason.
    QVERIFY(edited != before);
    QCOMPARE(storedValues(kind), edited);
}

// When the texture pens are refused and the pens just stored cannot be put back either, this run
// keeps the pens as the file now holds them.
void TestPresetStore::penUndoRefused()
{
    const QString before = storedValues("pen");
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    RefusingOptions fake(m.get());
    // The first store of the pens passes and the next is refused. Since the texture pens are
    // refused in between, that second store is the attempt to put the old pens back.
    fake.pens.refuse = true;
    fake.pens.passFirst = 1;
    fake.textures.refuse = true;
    Opened opened = openDialog("pen", &fake);
    QDialog *dialog = opened.dialog.get();
    ModalAnswerer answerer;
    answerer.onDialog = [&](QWidget *) {
        editPresets("pen", dialog, opened.list);
        buttonWithText(dialog, "Ok")->click();
        QCOMPARE(answerer.messages, QStringList {"The texture pen presets could not be stored!"});
        QVERIFY(dialog->isVisible());
        // One store for the edited pens and one for the refused attempt to restore them.
        QCOMPARE(fake.pens.stores, 2);
        const QString now = presetValues("pen", m.get());
        QCOMPARE(storedValues("pen"), now);
        // The part after the space is the texture pen's border flag, which has to be the old one;
        // the part before it is the plain pen's colour, which has to be the new one, in memory as
        // in the file.
        QCOMPARE(now.section(' ', 1), before.section(' ', 1));
        QVERIFY(now.section(' ', 0, 0) != before.section(' ', 0, 0));
        // Cancel ends the dialog but the pens already in the file stay there.
        buttonWithText(dialog, "Cancel")->click();
    };
    QCOMPARE(dialog->exec(), int(QDialog::Rejected));
}

// The "equalZoom" setting that cannot be written fails Ok as a refused store does.
void TestPresetStore::stampSettingsRefused()
{
    // On Linux QSettings keeps a user's settings in a folder under this one, named after the
    // organisation. The folder is removed first to make room for a file of the same name.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QVERIFY(QDir(config + "/OSTRAV").removeRecursively());
    QVERIFY(QDir().mkpath(config));
    // Its folder is taken by a file: the settings cannot be written, even by root.
    {
        QFile blocker(config + "/OSTRAV");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    // The real manager is used here, without the fake: the preset list can be stored and only the
    // settings are blocked.
    Opened opened = openDialog("stamp", m.get());
    QDialog *dialog = opened.dialog.get();
    ModalAnswerer answerer;
    answerer.onDialog = [&](QWidget *) {
        dialog->findChild<QCheckBox *>()->setChecked(false);
        buttonWithText(dialog, "Ok")->click();
        QCOMPARE(answerer.messages, QStringList {"The stamp settings could not be stored!"});
        QVERIFY(dialog->isVisible());
        // With the blocking file gone the folder can be created again, and the second Ok gets
        // through with the box still unchecked.
        QVERIFY(QFile::remove(config + "/OSTRAV"));
        buttonWithText(dialog, "Ok")->click();
    };
    QCOMPARE(dialog->exec(), int(QDialog::Accepted));
    QCOMPARE(answerer.messages.size(), 1);
    QSettings settings(QStringLiteral("OSTRAV"), QStringLiteral("KARVELO For Linux"));
    // The unchecked box is expected as 0.
    QCOMPARE(settings.value("Stamp/equalZoom").toInt(), 0);
}

void TestPresetStore::pictureCopy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("browsed");
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("copiedAs"); // empty: not copied, reported
    // Two dialogs, two ways of choosing and seven states of the target folder give 28 rows. When
    // the name is taken by anything but the same picture, the copy gets "~1" before its suffix:
    // sky.png becomes sky~1.png.
    for (const char *kind : {"pen", "stamp"}) {
        for (const bool browsed : {false, true}) {
            const char *way = browsed ? "browsed" : "typed";
            // Root writes through permissions: a folder taken by a file or a link out cannot be.
            QTest::addRow("%s %s, folder taken by a file", kind, way) << kind << browsed << "file"
                                                                      << "";
            QTest::addRow("%s %s, folder linked out", kind, way) << kind << browsed << "link"
                                                                 << "";
            QTest::addRow("%s %s, into the folder", kind, way) << kind << browsed << ""
                                                               << "sky.png";
            QTest::addRow("%s %s, the same picture there", kind, way) << kind << browsed << "same"
                                                                      << "sky.png";
            QTest::addRow("%s %s, another picture of that name", kind, way) << kind << browsed << "other"
                                                                            << "sky~1.png";
            QTest::addRow("%s %s, a folder of that name", kind, way) << kind << browsed << "folder"
                                                                     << "sky~1.png";
            // Another picture may be put where a link points: a link never holds the picture.
            QTest::addRow("%s %s, a link of that name to the same bytes", kind, way) << kind << browsed << "samelink"
                                                                                     << "sky~1.png";
        }
    }
}

// A picture chosen for row 9 of the pen dialog or row 1 of the stamp dialog.
void TestPresetStore::pictureCopy()
{
    QFETCH(QString, kind);
    QFETCH(bool, browsed);
    QFETCH(QString, obstacle);
    QFETCH(QString, copiedAs);
    const bool pen = kind == "pen";
    const QString user = ConfigFixture::userDir("Guest");
    const QString folder = user + (pen ? "/Image/Veins" : "/Image/Sigil");
    // The stored path is relative to the user's folder, and its form depends on the way in: a
    // browsed stamp gives "/Image/Sigil/sky.png" with a leading slash, a typed one
    // "Image/Sigil/sky.png", a pen "Image/Veins/sky.png" both ways.
    const QString prefix = pen ? "Image/Veins/" : browsed ? "/Image/Sigil/" : "Image/Sigil/";
    const QString source = m_files.filePath("sky.png");
    // Lies outside the user's folder as the target of the links. A refused copy must leave it
    // empty.
    QTemporaryDir outside;
    QVERIFY(outside.isValid());

    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    Opened opened = openDialog(kind, m.get());
    QDialog *dialog = opened.dialog.get();
    // Reads the dialog's own working presets anew at each call. The casts hold because
    // openDialog() made the class that belongs to kind. Row 9 of the pens and row 1 of the stamps
    // are both entry 1 of their list.
    auto presetPath = [&] {
        return pen ? static_cast<QCustPen *>(dialog)->texturePresets()[1]->strTexture
                   : static_cast<QCustStamp *>(dialog)->presets()[1]->strPath;
    };
    ModalAnswerer answerer;
    answerer.onDialog = [&](QWidget *) {
        selectRow(opened.list, pen ? 9 : 1);
        // Taken before a picture is chosen, to compare with after a refused copy.
        const QString previous = presetPath();
        QByteArray otherBytes;
        if (obstacle == "file" || obstacle == "link") {
            // The obstacle is set up only now, with the dialog already open and the row shown, so
            // it affects the copy and not the opening.
            QVERIFY(QDir(folder).removeRecursively());
            if (obstacle == "file") {
                QFile taken(folder);
                QVERIFY(taken.open(QIODevice::WriteOnly));
            } else {
                QVERIFY(QFile::link(outside.path(), folder));
            }
        } else if (obstacle == "same") {
            // The same bytes under the same name: the picture there is to be used as it is.
            QVERIFY(QFile::copy(source, folder + "/sky.png"));
        } else if (obstacle == "other") {
            // Yellow against the cyan source, so the name matches but the bytes do not. They are
            // kept to show later that this file was not touched.
            writePicture(folder + "/sky.png", Qt::yellow);
            otherBytes = bytesOf(folder + "/sky.png");
        } else if (obstacle == "folder") {
            // Makes a folder that is itself called sky.png.
            QVERIFY(QDir(folder).mkpath("sky.png"));
        } else if (obstacle == "samelink") {
            QVERIFY(QFile::copy(source, outside.filePath("sky.png")));
            QVERIFY(QFile::link(outside.filePath("sky.png"), folder + "/sky.png"));
        }
        if (browsed) {
            // Has to be set before the click, because the file dialog opens and is answered within
            // it.
            answerer.filePick = source;
            buttonWithText(dialog, "Brower...")->click();
            QCOMPARE(answerer.fileDialogs, 1);
        } else {
            ConfigUi::typeInto(pathField(dialog), source);
        }
        if (copiedAs.isEmpty()) {
            const QString shown = QDir::toNativeSeparators(folder + "/");
            // The message names the target folder with its closing slash, then the exclamation
            // mark.
            QCOMPARE(answerer.messages, QStringList {"The picture sky.png could not be copied to " + shown + "!"});
            QCOMPARE(presetPath(), previous);
            // The field goes back from the refused picture to the full path of the old one, so it
            // agrees with the preset again.
            QCOMPARE(pathField(dialog)->text(), user + "/" + previous);
            // With the folder linked out, nothing may have been written through the link.
            QVERIFY(QDir(outside.path()).isEmpty());
        } else {
            QCOMPARE(answerer.messages, QStringList());
            QCOMPARE(presetPath(), prefix + copiedAs);
            // Compares content, so a file that merely has the right name is not enough.
            QCOMPARE(bytesOf(folder + "/" + copiedAs), bytesOf(source));
            // The field keeps the path that was chosen, while the preset holds the relative path
            // of the copy.
            QCOMPARE(pathField(dialog)->text(), source);
            if (obstacle == "other")
                QCOMPARE(bytesOf(folder + "/sky.png"), otherBytes);
            // No second copy is made when the same picture is already there.
            if (obstacle == "same")
                QVERIFY(!QFileInfo::exists(folder + "/sky~1.png"));
        }
        // Nothing needs storing: the checks above read the dialog's own presets and the files on
        // disk.
        buttonWithText(dialog, "Cancel")->click();
    };
    QCOMPARE(dialog->exec(), int(QDialog::Rejected));
}

int main(int argc, char **argv)
{
    int rc = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, {"Options"}))
        return rc;
    QApplication app(argc, argv);
    TestPresetStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_presetstore.moc"
