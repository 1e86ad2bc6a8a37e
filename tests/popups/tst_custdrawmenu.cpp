// The preset preview painter over the real options plug-in: presets written through the plug-in,
// previews read back as pixels and geometry, damaged presets and pictures outside the user's folder.
#include "ioptionsmgr.h"
#include "privateappfolder.h"
#include "qcustdrawmenu.h"
#include "qmodulelibrary.h"
#include "qpreviewcanvas.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPen>
#include <QtTest>

#include <functional>

namespace {

// One manager of the real Options.so, logged in as "Guest", released at the end of the scope.
class QGuestOptions
{
public:
    // A null entry point, a null manager and a failed load all end the same way: m_loaded keeps
    // its initial false, and isReady() reports it. load() signals success with 0. Tests check
    // isReady() before they use get().
    explicit QGuestOptions(OptionsGetInterface entry) : m_p(entry ? entry() : nullptr)
    {
        if (m_p)
            m_loaded = m_p->load(QStringLiteral("Guest"), QString()) == 0;
    }
    ~QGuestOptions()
    {
        // The manager came from the plug-in's entry point, so it is handed back through release()
        // and not deleted here. One that failed to load is released as well, since only the
        // pointer is tested.
        if (m_p)
            m_p->release(true);
    }
    // A copy would hold the same pointer, and both destructors would release one manager.
    QGuestOptions(const QGuestOptions &) = delete;
    QGuestOptions &operator=(const QGuestOptions &) = delete;
    bool isReady() const { return m_loaded; }
    IOptionsMgr *get() const { return m_p; }

private:
    IOptionsMgr *m_p;
    bool m_loaded = false;
};

QString guestFolder()
{
    // applicationDirPath() needs the application object, so this works only once main() has made
    // it. The folder goes with the "Guest" name that QGuestOptions logs in with; the two must
    // change together.
    return QCoreApplication::applicationDirPath() + "/Users/Guest";
}

// A plain picture of one colour in the user's folder (or beside it, for paths that climb out).
void writePicture(const QString &path, const QColor &colour, const QSize &size)
{
    // QVERIFY leaves only this function when it fails: the row is marked as failed, but the
    // calling test runs on. It also needs a void return type.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

// The presets are taken by value so that the pointers can refer to elements of this function's own
// copy; they are good only until it returns. The loop has to use references, as a loop over copies
// would store addresses of variables already gone.
template<class T> void writeList(IPresetOptions<T> *options, QList<T> values)
{
    QList<T *> list;
    for (T &value : values)
        list.append(&value);
    QVERIFY(options->writePresets(list, false));
}

tagPen linePen(float width, const QColor &colour, int startCap = CAP_NONE, int endCap = CAP_NONE)
{
    tagPen pen;
    pen.fWidth = width;
    pen.color = colour;
    pen.nStartCap = startCap;
    pen.nEndCap = endCap;
    return pen;
}

// How far a pixel has moved from the preview background towards ink: 0 for background or
// transparent, 1 for full ink. Summed down a column it gives a band's thickness.
double coverage(const QImage &image, int x, int y, const QColor &ink)
{
    // Only the red channel is measured, which is enough for a known ink. Were the background's red
    // 240 and the ink black, the span would be 240 and a pixel with red 120 would count as 0.5.
    const QRgb p = image.pixel(x, y);
    if (qAlpha(p) == 0)
        return 0.0;
    const QColor bg = PreviewCanvas::background();
    const double span = bg.red() - ink.red();
    // An ink with the background's own red leaves no span to measure against, so 0 is returned
    // instead of dividing by zero.
    return span == 0 ? 0.0 : (bg.red() - qRed(p)) / span;
}

// Soft edges add their fraction: ten full pixels and two half-covered ones measure 11. Other ink
// on the same column is added too, so the column has to cross the band alone.
double thicknessAt(const QImage &image, int x, const QColor &ink)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        sum += coverage(image, x, y, ink);
    return sum;
}

// The colour of `stored` laid over the preview background.
QColor over(const QColor &stored)
{
    // Blends each channel by hand. For white with alpha 125, a is 125 / 255, about 0.49; over a
    // channel of 200 that gives 255 * 0.49 + 200 * 0.51, rounded to 227. The result has alpha 255,
    // as previews() expects of a coloured probe.
    const QColor bg = PreviewCanvas::background();
    const double a = stored.alphaF();
    return QColor(qRound(stored.red() * a + bg.red() * (1 - a)), qRound(stored.green() * a + bg.green() * (1 - a)),
        qRound(stored.blue() * a + bg.blue() * (1 - a)));
}

bool near(QRgb p, const QColor &c, int tolerance = 3)
{
    // The tolerance is inclusive and applies to each channel on its own: at 3, 200 matches 203 but
    // not 204. Alpha is not looked at; previews() checks it separately.
    return qAbs(qRed(p) - c.red()) <= tolerance && qAbs(qGreen(p) - c.green()) <= tolerance
        && qAbs(qBlue(p) - c.blue()) <= tolerance;
}

} // namespace

