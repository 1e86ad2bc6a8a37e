/*
 * Turns stored presets into small pixmaps for menus and panels. A call copies the preset list,
 * picks one entry by index, builds a pen, font or picture from it and paints on a filled pixmap,
 * whose background is masked at the end. Strokes and lines are handed to drawPen() and drawLine().
 * Texture and stamp samples, which depend on picture files, go through PreviewCache, under a key
 * made of what the picture depends on. Eraser and shape icons need no presets at all.
 */
#include "qcustdrawmenu.h"

#include "ioptionsmgr.h"
#include "qpreviewcache.h"
#include "qpreviewcanvas.h"
#include "safenumbers.h"

#include <QCoreApplication>
#include <QPainter>

// Q_INIT_RESOURCE declares a function and so cannot be used inside a namespace; this wrapper stays
// at global scope for that reason.
static void custDrawMenuResources()
{
    Q_INIT_RESOURCE(presetpictures);
}

namespace {

// The copies a preset list hands out, deleted when the call that read them ends.
template<class T> class QPresetCopies
{
public:
    // Without options the list stays empty, so at() gives null and callers need just the one
    // check.
    explicit QPresetCopies(IPresetOptions<T> *options)
    {
        if (options)
            options->readPresets(m_list);
    }
    ~QPresetCopies() { qDeleteAll(m_list); }
    // A copy would hold the same pointers, and both destructors would delete them.
    QPresetCopies(const QPresetCopies &) = delete;
    QPresetCopies &operator=(const QPresetCopies &) = delete;

    // Null outside the list: stored lists may be shorter than the menus and panels expect.
    const T *at(int index) const { return index >= 0 && index < m_list.size() ? m_list.at(index) : nullptr; }

private:
    // Owned here: a pointer from at() dies with this object, so values needed later must be copied
    // out first.
    QList<T *> m_list;
};

// A stored width as the whole pixels a preview draws; never negative.
int presetPenWidth(float width)
{
    return qMax(0, SafeNumbers::toInt(width));
}

// The style stays at QPen's solid default; setBeelineActionAttr() sets its own afterwards. A width
// of 0 is still visible, since Qt draws such a pen one pixel wide.
QPen presetPen(const tagPen &stored, const QColor &colour)
{
    QPen pen;
    pen.setColor(colour);
    pen.setWidth(presetPenWidth(stored.fWidth));
    return pen;
}

QString presetLabel(const tagText &text)
{
    return text.strFamily + "(" + QString::number(text.nPointSize) + ")";
}

// The style is a set of bits: 1 bold, 2 italic, 4 underline, so 5 means bold and underlined. The
// point size is left alone because the two callers choose it differently.
void applyTextStyle(QFont &font, const tagText &text)
{
    font.setWeight((text.nStyle & 1) ? QFont::Bold : QFont::Normal);
    font.setItalic(text.nStyle & 2);
    font.setUnderline(text.nStyle & 4);
    font.setFamily(text.strFamily);
}

// Both tables are read directly by preset index, so their order is the order of the presets.
const char *const kEraserIcons[] = {":/erease1", ":/erease2", ":/erease3", ":/erease4"};
const char *const kShapeIcons[]
    = {":/rectangle", ":/ellipse", ":/circle", ":/triangle", ":/diamond", ":/trapezia", ":/parallelogram", ":/hexagon"};

} // namespace

QCustDrawMenu::QCustDrawMenu(IOptionsMgr *pOptionsMgr) : QWidget(nullptr), m_pOptionsMgr(pOptionsMgr)
{
    custDrawMenuResources();
}

void QCustDrawMenu::setWindowParent(QWidget *parent)
{
    m_pWindowParent = parent;
}

// Empty without an options manager or without a user name, so that no path to the bare "Users"
// folder is ever formed.
QString QCustDrawMenu::userFolder() const
{
    if (!m_pOptionsMgr)
        return QString();
    const QString name = m_pOptionsMgr->getUserOptions()->getUserName();
    if (name.isEmpty())
        return QString();
    return QCoreApplication::applicationDirPath() + "/Users/" + name;
}

