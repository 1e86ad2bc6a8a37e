#ifndef LARGEDOCUMENT_H
#define LARGEDOCUMENT_H

// What the benchmarks of whole documents share: the object plug-in Sombrix.so loaded from the
// program's folder as the pages' object factory, the handwriting pages saved as a package, and
// a phase run again in a process of its own so that the building's memory is not counted as its.

#include "handwritingpages.h"
#include "idrawpage.h"
#include "isombrix.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"
#include "qmodulelibrary.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSize>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace LargeDocument {

// The object factory of the pages; null, with a message, when the plug-in cannot be loaded.
inline ISombrix *loadSombrix(QModuleLibrary &library)
{
    const auto entry = library.load() ? library.entryPoint<ISombrix *(*)()>() : nullptr;
    ISombrix *sombrix = entry ? entry() : nullptr;
    if (!sombrix) {
        std::printf("Cannot load Sombrix: %s\n", qPrintable(library.errorString()));
        return nullptr;
    }
    QDrawPage::m_pSombrix = sombrix;
    return sombrix;
}

inline void releaseSombrix(ISombrix *sombrix)
{
    QDrawPage::m_pSombrix = nullptr;
    sombrix->release();
}

struct Saved
{
    bool made = false; // false: no new document could be made
    bool saved = false;
};

// The first `count` pages saved as a package at `path`, built page by page and each page let go
// once it is full; `afterStroke(doc, page)` runs after each stroke is put on its page,
// `fillPage(doc, page, index)` after the page's strokes (false: the building stops, nothing is
// saved), and with `previews` each page's thumbnail is drawn before it is let go.
inline Saved savePages(ISombrix *sombrix, const QList<HandwritingPages::Page> &pages, int count, const QString &path,
    bool previews, const std::function<void(QDrawDoc *, IDrawPage *)> &afterStroke = {},
    const std::function<bool(QDrawDoc *, IDrawPage *, int)> &fillPage = {})
{
    Saved out;
    auto *doc = new QDrawDoc;
    if (!doc->init() || !doc->newFile(QSize(800, 1130))) {
        doc->release();
        return out;
    }
    out.made = true;
    for (int i = 0; i < count && i < pages.size(); ++i) {
        IDrawPage *page = i == 0 ? doc->getPageByIndex(0, false) : doc->insertPage(i, QSize());
        for (const HandwritingPages::Stroke &s : pages.at(i)) {
            page->addGraphic(HandwritingPages::makeStroke(sombrix, s), true, true);
            if (afterStroke)
                afterStroke(doc, page);
        }
        if (fillPage && !fillPage(doc, page, i)) {
            doc->release();
            return out;
        }
        if (previews)
            page->updatePreview(QSize(100, 75));
        doc->detachPage(page, 7);
    }
    out.saved = doc->saveFile(path, true);
    doc->release();
    return out;
}

// This program run again with the arguments, its output forwarded; its exit code.
inline int runChild(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    return child.exitCode();
}

} // namespace LargeDocument

#endif // LARGEDOCUMENT_H
