#ifndef QMENUSTYLE_H
#define QMENUSTYLE_H

#include <QColor>
#include <QFont>
#include <QProxyStyle>

// The style of the preset menus: an item with an icon is only its picture, and an item whose
// text is "label/font/colour/true" shows the label in that font (at 12 points) and colour.
// Every other element is drawn by the base style.
class QMenuStyle : public QProxyStyle
{
    Q_OBJECT

public:
    QMenuStyle();

    // The label of a "label/font/colour/flag" text: the part before the first "/".
    static QString explainText(const QString &text);

    void drawControl(QStyle::ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    int pixelMetric(QStyle::PixelMetric metric, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(QStyle::ContentsType type, const QStyleOption *option, const QSize &size,
        const QWidget *widget = nullptr) const override;

    QFont getFont() const { return m_font; }
    void setFont(QFont &font) { m_font = font; }
    QColor getColor() const { return m_color; }
    void setColor(QColor &color) { m_color = color; }
    bool isCustomText() const { return m_bCustomText; }
    void setCustomText(bool custom) { m_bCustomText = custom; }

private:
    // Kept for the callers that set them; the items carry their own font and colour.
    QFont m_font;
    QColor m_color;
    bool m_bCustomText = false;
};

#endif // QMENUSTYLE_H
