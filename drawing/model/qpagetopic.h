#ifndef QPAGETOPIC_H
#define QPAGETOPIC_H

#include "ipagetopic.h"

#include <QList>

class QPainter;
class QRectF;
class IGraphicBase;
struct tagIoParam;

// A page's title area: the objects of its heading band, painted between the background and
// the ordinary objects. It owns them.
class QPageTopic : public IPageTopic
{
public:
    QPageTopic() = default;
    virtual ~QPageTopic() = default;
    QPageTopic(const QPageTopic &) = delete;
    QPageTopic &operator=(const QPageTopic &) = delete;

    int getTopicCount() const { return m_listGraphics.size(); }
    const QList<IGraphicBase *> &graphics() const { return m_listGraphics; }
    bool contains(int id) const;
    IGraphicBase *getGraphic(int id) const;
    IGraphicBase *removeGraphic(int id);
    int addGraphics(QList<IGraphicBase *> &graphics);
    int removeAllGraphics(QList<IGraphicBase *> &graphics);
    // The highest id in the area, -1 when empty.
    int maxGraphicId() const;
    void drawTopic(QPainter *painter, QRectF *rect);
    bool read(tagIoParam *io);
    bool save(tagIoParam *io);
    QPageTopic *clone() const;
    void release();

private:
    QList<IGraphicBase *> m_listGraphics;
};

#endif // QPAGETOPIC_H
