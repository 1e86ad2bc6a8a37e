#ifndef FILESFIXTURE_H
#define FILESFIXTURE_H

// What the file tests share: documents of a few pages made through the loaded plug-in, whole
// folders copied and compared, and the pdf plug-in moved out of the application folder.

#include "enginefixture.h"
#include "igraphicbase.h"
#include "isombrix.h"
#include "privateappfolder.h"
#include "qgparam.h"
#include "sharedtypes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

namespace FilesFixture {

inline QList<QPointF> line(QPointF from, QPointF to, int count)
{
    QList<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append(from + (to - from) * (qreal(i) / qreal(count - 1)));
    return points;
}

// A pen stroke made directly as an object, for pages that are not the current one.
inline IGraphicBase *makeStroke(ISombrix *sombrix, const QList<QPointF> &points, float width)
{
    IGraphicBase *graphic = sombrix->newGraphic(QStringLiteral("normalpen"));
    tagPen pen;
    pen.fWidth = width;
    pen.color = Qt::black;
    QGParam param(&pen);
    graphic->init(param);
    graphic->mousePress(points.first());
    for (int i = 1; i < points.size(); ++i)
        graphic->mouseMove(points.at(i));
    graphic->mouseRelease(points.last());
    return graphic;
}

// Page 0 gets a pen stroke through the engine; pages 1 .. count-1 are added through the
// document with one stroke of `points` points each, titled "Title <n>", and written back to the
// working folder.
inline void makePages(EngineFixture &fixture, int count, int points = 6)
{
    fixture.facade->selectPen(QStringLiteral("normalpen"));
    fixture.stroke(line(QPointF(50, 50), QPointF(300, 200), 8));
    IDrawDoc *doc = fixture.engine()->getDrawDoc();
    for (int i = 1; i < count; ++i) {
        IDrawPage *page = doc->insertPage(i, QSize());
        page->setPageTitle(QStringLiteral("Title %1").arg(i));
        page->addGraphic(makeStroke(fixture.engine()->getSombrix(),
                             line(QPointF(40 * i, 300), QPointF(40 * i + 200, 400), points), 4.0f),
            true, true);
        doc->detachPage(page, 7);
    }
}

// What a page holds as far as losing it goes.
struct PageSummary
{
    QString title;
    int graphics = -1;
    bool operator==(const PageSummary &other) const { return title == other.title && graphics == other.graphics; }
};

inline char *toString(const PageSummary &page)
{
    return qstrdup(qPrintable(QString("%1: %2 objects").arg(page.title).arg(page.graphics)));
}

// Every page's title and number of objects; pages other than the current one are loaded for it
// and unloaded again, and one that cannot be loaded is "<unreadable>".
inline QList<PageSummary> summaries(EngineFixture &fixture)
{
    QList<PageSummary> out;
    IDrawDoc *doc = fixture.engine()->getDrawDoc();
    IDrawPage *current = fixture.facade->getCurPage();
    for (int i = 0; IDrawPage *page = doc->getPageByIndex(i, false); ++i) {
        const bool load = page != current;
        if (load && !doc->attachPage(page, 7)) {
            out.append({QStringLiteral("<unreadable>"), -1});
            continue;
        }
        out.append({page->getPageTitle(), page->getGraphicsCount()});
        if (load)
            doc->detachPage(page, 7);
    }
    return out;
}

struct PageState
{
    QString title;
    int graphics = -1;
    QImage image;
};

// Every page as it draws itself; pages other than the current one are loaded for it and
// unloaded again.
inline QList<PageState> pageStates(EngineFixture &fixture)
{
    QList<PageState> states;
    IDrawDoc *doc = fixture.engine()->getDrawDoc();
    IDrawPage *current = fixture.facade->getCurPage();
    for (int i = 0; IDrawPage *page = doc->getPageByIndex(i, false); ++i) {
        const bool load = page != current;
        if (load)
            doc->attachPage(page, 7);
        PageState state;
        state.title = page->getPageTitle();
        state.graphics = page->getGraphicsCount();
        QPixmap pixmap(page->getPageSize());
        page->drawPage(pixmap, 1.0f, nullptr, true);
        state.image = pixmap.toImage();
        states.append(state);
        if (load)
            doc->detachPage(page, 7);
    }
    return states;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry below a folder: relative path -> hash of the contents ("dir" for folders).
inline QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        entries.insert(name,
            it.fileInfo().isDir() ? QByteArray("dir")
                                  : QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1));
    }
    return entries;
}

inline bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

// Moves pdf.so out of the private application folder for as long as it lives.
class PdfPluginAway
{
public:
    PdfPluginAway() : m_strPath(PrivateAppFolder::folder() + "/pdf.so") { m_bMoved = QFile::rename(m_strPath, away()); }
    ~PdfPluginAway()
    {
        if (m_bMoved)
            QFile::rename(away(), m_strPath);
    }
    PdfPluginAway(const PdfPluginAway &) = delete;
    PdfPluginAway &operator=(const PdfPluginAway &) = delete;
    bool moved() const { return m_bMoved; }

private:
    QString away() const { return m_strPath + ".away"; }
    QString m_strPath;
    bool m_bMoved = false;
};

} // namespace FilesFixture

#endif // FILESFIXTURE_H
