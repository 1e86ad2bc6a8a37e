// The pictures of the palette, its panels, the menu popup and the main tool bar: every picture a
// button names is there and draws a picture, not a lettered tile, and the SVG reader takes every
// picture of the program without a complaint.
#include "qawardpopu.h"
#include "qbeelinepopu.h"
#include "qdrawpopu.h"
#include "qeditpopu.h"
#include "qeraserpopu.h"
#include "qfilepopu.h"
#include "qfloattoolbar.h"
#include "qformatpopu.h"
#include "qgeometricspopu.h"
#include "qinsertpopu.h"
#include "qinserttemplpopu.h"
#include "qmenupopu.h"
#include "qpagegridpopu.h"
#include "qstamppopu.h"
#include "qtexturepopu.h"
#include "qtoolpopu.h"
#include "qviewpopu.h"
#include "qzoompopu.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtTest>

namespace {

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void keepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(QLatin1String(context.category ? context.category : "") + QLatin1String(": ") + text);
    if (g_previous)
        g_previous(type, context, text);
}

// The resource a button's path names: the image reader tries ".png" after a bare name.
QString resolved(const QString &path)
{
    if (QFile::exists(path))
        return path;
    return QFile::exists(path + QLatin1String(".png")) ? path + QLatin1String(".png") : QString();
}

bool isSvg(const QByteArray &data)
{
    return data.contains("<svg");
}

// A picture draws when a fair share of it is opaque: an empty or broken SVG draws nothing.
int opaquePixels(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) >= 64)
                ++count;
    return count;
}

QImage drawn(const QString &path)
{
    return QIcon(path).pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class ButtonPicturesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void namedPictures_data();
    void namedPictures();
    void everyPictureReadsCleanly_data();
    void everyPictureReadsCleanly();
    void lookAlikesDiffer_data();
    void lookAlikesDiffer();
    void triangleShowsWhatIsDrawn_data();
    void triangleShowsWhatIsDrawn();
};

void ButtonPicturesTest::initTestCase()
{
    g_previous = qInstallMessageHandler(keepWarnings);
    // The palette, its panels and the menu popup are one core: its bundles are brought in here as
    // the program's start does.
    Q_INIT_RESOURCE(shell);
    Q_INIT_RESOURCE(palette);
    Q_INIT_RESOURCE(presetpictures);
    Q_INIT_RESOURCE(menus);
    Q_INIT_RESOURCE(popupfamily);
}

void ButtonPicturesTest::namedPictures_data()
{
    QTest::addColumn<QString>("path");
    QSet<QString> seen;
    auto add = [&seen](const QString &where, const QString &path) {
        if (path.isEmpty() || seen.contains(path))
            return;
        seen.insert(path);
        QTest::newRow(qPrintable(where + QLatin1Char(' ') + path)) << path;
    };
    // The palette's buttons; the catalogue leaves fourteen keys without a picture on purpose.
    QFloatToolBar bar(nullptr);
    bar.setButtonMap();
    const QSet<QString> withoutPicture {"attachPreview", "insertPageBefor", "insertPageLast", "textureCust", "text1",
        "text2", "text3", "text4", "text5", "text6", "textCust", "options", "about", "dockPos"};
    for (const QButtonInfo &info : std::as_const(bar.m_mapButtonInfo))
        if (!withoutPicture.contains(info.name))
            add(QStringLiteral("palette"), info.icon);
    for (const char *path : {":/left.png", ":/right.png", ":/windowModel.png", ":/commentModel.png",
             ":/fullScreenModel.png", ":/setup.png", ":/init.png", ":/menuleft.png", ":/menuright.png"})
        add(QStringLiteral("palette"), QLatin1String(path));
    // The menu popup and the panels it opens.
    const QList<QPair<const char *, QVector<PopupRow>>> panels {{"menu", QMenuPopu::rows()},
        {"file", QFilePopu::rows()}, {"edit", QEditPopu::rows()}, {"view", QViewPopu::rows()},
        {"zoom", QZoomPopu::rows()}, {"format", QFormatPopu::rows()}, {"grid", QPageGridPopu::rows()},
        {"insert", QInsertPopu::rows()}, {"template", QInsertTemplPopu::rows()}, {"media", QInsertResPopu::rows()},
        {"draw", QDrawPopu::rows()}, {"eraser", QEraserPopu::rows()}, {"line", QBeelinePopu::rows()},
        {"shape", QGeometricsPopu::rows()}, {"award", QAwardPopu::rows()}, {"stamp", QStampPopu::rows()},
        {"texture", QTexturePopu::rows()}, {"tool", QToolPopu::rows()}};
    for (const auto &panel : panels)
        for (const PopupRow &row : panel.second)
            if (row.icon)
                add(QLatin1String(panel.first), QLatin1String(row.icon));
}