// A point of a preview and what it shows there: an invalid colour means transparent, an
// alpha of 0 means "something opaque, whatever its colour".
struct Probe
{
    QPoint at;
    QColor expected;
};

using Setup = std::function<void(IOptionsMgr *)>;
using Make = std::function<QPixmap(QCustDrawMenu &)>;
using Probes = QList<Probe>;
// Data columns and QFETCH pass values through QVariant, which needs a declared metatype for these.
// The macro specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Make)
Q_DECLARE_METATYPE(Probes)

class TestCustDrawMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void previews_data();
    void previews();
    void bandThickness_data();
    void bandThickness();
    void penWidthRule_data();
    void penWidthRule();
    void textureStrokeWidth_data();
    void textureStrokeWidth();
    void textPresets();
    void iconPreviewsAreWhite_data();
    void iconPreviewsAreWhite();
    void indexOutsideTheListGivesNothing_data();
    void indexOutsideTheListGivesNothing();
    void shortStampListIsNoCrash();
    void previewFollowsRewrittenPreset_data();
    void previewFollowsRewrittenPreset();

private:
    // Kept as long as the test object, because m_entry points into the loaded module.
    QModuleLibrary m_lib {QStringLiteral("Options")};
    OptionsGetInterface m_entry = nullptr;
};

void TestCustDrawMenu::initTestCase()
{
    QVERIFY(m_lib.load());
    m_entry = m_lib.entryPoint<OptionsGetInterface>();
    QVERIFY(m_entry);
    QGuestOptions options(m_entry); // makes the user's folder with its default pictures
    QVERIFY(options.isReady());
    writePicture(guestFolder() + "/Image/Sigil/red40.png", Qt::red, QSize(40, 40));
    // Lands in Users, next to the Guest folder. The file really exists, so the row that stores
    // "../outside.png" shows a path being turned down and not a file that is merely missing.
    writePicture(guestFolder() + "/../outside.png", Qt::red, QSize(40, 40));
}

