/*
 * Measures and paints the items of styled menus and leaves other elements to a Fusion base style.
 * Sizing and painting share two helpers, readPresetText() for encoded texts and largestPixmap()
 * for pictures, so that what sizeFromContents() reserves matches what drawControl() paints; a
 * change to one method usually needs the same change in the other. Painting goes from background
 * to tick to either picture or text. The only state kept between paints is the highlight gradients
 * in Qt's application-wide pixmap cache.
 */
#include "qmenustyle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QWidget>

namespace {

constexpr int kMenuCheckSize = 13;
constexpr int kMenuLabelPointSize = 12;

// A text that carries its own presentation: label, font, colour and "true".
struct PresetText
{
    bool styled = false;
    QString label;
    QFont font;
    QColor color;
};

// Takes a text apart at each "/". "Title/Arial,20/#ff0000/true" gives the label Title in red Arial
// at 12 points. Empty parts count, so a preset may have an empty label, while a label that
// contains "/" makes five parts and is treated as ordinary text.
PresetText readPresetText(const QString &text)
{
    PresetText preset;
    const QStringList parts = text.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    // Any other count, or a last part other than "true", is an ordinary text shown whole.
    if (parts.size() != 4 || parts.at(3) != QLatin1String("true"))
        return preset;
    preset.styled = true;
    preset.label = parts.at(0);
    preset.font.fromString(parts.at(1));
    // Has to follow fromString(), which sets the size named in the text. Text items get a fixed
    // height of 25 whatever that size is.
    preset.font.setPointSize(kMenuLabelPointSize);
    // A colour that cannot be parsed gives an invalid QColor, which drawControl() replaces with
    // black.
    preset.color = QColor(parts.at(2));
    return preset;
}

// Each half is rounded down before the sum, so two channels of 255 give 127 + 127 = 254.
QColor blendHalf(const QColor &a, const QColor &b)
{
    return QColor((a.red() * 50) / 100 + (b.red() * 50) / 100, (a.green() * 50) / 100 + (b.green() * 50) / 100,
        (a.blue() * 50) / 100 + (b.blue() * 50) / 100, (a.alpha() * 50) / 100 + (b.alpha() * 50) / 100);
}

// An icon made from pixmaps is not scaled up, so asking for 1024x1024 returns its largest picture,
// for example 48x48. The second request uses that picture's logical size, which is smaller than
// its pixel size when the device pixel ratio is above 1.
QPixmap largestPixmap(const QIcon &icon, QIcon::Mode mode)
{
    const QPixmap first = icon.pixmap(QSize(1024, 1024), mode, QIcon::Off);
    return icon.pixmap(first.deviceIndependentSize().toSize(), mode, QIcon::Off);
}

QPixmap highlightGradient(int w, int h, const QColor &top, const QColor &bottom)
{
    // The key has to name everything the picture depends on. Size and both colours are in it, so a
    // palette change or a wider menu gets its own entry; a further drawing parameter would have to
    // be added here.
    const QString key = QString::asprintf("%dx%d-%x-%x", w, h, top.rgba(), bottom.rgba());
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QPixmap pixmap(w, h);
    // A new QPixmap has undefined contents, and a translucent highlight colour would let them show
    // through.
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    QLinearGradient gradient((w - 1) / 2, 0, (w - 1) / 2, h - 1);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(pixmap.rect(), gradient);
    // Painting must have ended before the pixmap is handed to the cache.
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace

// QProxyStyle takes ownership of the Fusion style, so it needs no deletion here.
QMenuStyle::QMenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { }

// Cuts at the first "/" without checking for the four-part form; a text without one comes back
// whole.
QString QMenuStyle::explainText(const QString &text)
{
    const int slash = text.indexOf(QLatin1Char('/'));
    return slash < 0 ? text : text.left(slash);
}

int QMenuStyle::pixelMetric(QStyle::PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // Item pictures do not follow this metric, since largestPixmap() takes their size from the
    // icon.
    if (metric == PM_SmallIconSize)
        return 48;
    if (metric == PM_DefaultFrameWidth)
        return 3;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize QMenuStyle::sizeFromContents(
    QStyle::ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    // Separators, submenu items and default items keep the base style's size, although
    // drawControl() paints them too.
    if (type != CT_MenuItem || !item || item->menuItemType != QStyleOptionMenuItem::Normal)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    if (!item->icon.isNull()) {
        // The picture alone sizes the item; its text does not count.
        const QSize picture = largestPixmap(item->icon, QIcon::Normal).deviceIndependentSize().toSize();
        // The extra 43 leaves room for the tick. A picture 100 wide makes the item 143 wide, and
        // in an item starting at x = 0 drawControl() centres it at 33 to 132, right of the tick
        // box at 7 to 19.
        return QSize(picture.width() + 43, picture.height() + 2);
    }
    const PresetText preset = readPresetText(item->text);
    const QFontMetrics metrics(preset.styled ? preset.font : item->font);
    const QRect bounds = metrics.boundingRect(preset.styled ? preset.label : item->text);
    return QSize(bounds.width() + 35, 25);
}

void QMenuStyle::drawControl(
    QStyle::ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    if (element != CE_MenuItem) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (!item)
        return;
    // Every return from here on has to restore the painter first, or the pen, font and render hint
    // leak into the next item.
    painter->save();
    const QRect rect = item->rect;
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int x2 = rect.right();
    const int y2 = rect.bottom();
    const int w = rect.width();
    const int h = rect.height();
    const int cy = (y1 + y2) / 2;
    const Qt::LayoutDirection direction = item->direction;
    const QColor window = item->palette.color(QPalette::Window);
    const QColor border = window.darker(178);
    const QColor background
        = widget ? widget->palette().color(widget->backgroundRole()) : item->palette.color(QPalette::Window);
    const QColor separator = blendHalf(background, border);

    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->fillRect(rect, window.lighter(103));
        painter->setPen(separator);
        painter->drawLine(x1 + 5, cy, x2 - 5, cy);
        painter->restore();
        return;
    }

    const bool enabled = item->state & State_Enabled;
    const bool selected = item->state & State_Selected;
    // A disabled item gets the plain fill even while it is selected.
    if (enabled && selected) {
        const QColor highlight = item->palette.color(QPalette::Highlight);
        painter->drawPixmap(rect.topLeft(), highlightGradient(w, h, highlight.lighter(105), highlight.darker(110)));
    } else {
        painter->fillRect(rect, window.lighter(103));
    }

    // Laid out for left-to-right and mirrored by visualRect() for right-to-left menus, like the
    // picture and text areas below.
    const QRect checkRect(x1 + 7, cy - 6, kMenuCheckSize, kMenuCheckSize);
    if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
        const QRect tick = visualRect(direction, rect, checkRect);
        const int cx = tick.left();
        const int ct = tick.top();
        const int cw = tick.width();
        const int ch = tick.height();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(Qt::black, 2));
        // The tick is two strokes meeting at the bottom. For a box at (7, 6) they run from (7, 14)
        // to (11, 19) and up to (20, 6). An unchecked item shows no empty box.
        const QPoint corner(cx + cw / 3, ct + ch);
        painter->drawLine(QPoint(cx, ct + 5 * ch / 8), corner);
        painter->drawLine(corner, QPoint(cx + cw, ct));
        painter->setRenderHint(QPainter::Antialiasing, false);
    }

