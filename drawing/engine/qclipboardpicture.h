#ifndef QCLIPBOARDPICTURE_H
#define QCLIPBOARDPICTURE_H

#include <QColor>
#include <QImage>
#include <QList>
#include <QMimeData>

class IGraphicBase;

// What a copy puts on the system clipboard: the private marker at once, the picture of the
// copied objects only when someone asks for it. Drawing a page-sized selection takes long, and
// most pastes stay inside the program and never look at the picture.
class QClipboardPicture : public QMimeData
{
public:
    // The objects stay the graphics clipboard's; it calls forget() before letting go of them.
    QClipboardPicture(const QList<IGraphicBase *> &graphics, const QColor &background);

    // The objects are about to go: from now on the picture is empty.
    void forget();
    QStringList formats() const override;

    // The picture as the program has always drawn it: the objects on the background colour, from
    // the page origin at the most. Null for nothing to draw or a bound beyond any page.
    static QImage draw(const QList<IGraphicBase *> &graphics, const QColor &background);
    // The united turned bounds of the objects, from (0, 0, 0, 0).
    static QRectF boundOf(const QList<IGraphicBase *> &graphics);

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    const QList<IGraphicBase *> *m_pGraphics;
    QColor m_background;
    mutable QImage m_image;
    mutable bool m_bDrawn = false;
};

#endif // QCLIPBOARDPICTURE_H
