/*
 * Sets up a user's folders and fills them with three textures and three stamps drawn in code.
 * prepare() checks each folder with isSafe() before making it, then hands each picture to
 * writeIfMissing(), which keeps a file that loads and otherwise draws it anew. defaultTexture()
 * and defaultStamp() give paths relative to the user's folder; the default presets use them too,
 * so files and presets agree on the names.
 */
#include "quserfolder.h"

#include "pathguard.h"
#include "replacingsave.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

const int kTextureSize = 64;
const int kStampSize = 80;

// Red bricks with light joints.
QImage drawBricks()
{
    QImage img(kTextureSize, kTextureSize, QImage::Format_RGB32);
    img.fill(QColor(225, 215, 200));
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    const int rowHeight = 16;
    for (int row = 0; row < kTextureSize / rowHeight; ++row) {
        // Odd rows move by half a brick; their first one starts at x = -16 and is cut by the left
        // edge.
        const int shift = (row % 2) ? 16 : 0;
        for (int x = -32 + shift; x < kTextureSize; x += 32) {
            const QColor brick = ((x / 32 + row) % 2) ? QColor(178, 50, 34) : QColor(196, 68, 44);
            // A brick of 30 x 14 in a cell of 32 x 16 leaves a rim of 1, so the joints are 2
            // pixels wide.
            p.fillRect(QRect(x + 1, row * rowHeight + 1, 30, rowHeight - 2), brick);
        }
    }
    return img;
}

// Blue waves on a pale ground.
QImage drawWaves()
{
    QImage img(kTextureSize, kTextureSize, QImage::Format_RGB32);
    img.fill(QColor(220, 235, 255));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 80, 200), 4, Qt::SolidLine, Qt::RoundCap));
    for (int y = 8; y < kTextureSize; y += 16) {
        QPainterPath path;
        path.moveTo(0, y);
        // One sine period spans the tile, so the line has the same height at x = 0 and x = 64 and
        // neighbouring tiles join.
        for (int x = 0; x <= kTextureSize; x += 2)
            path.lineTo(x, y + 4 * qSin(x * 2 * M_PI / kTextureSize));
        p.drawPath(path);
    }
    return img;
}

// Diagonal rainbow bands that run on seamlessly from one tile to the next.
QImage drawRainbow()
{
    QImage img(kTextureSize, kTextureSize, QImage::Format_RGB32);
    QPainter p(&img);
    // The position along the gradient is (x + y) / 64, so 64 pixels to the right or down make
    // exactly one repeat. The first and last colours are both red, so the repeat shows no jump.
    QLinearGradient g(0, 0, kTextureSize / 2, kTextureSize / 2);
    g.setSpread(QGradient::RepeatSpread);
    const QColor colors[]
        = {Qt::red, QColor(255, 140, 0), Qt::yellow, Qt::green, Qt::blue, QColor(128, 0, 160), Qt::red};
    const int n = int(sizeof(colors) / sizeof(colors[0]));
    for (int i = 0; i < n; ++i)
        g.setColorAt(double(i) / (n - 1), colors[i]);
    p.fillRect(img.rect(), g);
    return img;
}

