#ifndef QDRAWCMDTRANSFORM_H
#define QDRAWCMDTRANSFORM_H

#include "ifocusgraphicsmgr.h"
#include "qcommandio.h"
#include "qdrawcommand.h"
#include "qreplayframe.h"
#include "qselectiontransform.h"

#include <QList>
#include <QRectF>

// Base of the commands that move, resize or turn the selection: the selection's ids taken at the
// start, the change applied to them, the replay steps on the temporary page, and the record, one
// child element "g" holding the ids and the command's own values.
class QDrawCmdTransform : public QDrawCommand
{
public:
    // Takes the focused graphics' ids; false when nothing is selected.
    bool init(QCmdParam &param) override;
    void release() override { delete this; }

protected:
    // Applies `change(index, graphic)` to the page's graphics named in `ids`, keeping the dirty
    // area, and repaints it; false without a current page.
    template<typename Change> bool applyToSelection(IPelanor *engine, const QList<int> &ids, Change change)
    {
        IDrawPage *page = engine ? engine->getCurPage() : nullptr;
        if (!page)
            return false;
        SelectionTransform::applyToIds(page, ids, m_rectUpdate, change);
        if (!m_rectUpdate.isEmpty())
            updateMemImage(engine);
        return true;
    }

    // The selection's graphics on the replay's temporary page; none once the replay stops.
    SelectionTransform::Gathered gatherForReplay(QReplayParam *replay, const QList<int> *ids) const;

    // One replay step: each gathered graphic that `change(position, graphic)` changes (it answers
    // false for one it leaves alone) adds its bound before and after to the area painted, then
    // the step waits `delay`. The area is the replay thread's own.
    template<typename Change>
    static void replayStep(QReplayParam *replay, const SelectionTransform::Gathered &gathered, Change change, int delay)
    {
        QRectF area(0, 0, 0, 0);
        for (int i = 0; i < gathered.graphics.size(); ++i) {
            IGraphicBase *graphic = gathered.graphics.at(i);
            const QRectF before = graphic->getRotateBound();
            if (!change(gathered.positions.at(i), graphic))
                continue;
            area = area.united(before);
            area = area.united(graphic->getRotateBound());
        }
        ReplayFrame::paintAndPost(replay, area, m_pPelanor);
        replay->delay(delay);
    }

    // Redraws the page within the dirty area of a drag step, hands that area to the back image,
    // and draws the selection's frame over the page image.
    void redrawDragStep(IDrawPage *page, IFocusGraphicsMgr *focus);
    // At the release of a drag: the page image without the frames, kept as the back image too.
    // The back image took every step's repaint already, so it is what a repaint would give; a
    // drag without steps repaints the selection's area.
    void finishDrag(IDrawPage *page, IFocusGraphicsMgr *focus);

    // Writes the command element and its child "g" with the ids; `write(child)` adds the rest.
    template<typename Writer> bool saveSelection(tagIoParam *io, Writer write)
    {
        IWBCmd *child = saveWithChild(io);
        if (!child)
            return false;
        child->setListGraphicsId(m_listGraphicsId);
        write(child);
        child->release();
        return true;
    }

    // Reads the ids from the first child element; `read(child)` takes the rest and may refuse it.
    template<typename Reader> bool readSelection(tagIoParam *io, Reader read)
    {
        IWBCmd *node = CommandIo::nodeOf(io);
        if (!node)
            return false;
        return SelectionTransform::readFirstChild(node, [this, &read](IWBCmd *child) {
            child->getListGraphicsId(m_listGraphicsId);
            return read(child);
        });
    }

    QList<int> m_listGraphicsId;

private:
    // A drag step has handed its repaint to the back image.
    bool m_bBackHasSteps = false;
};

#endif // QDRAWCMDTRANSFORM_H
