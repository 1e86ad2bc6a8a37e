#ifndef QEDITCOMMAND_H
#define QEDITCOMMAND_H

#include "icommandbase.h"

#include <QRectF>

class QPixmap;
class IDrawPage;
class IFocusGraphicsMgr;

// Base of the commands that act at once on the current page or the selection. Its class-wide
// state is its own, apart from the drawing commands'.
class QEditCommand : public ICommandBase
{
public:
    QEditCommand() = default;
    virtual ~QEditCommand() = default;

    bool init(QCmdParam &param) override;
    int getCommandLever() override { return 1; }
    bool isCommandType(const QString &type) override { return getCommandType() == type; }
    int invoke(unsigned int, void *, unsigned int) override { return 0; }
    QRectF getUpdateRect() override { return m_rectUpdate; }
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *) override { return true; }

    void updateMemImage(IPelanor *engine);

    static IPelanor *m_pPelanor;
    static float m_fViewZoom;
    static QPixmap *m_pMemImage;
    static QPixmap *m_pMemImageEx;
    static QRectF m_rectUpdate;

protected:
    // Refreshes the page image over the update rectangle when there is one; with a selection,
    // its frames are drawn again within the rectangle.
    void repaintUpdate(IPelanor *engine, IFocusGraphicsMgr *frames);
    // A replay step of an edit command: paints the temporary page within the page rectangle into
    // the replay frame, posts the view's repaint and pauses.
    static void replayRepaint(QReplayParam *replay, const QRectF &pageRect, unsigned int pause);
};

#endif // QEDITCOMMAND_H
