#ifndef QTEXTEDITEMBCONTROL_H
#define QTEXTEDITEMBCONTROL_H

#include "sharedtypes.h"

#include <QDomNode>
#include <QList>
#include <QPen>
#include <QRectF>
#include <QTextCharFormat>
#include <QWidget>

class QTextEdit;
class QTextEditCtrl;
class QXmlStream;

// The text box typed on the page: a child of the drawing view holding the text area inset by
// 12 pixels. The margin draws the object's border and, when framed, the bands and handles by
// which the box is moved and sized. It also writes and reads the SVG text fragment.
class QTextEditEmbControl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Margin = 12;

    explicit QTextEditEmbControl(QWidget *parent);
    ~QTextEditEmbControl() override;

    QTextEditCtrl *getTextEdit() const { return m_pTextEdit; }
    void setCusTextCharFormat(const QTextCharFormat &format) { m_cusFormat = format; }
    const QTextCharFormat &cusTextCharFormat() const { return m_cusFormat; }
    void showOut(bool framed);
    void setTextFrame(tagTextFrame frame);
    void adjustedTextEditSize();
    int getMaxFontPointSize() const;
    const QPen &borderPen() const { return m_borderPen; }
    bool isFramed() const { return m_bFramed; }

    // The SVG text fragment (qtexteditembcontrol_svg.cpp)
    QString getSvg();
    void setSvg(const QString &svg);
    QString changeTextToSvg(QTextEdit *edit);
    bool emitCharFormatStyle(QXmlStream *xml, QDomNode node, const QTextCharFormat &format);
    static QString emitAlignment(Qt::Alignment alignment);

    // The rectangle the border is drawn as, in this control's coordinates.
    QRect borderRect() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void cursorPositionChanged();
    void textChanged();

private:
    QList<QRectF> bandsFor(int width, int height) const;
    bool nearHandle(const QRectF &band, const QPointF &point) const;
    int endCursorBottom() const;
    void placeTextEdit();

    QTextEditCtrl *m_pTextEdit = nullptr;
    QPoint m_grabOffset;
    QPoint m_pressPoint;
    QSize m_pressSize {-1, -1};
    QList<QRectF> m_bands;
    int m_nDragMode = 0; // 0 move, 1 width, 2 height
    int m_nHandle = -1; // 0 left, 1 top, 2 right, 3 bottom
    QPen m_borderPen;
    bool m_bFramed = false;
    QTextCharFormat m_cusFormat;
    bool m_bRefitting = false;
};

#endif // QTEXTEDITEMBCONTROL_H
