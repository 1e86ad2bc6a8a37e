#ifndef QEDITCMDADDOBJECTS_H
#define QEDITCMDADDOBJECTS_H

#include "qeditcommand.h"

#include <QList>

class IFocusGraphicsMgr;
class IGraphicBase;
class IWBCmd;

// Base of the commands that put new objects on the page. They keep private copies that carry
// the ids of their twins on the page, so undo takes the twins away, redo makes them again and a
// record holds the copies as object elements of the command element.
class QEditCmdAddObjects : public QEditCommand
{
public:
    void release() override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;

protected:
    void releaseGraphics();
    // Gives `copy` clones of the private copies.
    void cloneGraphicsInto(QEditCmdAddObjects *copy) const;
    // Writes the private copies as object elements of the command element.
    void saveGraphics(tagIoParam *io, IWBCmd *node) const;
    // Drops the private copies and makes them again from the object elements of the command
    // element; an element that names no object is skipped.
    void readGraphics(tagIoParam *io, IWBCmd *node);
    // Redo: puts a twin of each private copy on the page under the copy's id, selects the twins
    // when given a selection, and grows the update rectangle over them.
    void putTwins(IDrawPage *page, IFocusGraphicsMgr *focus);
    // The page image once the twins are on top of the page: drawn over the back image, which
    // holds the page below them without frames, in place of a repaint of all under them. False,
    // with both images unchanged, where the twins are not the page's top objects or the page
    // could not give a repaint's pixels that way.
    bool drawTwinsOnTop(IPelanor *engine);

    QList<IGraphicBase *> m_listGraphics;
};

#endif // QEDITCMDADDOBJECTS_H
