#ifndef QPOPUPFAMILY_H
#define QPOPUPFAMILY_H

// Every panel of the palette's popup tree, for code that reaches into several of them.
#include "qcolumnpopus.h"
#include "qeditpopu.h"
#include "qfilepopu.h"
#include "qmenupopu.h"
#include "qviewpopu.h"
#include "qzoompopu.h"

#endif // QPOPUPFAMILY_H
