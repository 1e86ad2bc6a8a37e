// The preset menus' style on its own: sizes, metrics and the drawing of one menu item into an
// image, offscreen.
#include "qmenustyle.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QtTest>

namespace {

// QRect edges are inclusive, so right() is 199 and bottom() is 49. The item's rectangle and the
// image from paint() share this size, so a pixel position in the image is also a position in the
// item.
const QRect kItemRect(0, 0, 200, 50);

// Joins the four parts of a preset text: label, font, colour and flag. QFont::toString() separates
// its own fields with commas, so with the fonts used here an extra slash can only come from the
// label.
QString presetText(const QString &label, const QFont &font, const QString &color, const QString &flag)
{
    return label + QLatin1Char('/') + font.toString() + QLatin1Char('/') + color + QLatin1Char('/') + flag;
}

QIcon solidIcon(const QSize &size, const QColor &color)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// A plain left-to-right item, enabled, neither checkable nor selected and without an icon. The
// tests change just the fields they are about, so a new default here affects the size tests and
// the drawing tests alike.
QStyleOptionMenuItem menuItem(const QString &text = QString())
{
    QStyleOptionMenuItem option;
    option.rect = kItemRect;
    option.state = QStyle::State_Enabled;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    option.text = text;
    option.font = QApplication::font();
    option.palette = QApplication::palette();
    option.direction = Qt::LeftToRight;
    return option;
}

// Starts from an almost black fill that stands for "not painted", which otherOptionsDrawNothing()
// counts afterwards. The painter has to end before the image is handed out, as it still works on
// that image until then.
QImage paint(QMenuStyle &style, const QStyleOption &option, QStyle::ControlElement element = QStyle::CE_MenuItem)
{
    QImage image(kItemRect.size(), QImage::Format_ARGB32);
    image.fill(QColor(1, 2, 3));
    QPainter painter(&image);
    style.drawControl(element, &option, &painter);
    painter.end();
    return image;
}

// Pixels close to the colour, within a tolerance for antialiasing.
int countNear(const QImage &image, const QColor &color, int tolerance = 40)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Each channel is compared separately and alpha is ignored. With the default tolerance
            // of 40, pure red accepts (215, 40, 40) but not (214, 0, 0).
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - color.red()) <= tolerance && qAbs(c.green() - color.green()) <= tolerance
                && qAbs(c.blue() - color.blue()) <= tolerance)
                ++count;
        }
    return count;
}

// All three channels must be below 120, so a saturated colour such as pure red is not dark. The
// unpainted fill of paint() is dark, however: a pixel the style leaves alone would look like a
// tick.
bool isDark(const QColor &color)
{
    return color.red() < 120 && color.green() < 120 && color.blue() < 120;
}

} // namespace

// QtTest runs each "_data" slot first and then its test once per row. Every test makes its own
// QMenuStyle, so the state they share is that of the application, above all the global pixmap
// cache.
class MenuStyleTest : public QObject
{
    Q_OBJECT

private slots:
    void pixelMetrics_data();
    void pixelMetrics();
    void itemSizes_data();
    void itemSizes();
    void tickFollowsCheckAndDirection_data();
    void tickFollowsCheckAndDirection();
    void selectedItemGetsCachedGradient();
    void iconIsCentredAndAlone();
    void presetTextDrawsLabelInItsColour_data();
    void presetTextDrawsLabelInItsColour();
    void disabledTextGetsShadow_data();
    void disabledTextGetsShadow();
    void otherOptionsDrawNothing();
    void explainText_data();
    void explainText();
};

