// The stamp dialog over the real options plug-in: the equal-ratio coupling, rows that keep
// their sizes, typed and browsed pictures, paths that block, the "equalZoom" setting.
#include "modalanswerer.h"
#include "presetfixture.h"
#include "qcuststamp.h"

#include <QCheckBox>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

using namespace PresetUi;

namespace {

using StampStep = std::function<void(QCustStamp *, ModalAnswerer *)>;

// The presets are fetched before init(), the other way round from the pen dialog. Row 0 is then
// current, and its sizes and path are in the controls.
void prepareStamp(QCustStamp &dialog, IOptionsMgr *manager)
{
    dialog.getStampList(manager);
    dialog.init();
    dialog.listWidget()->setCurrentItem(dialog.listWidget()->item(0));
    dialog.getItemInfo(dialog.listWidget()->item(0));
}

QLineEdit *stampPath(QCustStamp *d)
{
    return d->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

// The order of the direct children decides the meaning: index 0 is the width and index 1 the
// height. The "box" column of the size test relies on it.
QList<QSpinBox *> sizeBoxes(QCustStamp *d)
{
    return d->findChildren<QSpinBox *>(QString(), Qt::FindDirectChildrenOnly);
}

QPushButton *stampButton(QCustStamp *d, const QString &text)
{
    const QList<QPushButton *> buttons = d->findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Names the same settings store as the dialog, so tests can prepare and inspect what it uses.
// QSettings can't be copied; returning the temporary directly works because C++17 builds it in
// place.
QSettings stampSettings()
{
    return QSettings(QStringLiteral("OSTRAV"), QStringLiteral("KARVELO For Linux"));
}

} // namespace

Q_DECLARE_METATYPE(StampStep)

class TestCustStamp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void equalRatio_data();
    void equalRatio();
    void sizesThroughTheBoxes_data();
    void sizesThroughTheBoxes();
    void stored_data();
    void stored();
    void blockingPaths_data();
    void blockingPaths();
    void equalZoomSetting_data();
    void equalZoomSetting();
    void picturesStayInTheUserFolder_data();
    void picturesStayInTheUserFolder();
    void fewerPresetsArePadded();

private:
    void storeSizes(const QList<QSize> &sizes);
    // The caller owns the returned records and frees them with qDeleteAll().
    QList<tagSigil *> readStored();
    ConfigFixture m_fixture;
    QTemporaryDir m_files;
};

void TestCustStamp::initTestCase()
{
    QVERIFY(m_fixture.loadPlugin());
    QImage star(16, 16, QImage::Format_ARGB32);
    // Solid red is what the picture test counts. moon.png has the same content, so drawing it
    // through a link would be noticed too.
    star.fill(Qt::red);
    QVERIFY(star.save(m_files.filePath("star.png")));
    QVERIFY(star.save(m_files.filePath("moon.png")));
    QVERIFY(QDir().mkpath(m_files.filePath("folder.png")));
}

void TestCustStamp::init()
{
    m_fixture.resetPrograms();
    // The settings are kept apart from the options, so they need a reset of their own. Removing
    // the group also removes "equalZoom", which the "missing" row depends on.
    stampSettings().remove(QStringLiteral("Stamp"));
}

// Writes sizes through a session of its own that closes on return, so the session a test opens
// next loads them. Stamps beyond the given sizes keep their values.
void TestCustStamp::storeSizes(const QList<QSize> &sizes)
{
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    QList<tagSigil *> list;
    m->getStampOptions()->readPresets(list);
    for (int i = 0; i < sizes.size() && i < list.size(); ++i)
        list[i]->size = sizes[i];
    QVERIFY(m->getStampOptions()->writePresets(list, true));
    qDeleteAll(list);
}

QList<tagSigil *> TestCustStamp::readStored()
{
    return readStoredPresets<tagSigil>(m_fixture.entry(), &IOptionsMgr::getStampOptions);
}

void TestCustStamp::equalRatio_data()
{
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("other");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("edited");
    QTest::addColumn<int>("follows");
    QTest::newRow("step up keeps the difference") << 60 << 40 << 61 << 61 << 41;
    // The box wraps from 100 to 10, so this jump counts as one step up and not as a fall of 90:
    // the other side goes from 50 to 51.
    QTest::newRow("stepped up past the top") << 100 << 50 << 10 << 10 << 51;
    QTest::newRow("past the top, other held at 100") << 100 << 100 << 10 << 10 << 100;
    // The reverse wrap, from 10 to 100, counts as one step down: 50 becomes 49.
    QTest::newRow("stepped down past the bottom") << 10 << 50 << 100 << 100 << 49;
    QTest::newRow("past the bottom, other held at 10") << 10 << 10 << 100 << 100 << 10;
    // The edit adds 10, but the other side is already at 100. The change is cut to 0, so the
    // edited side returns to 90.
    QTest::newRow("other would pass 100: edit gives way") << 90 << 100 << 100 << 90 << 100;
    // The edit takes away 20, but the other side can lose only 10 before it reaches 10. Both
    // therefore move by 10, to 40 and 10.
    QTest::newRow("other would fall below 10: edit gives way") << 50 << 20 << 30 << 40 << 10;
    // A typed jump is treated like a step: the difference of 35 is added to both sides.
    QTest::newRow("typed value") << 40 << 40 << 75 << 75 << 75;
}

void TestCustStamp::equalRatio()
{
    QFETCH(int, last);
    QFETCH(int, other);
    QFETCH(int, value);
    QFETCH(int, edited);
    QFETCH(int, follows);
    const QPair<int, int> result = QCustStamp::equalRatio(last, other, value);
    QCOMPARE(result.first, edited);
    QCOMPARE(result.second, follows);
}

void TestCustStamp::sizesThroughTheBoxes_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<bool>("coupled");
    QTest::addColumn<int>("box"); // 0 width, 1 height
    QTest::addColumn<bool>("stepUp");
    QTest::addColumn<QSize>("result");
    QTest::newRow("60 x 40, width up") << QSize(60, 40) << true << 0 << true << QSize(61, 41);
    QTest::newRow("100 x 50, width wraps") << QSize(100, 50) << true << 0 << true << QSize(10, 51);
    // Height 91 would need width 101, which is over the limit, so the step is undone and both
    // sides stay.
    QTest::newRow("100 x 90, height up gives way") << QSize(100, 90) << true << 1 << true << QSize(100, 90);
    QTest::newRow("uncoupled") << QSize(60, 40) << false << 1 << false << QSize(60, 39);
}

