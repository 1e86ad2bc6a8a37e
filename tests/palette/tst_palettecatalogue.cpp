// The palette's button catalogue, its pictures and its window shape, on a palette that was
// never set up (no drawing core, offscreen).
#include "qfloattoolbar.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QSet>
#include <QtTest>

// Builds a bare palette for each check and reads its catalogue map directly, so the fixed ids,
// keys, tool tips and picture paths are pinned without a main window. The picture checks go
// through the Qt resource system, which needs both the palette's own pictures and those registered
// in main(). The map starts empty, so a check that reads entries must call setButtonMap() first;
// the size and window-shape checks do without it. The tests share no state, since each one, and
// each data row, makes its own palette.
class PaletteCatalogueTest : public QObject
{
    Q_OBJECT
private slots:
    void catalogueHoldsTheFixedEntries();
    void oddTexts_data();
    void oddTexts();
    void everyPictureIsDrawn();
    void fixedButtonPicturesAreDrawn_data();
    void fixedButtonPicturesAreDrawn();
    void pictureFoundWithAndWithoutSuffix();
    void keySearchOnlyReads();
    void windowShape_data();
    void windowShape();
};

// The ids run from 3318 to 3463, which is 146 numbers; leaving out 3326 and 3327 gives the 144
// entries. First key, last key, size and the two gaps together therefore fix the whole id set.
void PaletteCatalogueTest::catalogueHoldsTheFixedEntries()
{
    QFloatToolBar bar(nullptr);
    QVERIFY(bar.m_mapButtonInfo.isEmpty());
    bar.setButtonMap();
    QCOMPARE(bar.m_mapButtonInfo.size(), 144);
    QCOMPARE(bar.m_mapButtonInfo.firstKey(), 3318u);
    QCOMPARE(bar.m_mapButtonInfo.lastKey(), 3463u);
    QVERIFY(!bar.m_mapButtonInfo.contains(3326));
    QVERIFY(!bar.m_mapButtonInfo.contains(3327));
    QSet<QString> keys;
    for (const QButtonInfo &info : std::as_const(bar.m_mapButtonInfo))
        keys.insert(info.name);
    // A set drops duplicates, so 144 here means that no two entries share a key. The lookup by key
    // relies on that to find a single id.
    QCOMPARE(keys.size(), 144);
    // A second fill replaces, it does not grow.
    bar.setButtonMap();
    QCOMPARE(bar.m_mapButtonInfo.size(), 144);
}

// These rows pin texts that look like slips but are the expected values, such as "Selete All" or
// the two blanks in "Replay Current  Page". Correcting a spelling in the catalogue makes its row
// fail.
void PaletteCatalogueTest::oddTexts_data()
{
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("icon");
    QTest::newRow("selete all") << 3343u << "seleteAll"
                                << "Selete All"
                                << ":/selectAll";
    QTest::newRow("two blanks") << 3353u << "replayCurPage"
                                << "Replay Current  Page"
                                << ":/replayPage";
    QTest::newRow("befor") << 3361u << "insertPageBefor"
                           << "Insert Page Befor"
                           << ":/insertPageBefor";
    QTest::newRow("section eraser") << 3395u << "eraser4"
                                    << "Section Eraser"
                                    << ":/erease14";
    QTest::newRow("searchlight") << 3427u << "spotLight"
                                 << "Searchlight"
                                 << ":/spotLight";
    QTest::newRow("customize font") << 3387u << "textureCust"
                                    << "Customize Font"
                                    << ":/textureCust";
    QTest::newRow("trapezia") << 3411u << "geometrice6"
                              << "Trapezia"
                              << ":/trapezia2";
    QTest::newRow("award reveal") << 3415u << "awardReveal"
                                  << "Award Reveal"
                                  << ":/award";
    // Shares its tool tip with id 3415 but has its own key and picture, so a tool tip does not
    // identify an entry.
    QTest::newRow("award reveal again") << 3457u << "award"
                                        << "Award Reveal"
                                        << ":/awardAll";
    QTest::newRow("next page with suffix") << 3350u << "nextPage"
                                           << "Next Page"
                                           << ":/floatNextPage.png";
    QTest::newRow("page up") << 3318u << "pageUp"
                             << "Page Up"
                             << ":/pgUp";
    QTest::newRow("hot key") << 3463u << "shortcutKey"
                             << "Hot Key"
                             << ":/shortcutKey";
}

void PaletteCatalogueTest::oddTexts()
{
    QFETCH(uint, id);
    QFETCH(QString, key);
    QFETCH(QString, toolTip);
    QFETCH(QString, icon);
    QFloatToolBar bar(nullptr);
    bar.setButtonMap();
    QVERIFY(bar.m_mapButtonInfo.contains(id));
    // value() returns a copy and never inserts; the check before it keeps an absent id from being
    // compared as a default entry.
    const QButtonInfo info = bar.m_mapButtonInfo.value(id);
    QCOMPARE(info.name, key);
    QCOMPARE(info.toolTip, toolTip);
    QCOMPARE(info.icon, icon);
}

