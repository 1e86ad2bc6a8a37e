#include "qfloodlinefile.h"

#include "fillblockfile.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "markedtemporary.h"
#include "tagresourceitem.h"
#include "temproot.h"

#include <QFileInfo>
#include <QLine>
#include <QTemporaryDir>
#include <QVector>
#include <QtDebug>

namespace FloodLineFile {

namespace {
constexpr unsigned int RequestLines = 89;
constexpr unsigned int RequestFillBlockPath = 129;
} // namespace

bool writeAndRegister(IPelanor *engine, IGraphicBase *fill, QString *registeredPath)
{
    if (!engine || !fill)
        return false;
    QVector<QLine> lines;
    fill->invoke(RequestLines, &lines, 0);
    if (lines.size() < MinLines)
        return false;

    // A folder of its own for every fill: no other process can swap the file under us, and the
    // name stays "flood.fil" because copies are named after it and its suffix gives the kind.
    QTemporaryDir folder(karveloTempRoot() + QStringLiteral("flood-XXXXXX"));
    if (!folder.isValid()) {
        qWarning("flood fill: cannot make a temporary folder: %s", qPrintable(folder.errorString()));
        return false;
    }
    // Held until the document has its copy: another window's clean-up of the root leaves it.
    const MarkedTemporary::FolderHold inUse(folder.path());
    const QString path = folder.filePath(QStringLiteral("flood.fil"));
    if (!FillBlockFile::write(path, lines) || QFileInfo(path).size() <= 0) {
        qWarning("flood fill: cannot write the line file %s", qPrintable(path));
        return false;
    }

    tagResourceItem item;
    item.nType = RES_FILLBLOCK;
    item.strSourcePath = path;
    engine->insertResourceFile(&item, false);
    const QFileInfo copy(item.strResolvedPath);
    if (item.strResolvedPath.isEmpty() || !copy.isFile() || copy.size() <= 0) {
        qWarning("flood fill: the document did not keep the line file");
        return false;
    }
    QString resolved = item.strResolvedPath;
    fill->invoke(RequestFillBlockPath, &resolved, 0);
    if (registeredPath)
        *registeredPath = resolved;
    return true;
}

} // namespace FloodLineFile