void TestCustStamp::sizesThroughTheBoxes()
{
    QFETCH(QSize, stored);
    QFETCH(bool, coupled);
    QFETCH(int, box);
    QFETCH(bool, stepUp);
    QFETCH(QSize, result);
    // The other two rows have clearly unequal sides. If filling the boxes on a row change set off
    // the coupling, one side would drag the other and these sizes would change.
    storeSizes({stored, QSize(70, 30), QSize(20, 90)});
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    QCustStamp dialog(nullptr);
    prepareStamp(dialog, m.get());
    dialog.show();
    QCOMPARE(dialog.presets()[0]->size, stored);
    // Set before the rows are visited, so the coupled cases also prove that merely showing a row
    // is not taken for an edit.
    dialog.findChild<QCheckBox *>()->setChecked(coupled);
    // Changing rows and coming back leaves every size as stored.
    selectRow(dialog.listWidget(), 2);
    selectRow(dialog.listWidget(), 1);
    selectRow(dialog.listWidget(), 0);
    QCOMPARE(dialog.presets()[1]->size, QSize(70, 30));
    QCOMPARE(dialog.presets()[2]->size, QSize(20, 90));
    QCOMPARE(dialog.presets()[0]->size, stored);
    if (stepUp)
        sizeBoxes(&dialog)[box]->stepUp();
    else
        sizeBoxes(&dialog)[box]->stepDown();
    QCOMPARE(dialog.presets()[0]->size, result);
    // The boxes are compared as well as the preset, because the coupling has to correct what the
    // user sees along with what will be stored.
    QCOMPARE(sizeBoxes(&dialog)[0]->value(), result.width());
    QCOMPARE(sizeBoxes(&dialog)[1]->value(), result.height());
}

