#ifndef QDRAWCOMMAND_H
#define QDRAWCOMMAND_H

#include "icommandbase.h"

#include <QRectF>

class IWBCmd;
class QPixmap;
class QReplayParam;
class IDrawPage;
class QRepaintAreas;

// Base of the commands that follow a drag. The drawing state is class-wide: one drag runs at a
// time, and the engine reads the dirty rectangle of the latest step through getUpdateRect().
class QDrawCommand : public IDrawCommand
{
public:
    QDrawCommand() = default;
    virtual ~QDrawCommand() = default;

    bool init(QCmdParam &param) override;
    int getCommandLever() override { return 1; }
    bool isCommandType(const QString &type) override { return getCommandType() == type; }
    QRectF getUpdateRect() override { return m_rectUpdate; }
    void replay(QReplayParam *, QList<int> *) override { }
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *) override { return true; }
    void mousePress(QPointF) override { }
    void mouseMove(QPointF) override { }
    void mouseRelease(QPointF) override { }
    unsigned int getExeTime() override { return m_nExeTime; }

    // Redraws the current page into the page image within m_rectUpdate and copies the result
    // into the back image.
    void updateMemImage(IPelanor *engine);
    // The same within each of the areas only.
    void updateMemImage(IPelanor *engine, const QRepaintAreas &areas);

    static IPelanor *m_pPelanor;
    static float m_fViewZoom;
    static QPixmap *m_pMemImage;
    static QPixmap *m_pMemImageEx;
    static QRectF m_rectUpdate;
    static bool m_bDrawing;

protected:
    // Refreshes the zoom and both image pointers from the engine.
    static void refreshImages(IPelanor *engine);
    // Writes the command element (QDrawCommand::save) and makes its child element "g" for the
    // command's values; null when either cannot be written. The caller releases the child.
    IWBCmd *saveWithChild(tagIoParam *io);
    // Redraws the current page into the page image within the rectangle, background off.
    static void redrawPage(IDrawPage *page, const QRectF &rect);

    unsigned int m_nExeTime = 0;
};

#endif // QDRAWCOMMAND_H
