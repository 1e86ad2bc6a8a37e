#ifndef QGRAPHICTEXT_H
#define QGRAPHICTEXT_H

#include "qgraphicbase.h"
#include "sharedtypes.h"

class QTextDocument;

// A block of rich text with an optional frame (border and fill). The text editor hands the text
// over as an SVG text fragment; the object keeps that fragment as it is, stores it unchanged and
// lays it out as a text document when it is first drawn.
//
// The rectangle's left and top are always 0: the translation is the box's place on the page.
class QGraphicText : public QGraphicBase
{
public:
    QGraphicText();
    ~QGraphicText() override;

    bool init(QGParam &param) override;
    void release() override;
    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    void setPenWidth(float width) override;
    float getPenWidth() override;
    QColor getPenColor() override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    int hittest(QPointF point) override;
    int invoke(unsigned int id, void *data, unsigned int param) override;
    void replay(QPainter *painter, QReplayParam *replay) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

    // A new document of the text at the box's width less the margins (the caller owns it);
    // null when the text is no XML.
    QTextDocument *getTextDocument();
    bool readTextFrame(tagIoParam *io);
    bool saveTextFrame(tagIoParam *io);

private:
    // Frame and fill, in the object's own frame.
    void paintFrame(QPainter *painter) const;
    void dropDocument();

    QString m_strSvg;
    tagTextFrame m_frame;
    // Built at the first draw on the GUI thread and kept until the text itself is replaced: a new
    // box size alone keeps the old wrapping.
    QTextDocument *m_pDocument = nullptr;
};

#endif // QGRAPHICTEXT_H