// Works in both directions: a listed key must have no picture and every other key must have one.
// Adding a picture for a listed key therefore fails until the key is taken off the list and the
// count below is lowered.
void PaletteCatalogueTest::everyPictureIsDrawn()
{
    const QSet<QString> withoutPicture {"attachPreview", "insertPageBefor", "insertPageLast", "textureCust", "text1",
        "text2", "text3", "text4", "text5", "text6", "textCust", "options", "about", "dockPos"};
    const QSet<QString> penTypes {":/normalPen", ":/transPen", ":/brushPen", ":/flatPen", ":/texturePen"};
    QFloatToolBar bar(nullptr);
    bar.setButtonMap();
    int missing = 0;
    for (const QButtonInfo &info : std::as_const(bar.m_mapButtonInfo)) {
        // QIcon scales a larger picture down to the requested size but never a smaller one up, so
        // a 23 x 23 picture comes back as 23 x 23.
        const QPixmap pixmap = QIcon(info.icon).pixmap(24, 24);
        if (withoutPicture.contains(info.name)) {
            QVERIFY2(pixmap.isNull(), qPrintable(info.name));
            ++missing;
            continue;
        }
        QVERIFY2(!pixmap.isNull(), qPrintable(info.name + " " + info.icon));
        // The pen-type pictures are 23 x 23: their width enters the preview painter's geometry.
        QCOMPARE(pixmap.size(), penTypes.contains(info.icon) ? QSize(23, 23) : QSize(24, 24));
    }
    // Keys are unique, so 14 hits mean that each of the 14 listed names is really in the
    // catalogue; a renamed key would lower the count.
    QCOMPARE(missing, 14);
}

void PaletteCatalogueTest::fixedButtonPicturesAreDrawn_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (const char *path :
        {":/left.png", ":/controlMode.png", ":/windowModel.png", ":/commentModel.png", ":/fullScreenModel.png",
            ":/lineWidth.png", ":/lineStyle.png", ":/opacity.png", ":/setup.png", ":/init.png"})
        QTest::newRow(path) << QString::fromLatin1(path) << QSize(24, 24);
    for (const char *path :
        {":/normalPen.png", ":/transPen.png", ":/brushPen.png", ":/flatPen.png", ":/texturePen.png"})
        QTest::newRow(path) << QString::fromLatin1(path) << QSize(23, 23);
    QTest::newRow(":/stamp.png") << QStringLiteral(":/stamp.png") << QSize(30, 30);
}

// Loads with QPixmap rather than through QIcon, so the size compared is the file's own. A 48 x 48
// picture would pass a 24 x 24 icon request but fails here.
void PaletteCatalogueTest::fixedButtonPicturesAreDrawn()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFloatToolBar bar(nullptr); // brings the pictures in
    const QPixmap pixmap(path);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size(), size);
}

// The catalogue uses both spellings, for instance ":/pgUp" and ":/floatNextPage.png", so both have
// to lead to the same pixels.
void PaletteCatalogueTest::pictureFoundWithAndWithoutSuffix()
{
    QFloatToolBar bar(nullptr);
    const QImage bare = QIcon(QStringLiteral(":/pgUp")).pixmap(24, 24).toImage();
    const QImage suffixed = QIcon(QStringLiteral(":/pgUp.png")).pixmap(24, 24).toImage();
    // Two null images compare equal, so without this check two failed loads would pass.
    QVERIFY(!bare.isNull());
    QCOMPARE(bare, suffixed);
}

void PaletteCatalogueTest::keySearchOnlyReads()
{
    QFloatToolBar bar(nullptr);
    bar.setButtonMap();
    // The search is case-sensitive and gives an empty list for an unknown key: "sigile" finds
    // 3461, while "Sigile" and "stamp" find nothing.
    QCOMPARE(bar.findButtonIds(QStringLiteral("sigile")), QList<unsigned int> {3461});
    QCOMPARE(bar.findButtonIds(QStringLiteral("Sigile")), QList<unsigned int> {});
    QCOMPARE(bar.findButtonIds(QStringLiteral("stamp")), QList<unsigned int> {});
    // QMap's operator[] inserts a default entry for an absent key. A search that used it would
    // grow the map or fill the gap at 3326, and these two checks would show it.
    QCOMPARE(bar.m_mapButtonInfo.size(), 144);
    QVERIFY(!bar.m_mapButtonInfo.contains(3326));
}

// For a 73 x 300 window the outermost pixel on each side is cut away: columns 0 and 72, rows 0 and
// 299. Corner points appear in one list only, so the right column leaves out 0 and the bottom row
// leaves out 0 and 72.
void PaletteCatalogueTest::windowShape_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    for (int y : {0, 10, 150, 299})
        QTest::addRow("left column %d", y) << QPoint(0, y) << false;
    for (int x : {0, 10, 36, 72})
        QTest::addRow("top row %d", x) << QPoint(x, 0) << false;
    for (int y : {10, 150, 299})
        QTest::addRow("right column %d", y) << QPoint(72, y) << false;
    for (int x : {10, 36})
        QTest::addRow("bottom row %d", x) << QPoint(x, 299) << false;
    QTest::newRow("rounded corner") << QPoint(1, 1) << false;
    QTest::newRow("left edge below corner") << QPoint(1, 6) << true;
    QTest::newRow("top edge beside corner") << QPoint(6, 1) << true;
    QTest::newRow("middle") << QPoint(36, 150) << true;
    QTest::newRow("inner bottom right") << QPoint(71, 292) << true;
}

void PaletteCatalogueTest::windowShape()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    QFloatToolBar bar(nullptr);
    bar.setFixedSize(73, 300);
    bar.show();
    // One pixel less on each side turns 73 x 300 into 71 x 298. The check retries, so the mask may
    // also be set by events that are handled after show().
    QTRY_COMPARE(bar.mask().boundingRect().size(), QSize(71, 298));
    QCOMPARE(bar.mask().contains(point), inside);
}

// The application object has to exist before any pixmap is made, and the resources have to be
// registered before the first picture is looked up.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program's own pictures that the palette shares.
    Q_INIT_RESOURCE(shell);
    PaletteCatalogueTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_palettecatalogue.moc"
