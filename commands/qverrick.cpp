#include "qverrick.h"

#include "qdrawcmdeditpoint.h"
#include "qdrawcmderase.h"
#include "qdrawcmdrotate.h"
#include "qdrawcmdscale.h"
#include "qdrawcmdscrape.h"
#include "qdrawcmdtranslate.h"
#include "qdrawcommandnew.h"
#include "qeditcmdclear.h"
#include "qeditcmddelete.h"
#include "qeditcmdmodifypagebg.h"
#include "qpagecommands.h"

void QVerrick::release()
{
    delete this;
}

ICommandBase *QVerrick::newCommand(const QString &name)
{
    if (IDrawCommand *draw = newDrawCommand(name))
        return draw;
    if (ICommandBase *edit = newEditCommand(name))
        return edit;
    return newPageCommand(name);
}

IPageCommand *QVerrick::newPageCommand(const QString &name)
{
    if (name == QLatin1String("new-page"))
        return new QPageCmdNew;
    if (name == QLatin1String("delete-page"))
        return new QPageCmdDelete;
    if (name == QLatin1String("rename-page"))
        return new QPageCmdTitle;
    if (name == QLatin1String("clone-page"))
        return new QPageCmdClone;
    if (name == QLatin1String("adjust-page"))
        return new QPageCmdAdjust;
    return nullptr;
}

IDrawCommand *QVerrick::newDrawCommand(const QString &name)
{
    if (name == QLatin1String("new") || name == QLatin1String("pen") || name == QLatin1String("shape")
        || name == QLatin1String("flood") || name == QLatin1String("sigil"))
        return new QDrawCommandNew;
    if (name == QLatin1String("translate"))
        return new QDrawCmdTranslate;
    if (name == QLatin1String("scale"))
        return new QDrawCmdScale;
    if (name == QLatin1String("rotate"))
        return new QDrawCmdRotate;
    if (name == QLatin1String("edit-point"))
        return new QDrawCmdEditPoint;
    if (name == QLatin1String("erase"))
        return new QDrawCmdErase;
    if (name == QLatin1String("scrape-brush"))
        return new QDrawCmdScrape;
    return nullptr;
}

ICommandBase *QVerrick::newEditCommand(const QString &name)
{
    if (name == QLatin1String("clear"))
        return new QEditCmdClear;
    if (name == QLatin1String("modify-pagebg"))
        return new QEditCmdModifyPageBg;
    if (name == QLatin1String("delete"))
        return new QEditCmdDelete;
    // The clipboard, property, lock, order, text, link and group commands are not carried yet.
    return nullptr;
}