void TestCustDrawMenu::previews_data()
{
    // The setup and make functions are only stored in the row here; previews() runs them later,
    // first the one that writes the presets, then the one that draws.
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Make>("make");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Probes>("probes");
    QTest::addColumn<QString>("warning");

    const QColor white(255, 255, 255, 255);
    const QColor grey(200, 200, 200);
    const QColor halfWhite(255, 255, 255, 125);
    // Left default so that it is invalid; the colour below is valid although its alpha is 0, which
    // is how previews() tells the two markers apart.
    const QColor transparent;
    const QColor opaque(0, 0, 0, 0);
    // The inner function captures by value: it runs after previews_data() has returned, when
    // references to these parameters would dangle. The other builders below do the same.
    auto pens = [](const QString &type, float width, const QColor &colour) {
        return Setup([=](IOptionsMgr *m) {
            writeList<tagPenNode>(m->getPenOptions(), {{type, linePen(width, colour)}});
        });
    };
    auto pen0 = Make([](QCustDrawMenu &p) { return p.setPenActionAttr(0); });
    auto line0 = Make([](QCustDrawMenu &p) { return p.setBeelineActionAttr(0); });
    auto texture0 = Make([](QCustDrawMenu &p) { return p.setTexturePenActionAttr(0); });
    auto stamp0 = Make([](QCustDrawMenu &p) { return p.setStampActionAttr(0); });
    auto lines = [](const tagPen &pen) {
        return Setup([=](IOptionsMgr *m) { writeList<tagPen>(m->getBeelineOptions(), {pen}); });
    };
    auto textures = [](const QColor &colour, float width, const QString &file) {
        return Setup([=](IOptionsMgr *m) {
            writeList<tagTexturePen>(m->getTexturePenOptions(), {{false, linePen(width, colour), file}});
        });
    };
    auto stamps = [](const QString &path) {
        return Setup([=](IOptionsMgr *m) { writeList<tagSigil>(m->getStampOptions(), {{QSize(40, 40), path}}); });
    };

    // The flat band of a width-10 pen spans y 22 to 32 at x 50; the pen icon stands at (92, 5).
    QTest::newRow("opaque white pen shows grey")
        << pens("flatpen", 10, white) << pen0 << QSize(120, 48) << Probes {{{50, 27}, grey}} << QString();
    // Opaque white turns grey in the row above, but translucent white is expected as a plain
    // blend, which over() works out.
    QTest::newRow("white with alpha 125 stays white") << pens("flatpen", 10, halfWhite) << pen0 << QSize(120, 48)
                                                      << Probes {{{50, 27}, over(halfWhite)}} << QString();
    // With the icon's corner at (92, 5), the probe at (103, 16) falls 11 pixels into it both ways,
    // while (91, 24) is the last column of the stroke before the icon's room begins.
    QTest::newRow("pen icon beside the sample")
        << pens("normalpen", 2, Qt::black) << pen0 << QSize(120, 48)
        << Probes {{{103, 16}, opaque}, {{91, 24}, opaque}, {{118, 16}, transparent}} << QString();
    // With a window parent the icon goes, its room stays: the stroke still ends at x 92.
    QTest::newRow("window parent: no icon") << pens("normalpen", 2, Qt::black) << Make([](QCustDrawMenu &p) {
        // The panel ends with this function, so the picture has to be made inside it.
        QWidget panel;
        p.setWindowParent(&panel);
        return p.setPenActionAttr(0);
    }) << QSize(120, 48) << Probes {{{103, 16}, transparent}, {{91, 24}, opaque}, {{95, 24}, transparent}}
                                            << QString();
    // A missing texture draws the curve in the preset's colour: white as stored, not grey.
    QTest::newRow("white texture pen stays white")
        << textures(white, 20, "Image/Veins/none.png") << texture0 << QSize(120, 48)
        << Probes {{{47, 24}, white}, {{103, 16}, opaque}} << QString("Stored picture \"Image/Veins/none.png\"");
    QTest::newRow("opaque white line shows grey")
        << lines(linePen(4, white)) << line0 << QSize(120, 48) << Probes {{{60, 24}, grey}} << QString();
    // The range is half-open: 2 and 111 are inked, 1 and 112 are clear. Around y 24 a width of 2
    // reaches one pixel up, which leaves (60, 21) clear.
    QTest::newRow("line without markers runs from 2 to 112")
        << lines(linePen(2, Qt::black)) << line0 << QSize(120, 48)
        << Probes {{{2, 24}, Qt::black}, {{111, 24}, Qt::black}, {{1, 24}, transparent}, {{112, 24}, transparent},
               {{60, 21}, transparent}}
        << QString();
    // A width-4 start arrow is the triangle (8, 18), (8, 30), (2, 24); the line begins at x 8.
    QTest::newRow("width-4 start arrow") << lines(linePen(4, Qt::black, CAP_ARROW)) << line0 << QSize(120, 48)
                                         << Probes {{{5, 24}, Qt::black}, {{7, 20}, Qt::black}, {{7, 28}, Qt::black},
                                                {{9, 20}, transparent}, {{0, 24}, transparent}, {{60, 24}, Qt::black}}
                                         << QString();
    // Width 20 is drawn 16 wide, its arrows sized by 16: the start triangle ends at x 26, not 32.
    QTest::newRow("width-20 markers sized by 16")
        << lines(linePen(20, Qt::black, CAP_ARROW, CAP_ARROW)) << line0 << QSize(120, 48)
        << Probes {{{24, 4}, Qt::black}, {{29, 4}, transparent}, {{89, 4}, Qt::black}, {{86, 4}, transparent}}
        << QString();
    // The two ends differ, so each is probed for its own shape. The square is still black at (9,
    // 21) and gone at (11, 21); the round end is black at (108, 24) and clear at (104, 20).
    QTest::newRow("square and round markers")
        << lines(linePen(4, Qt::black, CAP_SQUARE, CAP_ROUND)) << line0 << QSize(120, 48)
        << Probes {{{3, 21}, Qt::black}, {{9, 21}, Qt::black}, {{11, 21}, transparent}, {{108, 24}, Qt::black},
               {{104, 20}, transparent}}
        << QString();
    // The 40 x 40 picture is enlarged to fill x 40 to 88 over the full height. Probes at 41 and 86
    // are red, those at 39 and 88 are clear. The opaque point at (17, 20) belongs to what stands
    // left of the stamp.
    QTest::newRow("stamp drawn 48 x 48") << stamps("Image/Sigil/red40.png") << stamp0 << QSize(100, 48)
                                         << Probes {{{41, 1}, Qt::red}, {{86, 46}, Qt::red}, {{39, 24}, transparent},
                                                {{88, 24}, transparent}, {{17, 20}, opaque}}
                                         << QString();
    QTest::newRow("stamp path with a leading slash")
        << stamps("/Image/Sigil/red40.png") << stamp0 << QSize(100, 48) << Probes {{{64, 24}, Qt::red}} << QString();
    QTest::newRow("default stamp shows") << stamps("Image/Sigil/sigil1.png") << stamp0 << QSize(100, 48)
                                         << Probes {{{64, 24}, opaque}} << QString();
    // The stamp's place stays empty, yet (17, 20) is still opaque: refusing the picture leaves the
    // rest of the preview drawn.
    QTest::newRow("stamp outside the user's folder")
        << stamps("../outside.png") << stamp0 << QSize(100, 48) << Probes {{{64, 24}, transparent}, {{17, 20}, opaque}}
        << QString("Stored picture \"../outside.png\"");
    QTest::newRow("missing stamp picture")
        << stamps("Image/Sigil/none.png") << stamp0 << QSize(100, 48) << Probes {{{64, 24}, transparent}}
        << QString("Stored picture \"Image/Sigil/none.png\"");
}