QPixmap QCustDrawMenu::setPenActionAttr(int index)
{
    if (!m_pOptionsMgr)
        return QPixmap();
    const QPresetCopies<tagPenNode> presets(m_pOptionsMgr->getPenOptions());
    const tagPenNode *preset = presets.at(index);
    if (!preset)
        return QPixmap();
    QPen pen = presetPen(preset->pen, PreviewCanvas::shownColour(preset->pen.color));
    // A type that matches none of these leaves the icon empty, and drawPen() then draws no stroke
    // either.
    QString icon;
    if (preset->strPenType == QLatin1String("normalpen"))
        icon = QStringLiteral(":/normalPen.png");
    else if (preset->strPenType == QLatin1String("transpen"))
        icon = QStringLiteral(":/transPen.png");
    else if (preset->strPenType == QLatin1String("brushpen"))
        icon = QStringLiteral(":/brushPen.png");
    else if (preset->strPenType == QLatin1String("flatpen"))
        icon = QStringLiteral(":/flatPen.png");
    QPixmap pixmap(120, 48);
    QRect rect(0, 0, 120, 48);
    drawPen(&pixmap, rect, pen, icon, preset->strPenType, QString(), 0);
    return pixmap;
}

QPixmap QCustDrawMenu::setTexturePenActionAttr(int index)
{
    if (!m_pOptionsMgr)
        return QPixmap();
    QString texture;
    QPen pen;
    QString key;
    {
        // The inner block frees these copies before the drawing starts; pen, texture path and key
        // are declared outside because they are needed after it.
        const QPresetCopies<tagTexturePen> presets(m_pOptionsMgr->getTexturePenOptions());
        const tagTexturePen *preset = presets.at(index);
        if (!preset)
            return QPixmap();
        // Texture pens keep their colour as stored, white included.
        pen = presetPen(preset->pen, preset->pen.color);
        texture = preset->strTexture;
        // Whatever changes the picture has to be part of the key, or an outdated sample would be
        // found: background, icon shown or not, width, colour, border, and the texture with its
        // file stamp. The path is the last argument put in, so a percent sign with a digit in it
        // is not taken for a place marker.
        key = QStringLiteral("texture\n%1\n%2\n%3\n%4\n%5\n%6\n")
                  .arg(PreviewCanvas::background().rgba())
                  .arg(m_pWindowParent ? 1 : 0)
                  .arg(pen.width())
                  .arg(pen.color().rgba())
                  .arg(preset->bBorder ? 1 : 0)
                  .arg(texture)
            + PreviewCache::fileStamp(userFolder(), texture);
    }
    const QPixmap kept = PreviewCache::preview(key);
    if (!kept.isNull()) {
        // A kept picture skips drawPen(), which otherwise records this width; it is worked out the
        // same way here so that textureStrokeWidth() fits the sample returned.
        m_fTextureWidth = PreviewCanvas::textureStroke(PreviewCanvas::sampledWidth(pen.width()));
        return kept;
    }
    QPixmap pixmap(120, 48);
    QRect rect(0, 0, 120, 48);
    QString icon = QStringLiteral(":/texturePen.png");
    drawPen(&pixmap, rect, pen, icon, QStringLiteral("Texturepen"), texture, index);
    PreviewCache::keep(key, pixmap);
    return pixmap;
}

QPixmap QCustDrawMenu::setBeelineActionAttr(int index)
{
    if (!m_pOptionsMgr)
        return QPixmap();
    const QPresetCopies<tagPen> presets(m_pOptionsMgr->getBeelineOptions());
    const tagPen *preset = presets.at(index);
    if (!preset)
        return QPixmap();
    QPen pen = presetPen(*preset, PreviewCanvas::shownColour(preset->color));
    // A hand-edited style outside Qt's named ones draws solid.
    const bool namedStyle = preset->nPenStyle >= Qt::SolidLine && preset->nPenStyle <= Qt::DashDotDotLine;
    pen.setStyle(namedStyle ? Qt::PenStyle(preset->nPenStyle) : Qt::SolidLine);
    QPixmap pixmap(120, 48);
    QRect rect(0, 0, 120, 48);
    // A cap value that drawLine() has no case for leaves that end of the line plain.
    drawLine(&pixmap, rect, pen, LineCapStyle(preset->nStartCap), LineCapStyle(preset->nEndCap));
    return pixmap;
}

