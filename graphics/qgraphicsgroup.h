#ifndef QGRAPHICSGROUP_H
#define QGRAPHICSGROUP_H

#include "qgraphicbase.h"

#include <QList>

// Objects that behave as one: selected, moved, scaled, turned, mirrored, locked, linked, saved
// and cloned as a whole, while each member keeps its own geometry and transform inside the
// group's frame. The group owns its members.
class QGraphicsGroup : public QGraphicBase
{
public:
    // Members nested deeper than this are not read from a page.
    static constexpr int MaxReadDepth = 64;

    QGraphicsGroup();

    void release() override;
    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    IGraphicBase *getSubGraphicWithPoint(QPointF point) override;
    QColor getPenColor() override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    int hittest(QPointF point) override;
    int invoke(unsigned int id, void *data, unsigned int param) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

    ~QGraphicsGroup() override;

    // Takes the objects over; the rectangle grows by their turned bounds.
    void addGraphics(QList<IGraphicBase *> &graphics);
    // Appends the members; with `handOver` the caller owns them and the group is left empty.
    void getGraphics(QList<IGraphicBase *> &graphics, bool handOver);
    // The group takes the counter's value; each member the next one, member groups depth first.
    void setRecursiveIDs(int *counter);
    // Appends the ids of all members that are not groups, depth first.
    static void getRecursiveIDs(QGraphicsGroup *group, QList<int> &ids);

private:
    QList<IGraphicBase *> m_listMembers;
};

#endif // QGRAPHICSGROUP_H
