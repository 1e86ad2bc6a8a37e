#ifndef LESSONOPEN_H
#define LESSONOPEN_H

// What the benchmarks of lesson opens and saves share: a stand-in for a recorded stroke command,
// and a packaged lesson opened as the engine opens it, in its two steps.

#include "icommandbase.h"
#include "idrawpage.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"

#include <QSize>
#include <QString>

#include <functional>

namespace LessonOpen {

// Stands in for a recorded stroke command: the record only needs its class.
class StrokeCommand : public ICommandBase
{
public:
    virtual ~StrokeCommand() = default;
    bool init(QCmdParam &) override { return true; }
    void release() override { delete this; }
    int getCommandLever() override { return 1; }
    QString getCommandType() const override { return QStringLiteral("pen"); }
    bool isCommandType(const QString &type) override { return type == QLatin1String("pen"); }
    ICommandBase *clone() override { return new StrokeCommand; }
    bool execute(IPelanor *, void *, unsigned int) override { return true; }
    bool unexecute(IPelanor *, void *, unsigned int) override { return true; }
    int invoke(unsigned int, void *, unsigned int) override { return 0; }
    QRectF getUpdateRect() override { return QRectF(); }
    void replay(QReplayParam *, QList<int> *) override { }
    bool save(tagIoParam *) override { return true; }
    bool read(tagIoParam *) override { return true; }
};

// Opens a packaged lesson as the engine does: every page listed, the first read with its
// thumbnail (`shown` runs then, as the window would show it) and attached for showing while the
// other page files are still being unpacked.
inline bool openFirst(QDrawDoc *doc, const QString &path, const std::function<void()> &shown = {})
{
    if (doc->openFileInStages(path) <= 0)
        return false;
    doc->addUnreadPages();
    IDrawPage *first = doc->getPageByIndex(0, false);
    if (!first || !doc->readUnreadPage(first))
        return false;
    first->updatePreview(QSize(100, 75));
    if (shown)
        shown();
    doc->openFileFinish();
    QDrawPage::m_strCurDocPath = doc->getDocPath();
    return doc->attachPage(first, 7) && !first->getPageSize().isEmpty();
}

// What the engine then does from the event loop: every other page read, its thumbnail drawn,
// let go with nothing written.
inline bool readTheRest(QDrawDoc *doc)
{
    while (IDrawPage *page = doc->firstUnreadPage(nullptr)) {
        if (!doc->readUnreadPage(page))
            return false;
        page->updatePreview(QSize(100, 75));
        doc->unloadRead(page);
    }
    doc->finishOpening();
    return true;
}

} // namespace LessonOpen

#endif // LESSONOPEN_H
