#ifndef QDRAWCMDSCRAPE_H
#define QDRAWCMDSCRAPE_H

#include "qdrawcmdpagedrag.h"
#include "qrepaintareas.h"

#include <QList>
#include <QPointF>
#include <QRectF>

class IDrawPage;
class IGraphicBase;

// The scrape brush: every segment of the drag sweeps a band as wide as the brush, and every
// scratch-off cover the band reaches keeps it as a scratched area. Keeps the drag's points and
// the scratched covers as they were at the press.
class QDrawCmdScrape : public QDrawCmdPageDrag
{
public:
    QDrawCmdScrape() = default;
    ~QDrawCmdScrape() override;

    bool init(QCmdParam &param) override;
    QString getCommandType() const override { return QStringLiteral("scrape-brush"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;
    void mousePress(QPointF point) override;
    void mouseMove(QPointF point) override;
    void mouseRelease(QPointF point) override;

    // One segment of the brush over the covers; the covers it reached go into `ids` once.
    void scrape(QPointF from, QPointF to, QList<IGraphicBase *> covers, QList<int> &ids);
    // The repaint area of one segment of the brush.
    static QRectF stepArea(QPointF from, QPointF to, float width);

    float scrapeWidth() const { return m_fScrapeWidth; }
    bool isScraping() const { return m_bScraping; }
    const QList<QPointF> &points() const { return m_listPoints; }

private:
    void scrapeInto(QPointF from, QPointF to, const QList<IGraphicBase *> &covers, QList<int> &ids, QRectF &dirty);
    QList<IGraphicBase *> pressCovers(IDrawPage *page) const;
    void dropDrag();
    // The page areas of the drag's steps.
    QRepaintAreas stepAreas() const;
    void repaintChange(IPelanor *engine, QRectF area, const QRepaintAreas &changed);

    float m_fScrapeWidth = 10.0f;
    bool m_bScraping = false;
    QList<QPointF> m_listPoints;
    // The covers of the press page by id, in z-order: taken afresh at each step, so a page
    // loaded again during the drag leaves nothing stale.
    QList<int> m_listScrapeIds;
};

#endif // QDRAWCMDSCRAPE_H