// The order is fixed: log in, write the presets, announce the expected warning, draw, then read
// pixels. Each row gets a new manager and painter, so nothing kept inside a painter object passes
// to the next row.
void TestCustDrawMenu::previews()
{
    QFETCH(Setup, setup);
    QFETCH(Make, make);
    QFETCH(QSize, size);
    QFETCH(Probes, probes);
    QFETCH(QString, warning);
    QGuestOptions options(m_entry);
    QVERIFY(options.isReady());
    setup(options.get());
    // An announced message that does not come fails the test, so the warning is required and not
    // just tolerated. The text is escaped because the stored paths contain dots, which a pattern
    // would take as any character.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + QRegularExpression::escape(warning)));
    QCustDrawMenu painter(options.get());
    const QPixmap pixmap = make(painter);
    QCOMPARE(pixmap.size(), size);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (const Probe &probe : probes) {
        const QRgb p = image.pixel(probe.at);
        const QString where = QStringLiteral("at %1,%2: %3").arg(probe.at.x()).arg(probe.at.y()).arg(p, 8, 16);
        // This has to be asked before the colour match: the channels of an invalid colour read as
        // black, and the last branch would look for black ink.
        if (!probe.expected.isValid())
            QVERIFY2(qAlpha(p) == 0, qPrintable(where));
        else if (probe.expected.alpha() == 0)
            QVERIFY2(qAlpha(p) == 255, qPrintable(where));
        else
            QVERIFY2(qAlpha(p) == 255 && near(p, probe.expected), qPrintable(where));
    }
}