void MenuStyleTest::pixelMetrics_data()
{
    QTest::addColumn<int>("metric");
    QTest::addColumn<int>("expected");
    // A separate Fusion style supplies the expected values for whatever is passed on to the base.
    // Asking it at run time keeps the rows right where such a metric depends on the screen. The
    // caller owns what create() returns.
    QScopedPointer<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QTest::newRow("small icon") << int(QStyle::PM_SmallIconSize) << 48;
    QTest::newRow("frame width") << int(QStyle::PM_DefaultFrameWidth) << 3;
    QTest::newRow("menu margin is the base's")
        << int(QStyle::PM_MenuHMargin) << fusion->pixelMetric(QStyle::PM_MenuHMargin);
    QTest::newRow("scroll bar is the base's")
        << int(QStyle::PM_ScrollBarExtent) << fusion->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void MenuStyleTest::pixelMetrics()
{
    QFETCH(int, metric);
    QFETCH(int, expected);
    QMenuStyle style;
    QCOMPARE(style.pixelMetric(QStyle::PixelMetric(metric)), expected);
}

void MenuStyleTest::itemSizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("iconSize");
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("expected");

    const QFont plain = QApplication::font();
    // A text item is as wide as the text's bounding rectangle plus 35 and always 25 high: a text
    // 80 wide gives 115 x 25.
    const auto textSize = [](const QFont &font, const QString &text) {
        return QSize(QFontMetrics(font).boundingRect(text).width() + 35, 25);
    };
    QFont mono(QStringLiteral("Monospace"), 24);
    mono.setBold(true);
    // The preset text carries the font at 24 points, yet the item is expected to be measured with
    // the same family and weight at 12.
    QFont monoAt12 = mono;
    monoAt12.setPointSize(12);
    const int normal = int(QStyleOptionMenuItem::Normal);

    // With an icon the item grows by 43 in width and 2 in height: 120 x 48 becomes 163 x 50, and
    // 58 x 48 in the next row becomes 101 x 50, whatever the text says.
    QTest::newRow("preview icon") << QString() << QSize(120, 48) << normal << QSize(163, 50);
    QTest::newRow("icon wins over text") << QStringLiteral("Customize...") << QSize(58, 48) << normal << QSize(101, 50);
    // A default QSize is -1 x -1 and therefore invalid, which itemSizes() takes as "no icon".
    QTest::newRow("plain text") << QStringLiteral("Customize...") << QSize() << normal
                                << textSize(plain, QStringLiteral("Customize..."));
    QTest::newRow("preset text at 12 points")
        << presetText(QStringLiteral("Monospace(24)"), mono, QStringLiteral("#ff0000"), QStringLiteral("true"))
        << QSize() << normal << textSize(monoAt12, QStringLiteral("Monospace(24)"));
    // The slash in the label makes five parts: "A", "B(24)", the font, the colour and "true". The
    // text is then no preset, and the whole string is measured in the plain font.
    const QString fiveParts
        = presetText(QStringLiteral("A/B(24)"), mono, QStringLiteral("#ff0000"), QStringLiteral("true"));
    QTest::newRow("label with a slash is shown whole") << fiveParts << QSize() << normal << textSize(plain, fiveParts);
    // Four parts alone do not make a preset; the last one must also be "true".
    const QString notTrue
        = presetText(QStringLiteral("Monospace(24)"), mono, QStringLiteral("#ff0000"), QStringLiteral("false"));
    QTest::newRow("four parts without true are plain") << notTrue << QSize() << normal << textSize(plain, notTrue);

    QMenuStyle base;
    // The option and the contents size of 10 x 2 must match what itemSizes() passes to the style,
    // or the two results could not be compared.
    QStyleOptionMenuItem separator = menuItem();
    separator.menuItemType = QStyleOptionMenuItem::Separator;
    QScopedPointer<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QTest::newRow("separator is the base's") << QString() << QSize() << int(QStyleOptionMenuItem::Separator)
                                             << fusion->sizeFromContents(QStyle::CT_MenuItem, &separator, QSize(10, 2));
    QStyleOptionMenuItem submenu = menuItem(QStringLiteral("Zoom"));
    submenu.menuItemType = QStyleOptionMenuItem::SubMenu;
    QTest::newRow("submenu is the base's") << QStringLiteral("Zoom") << QSize() << int(QStyleOptionMenuItem::SubMenu)
                                           << fusion->sizeFromContents(QStyle::CT_MenuItem, &submenu, QSize(10, 2));
}

void MenuStyleTest::itemSizes()
{
    QFETCH(QString, text);
    QFETCH(QSize, iconSize);
    QFETCH(int, type);
    QFETCH(QSize, expected);
    QMenuStyle style;
    QStyleOptionMenuItem option = menuItem(text);
    option.menuItemType = QStyleOptionMenuItem::MenuItemType(type);
    // Without this check an invalid size would reach solidIcon(); skipping it leaves the option's
    // icon null, which selects the text branch.
    if (iconSize.isValid())
        option.icon = solidIcon(iconSize, Qt::blue);
    // The contents size matters only to the rows answered by the base style; for normal items the
    // expected size comes from icon or text alone.
    QCOMPARE(style.sizeFromContents(QStyle::CT_MenuItem, &option, QSize(10, 2)), expected);
}

