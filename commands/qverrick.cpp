/*
 * Turns a command name into a new command object. The general entry point asks three lists in
 * turn, for drawing, editing and page commands, and each can also be asked directly. Names are
 * compared whole and with case, and an unknown name ends as a null pointer. The objects are
 * created with new and not kept here, and they come back without having been initialised or run.
 */
#include "qverrick.h"

#include "qdrawcmdeditpoint.h"
#include "qdrawcmderase.h"
#include "qdrawcmdrotate.h"
#include "qdrawcmdscale.h"
#include "qdrawcmdscrape.h"
#include "qdrawcmdtranslate.h"
#include "qdrawcommandnew.h"
#include "qeditcmdclear.h"
#include "qeditcmdclone.h"
#include "qeditcmdcopy.h"
#include "qeditcmdcut.h"
#include "qeditcmddelete.h"
#include "qeditcmdflip.h"
#include "qeditcmdgroup.h"
#include "qeditcmdhyperlink.h"
#include "qeditcmdhyperlinknew.h"
#include "qeditcmdlocked.h"
#include "qeditcmdmirror.h"
#include "qeditcmdmodifypagebg.h"
#include "qeditcmdmodifyprop.h"
#include "qeditcmdmodifytext.h"
#include "qeditcmdorder.h"
#include "qeditcmdpaste.h"
#include "qeditcmdungroup.h"
#include "qpagecommands.h"

// Deletes the object itself, so it must have been created with new and must not be used after this
// call.
void QVerrick::release()
{
    delete this;
}

// The first list that knows the name wins, so a name added to two lists would reach only the
// earlier one. Null from the first two means only that the search goes on; null from the last is
// the final answer, which callers have to check.
ICommandBase *QVerrick::newCommand(const QString &name)
{
    if (IDrawCommand *draw = newDrawCommand(name))
        return draw;
    if (ICommandBase *edit = newEditCommand(name))
        return edit;
    return newPageCommand(name);
}

// Each call gives a fresh command whose page id is still -1, so its first execute counts as the
// original run and not as a redo.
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
    // Five names share one class, and the name is not handed to the object, so nothing set here
    // tells a "pen" command from a "shape" one.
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

// Whole names are compared, so "clone" and "delete" here do not catch "clone-page" and
// "delete-page", which fall through to the page commands.
ICommandBase *QVerrick::newEditCommand(const QString &name)
{
    if (name == QLatin1String("clear"))
        return new QEditCmdClear;
    if (name == QLatin1String("modify-pagebg"))
        return new QEditCmdModifyPageBg;
    if (name == QLatin1String("modify-prop"))
        return new QEditCmdModifyProp;
    if (name == QLatin1String("delete"))
        return new QEditCmdDelete;
    if (name == QLatin1String("copy"))
        return new QEditCmdCopy;
    if (name == QLatin1String("paste"))
        return new QEditCmdPaste;
    if (name == QLatin1String("cut"))
        return new QEditCmdCut;
    if (name == QLatin1String("clone"))
        return new QEditCmdClone;
    if (name == QLatin1String("lock"))
        return new QEditCmdLocked;
    if (name == QLatin1String("filp"))
        return new QEditCmdFlip;
    if (name == QLatin1String("mirror"))
        return new QEditCmdMirror;
    // Each of the four ordering names has a class of its own, so the direction is fixed by the
    // type created.
    if (name == QLatin1String("toporder"))
        return new QEditCmdTopOrder;
    if (name == QLatin1String("bottomorer"))
        return new QEditCmdBottomOrder;
    if (name == QLatin1String("prevorder"))
        return new QEditCmdPrevOrder;
    if (name == QLatin1String("nextorder"))
        return new QEditCmdNextOrder;
    if (name == QLatin1String("modify-text"))
        return new QEditCmdModifyText;
    if (name == QLatin1String("hyperlink"))
        return new QEditCmdHyperlink;
    if (name == QLatin1String("new-hyperlink"))
        return new QEditCmdHyperlinkNew;
    if (name == QLatin1String("group"))
        return new QEditCmdGroup;
    if (name == QLatin1String("ungroup"))
        return new QEditCmdUngroup;
    return nullptr;
}
