#ifndef QPOPUPFAMILY_H
#define QPOPUPFAMILY_H

// Every panel of the palette's popup tree, for code that reaches into several of them.
#include "qawardpopu.h"
#include "qbeelinepopu.h"
#include "qdrawpopu.h"
#include "qeditpopu.h"
#include "qeraserpopu.h"
#include "qfilepopu.h"
#include "qformatpopu.h"
#include "qgeometricspopu.h"
#include "qinsertpopu.h"
#include "qinserttemplpopu.h"
#include "qmenupopu.h"
#include "qpagegridpopu.h"
#include "qstamppopu.h"
#include "qtexturepopu.h"
#include "qtoolpopu.h"
#include "qviewpopu.h"
#include "qzoompopu.h"

#endif // QPOPUPFAMILY_H