void ButtonPicturesTest::namedPictures()
{
    QFETCH(QString, path);
    const QString file = resolved(path);
    QVERIFY2(!file.isEmpty(), "no such picture");
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray data = in.readAll();
    if (isSvg(data))
        QVERIFY2(!data.contains("<text"), "a lettered tile, not a picture");
    const QImage image = drawn(path);
    QVERIFY(!image.isNull());
    QVERIFY2(opaquePixels(image) >= 16, "draws next to nothing");
}

void ButtonPicturesTest::everyPictureReadsCleanly_data()
{
    QTest::addColumn<QString>("path");
    const QStringList names = QDir(QStringLiteral(":/")).entryList(QDir::Files, QDir::Name);
    QVERIFY(names.contains(QStringLiteral("new.png")));
    for (const QString &name : names)
        if (!name.contains(QLatin1Char('@')))
            QTest::newRow(qPrintable(name)) << QStringLiteral(":/") + name;
}

void ButtonPicturesTest::everyPictureReadsCleanly()
{
    QFETCH(QString, path);
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray data = in.readAll();
    g_warnings.clear();
    const QImage image(path);
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    if (!isSvg(data))
        return;
    QVERIFY(!image.isNull());
    QVERIFY2(opaquePixels(image) >= 16, "draws next to nothing");
    // Only the login window's banner carries a word: the program's name.
    if (path != QLatin1String(":/loadwindow.png"))
        QVERIFY2(!data.contains("<text"), "a lettered tile, not a picture");
    // Screens of twice the density read a copy twice the size, with and without the suffix.
    QString twice = path;
    if (twice.endsWith(QLatin1String(".png")))
        twice.insert(twice.size() - 4, QLatin1String("@2x"));
    else
        twice.append(QLatin1String("@2x"));
    if (QFile::exists(twice)) {
        const QImage big(twice);
        QCOMPARE(big.size(), image.size() * 2);
        QVERIFY(g_warnings.isEmpty());
    }
}

void ButtonPicturesTest::lookAlikesDiffer_data()
{
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("other");
    // Buttons that once shared a letter, side by side on the palette and the tool bar.
    QTest::newRow("opacity, options") << ":/opacity.png"
                                      << ":/setup.png";
    QTest::newRow("control mode, copy") << ":/controlMode.png"
                                        << ":/copy.png";
    QTest::newRow("colour, compass") << ":/color.png"
                                     << ":/compass.png";
    QTest::newRow("redo, restore") << ":/redo.png"
                                   << ":/init.png";
    QTest::newRow("window mode, line width") << ":/windowModel.png"
                                             << ":/lineWidth.png";
}

void ButtonPicturesTest::lookAlikesDiffer()
{
    QFETCH(QString, one);
    QFETCH(QString, other);
    QVERIFY(drawn(one) != drawn(other));
}

void ButtonPicturesTest::triangleShowsWhatIsDrawn_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("palette and shape panel") << ":/triangle2";
    QTest::newRow("tool bar and preset menu") << ":/triangle.png";
}

// The triangle tool draws a right triangle: a drag from (x0, y0) to (x1, y1) gives the corners
// (x0, y0), (x0, y1) and (x1, y1). Its picture shows that triangle, its right angle at the
// bottom left, within the picture's own bounds.
void ButtonPicturesTest::triangleShowsWhatIsDrawn()
{
    QFETCH(QString, path);
    const QImage image = QIcon(path).pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32);
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 64)
                bounds |= QRect(x, y, 1, 1);
    QVERIFY(bounds.width() > 12 && bounds.height() > 12);
    auto at = [&](double u, double v) {
        return QPoint(
            bounds.left() + qRound(u * (bounds.width() - 1)), bounds.top() + qRound(v * (bounds.height() - 1)));
    };
    // Opaque somewhere within a pixel of p.
    auto inked = [&](QPoint p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.rect().contains(p + QPoint(dx, dy)) && qAlpha(image.pixel(p + QPoint(dx, dy))) >= 64)
                    return true;
        return false;
    };
    for (double t = 0.1; t < 0.95; t += 0.1) {
        QVERIFY2(inked(at(0, t)), qPrintable(QStringLiteral("left side at %1").arg(t)));
        QVERIFY2(inked(at(t, 1)), qPrintable(QStringLiteral("bottom side at %1").arg(t)));
        QVERIFY2(inked(at(t, t)), qPrintable(QStringLiteral("long side at %1").arg(t)));
    }
    // Nothing above the long side: the top right is empty.
    QCOMPARE(qAlpha(image.pixel(at(0.8, 0.2))), 0);
    QCOMPARE(qAlpha(image.pixel(at(0.6, 0.1))), 0);
}

QTEST_MAIN(ButtonPicturesTest)
#include "tst_buttonpictures.moc"