void TestCustDrawMenu::bandThickness_data()
{
    QTest::addColumn<QString>("penType");
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("column");
    QTest::addColumn<double>("thickness");

    // A flat pen of width 30 is first sampled 22, then its band drawn 20 + (22 - 20) / 2 wide.
    QTest::newRow("flat 30") << "flatpen" << 30.0f << 50 << 21.0;
    QTest::newRow("flat 18") << "flatpen" << 18.0f << 50 << 18.0;
    QTest::newRow("flat 4") << "flatpen" << 4.0f << 50 << 4.0;
    // Lines have a limit of their own, 16: a width of 20 is cut to it and 6 stays.
    QTest::newRow("line 20") << "line" << 20.0f << 60 << 16.0;
    QTest::newRow("line 6") << "line" << 6.0f << 60 << 6.0;
}

void TestCustDrawMenu::bandThickness()
{
    QFETCH(QString, penType);
    QFETCH(float, width);
    QFETCH(int, column);
    QFETCH(double, thickness);
    QGuestOptions options(m_entry);
    QVERIFY(options.isReady());
    // Made before the presets are written, which works because the painter reads them when a
    // preview is asked for.
    QCustDrawMenu painter(options.get());
    QPixmap pixmap;
    if (penType == "line") {
        writeList<tagPen>(options.get()->getBeelineOptions(), {linePen(width, Qt::black)});
        pixmap = painter.setBeelineActionAttr(0);
    } else {
        writeList<tagPenNode>(options.get()->getPenOptions(), {{penType, linePen(width, Qt::black)}});
        pixmap = painter.setPenActionAttr(0);
    }
    const double measured = thicknessAt(pixmap.toImage().convertToFormat(QImage::Format_ARGB32), column, Qt::black);
    // The margin takes up rounding at soft edges but stays under one pixel, so a band of 20 or 22
    // cannot pass for 21.
    QVERIFY2(qAbs(measured - thickness) < 0.6, qPrintable(QString::number(measured)));
}

void TestCustDrawMenu::penWidthRule_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("sampled");
    // Above 18 the rows fit 18 + (width - 18) / 3: 30 gives 18 + 4 = 22 and 21 gives 18 + 1 = 19.
    // At 18 the formula gives 18 again, so there is no jump.
    QTest::newRow("30") << 30 << 22;
    QTest::newRow("21") << 21 << 19;
    QTest::newRow("18 stays") << 18 << 18;
    QTest::newRow("2 stays") << 2 << 2;
}

// drawPen hands back the pen it drew with: round caps and joins and the sampled width.
void TestCustDrawMenu::penWidthRule()
{
    QFETCH(int, width);
    QFETCH(int, sampled);
    QCustDrawMenu painter(nullptr);
    // Left unfilled, because only the pen is examined afterwards and not the picture.
    QPixmap pixmap(120, 48);
    QRect rect(0, 0, 120, 48);
    QPen pen(Qt::black, width);
    QString icon = QStringLiteral(":/normalPen.png");
    painter.drawPen(&pixmap, rect, pen, icon, QStringLiteral("normalpen"), QString(), 0);
    QCOMPARE(pen.width(), sampled);
    // A pen made from a colour and a width starts with a square cap and a bevel join, so the round
    // ones can come only from drawPen.
    QCOMPARE(pen.capStyle(), Qt::RoundCap);
    QCOMPARE(pen.joinStyle(), Qt::RoundJoin);
}

void TestCustDrawMenu::textureStrokeWidth_data()
{
    QTest::addColumn<float>("width");
    // From 4 up the rows fit the sampled width less 4: 10 gives 6, 4 gives 0, and 30, sampled as
    // 22, gives 18. Width 3 gives 1 instead, and widths 1 and 0 end at 0, which QPen draws as a
    // one-pixel cosmetic line.
    QTest::addColumn<float>("stroke");
    QTest::newRow("1 is a hairline") << 1.0f << 0.0f;
    QTest::newRow("3") << 3.0f << 1.0f;
    QTest::newRow("4") << 4.0f << 0.0f;
    QTest::newRow("10") << 10.0f << 6.0f;
    QTest::newRow("0 is no negative width") << 0.0f << 0.0f;
    QTest::newRow("30 sampled 22 first") << 30.0f << 18.0f;
}