void MenuStyleTest::tickFollowsCheckAndDirection_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("checked") << true << false;
    QTest::newRow("unchecked") << false << false;
    QTest::newRow("checked, right to left") << true << true;
}

void MenuStyleTest::tickFollowsCheckAndDirection()
{
    QFETCH(bool, checked);
    QFETCH(bool, rightToLeft);
    QMenuStyle style;
    QStyleOptionMenuItem option = menuItem();
    // A white icon and no text leave the tick as the only thing that may be dark at the sampled
    // points.
    option.icon = solidIcon(QSize(2, 2), Qt::white);
    option.checkType = QStyleOptionMenuItem::NonExclusive;
    option.checked = checked;
    option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    const QImage image = paint(style, option);
    // The check rectangle is 13 x 13 at (7, cy - 6); the tick's first stroke passes through
    // (cx + 2, ct + 10). Mirrored, the rectangle sits at the right edge, the tick unchanged.
    const int ct = (kItemRect.top() + kItemRect.bottom()) / 2 - 6;
    // With the item's top at 0 and bottom at 49, ct is 24 - 6 = 18, so the left sample is the
    // pixel (9, 28).
    const int left = 7 + 2;
    // Mirrored, the rectangle spans x 180 to 192, as far from the right edge as 7 to 19 is from
    // the left. The stroke is not flipped, so the sample is again 2 from the rectangle's left
    // side: 199 - 19 + 2 = 182.
    const int mirrored = kItemRect.right() - (7 + 12) + 2;
    const QColor onLeft = image.pixelColor(left, ct + 10);
    const QColor onRight = image.pixelColor(mirrored, ct + 10);
    // Both sides are checked in every row, so a tick drawn on the wrong side fails as well as a
    // missing one. A light result also shows that the background was painted there.
    QCOMPARE(isDark(onLeft), checked && !rightToLeft);
    QCOMPARE(isDark(onRight), checked && rightToLeft);
}

void MenuStyleTest::selectedItemGetsCachedGradient()
{
    // The cache belongs to the whole application; emptied first, it can only hold a gradient that
    // this test has drawn.
    QPixmapCache::clear();
    QMenuStyle style;
    QStyleOptionMenuItem option = menuItem(QStringLiteral("Customize..."));
    option.state |= QStyle::State_Selected;
    // A fixed highlight makes the gradient's colours, and with them the cache key, independent of
    // the platform's palette.
    option.palette.setColor(QPalette::Highlight, QColor(40, 90, 200));
    const QImage image = paint(style, option);
    const QColor top = QColor(40, 90, 200).lighter(105);
    const QColor bottom = QColor(40, 90, 200).darker(110);
    // The key must match the style's own format to the letter. It begins with "200x50-" and goes
    // on with both colours in hexadecimal, so items of another size or palette get an entry of
    // their own.
    const QString key
        = QString::asprintf("%dx%d-%x-%x", kItemRect.width(), kItemRect.height(), top.rgba(), bottom.rgba());
    QPixmap cached;
    QVERIFY(QPixmapCache::find(key, &cached));
    QCOMPARE(cached.size(), kItemRect.size());
    // The copy is a single pixel, so the count is 1 or 0. The tolerance of 2 allows for rounding
    // in the gradient, and the right edge is clear of the text.
    QCOMPARE(countNear(image.copy(kItemRect.right(), 0, 1, 1), top, 2), 1);
    QCOMPARE(countNear(image.copy(kItemRect.right(), kItemRect.bottom(), 1, 1), bottom, 2), 1);
    // Not selected: the lightened window colour, no gradient.
    QPixmapCache::clear();
    option.state &= ~QStyle::State_Selected;
    const QImage plain = paint(style, option);
    // This holds only because the cache was emptied again; the entry from the selected item would
    // still be found otherwise.
    QVERIFY(!QPixmapCache::find(key, &cached));
    // A flat fill involves no rounding, so the colour is compared exactly here.
    QCOMPARE(plain.pixel(kItemRect.right(), 0), option.palette.color(QPalette::Window).lighter(103).rgb());
}

