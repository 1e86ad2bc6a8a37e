#ifndef TEXTOBJECT_H
#define TEXTOBJECT_H

#include "igraphicbase.h"
#include "isombrix.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A text object of one line of words in Monospace of the given size, laid out in a box of the
// given size with its corner at `at`; not yet on a page.
inline IGraphicBase *textObject(ISombrix *sombrix, const QString &words, int fontSize, QSizeF box, QPointF at)
{
    IGraphicBase *text = sombrix->newGraphic(QStringLiteral("text"));
    QString svg = QStringLiteral("<svg><text><tspan justification=\"left\" bullet=\"0\"><tspan><tspan x=\"0.00\" "
                                 "y=\"0.00\" font-family=\"Monospace\" font-size=\"%1\">%2</tspan></tspan></tspan>"
                                 "</text></svg>")
                      .arg(QString::number(fontSize), words);
    text->invoke(96, &svg, 0);
    QRectF rect(QPointF(0, 0), box);
    text->invoke(98, &rect, 0);
    text->translate(at);
    return text;
}

#endif // TEXTOBJECT_H