void TestCustDrawMenu::textureStrokeWidth()
{
    QFETCH(float, width);
    QFETCH(float, stroke);
    // A negative pen width makes the painter complain; no width may get there.
    QTest::failOnWarning(QRegularExpression("QPen"));
    QGuestOptions options(m_entry);
    QVERIFY(options.isReady());
    writeList<tagTexturePen>(
        options.get()->getTexturePenOptions(), {{true, linePen(width, Qt::blue), "Image/Veins/veins0.bmp"}});
    QCustDrawMenu painter(options.get());
    QVERIFY(!painter.setTexturePenActionAttr(0).isNull());
    QCOMPARE(painter.textureStrokeWidth(), stroke);
}

void TestCustDrawMenu::textPresets()
{
    QGuestOptions options(m_entry);
    QVERIFY(options.isReady());
    // The last number in each preset is the style: 5 comes back bold and underlined, 2 italic
    // only.
    writeList<tagText>(options.get()->getTextOptions(),
        {{"Monospace", 24, QColor(255, 255, 255, 255), 5}, {"Serif", 16, QColor(0, 0, 255, 125), 2}});
    QCustDrawMenu painter(options.get());

    QString label;
    QFont font;
    font.setStretch(QFont::Condensed);
    QColor colour;
    painter.setTextActionAttr(0, label, font, colour);
    QCOMPARE(label, QStringLiteral("Monospace(24)"));
    QCOMPARE(font.family(), QStringLiteral("Monospace"));
    QCOMPARE(font.pointSize(), 24);
    QCOMPARE(font.weight(), QFont::Bold);
    QVERIFY(!font.italic());
    QVERIFY(font.underline());
    QCOMPARE(font.stretch(), int(QFont::Condensed)); // other properties stay
    QCOMPARE(colour, QColor(200, 200, 200, 255));

    // The same font goes in again, still bold and underlined from the first call, so the second
    // preset must clear those two as well as set italic.
    painter.setTextActionAttr(1, label, font, colour);
    QCOMPARE(label, QStringLiteral("Serif(16)"));
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(font.italic());
    QVERIFY(!font.underline());
    QCOMPARE(colour, QColor(0, 0, 255, 125));

    // Outside the list the arguments stay as they were.
    painter.setTextActionAttr(2, label, font, colour);
    QCOMPARE(label, QStringLiteral("Serif(16)"));
    QCOMPARE(font.pointSize(), 16);
    QCOMPARE(colour, QColor(0, 0, 255, 125));

    const QPixmap pixmap = painter.setTextActionAttr(0);
    QCOMPARE(pixmap.size(), QSize(120, 28));
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int grey = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Only fully opaque pixels of exactly this grey count, so the soft edges of the letters
        // are left out. The condition is added as 1 or 0.
        for (int x = 0; x < image.width(); ++x)
            grey += qAlpha(image.pixel(x, y)) == 255 && near(image.pixel(x, y), QColor(200, 200, 200), 0);
    }
    QVERIFY2(grey > 20, "the label is drawn in grey");
    QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
}

void TestCustDrawMenu::iconPreviewsAreWhite_data()
{
    QTest::addColumn<bool>("eraser");
    QTest::addColumn<int>("index");
    for (int i = 0; i < 4; ++i)
        QTest::addRow("eraser %d", i) << true << i;
    for (int i = 0; i < 8; ++i)
        QTest::addRow("shape %d", i) << false << i;
}

