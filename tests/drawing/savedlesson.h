#ifndef SAVEDLESSON_H
#define SAVEDLESSON_H

// What the save tests share: a lesson of five pages with pictures made through the loaded
// plug-in, and the entries of a saved package listed for comparing.

#include "enginefixture.h"
#include "filesfixture.h"
#include "pythonprogram.h"
#include "tagresourceitem.h"

#include <QImage>
#include <QProcess>
#include <QtTest>

namespace SavedLesson {

// Every entry of a zip file with the hash of its contents, as Python's reader sees them.
inline QString entries(const QString &archive)
{
    QProcess python;
    python.start(pythonProgram(),
        {"-c",
            "import sys, zipfile, hashlib\n"
            "z = zipfile.ZipFile(sys.argv[1])\n"
            "for n in sorted(z.namelist()): print(n, hashlib.sha1(z.read(n)).hexdigest())",
            archive});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return "python failed: " + QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

inline QString writePicture(const QString &path, QColor color)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path, "PNG") ? path : QString();
}

// Five pages; pages 1 and 2 show the same picture, page 4 another one, copied into the
// document as the program inserts pictures. The pictures' files are made in folder.
inline void makeLesson(EngineFixture &fixture, const QString &folder)
{
    IDrawFacade *facade = fixture.facade;
    FilesFixture::makePages(fixture, 5);
    const QString red = writePicture(folder + "/red.png", Qt::red);
    const QString blue = writePicture(folder + "/blue.png", Qt::blue);
    for (const auto &[index, file] : {std::pair(1, red), std::pair(2, red), std::pair(4, blue)}) {
        QCOMPARE(facade->selectPageByIndex(index), index);
        const int before = fixture.graphics();
        tagResourceItem item;
        item.strSourcePath = file;
        item.pos = QPoint(500, 100);
        facade->insertResourceFile(&item, false);
        QCOMPARE(fixture.graphics(), before + 1);
    }
    QCOMPARE(facade->selectPageByIndex(0), 0);
}

} // namespace SavedLesson

#endif // SAVEDLESSON_H
