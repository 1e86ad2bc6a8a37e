#include "qquickfill.h"

#include <QImage>
#include <QPixmap>
#include <QRect>

#include <new>

hlineNode_st *QQuickFill::s_pFindNext = nullptr;

namespace {

constexpr QRgb RgbMask = 0x00ffffffu;

} // namespace

QQuickFill::QQuickFill() = default;

QQuickFill::~QQuickFill()
{
    FreeList();
    delete m_pImage;
    delete m_pResult;
}

QVector<QLine> *QQuickFill::getFillRegion(QPixmap *picture, QRect *bound, int x, int y, QColor fillColour, QColor)
{
    if (!picture || picture->isNull())
        return nullptr;
    return getFillRegion(picture->toImage(), bound, x, y, fillColour);
}

QVector<QLine> *QQuickFill::getFillRegion(const QImage &picture, QRect *bound, int x, int y, QColor fillColour)
{
    if (picture.isNull())
        return nullptr;
    // A resume position left by an earlier fill names a node that fill has freed.
    s_pFindNext = nullptr;
    FreeList();
    delete m_pImage;
    delete m_pResult;
    m_pResult = nullptr;

    // Straight (not premultiplied) ARGB, so that a marked pixel reads back as exactly the marker.
    m_pImage = new QImage(picture.convertToFormat(QImage::Format_ARGB32));
    if (m_pImage->isNull() || !m_pImage->rect().contains(x, y))
        return fail();

    m_pResult = new QVector<QLine>;
    const ColourKey fillName = fillColour.rgb() & RgbMask;
    const ColourKey seedName = keyAt(x, y);
    m_bMemFail = false;
    m_nLastY = -1;
    if (seedName == fillName)
        return fail();
    // Taken runs are marked so that later scans pass over them. A region of the marker's own
    // colour gets another marker, or its runs would be taken again and again.
    m_nMarker = seedName == 245u ? 246u : 245u;

    m_bSorted = true;
    if (MakeList())
        return fail();

    int minX = 0;
    int minY = 0;
    int maxX = m_pImage->width() - 1;
    int maxY = m_pImage->height() - 1;
    if (bound) {
        if (bound->left() > 0 && bound->left() < maxX)
            minX = bound->left();
        if (bound->right() > 0)
            maxX = qMin(bound->right(), maxX);
        if (bound->top() > 0 && bound->top() < maxY)
            minY = bound->top();
        if (bound->bottom() > 0)
            maxY = qMin(bound->bottom(), maxY);
    }
    if (x < minX || x > maxX || y < minY || y > maxY)
        return fail();

    const int xl = ScanLeft(x, y, minX, seedName);
    const int xr = ScanRight(x, y, maxX, seedName);
    PushLine(xl + 1, xr - 1, y, 1);
    PushLine(xl + 1, xr - 1, y + 1, -1);

    while (m_pLineList) {
        int x1 = 0;
        int x2 = 0;
        int row = 0;
        int dy = 0;
        PopLine(&x1, &x2, &row, &dy);
        row += dy;
        if (row < minY || row > maxY || m_bMemFail || IsRevisit(x1, x2, row))
            continue;

        int c;
        const int left = ScanLeft(x1, row, minX, seedName);
        if (left < x1) {
            const int a = left + 1;
            const int b = ScanRight(x1 + 1, row, maxX, seedName) - 1;
            recordRun(a, b, row);
            if (a < x1 - 1 || b > x2 + 1)
                PushOpposite(x1, x2, a, b, row, dy);
            PushLine(a, b, row, dy);
            c = b + 1;
        } else {
            c = x1;
        }
        while (c < x2) {
            const int s = SearchRight(c + 1, row, x2, seedName);
            if (s > x2)
                break;
            const int b = ScanRight(s + 1, row, maxX, seedName) - 1;
            recordRun(s, b, row);
            if (b > x2 + 1)
                PushOpposite(x1, x2, s, b, row, dy);
            PushLine(s, b, row, dy);
            c = b + 1;
        }
    }

    FreeList();
    s_pFindNext = nullptr;
    delete m_pImage;
    m_pImage = nullptr;
    if (m_bMemFail)
        return fail();
    QVector<QLine> *result = m_pResult;
    m_pResult = nullptr;
    return result;
}

QVector<QLine> *QQuickFill::fail()
{
    FreeList();
    s_pFindNext = nullptr;
    delete m_pImage;
    m_pImage = nullptr;
    delete m_pResult;
    m_pResult = nullptr;
    return nullptr;
}

void QQuickFill::recordRun(int a, int b, int y)
{
    if (a == b)
        m_pResult->append(QLine(a, y, a, y));
    else
        m_pResult->append(QLine(a + 1, y, b, y));
    QRgb *line = reinterpret_cast<QRgb *>(m_pImage->scanLine(y));
    for (int i = a; i <= b; ++i)
        line[i] = m_nMarker;
}

QQuickFill::ColourKey QQuickFill::keyAt(int x, int y) const
{
    return reinterpret_cast<const QRgb *>(m_pImage->constScanLine(y))[x] & RgbMask;
}

bool QQuickFill::argumentsBad(int x, int y, int limit) const
{
    return !m_pImage || limit < 0 || x < 0 || x >= m_pImage->width() || y < 0 || y >= m_pImage->height()
        || limit >= m_pImage->width();
}

int QQuickFill::ScanLeft(int x, int y, int limit, ColourKey name) const
{
    if (argumentsBad(x, y, limit))
        return limit - 1;
    if (x < limit)
        return x;
    const QRgb *line = reinterpret_cast<const QRgb *>(m_pImage->constScanLine(y));
    for (int i = x; i >= limit; --i)
        if ((line[i] & RgbMask) != name)
            return i;
    return limit - 1;
}