void TestCustDrawMenu::iconPreviewsAreWhite()
{
    QFETCH(bool, eraser);
    QFETCH(int, index);
    QCustDrawMenu painter(nullptr);
    const QPixmap pixmap = eraser ? painter.setEraserActionAttr(index) : painter.setGeometriceActionAttr(index);
    QCOMPARE(pixmap.size(), QSize(58, 48));
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // This point lies right of the 48-pixel square searched for ink below. It has to be opaque
    // white, unlike the empty parts of a pen preview, which are transparent.
    QCOMPARE(image.pixel(55, 45), qRgba(255, 255, 255, 255));
    int ink = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    }
    QVERIFY2(ink > 20, "the picture is drawn");
}

void TestCustDrawMenu::indexOutsideTheListGivesNothing_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<int>("index");
    // Each outer lambda captures nothing, so it converts to a plain function pointer; the index is
    // bound by value in the Make it returns.
    const QList<QPair<const char *, Make (*)(int)>> kinds {
        {"pen", [](int i) { return Make([i](QCustDrawMenu &p) { return p.setPenActionAttr(i); }); }},
        {"texture", [](int i) { return Make([i](QCustDrawMenu &p) { return p.setTexturePenActionAttr(i); }); }},
        {"line", [](int i) { return Make([i](QCustDrawMenu &p) { return p.setBeelineActionAttr(i); }); }},
        {"stamp", [](int i) { return Make([i](QCustDrawMenu &p) { return p.setStampActionAttr(i); }); }},
        {"text", [](int i) { return Make([i](QCustDrawMenu &p) { return p.setTextActionAttr(i); }); }},
        {"eraser", [](int i) { return Make([i](QCustDrawMenu &p) { return p.setEraserActionAttr(i); }); }},
        {"shape", [](int i) { return Make([i](QCustDrawMenu &p) { return p.setGeometriceActionAttr(i); }); }},
    };
    // Eight pens and lines, three texture pens and stamps, six texts, four erasers, eight shapes.
    const QList<int> ends {8, 3, 8, 3, 6, 4, 8};
    // The counts run parallel to the kinds, so a new kind needs its count at the same position. A
    // count is also the first index past the end: pens go from 0 to 7, and 8 must give nothing.
    for (int k = 0; k < kinds.size(); ++k) {
        QTest::addRow("%s -1", kinds[k].first) << kinds[k].second(-1) << -1;
        QTest::addRow("%s %d", kinds[k].first, ends[k]) << kinds[k].second(ends[k]) << ends[k];
    }
}

void TestCustDrawMenu::indexOutsideTheListGivesNothing()
{
    QFETCH(Make, make);
    QGuestOptions options(m_entry);
    QVERIFY(options.isReady());
    QCustDrawMenu painter(options.get());
    QVERIFY(make(painter).isNull());
}

// A hand-edited options file may keep fewer stamps than the menus and panels show.
void TestCustDrawMenu::shortStampListIsNoCrash()
{
    QGuestOptions options(m_entry);
    QVERIFY(options.isReady());
    // Two presets leave 1 as the last index, so 2, which a list of three stamps would still hold,
    // is now one past the end.
    writeList<tagSigil>(options.get()->getStampOptions(),
        {{QSize(40, 40), "Image/Sigil/sigil0.png"}, {QSize(40, 40), "Image/Sigil/sigil1.png"}});
    QCustDrawMenu painter(options.get());
    QVERIFY(!painter.setStampActionAttr(1).isNull());
    QVERIFY(painter.setStampActionAttr(2).isNull());
}

