#ifndef TAGTEXT_H
#define TAGTEXT_H

#include <QColor>
#include <QString>

// Default character properties of new text: the text presets and the engine's current text.
struct tagText
{
    QString strFamily; // empty: not set
    int nPointSize = 24;
    QColor color; // invalid: not set
    int nStyle = 0; // 1 bold, 2 italic, 4 underline
};

#endif // TAGTEXT_H
