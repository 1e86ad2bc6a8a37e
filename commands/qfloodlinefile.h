#ifndef QFLOODLINEFILE_H
#define QFLOODLINEFILE_H

#include <QString>

class IGraphicBase;
class IPelanor;

// The line file of a flood fill: the fill's scan lines written as a fill-block file into a
// private temporary folder, registered with the document (which keeps its own numbered copy) and
// handed to the fill object by the copy's path. The temporary file is always removed.
namespace FloodLineFile {

// Fewer lines than this are no fill.
constexpr int MinLines = 5;

// False when the fill has too few lines, the file cannot be written, or the document did not
// register a copy that exists; the fill object is then left as it was.
bool writeAndRegister(IPelanor *engine, IGraphicBase *fill, QString *registeredPath = nullptr);

} // namespace FloodLineFile

#endif // QFLOODLINEFILE_H
