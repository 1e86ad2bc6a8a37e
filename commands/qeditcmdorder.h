#ifndef QEDITCMDORDER_H
#define QEDITCMDORDER_H

#include "qeditcommand.h"

#include <QList>

#include <utility>

class IDrawPage;
class IGraphicBase;
class PageLookup;

// The stacking-order family: the same entries (id, old index, new index), record and undo;
// the members differ in how the first execution plans the moves, in the order the moves are
// applied and in the replay.
class QEditCmdOrder : public QEditCommand
{
public:
    void release() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

protected:
    // Fills the entries from the selection ids and the page's graphics, bottom first.
    virtual void plan(const PageLookup &page, const QList<int> &selection) = 0;
    // Whether the moves are applied from the last entry to the first.
    virtual bool appliesFromLast() const = 0;
    void copyTo(QEditCmdOrder *other) const;
    void prepend(int id, int oldOrder, int newOrder);
    void append(int id, int oldOrder, int newOrder);
    static bool overlaps(IGraphicBase *a, IGraphicBase *b);
    // Moves the graphic to the index on the page, uniting its bound into the area.
    static void moveTo(IDrawPage *page, int id, int index, QRectF &area);
    // The moves (id, index) in this order, as one moveTo each would make them, with one look at
    // the page and one rebuild of its order instead of a page search per move.
    static void moveAll(IDrawPage *page, const QList<std::pair<int, int>> &moves, QRectF &area);

    QList<int> m_listGraphicsId;
    QList<int> m_listOldOrder;
    QList<int> m_listNewOrder;
};

class QEditCmdTopOrder : public QEditCmdOrder
{
public:
    QString getCommandType() const override { return QStringLiteral("toporder"); }
    ICommandBase *clone() override;

protected:
    void plan(const PageLookup &page, const QList<int> &selection) override;
    bool appliesFromLast() const override { return true; }
};

class QEditCmdBottomOrder : public QEditCmdOrder
{
public:
    QString getCommandType() const override { return QStringLiteral("bottomorer"); }
    ICommandBase *clone() override;
    void replay(QReplayParam *replay, QList<int> *ids) override;

protected:
    void plan(const PageLookup &page, const QList<int> &selection) override;
    bool appliesFromLast() const override { return false; }
};

class QEditCmdPrevOrder : public QEditCmdOrder
{
public:
    QString getCommandType() const override { return QStringLiteral("prevorder"); }
    ICommandBase *clone() override;

protected:
    void plan(const PageLookup &page, const QList<int> &selection) override;
    bool appliesFromLast() const override { return true; }
};

class QEditCmdNextOrder : public QEditCmdOrder
{
public:
    QString getCommandType() const override { return QStringLiteral("nextorder"); }
    ICommandBase *clone() override;

protected:
    void plan(const PageLookup &page, const QList<int> &selection) override;
    bool appliesFromLast() const override { return false; }
};

#endif // QEDITCMDORDER_H
