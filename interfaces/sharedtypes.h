#ifndef SHAREDTYPES_H
#define SHAREDTYPES_H

// Records and enumerations shared by every deliverable. Field order is part of the
// contract between plug-ins: never reorder.

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

// Only get_interface leaves a plug-in; everything else stays hidden.
#define KARVELO_EXPORT extern "C" __attribute__((visibility("default")))

// Origin format of a page.
enum PageFormat {
    PAGEFORMAT_NONE = 0,
    PAGEFORMAT_KVD = 1,
    PAGEFORMAT_DOC = 2,
    PAGEFORMAT_PPT = 3,
    PAGEFORMAT_EXCEL = 4,
    PAGEFORMAT_PDF = 5
};

// Line-end markers.
enum LineCapStyle {
    CAP_NONE = 0,
    CAP_ARROW = 1,
    CAP_SQUARE = 2,
    CAP_ROUND = 3,
    CAP_DIAMOND = 4
};

// Kinds of files that travel inside a package.
enum ResType {
    RES_NONE = 0,
    RES_IMAGE = 1,
    RES_TEMPLATE = 2,
    RES_SOUND = 3,
    RES_VIDEO = 4,
    RES_AUDIO = 5,
    RES_FLASH = 6,
    RES_FILLBLOCK = 7,
    RES_ATTACHMENT = 8,
    RES_IMAGE2 = 9,
    RES_RESITEM = 99,
    RES_RESITEMPACKAGE = 100
};

struct tagPen {
    float fWidth = 1.0f;
    QColor color = Qt::black; // its alpha is the opacity
    int nStartCap = CAP_NONE; // LineCapStyle
    int nEndCap = CAP_NONE;   // LineCapStyle
    int nPenStyle = Qt::SolidLine;
};

struct tagBrush {
    bool bFill = false;
    int nValue = 0;
    QColor color;
    QColor fillColor;
};

struct tagShap {
    tagPen pen;
    tagBrush brush;
};

struct tagTexturePen {
    bool bBorder = false;
    tagPen pen;
    QString strTexture;
};

struct tagSigil {
    QSize size = QSize(40, 40);
    QString strPath;
};

struct tagTextFrame {
    int nFlags = 0; // 1 border, 2 fill
    QColor borderColor;
    QColor fillColor;
    int nPenStyle = Qt::SolidLine;
    int nBorderWidth = 2;
};

// A link attached to any object.
struct tagHyperlink {
    int nKind = 0; // 0 none, 1 web, 2 page, 3 file, 4 attachment
    QString strTarget;
    int nArea = 0; // 0 only the link flag is active, 1 the whole object
    QPoint pos;
};

#endif // SHAREDTYPES_H
