#ifndef RESITEMFIXTURE_H
#define RESITEMFIXTURE_H

// What the resource-item and export tests share: pictures of one colour, registered files,
// packages opened for inspection, items rewritten with Python's zipfile, and the entries of the
// temporary root, which items must leave as they found them.

#include "enginefixture.h"
#include "ifolvaneument.h"
#include "igraphicbase.h"
#include "pythonprogram.h"
#include "tagfilegraphicinfo.h"
#include "temproot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>

namespace ResitemFixture {

inline QString writePicture(const QString &path, QColor colour, QSize size = QSize(60, 40))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path) ? path : QString();
}

// The file's copy in the working folder, as the host's insertion would make it.
inline QString registered(EngineFixture &fixture, const QString &file)
{
    QString stored;
    fixture.engine()->getDrawDoc()->queryResource(file, stored, RES_IMAGE);
    return stored;
}

inline QStringList tempEntries()
{
    QStringList entries
        = QDir(karveloTempRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    entries.sort();
    return entries;
}

// A package unpacked for inspection, removed again with this object.
class OpenedPackage
{
public:
    OpenedPackage(QDrawDoc *doc, const QString &path) : m_pPackage(doc->createFolvane())
    {
        if (m_pPackage && !m_pPackage->openFile(path)) {
            m_pPackage->release(true);
            m_pPackage = nullptr;
        }
    }
    ~OpenedPackage()
    {
        if (m_pPackage)
            m_pPackage->release(true);
    }
    OpenedPackage(const OpenedPackage &) = delete;
    OpenedPackage &operator=(const OpenedPackage &) = delete;
    IFolvaneument *package() const { return m_pPackage; }
    QString folder() const { return m_pPackage ? m_pPackage->getDocPath() : QString(); }
    QStringList files(const QString &sub) const { return QDir(folder() + "/" + sub).entryList(QDir::Files); }
    // Every file of the package whose contents equal `bytes`.
    QStringList filesHolding(const QByteArray &bytes) const
    {
        QStringList found;
        QDirIterator it(folder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
                found.append(path);
        }
        return found;
    }

private:
    IFolvaneument *m_pPackage;
};

// Replaces `from` by `to` in every entry of a zip file whose name ends with `suffix`.
inline bool rewriteZip(const QString &path, const QString &suffix, const QString &from, const QString &to)
{
    static const char script[] = R"(
import sys, zipfile
src, suffix, old, new = sys.argv[1], sys.argv[2], sys.argv[3].encode(), sys.argv[4].encode()
with zipfile.ZipFile(src) as z:
    entries = [(i, z.read(i.filename)) for i in z.infolist()]
hits = 0
with zipfile.ZipFile(src, 'w', zipfile.ZIP_DEFLATED) as z:
    for info, data in entries:
        if info.filename.endswith(suffix) and old in data:
            data = data.replace(old, new)
            hits += 1
        z.writestr(info, data)
sys.exit(0 if hits else 3)
)";
    return QProcess::execute(pythonProgram(), {"-c", QString::fromLatin1(script), path, suffix, from, to}) == 0;
}

// The file an object shows, whatever record its kind hands out.
inline QString fileOf(IGraphicBase *graphic)
{
    const QString subType = graphic->getGraphicSubType();
    if (subType == "image" || subType == "Flood") {
        tagFileGraphicInfo record;
        graphic->invoke(85, &record, 0);
        return record.strPath;
    }
    if (subType == "sigil") {
        tagSigil sigil;
        graphic->invoke(85, &sigil, 0);
        return sigil.strPath;
    }
    if (subType == "Texturepen") {
        QString path;
        graphic->invoke(85, &path, 0);
        return path;
    }
    return QString();
}

// Every object of a list with the members of its groups, depth first.
inline QList<IGraphicBase *> flattened(const QList<IGraphicBase *> &graphics)
{
    QList<IGraphicBase *> all;
    for (IGraphicBase *graphic : graphics) {
        all.append(graphic);
        if (graphic->getGraphicSubType() == QLatin1String("group")) {
            QList<IGraphicBase *> members;
            graphic->invoke(103, &members, 0);
            all.append(flattened(members));
        }
    }
    return all;
}

} // namespace ResitemFixture

#endif // RESITEMFIXTURE_H