int QQuickFill::ScanRight(int x, int y, int limit, ColourKey name) const
{
    if (argumentsBad(x, y, limit))
        return limit + 1;
    if (x > limit)
        return x;
    const QRgb *line = reinterpret_cast<const QRgb *>(m_pImage->constScanLine(y));
    for (int i = x; i <= limit; ++i)
        if ((line[i] & RgbMask) != name)
            return i;
    return limit + 1;
}

int QQuickFill::SearchRight(int x, int y, int limit, ColourKey name) const
{
    if (argumentsBad(x, y, limit))
        return limit + 1;
    if (x > limit)
        return x;
    const QRgb *line = reinterpret_cast<const QRgb *>(m_pImage->constScanLine(y));
    for (int i = x; i <= limit; ++i)
        if ((line[i] & RgbMask) == name)
            return i;
    return limit + 1;
}

bool QQuickFill::MakeList()
{
    auto *node = new (std::nothrow) hlineNode_st();
    if (!node)
        return true;
    node->next = m_pFreeList;
    m_pFreeList = node;
    return false;
}

hlineNode_st *QQuickFill::takeNode()
{
    hlineNode_st *node = m_pFreeList;
    if (node) {
        m_pFreeList = node->next;
        *node = hlineNode_st();
        return node;
    }
    node = new (std::nothrow) hlineNode_st();
    if (!node)
        m_bMemFail = true;
    return node;
}

void QQuickFill::PushLine(int x1, int x2, int y, int dy)
{
    hlineNode_st *node = takeNode();
    if (!node)
        return;
    node->x1 = x1;
    node->x2 = x2;
    node->y = y;
    node->dy = dy;

    // Sorted by x1: before the first line whose x1 is equal or greater.
    hlineNode_st *after = nullptr;
    hlineNode_st *before = m_pLineList;
    while (before && before->x1 < x1) {
        after = before;
        before = before->next;
    }
    node->prev = after;
    node->next = before;
    if (before)
        before->prev = node;
    if (after)
        after->next = node;
    else
        m_pLineList = node;
}

void QQuickFill::PopLine(int *x1, int *x2, int *y, int *dy)
{
    if (!m_pLineList)
        return;
    // Stay on the row just scanned when a line there is pending.
    hlineNode_st *node = m_pLineList->next;
    while (node && node->y != m_nLastY)
        node = node->next;
    if (!node)
        node = m_pLineList;
    *x1 = node->x1;
    *x2 = node->x2;
    *y = node->y;
    *dy = node->dy;
    m_nLastY = node->y;
    PopThis(node);
}

hlineNode_st *QQuickFill::FindNextLine(int x1, int x2, int y)
{
    for (hlineNode_st *node = s_pFindNext ? s_pFindNext : m_pLineList; node; node = node->next) {
        if (node->y + node->dy == y && x1 < node->x1 && node->x1 <= x2) {
            s_pFindNext = node->next;
            return node;
        }
    }
    s_pFindNext = nullptr;
    return nullptr;
}

void QQuickFill::PopThis(hlineNode_st *node)
{
    if (m_pLineList) {
        if (node->prev)
            node->prev->next = node->next;
        else
            m_pLineList = node->next;
        if (node->next)
            node->next->prev = node->prev;
    }
    // The search must not resume from a node that has left the pending list.
    if (s_pFindNext == node)
        s_pFindNext = nullptr;
    node->prev = nullptr;
    node->next = m_pFreeList;
    m_pFreeList = node;
}

void QQuickFill::PushVisitedLine(int x1, int x2, int y)
{
    hlineNode_st *node = takeNode();
    if (!node)
        return;
    node->x1 = x1;
    node->x2 = x2;
    node->y = y;
    node->next = m_pVisitList;
    m_pVisitList = node;
}

bool QQuickFill::IsRevisit(int x1, int x2, int y) const
{
    for (const hlineNode_st *node = m_pVisitList; node; node = node->next)
        if (node->y == y && node->x1 <= x1 && node->x2 >= x2)
            return true;
    return false;
}

void QQuickFill::PushOpposite(int oldX1, int oldX2, int x1, int x2, int y, int dy)
{
    hlineNode_st *f = FindNextLine(x1, x2, y);
    if (!f) {
        if (x1 < oldX1 - 1)
            PushLine(x1, oldX1 - 2, y, -dy);
        if (x2 > oldX2 + 1)
            PushLine(oldX2 + 2, x2, y, -dy);
    } else {
        if (x1 < oldX1 - 1)
            PushLine(x1, oldX1 - 2, y, -dy);
        int m = oldX2;
        int k = x2 + 1;
        while (f) {
            if (m + 1 < f->x1 - 2)
                PushLine(m + 2, f->x1 - 2, y, -dy);
            m = f->x2;
            if (k < m) {
                ++k;
                f->x1 = k;
            } else {
                PopThis(f);
            }
            f = FindNextLine(x1, x2, y);
        }
        if (x2 > m + 1)
            PushLine(m + 1, x2, y, -dy);
    }
    PushVisitedLine(x1, x2, y);
}

void QQuickFill::FreeList()
{
    for (hlineNode_st **list : {&m_pFreeList, &m_pLineList, &m_pVisitList}) {
        hlineNode_st *node = *list;
        while (node) {
            hlineNode_st *next = node->next;
            delete node;
            node = next;
        }
        *list = nullptr;
    }
}
