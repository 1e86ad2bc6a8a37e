#ifndef QQUICKFILL_H
#define QQUICKFILL_H

#include <QColor>
#include <QLine>
#include <QRgb>
#include <QVector>

class QImage;
class QPixmap;
class QRect;

// One pending, visited or free line of the scan-line fill.
struct hlineNode_st
{
    int x1;
    int x2;
    int y;
    int dy; // +1: continue on the row below, -1: on the row above
    hlineNode_st *next;
    hlineNode_st *prev;
};

// Finds the 4-connected area of pixels of the seed's colour around a seed pixel, as horizontal
// runs, for one click of the fill tool. Works on a copy of the picture, in which it marks the
// runs it has taken; the caller's picture is never changed.
//
// A run from column a to b (a < b) on row y comes out as the line (a + 1, y)-(b, y); a run of
// the single pixel a as (a, y)-(a, y). That is the form the fill-block files store.
//
// Fills run on the GUI thread only: the resume position of the pending-line search is shared.
class QQuickFill
{
public:
    QQuickFill();
    ~QQuickFill();
    QQuickFill(const QQuickFill &) = delete;
    QQuickFill &operator=(const QQuickFill &) = delete;

    // The runs (owned by the caller) or null: no picture, a seed outside the picture or the
    // bound, a seed that has the fill colour already (red, green and blue), or no memory.
    // `bound` may be null; `second` takes no part in the fill.
    QVector<QLine> *getFillRegion(QPixmap *picture, QRect *bound, int x, int y, QColor fillColour, QColor second);
    // The same on an image, for callers that have one.
    QVector<QLine> *getFillRegion(const QImage &picture, QRect *bound, int x, int y, QColor fillColour);

private:
    // Colours are compared by red, green and blue only ("#rrggbb"), alpha ignored.
    using ColourKey = QRgb;

    ColourKey keyAt(int x, int y) const;
    int ScanLeft(int x, int y, int limit, ColourKey name) const;
    int ScanRight(int x, int y, int limit, ColourKey name) const;
    int SearchRight(int x, int y, int limit, ColourKey name) const;
    bool argumentsBad(int x, int y, int limit) const;

    bool MakeList();
    hlineNode_st *takeNode();
    void PushLine(int x1, int x2, int y, int dy);
    void PopLine(int *x1, int *x2, int *y, int *dy);
    hlineNode_st *FindNextLine(int x1, int x2, int y);
    void PopThis(hlineNode_st *node);
    void PushVisitedLine(int x1, int x2, int y);
    bool IsRevisit(int x1, int x2, int y) const;
    void PushOpposite(int oldX1, int oldX2, int x1, int x2, int y, int dy);
    void FreeList();
    void recordRun(int a, int b, int y);
    QVector<QLine> *fail();

    hlineNode_st *m_pVisitList = nullptr;
    hlineNode_st *m_pLineList = nullptr;
    hlineNode_st *m_pFreeList = nullptr;
    bool m_bSorted = false;
    bool m_bMemFail = false;
    int m_nLastY = -1;
    QImage *m_pImage = nullptr;
    QVector<QLine> *m_pResult = nullptr;
    quint32 m_nMarker = 245;

    // Where the pending-line search resumes: the node after its last match.
    static hlineNode_st *s_pFindNext;
};

#endif // QQUICKFILL_H
