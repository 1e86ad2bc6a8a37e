// The Screenshade page of the Options dialog over the user's real shade folder: listing, the
// stored picture, Browse and Delete, and what the page stores.
#include "configfixture.h"
#include "modalanswerer.h"
#include "qconfigwindow.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

using namespace ConfigUi;

// Runs the Screenshade page over picture files written into Guest's shade folder, with managers of
// the loaded Options plug-in as the store. A test logs in as Guest, prepares the folder, builds
// the dialog on that manager and leaves its steps with a ModalAnswerer, because exec() blocks
// until the dialog closes. The steps run inside exec() and close the dialog themselves; a check
// that fails there leaves only the lambda, and the answerer then rejects the dialog. Folder and
// stored setting must be ready before the dialog is built. edits() reads the result through a
// second manager after the first is released.
class TestConfigShade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void listing_data();
    void listing();
    void edits_data();
    void edits();
    void failedCopyIsReported();

private:
    static bool writePicture(const QString &path);
    static QStringList listed(QWidget *dialog);
    static QLabel *preview(QWidget *dialog);
    ConfigFixture m_fixture;
};

void TestConfigShade::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so none of them calls a null entry().
    QVERIFY(m_fixture.loadPlugin());
}

void TestConfigShade::init()
{
    // Qt Test calls this before each data row, not just each function, so a row never sees
    // pictures or settings left by the one before.
    m_fixture.resetPrograms();
}

bool TestConfigShade::writePicture(const QString &path)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // The format is named because the file "photo" has no suffix to derive it from. save() makes
    // no folders, so it returns false when the target folder is missing.
    return image.save(path, "PNG");
}

QStringList TestConfigShade::listed(QWidget *dialog)
{
    QStringList names;
    auto *list = find<QListWidget>(dialog, "listWidgetPicture");
    // Row order is kept, as the tests compare the sequence of names and not just the set.
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

// Two labels share the frame's name; the frame is the one holding the preview.
QLabel *TestConfigShade::preview(QWidget *dialog)
{
    const QList<QLabel *> frames = dialog->findChildren<QLabel *>(QStringLiteral("lbPenColorSet"));
    for (QLabel *frame : frames) {
        if (auto *label = frame->findChild<QLabel *>())
            return label;
    }
    return nullptr;
}

// The folder as found when the dialog opens, the stored picture, and what the page shows.
void TestConfigShade::listing_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<bool>("deleteEnabled");

    // A current row of -1 always goes with a disabled Delete here: with nothing chosen there is
    // nothing to delete.
    QTest::newRow("missing folder") << false << QStringList() << QString() << QStringList() << -1 << false;
    QTest::newRow("empty folder") << true << QStringList() << "Image/Shade/sea.png" << QStringList() << -1 << false;
    // By character code "B" (66) comes before "a" (97), which would give B, a, c. The files are
    // also written in reverse, so creation order cannot pass for sorting.
    QTest::newRow("order ignores case") << true << QStringList {"c.png", "B.png", "a.png"} << QString()
                                        << QStringList {"a.png", "B.png", "c.png"} << -1 << false;
    QTest::newRow("stored picture selected") << true << QStringList {"sea.png", "sky.png"} << "Image/Shade/sky.png"
                                             << QStringList {"sea.png", "sky.png"} << 1 << true;
    QTest::newRow("stored picture gone") << true << QStringList {"sea.png"} << "Image/Shade/gone.png"
                                         << QStringList {"sea.png"} << -1 << false;
    // Only the bare name is matched: nothing outside the shade folder is opened.
    QTest::newRow("stored path reaching out") << true << QStringList {"sea.png", "sky.png"} << "../../../sky.png"
                                              << QStringList {"sea.png", "sky.png"} << 1 << true;
    // The last part of this path is "..", which exists on disk as a folder but must match no row.
    QTest::newRow("stored parent folder")
        << true << QStringList {"sea.png"} << "Image/Shade/.." << QStringList {"sea.png"} << -1 << false;
}