QPixmap QCustDrawMenu::setStampActionAttr(int index)
{
    if (!m_pOptionsMgr)
        return QPixmap();
    QString stored;
    {
        const QPresetCopies<tagSigil> presets(m_pOptionsMgr->getStampOptions());
        const tagSigil *preset = presets.at(index);
        if (!preset)
            return QPixmap();
        stored = preset->strPath;
    }
    const QString folder = userFolder();
    // The stored path and the file stamp together name the picture; as above, the path is filled
    // in last because it may contain percent signs.
    const QString key = QStringLiteral("stamp\n%1\n%2\n").arg(PreviewCanvas::background().rgba()).arg(stored)
        + PreviewCache::fileStamp(folder, stored);
    const QPixmap kept = PreviewCache::preview(key);
    if (!kept.isNull())
        return kept;
    const QImage image = PreviewCache::storedPicture(folder, stored);
    QPixmap pixmap(100, 48);
    // A new pixmap has undefined content, so it is filled before anything is painted on it.
    PreviewCanvas::fill(&pixmap);
    {
        // The block ends the painter before the mask is applied to the pixmap.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(5, 8, 25, 25), QPixmap(QStringLiteral(":/stamp.png")));
        // A picture that cannot be read leaves the stamp icon alone. One that can is stretched to
        // 48 x 48, whatever its proportions.
        if (!image.isNull())
            painter.drawImage(QRect(40, 0, 48, 48), image);
    }
    PreviewCanvas::maskBackground(&pixmap);
    PreviewCache::keep(key, pixmap);
    return pixmap;
}

void QCustDrawMenu::setTextActionAttr(int index, QString &label, QFont &font, QColor &colour)
{
    if (!m_pOptionsMgr)
        return;
    const QPresetCopies<tagText> presets(m_pOptionsMgr->getTextOptions());
    const tagText *preset = presets.at(index);
    if (!preset)
        return;
    colour = PreviewCanvas::shownColour(preset->color);
    // Qt refuses point sizes of 0 or less, so the caller's size stays in that case.
    if (preset->nPointSize > 0)
        font.setPointSize(preset->nPointSize);
    applyTextStyle(font, *preset);
    label = presetLabel(*preset);
}

// Draws the label centred at a fixed 12 points so that it suits the 28-pixel height. The stored
// size appears as text only: a 36-point preset is drawn at 12 points with "(36)" behind the family
// name.
QPixmap QCustDrawMenu::setTextActionAttr(int index)
{
    if (!m_pOptionsMgr)
        return QPixmap();
    const QPresetCopies<tagText> presets(m_pOptionsMgr->getTextOptions());
    const tagText *preset = presets.at(index);
    if (!preset)
        return QPixmap();
    QPixmap pixmap(120, 28);
    PreviewCanvas::fill(&pixmap);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font;
        font.setPointSize(12);
        applyTextStyle(font, *preset);
        painter.setFont(font);
        painter.setPen(QPen(PreviewCanvas::shownColour(preset->color), 1, Qt::SolidLine, Qt::RoundCap));
        painter.drawText(QRect(0, 0, 120, 28), Qt::AlignCenter, presetLabel(*preset));
    }
    PreviewCanvas::maskBackground(&pixmap);
    return pixmap;
}

QPixmap QCustDrawMenu::setEraserActionAttr(int index)
{
    return iconPreview(kEraserIcons, int(std::size(kEraserIcons)), index);
}

QPixmap QCustDrawMenu::setGeometriceActionAttr(int index)
{
    return iconPreview(kShapeIcons, int(std::size(kShapeIcons)), index);
}

// Works on fixed icons, so it needs neither an options manager nor a login. The bounds check comes
// before names[index] is read.
QPixmap QCustDrawMenu::iconPreview(const char *const *names, int count, int index) const
{
    if (index < 0 || index >= count)
        return QPixmap();
    QPixmap pixmap(58, 48);
    PreviewCanvas::fill(&pixmap);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The two-corner form includes both corners, which makes 68 pixels; the pixmap cuts it at
        // 58. The icon covers 48 of them and leaves a white strip of 10 at the right.
        painter.fillRect(QRect(QPoint(0, 0), QPoint(67, 47)), Qt::white);
        painter.drawPixmap(QRect(0, 0, 48, 48), QPixmap(QLatin1String(names[index])));
    }
    PreviewCanvas::maskBackground(&pixmap);
    return pixmap;
}
