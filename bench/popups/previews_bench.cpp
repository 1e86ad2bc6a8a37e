// The preset preview painter as the menus and panels call it: each preview once, and one hover
// repaint of the real straight-line panel (eight previews), texture-pen panel (three) and stamp
// panel (three stamps of 2,000 x 2,000 pixels, pages of the shared handwriting drawn large).
// Aim: a repaint under 8 ms.
#include "previewsbench.h"

#include "handwritingpages.h"
#include "qbeelinepopu.h"
#include "qcustdrawmenu.h"
#include "qdrawpopu.h"
#include "qstamppopu.h"
#include "qtexturepopu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

IOptionsMgr *g_previewOptions = nullptr;
QDrawPopu *g_previewDraw = nullptr;

namespace {

// A handwritten page drawn into a square picture of `side` pixels.
bool writeHandwrittenStamp(const QString &path, int seed, int side)
{
    QTemporaryDir scratch;
    const HandwritingPages::Page page = HandwritingPages::generatePage(scratch.filePath("page.json"), 200, 30, seed);
    if (page.isEmpty())
        return false;
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The generator's page is 800 x 1130: its upper part fills the square.
    painter.scale(side / 800.0, side / 800.0);
    for (const HandwritingPages::Stroke &stroke : page) {
        if (stroke.points.isEmpty())
            continue;
        QPainterPath path(stroke.points.first());
        for (const QPointF &p : stroke.points)
            path.lineTo(p);
        painter.setPen(QPen(stroke.color, stroke.width * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    painter.end();
    return image.save(path, "PNG");
}

} // namespace

static QString handwritingStamp(int index)
{
    return QStringLiteral("Image/Sigil/handwriting%1.png").arg(index);
}

void removePreviewPictures(IOptionsMgr *manager)
{
    const QString user = QCoreApplication::applicationDirPath() + "/Users/" + manager->getUserOptions()->getUserName();
    for (int i = 0; i < 3; ++i)
        QFile::remove(user + "/" + handwritingStamp(i));
}

bool preparePreviewPresets(IOptionsMgr *manager)
{
    const QString user = QCoreApplication::applicationDirPath() + "/Users/" + manager->getUserOptions()->getUserName();
    if (!QDir().mkpath(user + "/Image/Sigil"))
        return false;
    QList<tagSigil> stamps;
    for (int i = 0; i < 3; ++i) {
        const QString stored = handwritingStamp(i);
        if (!writeHandwrittenStamp(user + "/" + stored, 11 + i, 2000))
            return false;
        stamps.append({QSize(40, 40), stored});
    }
    QList<tagSigil *> list;
    for (tagSigil &s : stamps)
        list.append(&s);
    return manager->getStampOptions()->writePresets(list, false);
}

namespace {

void BM_PenPreview(benchmark::State &state)
{
    QCustDrawMenu painter(g_previewOptions);
    for (auto _ : state)
        benchmark::DoNotOptimize(painter.setPenActionAttr(int(state.range(0))));
}
BENCHMARK(BM_PenPreview)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

void BM_TexturePenPreview(benchmark::State &state)
{
    QCustDrawMenu painter(g_previewOptions);
    for (auto _ : state)
        benchmark::DoNotOptimize(painter.setTexturePenActionAttr(int(state.range(0))));
}
BENCHMARK(BM_TexturePenPreview)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_BeelinePreview(benchmark::State &state)
{
    QCustDrawMenu painter(g_previewOptions);
    for (auto _ : state)
        benchmark::DoNotOptimize(painter.setBeelineActionAttr(int(state.range(0))));
}
BENCHMARK(BM_BeelinePreview)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

void BM_StampPreview(benchmark::State &state)
{
    QCustDrawMenu painter(g_previewOptions);
    for (auto _ : state)
        benchmark::DoNotOptimize(painter.setStampActionAttr(int(state.range(0))));
}
BENCHMARK(BM_StampPreview)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_TextPreview(benchmark::State &state)
{
    QCustDrawMenu painter(g_previewOptions);
    for (auto _ : state)
        benchmark::DoNotOptimize(painter.setTextActionAttr(int(state.range(0))));
}
BENCHMARK(BM_TextPreview)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_IconPreviews(benchmark::State &state)
{
    QCustDrawMenu painter(g_previewOptions);
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i)
            benchmark::DoNotOptimize(painter.setEraserActionAttr(i));
        for (int i = 0; i < 8; ++i)
            benchmark::DoNotOptimize(painter.setGeometriceActionAttr(i));
    }
}
BENCHMARK(BM_IconPreviews)->Unit(benchmark::kMicrosecond);

// One hover repaint of a real panel: the highlight moves to the next row and the panel paints,
// its previews asked afresh (rendered into a picture: an offscreen popup may not be exposed).
void repaintPanel(benchmark::State &state, QSubPopu *panel, int rows)
{
    QPixmap canvas(panel->size());
    int row = 0;
    for (auto _ : state) {
        panel->m_rectHover = panel->rowBand(row);
        panel->render(&canvas);
        row = (row + 1) % rows;
    }
}

void BM_LinePanelRepaint(benchmark::State &state)
{
    g_previewDraw->m_pBeelinePopu->resize(180, 432);
    repaintPanel(state, g_previewDraw->m_pBeelinePopu, 9);
}
BENCHMARK(BM_LinePanelRepaint)->Unit(benchmark::kMillisecond);

void BM_TexturePanelRepaint(benchmark::State &state)
{
    g_previewDraw->m_pTexturePopu->resize(180, 144);
    repaintPanel(state, g_previewDraw->m_pTexturePopu, 3);
}
BENCHMARK(BM_TexturePanelRepaint)->Unit(benchmark::kMillisecond);

void BM_StampPanelRepaint(benchmark::State &state)
{
    g_previewDraw->m_pStampPopu->resize(180, 192);
    repaintPanel(state, g_previewDraw->m_pStampPopu, 4);
}
BENCHMARK(BM_StampPanelRepaint)->Unit(benchmark::kMillisecond);

} // namespace