void TestConfigShade::listing()
{
    QFETCH(bool, folderExists);
    QFETCH(QStringList, files);
    QFETCH(QString, stored);
    QFETCH(int, currentRow);
    // Declared before the dialog and so destroyed after it: the dialog works on this manager's
    // pointer, which the destructor releases.
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    const QString folder = ConfigFixture::shadeDir("Guest");
    // Comes after the login and before the dialog, so that the page itself meets the missing
    // folder.
    if (!folderExists)
        QVERIFY(QDir(folder).removeRecursively());
    for (const QString &name : std::as_const(files))
        QVERIFY(writePicture(folder + "/" + name));
    QVERIFY(m->getScreenToolOptions()->setShadePicture({stored}, true));

    QConfigWindow dialog(m.get(), nullptr);
    ModalAnswerer answerer;
    // "shown" and "deleteEnabled" are not fetched above because QTEST looks its column up by name.
    answerer.onDialog = [&](QWidget *) {
        QTEST(listed(&dialog), "shown");
        QCOMPARE(find<QListWidget>(&dialog, "listWidgetPicture")->currentRow(), currentRow);
        QTEST(find<QPushButton>(&dialog, "btDelete")->isEnabled(), "deleteEnabled");
        // Filling the page from the stored values must not count as an edit.
        QVERIFY(!applyEnabled(&dialog));
        QLabel *shown = preview(&dialog);
        // isHidden() tells the label's own state. isVisible() would be false for a shown preview
        // too, since the shade page is not in front here.
        QCOMPARE(shown->isHidden(), currentRow < 0);
        if (currentRow >= 0) {
            // The 40 x 30 source becomes 150 x 115 only when stretched to the box; with its ratio
            // kept it would be 150 x 112.
            QCOMPARE(shown->geometry(), QRect(18, 17, 150, 110));
            QCOMPARE(shown->pixmap().size(), QSize(150, 115));
        }
        dialog.reject();
    };
    dialog.exec();
    QCOMPARE(answerer.messages, QStringList());
    // If the row removed the folder, opening and cancelling the dialog must not have created it
    // again.
    QVERIFY(!QFileInfo::exists(folder) || folderExists);
}

// Browse and Delete on the page, then OK: the list, the folder and the stored picture.
void TestConfigShade::edits_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("browse"); // name of the file chosen, "" cancels, "/" a folder
    QTest::addColumn<int>("deleteRow"); // -1: no Delete
    QTest::addColumn<QString>("answer"); // to the deletion question
    QTest::addColumn<QStringList>("shown"); // the list afterwards
    QTest::addColumn<QStringList>("onDisk"); // the folder afterwards
    QTest::addColumn<QString>("stored");

    // The added picture is listed and copied but not chosen, so the stored picture stays empty
    // after OK.
    QTest::newRow("new picture") << QStringList() << "sea.png" << -1 << QString() << QStringList {"sea.png"}
                                 << QStringList {"sea.png"} << QString();
    // The mark goes before the dot and is added again to the name just tried: x.png, x~1.png, then
    // x~1~1.png rather than x~2.png.
    QTest::newRow("name taken twice") << QStringList {"x.png", "x~1.png"} << "x.png" << -1 << QString()
                                      << QStringList {"x.png", "x~1.png", "x~1~1.png"}
                                      << QStringList {"x.png", "x~1.png", "x~1~1.png"} << QString();
    // Without a dot the mark goes at the end of the name.
    QTest::newRow("name without dot") << QStringList {"photo"} << "photo" << -1 << QString()
                                      << QStringList {"photo", "photo~1"} << QStringList {"photo", "photo~1"}
                                      << QString();
    // "" is empty but not null: Browse is pressed and cancelled. The rows with QString() do not
    // press Browse at all.
    QTest::newRow("cancelled browse") << QStringList {"a.png"} << "" << -1 << QString() << QStringList {"a.png"}
                                      << QStringList {"a.png"} << QString();
    QTest::newRow("folder chosen") << QStringList {"a.png"} << "/" << -1 << QString() << QStringList {"a.png"}
                                   << QStringList {"a.png"} << QString();
    // The answerer finds a button by its exact text, so the answer is spelled as on the button.
    // Row 1 was chosen by the click and stays the stored picture.
    QTest::newRow("Cancle on delete") << QStringList {"a.png", "b.png"} << QString() << 1 << "Cancle"
                                      << QStringList {"a.png", "b.png"} << QStringList {"a.png", "b.png"}
                                      << "Image/Shade/b.png";
    QTest::newRow("delete one") << QStringList {"a.png", "b.png"} << QString() << 0 << "OK" << QStringList {"b.png"}
                                << QStringList {"b.png"} << "Image/Shade/b.png";
    QTest::newRow("delete the last") << QStringList {"a.png"} << QString() << 0 << "OK" << QStringList()
                                     << QStringList() << QString();
}