    if (!item->icon.isNull()) {
        const QIcon::Mode mode = !enabled ? QIcon::Disabled : (selected ? QIcon::Active : QIcon::Normal);
        const QPixmap picture = largestPixmap(item->icon, mode);
        const QRect area = visualRect(direction, rect, QRect(QPoint(x1 + 5 + kMenuCheckSize, y1), QPoint(x2 + 5, y2)));
        QRect target(QPoint(0, 0), picture.deviceIndependentSize().toSize());
        target.moveCenter(area.center());
        painter->drawPixmap(target.topLeft(), picture);
        painter->restore();
        return;
    }

    QFont font;
    QColor color;
    const QColor textColor = item->palette.color(QPalette::Text);
    if (!enabled)
        painter->setPen(textColor);
    QString text = item->text;
    const PresetText preset = readPresetText(text);
    if (preset.styled) {
        text = preset.label;
        font = preset.font;
        color = preset.color;
    } else {
        font = item->font;
        if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
            font.setBold(true);
    }
    const QRect plainText(x1 + checkRect.right() + 6, y1 + 2, w, h);
    const QRect textRect = visualRect(direction, rect, plainText);
    if (text.isEmpty()) {
        painter->restore();
        return;
    }
    // With TextHideMnemonic the "&" is still removed, but the letter after it is not underlined.
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
    if (!styleHint(SH_UnderlineShortcut, item, widget))
        flags |= Qt::TextHideMnemonic;
    // Disabled text looks etched: a light copy is drawn one pixel down and right, then the text
    // over it, so the light copy has to come first.
    const bool shadowed = !enabled && !selected;
    // "Copy\tCtrl+C" splits into the label "Copy" and the shortcut "Ctrl+C". The shortcut is drawn
    // before setFont(), hence in the painter's current font and not in the item's.
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        const QString shortcut = text.mid(tab + 1);
        const QRect shortcutRect
            = visualRect(direction, rect, QRect(plainText.topRight(), QPoint(x2, plainText.bottom())));
        if (shadowed) {
            painter->setPen(item->palette.color(QPalette::Light));
            painter->drawText(shortcutRect.translated(1, 1), flags, shortcut);
            painter->setPen(textColor);
        }
        painter->drawText(shortcutRect, flags, shortcut);
        text = text.left(tab);
    }
    painter->setFont(font);
    if (shadowed) {
        painter->setPen(item->palette.color(QPalette::Light));
        painter->drawText(textRect.translated(1, 1), flags, text);
        painter->setPen(textColor);
    }
    // The colour is invalid for ordinary texts as well as for presets with an unreadable one.
    painter->setPen(color.isValid() ? color : QColor(Qt::black));
    painter->drawText(textRect, flags, text);
    painter->restore();
}