void TestCustDrawMenu::previewFollowsRewrittenPreset_data()
{
    QTest::addColumn<Setup>("before");
    QTest::addColumn<Setup>("after");
    QTest::addColumn<Make>("make");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");

    auto line = [](const QColor &c) {
        return Setup([=](IOptionsMgr *m) { writeList<tagPen>(m->getBeelineOptions(), {linePen(4, c)}); });
    };
    auto stamp = [](const QString &path) {
        return Setup([=](IOptionsMgr *m) { writeList<tagSigil>(m->getStampOptions(), {{QSize(40, 40), path}}); });
    };
    auto texture = [](const QColor &c, const QString &path) {
        return Setup([=](IOptionsMgr *m) {
            writeList<tagTexturePen>(m->getTexturePenOptions(), {{false, linePen(20, c), path}});
        });
    };
    // The picture file itself is rewritten under the same stored path.
    auto picture = [](const QString &stored, const QColor &c, int side) {
        // The manager is not used: the stored preset stays as it is and only the file changes. In
        // the rows that rewrite a file the side changes too, from 40 to 30 and from 8 to 16.
        return Setup([=](IOptionsMgr *) { writePicture(guestFolder() + "/" + stored, c, QSize(side, side)); });
    };
    // Runs a before b; the rows use it to put the picture on disk before the preset that names it.
    auto both = [](Setup a, Setup b) {
        return Setup([=](IOptionsMgr *m) {
            a(m);
            b(m);
        });
    };
    const Make line0([](QCustDrawMenu &p) { return p.setBeelineActionAttr(0); });
    const Make stamp0([](QCustDrawMenu &p) { return p.setStampActionAttr(0); });
    const Make texture0([](QCustDrawMenu &p) { return p.setTexturePenActionAttr(0); });

    QTest::newRow("line colour") << line(Qt::black) << line(Qt::red) << line0 << QPoint(60, 24) << QColor(Qt::black)
                                 << QColor(Qt::red);
    QTest::newRow("stamp path") << both(picture("Image/Sigil/blue.png", Qt::blue, 40), stamp("Image/Sigil/red40.png"))
                                << stamp("Image/Sigil/blue.png") << stamp0 << QPoint(64, 24) << QColor(Qt::red)
                                << QColor(Qt::blue);
    QTest::newRow("stamp file rewritten")
        << both(picture("Image/Sigil/swap.png", Qt::red, 40), stamp("Image/Sigil/swap.png"))
        << picture("Image/Sigil/swap.png", Qt::green, 30) << stamp0 << QPoint(64, 24) << QColor(Qt::red)
        << QColor(Qt::green);
    // Neither step creates gone.png, so both previews show the pen's colour and the change comes
    // from the preset alone.
    QTest::newRow("texture colour") << texture(Qt::red, "Image/Veins/gone.png")
                                    << texture(Qt::blue, "Image/Veins/gone.png") << texture0 << QPoint(47, 24)
                                    << QColor(Qt::red) << QColor(Qt::blue);
    // The pen's colour is black while red and then green are expected, so falling back to the
    // pen's colour cannot satisfy the probe.
    QTest::newRow("texture file rewritten")
        << both(picture("Image/Veins/swap.png", Qt::red, 8), texture(Qt::black, "Image/Veins/swap.png"))
        << picture("Image/Veins/swap.png", Qt::green, 16) << texture0 << QPoint(47, 24) << QColor(Qt::red)
        << QColor(Qt::green);
}

// Panels repaint on every hover: what they show must follow the presets and the files they name.
void TestCustDrawMenu::previewFollowsRewrittenPreset()
{
    QFETCH(Setup, before);
    QFETCH(Setup, after);
    QFETCH(Make, make);
    QFETCH(QPoint, at);
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    // A texture that cannot be read shows the pen's colour; it is reported once.
    if (QByteArray(QTest::currentDataTag()) == "texture colour")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Stored picture \"Image/Veins/gone.png\""));
    QGuestOptions options(m_entry);
    QVERIFY(options.isReady());
    // One painter serves both drawings, and nothing tells it of the change in between. Anything
    // stale it kept from the first would show up as the old colour in the second.
    QCustDrawMenu painter(options.get());
    before(options.get());
    const QRgb p1 = make(painter).toImage().pixel(at);
    QVERIFY2(near(p1, first), qPrintable(QString::number(p1, 16)));
    after(options.get());
    const QRgb p2 = make(painter).toImage().pixel(at);
    QVERIFY2(near(p2, second), qPrintable(QString::number(p2, 16)));
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // A true result means that the run is already finished and its exit code filled in, so this
    // process returns before it makes an application. Only on false does it go on to the tests.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {QStringLiteral("Options")}))
        return exitCode;
    QApplication app(argc, argv);
    TestCustDrawMenu test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_custdrawmenu.moc"