void TestConfigShade::edits()
{
    QFETCH(QStringList, files);
    QFETCH(QString, browse);
    QFETCH(int, deleteRow);
    QFETCH(QString, answer);
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    {
        // This block ends the dialog and releases the manager before a second one reads what was
        // stored.
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        for (const QString &name : std::as_const(files))
            QVERIFY(writePicture(ConfigFixture::shadeDir("Guest") + "/" + name));
        QConfigWindow dialog(m.get(), nullptr);
        ModalAnswerer answerer;
        answerer.onDialog = [&](QWidget *) {
            // Row 4 brings the shade page to the front, so that its list is laid out and the later
            // click lands on a row.
            pressRow(&dialog, 4);
            auto *list = find<QListWidget>(&dialog, "listWidgetPicture");
            if (!browse.isNull()) {
                if (browse == "/") {
                    // The folder carries a picture's suffix, so its name alone does not give it
                    // away.
                    QVERIFY(QDir(elsewhere.path()).mkpath("pictures.png"));
                    answerer.filePick = elsewhere.filePath("pictures.png");
                } else if (!browse.isEmpty()) {
                    QVERIFY(writePicture(elsewhere.filePath(browse)));
                    answerer.filePick = elsewhere.filePath(browse);
                }
                find<QPushButton>(&dialog, "btBrowse")->click();
                // A chosen folder is only entered and the file dialog stays open; the answerer
                // then meets it again and cancels it, which can count it twice.
                QVERIFY(answerer.fileDialogs >= 1);
                QCOMPARE(list->selectedItems().size(), 0); // an added picture is not chosen
            }
            if (deleteRow >= 0) {
                QTest::mouseClick(
                    list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(deleteRow)).center());
                QCOMPARE(list->currentRow(), deleteRow);
                // Set before the click, because the question is asked and answered before click()
                // returns.
                answerer.buttons = {answer};
                find<QPushButton>(&dialog, "btDelete")->click();
                // The picture kept last is the one the page stores.
                if (answer == "OK" && list->count() > 0)
                    list->setCurrentRow(list->count() - 1);
                QCOMPARE(answerer.messages, QStringList {"Are you sure you want to delete the image?"});
            }
            QTEST(listed(&dialog), "shown");
            // Reached with an empty list by "delete the last": no picture is left to delete or to
            // show.
            if (list->count() == 0) {
                QVERIFY(!find<QPushButton>(&dialog, "btDelete")->isEnabled());
                QVERIFY(preview(&dialog)->isHidden());
            }
            find<QPushButton>(&dialog, "btOK")->click();
        };
        // A step that failed half-way is rejected by the answerer, so Accepted also proves that OK
        // closed the dialog.
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }
    QDir folder(ConfigFixture::shadeDir("Guest"));
    // AllEntries makes a copied folder or a stray file show up here as well.
    QTEST(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase), "onDisk");
    OptionsSession again(m_fixture.entry());
    QCOMPARE(again->load("Guest", ""), 0);
    QStringList stored;
    again->getScreenToolOptions()->getShadePicture(stored);
    // value(0) yields an empty string for an empty list, so "no entry" and "an empty entry"
    // compare alike.
    QTEST(stored.value(0), "stored");
}

// A picture that cannot be copied in (the shade folder's place is taken by a file, which stops
// root too) is reported and not listed.
void TestConfigShade::failedCopyIsReported()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    QVERIFY(writePicture(elsewhere.filePath("sea.png")));
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    const QString folder = ConfigFixture::shadeDir("Guest");
    // The login comes first and the folder is swapped for a plain file afterwards, so only the
    // copy meets the obstacle.
    QVERIFY(QDir(folder).removeRecursively());
    {
        QFile taken(folder);
        QVERIFY(taken.open(QIODevice::WriteOnly));
    }
    QConfigWindow dialog(m.get(), nullptr);
    ModalAnswerer answerer;
    answerer.onDialog = [&](QWidget *) {
        pressRow(&dialog, 4);
        answerer.filePick = elsewhere.filePath("sea.png");
        find<QPushButton>(&dialog, "btBrowse")->click();
        QCOMPARE(answerer.fileDialogs, 1);
        QCOMPARE(answerer.messages,
            QStringList {"The picture sea.png could not be copied to " + QDir::toNativeSeparators(folder + "/") + "!"});
        QCOMPARE(listed(&dialog), QStringList());
        dialog.reject();
    };
    dialog.exec();
    // The failed copy must leave the file in the folder's place as it was.
    QVERIFY(QFileInfo(folder).isFile());
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // This must come before anything touches the fixture: its Users folder lies beside the running
    // program, and init() deletes it. On true the run is over and exitCode holds its result.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {QStringLiteral("Options")}))
        return exitCode;
    QApplication app(argc, argv);
    TestConfigShade test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_configshade.moc"