void TestCustStamp::stored_data()
{
    QTest::addColumn<StampStep>("edits");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    const QString star = m_files.filePath("star.png");
    const QString moon = m_files.filePath("moon.png");
    QTest::newRow("typed path") << StampStep([star](QCustStamp *d, ModalAnswerer *) {
        selectRow(d->listWidget(), 1);
        ConfigUi::typeInto(stampPath(d), star);
    }) << true << 1 << "Image/Sigil/star.png"
                                << QSize(40, 40);
    // A browsed picture is stored with a leading slash, a typed one without. Both forms are
    // expected, and the picture test draws both.
    QTest::newRow("browsed path") << StampStep([moon](QCustStamp *d, ModalAnswerer *answerer) {
        selectRow(d->listWidget(), 2);
        answerer->filePick = moon;
        stampButton(d, "Brower...")->click();
        QCOMPARE(answerer->fileDialogs, 1);
    }) << true << 2 << "/Image/Sigil/moon.png"
                                  << QSize(40, 40);
    // The size and the check box are changed first, so Default has something to restore: width 40
    // and equal ratio on.
    QTest::newRow("Default then Ok") << StampStep([](QCustStamp *d, ModalAnswerer *) {
        sizeBoxes(d)[0]->setValue(90);
        d->findChild<QCheckBox *>()->setChecked(false);
        d->findChild<QPushButton *>("pushButton_3")->click();
        QVERIFY(d->findChild<QCheckBox *>()->isChecked());
        QCOMPARE(sizeBoxes(d)[0]->value(), 40);
    }) << true << 0 << "Image/Sigil/sigil0.png"
                                     << QSize(40, 40);
    QTest::newRow("Cancel stores nothing") << StampStep([star](QCustStamp *d, ModalAnswerer *) {
        sizeBoxes(d)[0]->setValue(90);
        ConfigUi::typeInto(stampPath(d), star);
    }) << false << 0 << "Image/Sigil/sigil0.png"
                                           << QSize(40, 40);
}

void TestCustStamp::stored()
{
    QFETCH(StampStep, edits);
    QFETCH(bool, ok);
    QFETCH(int, row);
    QFETCH(QString, path);
    QFETCH(QSize, size);
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        QCustStamp dialog(nullptr);
        prepareStamp(dialog, m.get());
        ModalAnswerer answerer;
        answerer.onDialog = [&](QWidget *) {
            edits(&dialog, &answerer);
            stampButton(&dialog, ok ? "Ok" : "Cancel")->click();
        };
        QCOMPARE(dialog.exec(), int(ok ? QDialog::Accepted : QDialog::Rejected));
        QVERIFY(answerer.messages.isEmpty());
    }
    const QList<tagSigil *> stored = readStored();
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[row]->strPath, path);
    QCOMPARE(stored[row]->size, size);
    // For the browsed form this joins two slashes, which the file system treats as one.
    QVERIFY(QFileInfo(ConfigFixture::userDir("Guest") + "/" + path).isFile());
    qDeleteAll(stored);
}

void TestCustStamp::blockingPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing file") << QString("/nonexistent/none.png");
    QTest::newRow("a folder") << m_files.filePath("folder.png");
}

// A path that names no regular file blocks leaving the row and Ok; nothing is copied or stored.
void TestCustStamp::blockingPaths()
{
    QFETCH(QString, path);
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        QCustStamp dialog(nullptr);
        prepareStamp(dialog, m.get());
        ModalAnswerer answerer;
        answerer.onDialog = [&](QWidget *) {
            // Row 0 is already current after prepareStamp(), so the wrong path belongs to it
            // without a selection first.
            ConfigUi::typeInto(stampPath(&dialog), path);
            selectRow(dialog.listWidget(), 1);
            QCOMPARE(dialog.listWidget()->currentRow(), 0);
            // Returning to the row shows its stored picture again.
            QCOMPARE(stampPath(&dialog)->text(), ConfigFixture::userDir("Guest") + "/Image/Sigil/sigil0.png");
            // Typed a second time because the return to row 0 put the stored path back. Ok must
            // then refuse it too, which makes the second message.
            ConfigUi::typeInto(stampPath(&dialog), path);
            stampButton(&dialog, "Ok")->click();
            QVERIFY(dialog.isVisible());
            QCOMPARE(answerer.messages, QStringList({"Invalidate file path!", "Invalidate file path!"}));
            stampButton(&dialog, "Cancel")->click();
        };
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
    QVERIFY(!QFileInfo::exists(ConfigFixture::userDir("Guest") + "/Image/Sigil/folder.png"));
    const QList<tagSigil *> stored = readStored();
    QCOMPARE(stored[0]->strPath, QString("Image/Sigil/sigil0.png"));
    qDeleteAll(stored);
}

void TestCustStamp::equalZoomSetting_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("on");
    // An invalid QVariant means that the test writes nothing, so this row shows the default: equal
    // ratio on.
    QTest::newRow("missing") << QVariant() << true;
    QTest::newRow("1") << QVariant(1) << true;
    QTest::newRow("0") << QVariant(0) << false;
    // Only 1 ticks the box. Other numbers and text count as off, not as "anything but 0".
    QTest::newRow("2") << QVariant(2) << false;
    QTest::newRow("text") << QVariant("yes") << false;
}

