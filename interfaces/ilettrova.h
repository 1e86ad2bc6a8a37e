#ifndef ILETTROVA_H
#define ILETTROVA_H

#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "sharedtypes.h"
#include "tagtext.h"

class QTextDocument;

// The rich-text editor: a tool window over the drawing view that edits one text object and hands
// its text back as an SVG text fragment. It is a QWidget so that the view can own its pieces;
// no Q_OBJECT here, so that users of this header need no moc. Callers end it with release() only.
class ILettrova : public QWidget
{
public:
    using QWidget::QWidget;

    virtual void release() = 0;
    virtual int getGraphicId() = 0;
    virtual void setGraphicId(int id) = 0;
    virtual QRect getBound() = 0;
    virtual bool isModify() = 0;
    virtual void setText(QString &text) = 0;
    virtual QString getSvg() = 0;
    virtual void setSvg(QString &svg) = 0;
    virtual void showTextEditCtl(QRectF rect, bool framed) = 0;
    virtual QTextDocument *getDocument() = 0;
    virtual void activateTextEdit() = 0;
    virtual void setDefaultTextProp(tagText *text) = 0;
    virtual void setTextFrame(tagTextFrame frame) = 0;
    virtual tagTextFrame getTextFrame() = 0;
    virtual bool transferToSvg(QRect &rect, QString &text) = 0;
    virtual int getMaxTextListIndent() = 0;
};

// The plug-in's one exported entry: a new, hidden editor for the drawing view `parent`.
using LettrovaGetInterface = ILettrova *(*)(QWidget *parent);

#endif // ILETTROVA_H