void MenuStyleTest::iconIsCentredAndAlone()
{
    QMenuStyle style;
    QStyleOptionMenuItem option = menuItem(QStringLiteral("Customize..."));
    // The option has both a text and an icon; the icon must suppress the text.
    option.icon = solidIcon(QSize(20, 10), Qt::red);
    const QImage image = paint(style, option);
    // Icon area from x 18 to 205 over the full height: its centre is (111, 24).
    QCOMPARE(image.pixelColor(102, 20), QColor(Qt::red));
    // Centred on (111, 24), the 20 x 10 picture covers x 102 to 121 and y 20 to 29. These are its
    // opposite corners, and the two checks that follow look just outside them.
    QCOMPARE(image.pixelColor(121, 29), QColor(Qt::red));
    QVERIFY(image.pixelColor(101, 20) != QColor(Qt::red));
    QVERIFY(image.pixelColor(122, 30) != QColor(Qt::red));
    // No text: the only colours are the background and the picture.
    QCOMPARE(countNear(image, Qt::black, 60), 0);
}

void MenuStyleTest::presetTextDrawsLabelInItsColour_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("red");
    // The preset's colour has to survive selection too, which is why both states expect red.
    QTest::newRow("preset") << "true" << false << true;
    QTest::newRow("preset, selected") << "true" << true << true;
    QTest::newRow("not true: plain black text") << "false" << false << false;
}

void MenuStyleTest::presetTextDrawsLabelInItsColour()
{
    QFETCH(QString, flag);
    QFETCH(bool, selected);
    QFETCH(bool, red);
    QMenuStyle style;
    QFont font(QStringLiteral("DejaVu Sans"), 30);
    QStyleOptionMenuItem option = menuItem(presetText(QStringLiteral("Ab"), font, QStringLiteral("#ff0000"), flag));
    if (selected)
        option.state |= QStyle::State_Selected;
    const QImage image = paint(style, option);
    // Antialiasing leaves few pixels of the pure colour, hence the wide tolerance and a threshold
    // of more than 5 instead of an exact count.
    QCOMPARE(countNear(image, Qt::red, 60) > 5, red);
    // The text must be drawn in one colour or the other: a preset leaves no black, a plain text
    // leaves no red and must show black.
    QCOMPARE(countNear(image, Qt::black, 60) > 5, !red);
}

void MenuStyleTest::disabledTextGetsShadow_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("shadow");
    QTest::newRow("disabled") << false << false << true;
    QTest::newRow("disabled, selected") << false << true << false;
    QTest::newRow("enabled") << true << false << false;
}

void MenuStyleTest::disabledTextGetsShadow()
{
    QFETCH(bool, enabled);
    QFETCH(bool, selected);
    QFETCH(bool, shadow);
    QMenuStyle style;
    // In Qt menu texts the part after the tab is the shortcut, so both parts are present while the
    // shadow is looked for.
    QStyleOptionMenuItem option = menuItem(QStringLiteral("Customize...\tCtrl+K"));
    // The state is replaced, not extended, because menuItem() has already set the enabled flag.
    option.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
    if (selected)
        option.state |= QStyle::State_Selected;
    // Pure green stands for the palette's light role and is used nowhere else in the item, so
    // green pixels can only be the shadow.
    option.palette.setColor(QPalette::Light, QColor(0, 255, 0));
    const QImage image = paint(style, option);
    QCOMPARE(countNear(image, QColor(0, 255, 0), 30) > 5, shadow);
}

void MenuStyleTest::otherOptionsDrawNothing()
{
    QMenuStyle style;
    // A bare QStyleOption carries no menu item data, so the style has nothing to draw from and
    // must leave the image alone.
    QStyleOption option;
    option.rect = kItemRect;
    option.state = QStyle::State_Enabled;
    const QImage image = paint(style, option);
    // With a tolerance of 0, all 200 x 50 = 10000 pixels must still have the exact fill colour.
    QCOMPARE(countNear(image, QColor(1, 2, 3), 0), kItemRect.width() * kItemRect.height());
}

void MenuStyleTest::explainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    // The text is cut at its first slash. Without a slash it comes back whole, and with a leading
    // one nothing is left.
    QTest::newRow("preset") << "Serif(24)/Serif,24,-1,5,400,0,0,0,0,0,0,0,0,0,0,1/#c8c8c8/true"
                            << "Serif(24)";
    QTest::newRow("no slash") << "Customize..."
                              << "Customize...";
    QTest::newRow("leading slash") << "/x"
                                   << "";
}

void MenuStyleTest::explainText()
{
    QFETCH(QString, text);
    QFETCH(QString, label);
    QCOMPARE(QMenuStyle::explainText(text), label);
}

// The macro creates the QApplication that fonts, palettes and pixmaps need. The moc include after
// it is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(MenuStyleTest)
#include "tst_menustyle.moc"
