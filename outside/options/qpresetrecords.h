#ifndef QPRESETRECORDS_H
#define QPRESETRECORDS_H

#include "sharedtypes.h"
#include "tagerasernode.h"
#include "tagpennode.h"
#include "tagtext.h"

#include <QDomElement>
#include <QList>

// How each kind of preset is kept in the options file, and the presets a new user starts with.
// readRecord fills what the element holds over the default given in the record.
void writeRecord(QDomElement &e, const tagPenNode &r);
void readRecord(const QDomElement &e, tagPenNode &r);
void writeRecord(QDomElement &e, const tagTexturePen &r);
void readRecord(const QDomElement &e, tagTexturePen &r);
void writeRecord(QDomElement &e, const tagSigil &r);
void readRecord(const QDomElement &e, tagSigil &r);
void writeRecord(QDomElement &e, const tagEraserNode &r);
void readRecord(const QDomElement &e, tagEraserNode &r);
void writeRecord(QDomElement &e, const tagPen &r);
void readRecord(const QDomElement &e, tagPen &r);
void writeRecord(QDomElement &e, const tagText &r);
void readRecord(const QDomElement &e, tagText &r);

namespace DefaultPresets {
QList<tagPenNode> pens();
QList<tagTexturePen> texturePens();
QList<tagSigil> stamps();
QList<tagEraserNode> erasers();
QList<tagPen> beelines();
QList<tagText> texts();
} // namespace DefaultPresets

#endif // QPRESETRECORDS_H
