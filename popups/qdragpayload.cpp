/*
 * Packs a command key into mime data, runs the drag that carries it, and holds back work that must
 * not run during a drag. One depth counter and one queue serve all callers: exec() raises the
 * depth around the drag, afterDrag() queues while the depth is above zero, and the outermost
 * exec() empties the queue.
 */
#include "qdragpayload.h"

#include "dialoglock.h"

#include <QDataStream>
#include <QDrag>
#include <QIODevice>
#include <QList>
#include <QMimeData>

namespace {

int g_dragDepth = 0;
QList<std::function<void()>> g_afterDrag;

} // namespace

namespace DragPayload {

QString format()
{
    return QStringLiteral("application/karvelo");
}

QByteArray write(const QString &key)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << key;
    return bytes;
}

QString read(const QMimeData *data)
{
    if (!data || !data->hasFormat(format()))
        return QString();
    const QByteArray bytes = data->data(format());
    QDataStream stream(bytes);
    QString key;
    stream >> key;
    if (stream.status() != QDataStream::Ok)
        return QString();
    return key;
}

QMimeData *mimeData(const QString &key)
{
    auto *data = new QMimeData;
    data->setData(format(), write(key));
    return data;
}

void exec(QObject *source, const QString &key, const QPixmap &pixmap, QPoint hotSpot)
{
    auto *drag = new QDrag(source);
    drag->setMimeData(mimeData(key));
    if (!pixmap.isNull())
        drag->setPixmap(pixmap);
    drag->setHotSpot(hotSpot);
    ++g_dragDepth;
    {
        const DialogLock lock(qobject_cast<QWidget *>(source));
        drag->exec(Qt::CopyAction);
    }
    --g_dragDepth;
    // A nested drag, say depth 2 falling to 1, leaves the queue to the outer one.
    if (g_dragDepth > 0)
        return;
    // Work queued by a drop runs now, outside the drag's own event loop.
    const QList<std::function<void()>> work = std::exchange(g_afterDrag, {});
    // The queue was emptied beforehand, so a step that calls afterDrag() runs that work at once
    // and cannot change the list being walked.
    for (const std::function<void()> &step : work)
        step();
}

void afterDrag(std::function<void()> work)
{
    if (g_dragDepth == 0) {
        work();
        return;
    }
    g_afterDrag.append(std::move(work));
}

bool running()
{
    return g_dragDepth > 0;
}

} // namespace DragPayload
