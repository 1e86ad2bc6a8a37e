#ifndef QCUSTDRAWMENU_H
#define QCUSTDRAWMENU_H

#include "sharedtypes.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class IOptionsMgr;
class QPen;
class QRect;

// Paints the small pictures by which the user tells the presets apart: a sample stroke of each
// pen and texture pen, a sample line of each straight line, each stamp's picture and each text
// preset's name in its own font. Never shown. Every call reads the presets afresh, so a picture
// always shows the presets as they are stored at that moment; an index outside the stored list
// gives a null pixmap.
class QCustDrawMenu : public QWidget
{
    Q_OBJECT

public:
    explicit QCustDrawMenu(IOptionsMgr *pOptionsMgr);

    // While a window parent is set, pen samples carry no pen-type icon (the room stays free).
    // It is neither owned nor the Qt parent.
    void setWindowParent(QWidget *parent);

    QPixmap setPenActionAttr(int index); // 120 x 48
    QPixmap setTexturePenActionAttr(int index); // 120 x 48
    QPixmap setBeelineActionAttr(int index); // 120 x 48
    QPixmap setStampActionAttr(int index); // 100 x 48
    // Fills label, font and colour of text preset index; leaves them as they are for an index
    // outside the list.
    void setTextActionAttr(int index, QString &label, QFont &font, QColor &colour);
    QPixmap setTextActionAttr(int index); // 120 x 28
    QPixmap setEraserActionAttr(int index); // 58 x 48, white
    QPixmap setGeometriceActionAttr(int index); // 58 x 48, white

    // Both change the pen they are given (caps, joins, width).
    void drawPen(QPixmap *pixmap, QRect &rect, QPen &pen, QString &iconPath, const QString &penType,
        QString textureFile, int textureIndex);
    void drawLine(QPixmap *pixmap, QRect &rect, QPen &pen, LineCapStyle startCap, LineCapStyle endCap);

    // The width of the texture stroke of the last texture-pen sample.
    float textureStrokeWidth() const { return m_fTextureWidth; }

    // The folder that stamp and texture paths are relative to; empty without a login.
    QString userFolder() const;

private:
    QPixmap iconPreview(const char *const *names, int count, int index) const;

    QPointer<QWidget> m_pWindowParent;
    IOptionsMgr *m_pOptionsMgr;
    float m_fTextureWidth = 0.0f;
};

#endif // QCUSTDRAWMENU_H
