#ifndef QDRAGPAYLOAD_H
#define QDRAGPAYLOAD_H

#include <QByteArray>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <functional>

class QMimeData;
class QObject;

// The command key a drag carries between the panels, the palette's buttons and its strip.
namespace DragPayload {

QString format();
// The key written as one QString with a QDataStream.
QByteArray write(const QString &key);
// The key of a payload; empty for another format, a short stream or a length past the bytes.
QString read(const QMimeData *data);
QMimeData *mimeData(const QString &key);

// Runs a copy-only drag of the key from the source and returns once it has ended. A row's drag
// is held at its picture's corner: the hot spot is always set, since Qt's default is not (0, 0).
// A drop handler that would rebuild the source's surroundings hands that work to afterDrag(),
// which runs it once the outermost drag has returned (at once when no drag runs).
void exec(QObject *source, const QString &key, const QPixmap &pixmap, QPoint hotSpot);
void afterDrag(std::function<void()> work);
bool running();

} // namespace DragPayload

#endif // QDRAGPAYLOAD_H
