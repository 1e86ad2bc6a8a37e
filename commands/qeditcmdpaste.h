#ifndef QEDITCMDPASTE_H
#define QEDITCMDPASTE_H

#include "qeditcmdaddobjects.h"

#include <QPointF>

class IGraphicBase;
class QImage;

// Puts objects on the current page: the graphics clipboard's, a text or an image from the
// system clipboard, or the objects an import hands to init. The command keeps private copies
// that carry the ids of their twins on the page, so undo and redo can take the twins away and
// make them again any number of times.
class QEditCmdPaste : public QEditCmdAddObjects
{
public:
    bool init(QCmdParam &param) override;
    QString getCommandType() const override { return QStringLiteral("paste"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

    bool paste(IPelanor *engine);
    QPointF calcTranslate(IPelanor *engine, IGraphicBase *graphic);

protected:
    // The page image refreshed over the update rectangle; with `show`, the last selected
    // object becomes the current one and the frames are drawn.
    void finish(IPelanor *engine, bool show);

    bool m_bFromParam = false;

private:
    bool pasteOwnObjects(IPelanor *engine);
    bool pasteText(IPelanor *engine);
    bool pasteImage(IPelanor *engine, const QImage &image);
    bool placeFromParam(IPelanor *engine, void *data);
};

#endif // QEDITCMDPASTE_H
