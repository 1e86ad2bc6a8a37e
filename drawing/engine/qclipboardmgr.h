#ifndef QCLIPBOARDMGR_H
#define QCLIPBOARDMGR_H

#include "iclipboardmgr.h"

#include <QList>
#include <QPointer>

class QClipboardPicture;

// The engine's graphics clipboard. It owns the objects it holds; the system clipboard only
// gets the private marker and, when asked, their picture.
class QClipboardMgr : public IClipboardMgr
{
public:
    QClipboardMgr() = default;
    virtual ~QClipboardMgr();
    QClipboardMgr(const QClipboardMgr &) = delete;
    QClipboardMgr &operator=(const QClipboardMgr &) = delete;

    // The marker of a copy made by this program; its data is always empty.
    static const char *const PrivateFormat;

    void release() override;
    bool cloneGraphics(QList<IGraphicBase *> &graphics) override;
    bool setGraphics(QList<IGraphicBase *> &graphics, const QColor &background) override;
    int getGraphicsCount() override { return m_listGraphics.size(); }
    void clear() override;
    QRectF getGraphicsBound() override;
    bool isCanPaste() override;
    bool isTextGraphic() override;
    bool isEmpty() override { return m_listGraphics.isEmpty(); }

private:
    void releaseAll();
    bool copyToSysClipboard(const QColor &background);

    QList<IGraphicBase *> m_listGraphics;
    // What this clipboard last put on the system clipboard, while it is there (the system
    // clipboard owns and deletes it).
    QPointer<QClipboardPicture> m_pPicture;
};

#endif // QCLIPBOARDMGR_H