// The check box follows "equalZoom"; Cancel leaves the setting, Ok writes 1 or 0.
void TestCustStamp::equalZoomSetting()
{
    QFETCH(QVariant, value);
    QFETCH(bool, on);
    if (value.isValid())
        stampSettings().setValue("Stamp/equalZoom", value);
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    // Cancel has to come first: it must leave the value alone, so the second dialog opens in the
    // same state. Ok rewrites the setting and would spoil the check for Cancel.
    for (const char *button : {"Cancel", "Ok"}) {
        QCustStamp dialog(nullptr);
        prepareStamp(dialog, m.get());
        ModalAnswerer answerer;
        answerer.onDialog = [&](QWidget *) {
            QCOMPARE(dialog.findChild<QCheckBox *>()->isChecked(), on);
            stampButton(&dialog, button)->click();
        };
        dialog.exec();
        // Opened after exec() has returned, so it reads what the dialog left behind.
        QSettings settings = stampSettings();
        if (QByteArray(button) == "Cancel")
            QCOMPARE(settings.value("Stamp/equalZoom").toString(), value.toString());
        else
            QCOMPARE(settings.value("Stamp/equalZoom").toInt(), on ? 1 : 0);
    }
}

void TestCustStamp::picturesStayInTheUserFolder_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("shown");
    const QString user = ConfigFixture::userDir("Guest");
    QTest::newRow("typed form") << "Image/Sigil/star.png" << true;
    QTest::newRow("browsed form") << "/Image/Sigil/star.png" << true;
    // Built from the real place of star.png, so the path leads to an existing picture and can be
    // refused only for lying outside.
    QTest::newRow("climbing out") << QDir(user).relativeFilePath(m_files.filePath("star.png")) << false;
    QTest::newRow("a link out") << "Image/Sigil/link.png" << false;
}

// Stamp pictures named by the options file are drawn only from regular files inside the
// user's folder.
void TestCustStamp::picturesStayInTheUserFolder()
{
    QFETCH(QString, stored);
    QFETCH(bool, shown);
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    const QString sigil = ConfigFixture::userDir("Guest") + "/Image/Sigil/";
    QVERIFY(QFile::copy(m_files.filePath("star.png"), sigil + "star.png"));
    QVERIFY(QFile::link(m_files.filePath("moon.png"), sigil + "link.png"));
    QCustStamp dialog(nullptr);
    prepareStamp(dialog, m.get());
    // Goes straight into the preset, as if read from the options file, because the checks on a
    // typed path would otherwise step in first.
    dialog.presets()[1]->strPath = stored;
    const QImage icon = dialog.setItemPixmap(1).toImage();
    int red = 0;
    for (int y = 0; y < icon.height(); ++y) {
        // Columns from 118 on are left out, so red drawn there is not mistaken for the picture.
        for (int x = 0; x < 118; ++x)
            red += icon.pixel(x, y) == qRgb(255, 0, 0);
    }
    QCOMPARE(red > 0, shown);
}

// Two stamps in the options file: three rows open without a message and Ok stores three.
void TestCustStamp::fewerPresetsArePadded()
{
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        QList<tagSigil *> two;
        m->getStampOptions()->readPresets(two);
        // takeLast() gives up the record, so it is deleted here; the two that stay are freed after
        // writing.
        while (two.size() > 2)
            delete two.takeLast();
        QVERIFY(m->getStampOptions()->writePresets(two, true));
        qDeleteAll(two);
    }
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        // Shows that the manager itself reports two stamps, so the third row comes from the
        // dialog.
        QCOMPARE(m->getStampOptions()->getPresetCount(), 2);
        QCustStamp dialog(nullptr);
        prepareStamp(dialog, m.get());
        ModalAnswerer answerer;
        answerer.onDialog = [&](QWidget *) {
            // Selects the padded row and then presses Ok on it. No message may appear, so the
            // picture path it was given has to name a real file.
            selectRow(dialog.listWidget(), 2);
            QCOMPARE(dialog.listWidget()->currentRow(), 2);
            stampButton(&dialog, "Ok")->click();
        };
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(answerer.messages.isEmpty());
    }
    const QList<tagSigil *> stored = readStored();
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[2]->strPath, QString("Image/Sigil/sigil2.png"));
    qDeleteAll(stored);
}

int main(int argc, char **argv)
{
    int rc = 0;
    // Has to come before QApplication. True means that the run has finished and rc is its exit
    // code; on false the tests run here.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, {"Options"}))
        return rc;
    QApplication app(argc, argv);
    TestCustStamp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_custstamp.moc"