QImage emptyStamp()
{
    QImage img(kStampSize, kStampSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A golden five-pointed star.
QImage drawStar()
{
    QImage img = emptyStamp();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    // The centre lies 3 below the middle because the top tip reaches up 37 and the lowest tips
    // only about 30 down: the star spans y 6 to 73.
    const QPointF c(kStampSize / 2.0, kStampSize / 2.0 + 3);
    for (int i = 0; i < 10; ++i) {
        // Even points are tips and odd ones notches, 36 degrees apart. The first is at -90
        // degrees, which is up, as y grows downwards.
        const double r = (i % 2) ? 16.0 : 37.0;
        const double a = -M_PI / 2 + i * M_PI / 5;
        star << c + QPointF(r * qCos(a), r * qSin(a));
    }
    p.setPen(QPen(QColor(190, 120, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 200, 0));
    p.drawPolygon(star);
    return img;
}

// A red heart.
QImage drawHeart()
{
    QImage img = emptyStamp();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath heart;
    // Runs from the bottom point to the notch and back, the second curve mirroring the first about
    // x = 40. The coordinates are fixed for an 80-pixel stamp and do not follow kStampSize.
    heart.moveTo(40, 72);
    heart.cubicTo(0, 44, 4, 8, 40, 24);
    heart.cubicTo(76, 8, 80, 44, 40, 72);
    p.setPen(QPen(QColor(150, 0, 20), 3));
    p.setBrush(QColor(230, 30, 50));
    p.drawPath(heart);
    return img;
}

// A smiling face.
QImage drawSmile()
{
    QImage img = emptyStamp();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(160, 110, 0), 3));
    p.setBrush(QColor(255, 220, 40));
    p.drawEllipse(QRectF(4, 4, 72, 72));
    p.setBrush(QColor(60, 40, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(24, 24, 9, 12));
    p.drawEllipse(QRectF(47, 24, 9, 12));
    p.setPen(QPen(QColor(60, 40, 0), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree and negative ones run clockwise: the arc starts 20
    // degrees below the right side and sweeps 140 degrees along the bottom.
    p.drawArc(QRectF(20, 22, 40, 36), -20 * 16, -140 * 16);
    return img;
}

// Qt reads a BMP that was cut short without complaint, filling the missing rows: its header
// tells the size it should have.
bool loads(const QString &path)
{
    QImageReader reader(path);
    const QByteArray format = reader.format(); // known only before the read
    if (reader.read().isNull())
        return false;
    if (format != "bmp")
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(6);
    if (head.size() < 6)
        return false;
    // Bytes 2 to 5 hold the file size, lowest byte first: 36 30 00 00 in hex give 0x3036, or
    // 12342, and a shorter file counts as broken. The quint8 casts stop a negative char from
    // setting the higher bits.
    const quint32 declared = quint32(quint8(head[2])) | quint32(quint8(head[3])) << 8 | quint32(quint8(head[4])) << 16
        | quint32(quint8(head[5])) << 24;
    return file.size() >= qint64(declared);
}

// A picture that is there and loads is the user's; a missing or broken one (cut short by a
// crash, say) is written anew, through a temporary file, so it is never left half written.
bool writeIfMissing(const QString &usersDir, const QString &path, QImage (*draw)(), const char *format)
{
    // Tested before the file is looked at, since exists() and loading follow links.
    if (!QUserFolder::isSafe(usersDir, path)) {
        qWarning("Default image %s is a link or lies outside the users folder; it is not written.", qPrintable(path));
        return false;
    }
    if (QFileInfo::exists(path) && loads(path))
        return true;
    if (ReplacingSave::writeThrough(path, [draw, format](QIODevice &device) { return draw().save(&device, format); }))
        return true;
    qWarning("Default image %s cannot be written.", qPrintable(path));
    return false;
}

} // namespace

namespace QUserFolder {

QString defaultTexture(int index)
{
    return QStringLiteral("Image/Veins/veins%1.bmp").arg(index);
}

QString defaultStamp(int index)
{
    return QStringLiteral("Image/Sigil/sigil%1.png").arg(index);
}

bool isSafe(const QString &usersDir, const QString &path)
{
    const QString base = QDir::cleanPath(usersDir);
    QString cur = QDir::cleanPath(path);
    // The added slash keeps a sibling such as users2 from passing as users.
    if (!cur.startsWith(base + "/"))
        return false;
    // Climbs one folder at a time: for users/a/b it tests users/a/b, then users/a, and stops at
    // the users folder, which the loop does not test.
    for (; cur.size() > base.size(); cur.truncate(cur.lastIndexOf('/'))) {
        if (QFileInfo(cur).isSymLink())
            return false;
    }
    return PathGuard::isInside(usersDir, path);
}

bool prepare(const QString &usersDir, const QString &userDir)
{
    QDir dir;
    bool ok = true;
    for (const char *sub : {"Gallery", "Image/Veins", "Image/Sigil", "Image/Shade"}) {
        const QString path = userDir + "/" + QLatin1String(sub);
        // mkpath would go on below a link, so the path is checked before anything is made.
        if (!isSafe(usersDir, path)) {
            qWarning("Folder %s is a link or lies outside the users folder; it is not used.", qPrintable(path));
            ok = false;
        } else if (!dir.mkpath(path)) {
            qWarning("Folder %s cannot be made.", qPrintable(path));
            ok = false;
        }
    }
    // One bad folder stops the pictures, but not before the other folders were tried and warned
    // about.
    if (!ok)
        return false;
    QImage (*const textures[])() = {drawBricks, drawWaves, drawRainbow};
    QImage (*const stamps[])() = {drawStar, drawHeart, drawSmile};
    for (int i = 0; i < 3; ++i) {
        // The call stands before && ok, so one failed picture does not keep the later ones from
        // being written.
        ok = writeIfMissing(usersDir, userDir + "/" + defaultTexture(i), textures[i], "BMP") && ok;
        ok = writeIfMissing(usersDir, userDir + "/" + defaultStamp(i), stamps[i], "PNG") && ok;
    }
    return ok;
}

} // namespace QUserFolder
