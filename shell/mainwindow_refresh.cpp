// The refresh of every check mark, enabled state and preset icon from the drawing core, and
// the wiring of the menu actions to their slots.
#include "mainwindow.h"

#include "idrawfacade.h"
#include "iupdatefacade.h"
#include "qmenutoolbar.h"
#include "qpagepreviewwidget.h"
#include "toolrefresh.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

using namespace ToolRefresh;

namespace {

// The index is built from two roots: the action holder and the tool bar named "toolBar". Each call
// walks them again, so the result reflects the elements that exist at that moment and nothing
// keeps it up to date afterwards.
ElementIndex elementsOf(const MainWindow *window)
{
    // Actions live under the holder, the tool buttons on the tool bar.
    ElementIndex index;
    index.build({window->actionHolder(), window->findChild<QToolBar *>(QStringLiteral("toolBar"))});
    return index;
}

} // namespace

// With no holder set, or once it has been destroyed, the window itself is the root of the search,
// so callers get a non-null object. The const_cast is needed because the method is const while the
// returned pointer is not.
QObject *MainWindow::actionHolder() const
{
    return m_pActionHolder ? m_pActionHolder.data() : const_cast<MainWindow *>(this);
}

void MainWindow::setActionHolder(QObject *holder)
{
    m_pActionHolder = holder;
}

// Null both when there is no holder and when the holder is some other kind of QObject, so callers
// must test the result. Unlike actionHolder(), this one has no fallback to the window.
QMenuToolBar *MainWindow::menuToolBar() const
{
    return qobject_cast<QMenuToolBar *>(m_pActionHolder.data());
}

// Builds a whole index for a single name, so code that needs several names does better to keep one
// index, as connectActions() does. The result is null when the name is unknown or belongs to
// something other than a QAction.
QAction *MainWindow::findAction(const QString &name) const
{
    return qobject_cast<QAction *>(elementsOf(this).find(name));
}

// The preset pictures come from the holder's preview painter; a stand-in holder has none.
static IconProvider presetIcons(QMenuToolBar *holder)
{
    // An empty provider stands for "no pictures here".
    if (!holder)
        return IconProvider();
    // The lambda keeps the bare holder pointer, so the provider must not outlive the holder.
    // REFRESH respects this by making a new provider for each table and passing it straight to
    // apply().
    return [holder](Icon kind, int index) {
        switch (kind) {
        case Icon::Pen:
            return holder->presetPixmap(QMenuToolBar::Preset::Pen, index);
        case Icon::TexturePen:
            return holder->presetPixmap(QMenuToolBar::Preset::TexturePen, index);
        case Icon::Beeline:
            return holder->presetPixmap(QMenuToolBar::Preset::Beeline, index);
        case Icon::Stamp:
            return holder->presetPixmap(QMenuToolBar::Preset::Stamp, index);
        case Icon::None:
            break;
        }
        return QPixmap();
    };
}

// Gathers what can be asked of the facades and the page strip. Without a drawing facade the
// document counts as unmodified at zoom 1.0, and without a strip there are 0 pages. The tool flags
// are not set here; REFRESH adds them from the window's members.
static Inputs refreshInputs(IDrawFacade *facade, IUpdateFacade *update, int workMode, QPagePreviewWidget *strip)
{
    Inputs in;
    in.update = update;
    in.fileModified = facade && facade->isFileModified();
    in.zoom = facade ? facade->getViewZoom() : 1.0f;
    in.workMode = workMode;
    in.stripCount = strip ? strip->itemCount() : 0;
    return in;
}

// At depth 0 every call builds a new index. While a grouped refresh holds m_nRefreshDepth above 0,
// the kept index is handed out and is built only if there is none. The returned reference is good
// only until the next rebuild, so callers should not store it.
const ElementIndex &MainWindow::refreshElements()
{
    // One look-up of the elements serves every table of one refresh.
    if (m_nRefreshDepth == 0 || !m_pRefreshIndex)
        m_pRefreshIndex.reset(new ElementIndex(elementsOf(this)));
    return *m_pRefreshIndex;
}

// Applies one table with inputs gathered afresh, so a flag changed just before the call is already
// seen. The return leaves the function the macro is expanded in, not just the macro: without an
// update facade, whatever follows REFRESH in that function is skipped too.
#define REFRESH(table)                                                                                                 \
    do {                                                                                                               \
        if (!m_pUpdateFacade)                                                                                          \
            return;                                                                                                    \
        Inputs in = refreshInputs(m_pDrawFacade, m_pUpdateFacade, m_nWorkMode, m_pPagePreview);                        \
        in.shadeOn = m_bShadeOn;                                                                                       \
        in.spotlightOn = m_bSpotlightOn;                                                                               \
        in.keyboardShown = m_bKeyboardShown;                                                                           \
        in.clockShown = m_bClockShown;                                                                                 \
        in.protractorShown = m_bProtractorShown;                                                                       \
        in.rulerShown = m_bRulerShown;                                                                                 \
        apply(table, refreshElements(), in, presetIcons(menuToolBar()));                                               \
    } while (false)

void MainWindow::updateToolBar()
{
    // Every finished edit ends here: the strip redraws the current page's thumbnail soon after.
    if (m_pPagePreview)
        m_pPagePreview->scheduleCurrentThumbnail();
    ++m_nRefreshDepth;
    refreshElements();
    // The lambda confines the macro's return. Expanded directly here, a missing update facade
    // would leave updateToolBar() with m_nRefreshDepth still raised, and the popup menus would not
    // be refreshed.
    [this] { REFRESH(toolBarTable()); }();
    updatePopupMenu();
    --m_nRefreshDepth;
}

void MainWindow::updatePopupMenu()
{
    // The depth is a counter and not a flag because updateToolBar() calls this method inside its
    // own refresh: it goes 1, 2, then back to 1 and 0. The macro's early return stays inside each
    // update method called below, so the decrement at the end is reached.
    ++m_nRefreshDepth;
    refreshElements();
    updatePen();
    updateDrawFile();
    updateEraser();
    updateBeeline();
    updateGeometrice();
    updateText();
    --m_nRefreshDepth;
}

void MainWindow::updatePen()
{
    REFRESH(penTable());
}

void MainWindow::updateDrawFile()
{
    REFRESH(drawFileTable());
}

void MainWindow::updateEraser()
{
    REFRESH(eraserTable());
}

void MainWindow::updateBeeline()
{
    REFRESH(beelineTable());
}

void MainWindow::updateGeometrice()
{
    REFRESH(geometriceTable());
}

// The text actions get a second pass from the holder itself after the table. That pass is skipped
// when the holder is not a QMenuToolBar, and also when REFRESH returns early.
void MainWindow::updateText()
{
    REFRESH(textTable());
    if (QMenuToolBar *holder = menuToolBar())
        holder->setTextActionsStatus();
}

void MainWindow::updateEditFile()
{
    // The table comes first, and the delete action of the page strip is then set apart from it:
    // with exactly one page left it is disabled, so the last page cannot be deleted through it.
    REFRESH(editFileTable());
    if (m_pPagePreview)
        m_pPagePreview->deletePageAction()->setEnabled(m_pPagePreview->itemCount() != 1);
}

void MainWindow::updateViewFile()
{
    REFRESH(viewFileTable());
}

void MainWindow::updateFormatFile()
{
    REFRESH(formatFileTable());
}

void MainWindow::updateToolFile()
{
    REFRESH(toolFileTable());
}

void MainWindow::updateObjectMenu()
{
    REFRESH(objectMenuTable());
}
#undef REFRESH

// This and the ten methods that follow differ only in the group they pass. Each builds its own
// index and names this window as the receiver of the connections.
void MainWindow::connectToFile()
{
    connectGroup(Group::File, elementsOf(this), this);
}

void MainWindow::connectToEdit()
{
    connectGroup(Group::Edit, elementsOf(this), this);
}

void MainWindow::connectTotbPen()
{
    connectGroup(Group::Pen, elementsOf(this), this);
}

void MainWindow::connetctToBeeline()
{
    connectGroup(Group::Beeline, elementsOf(this), this);
}

void MainWindow::connectToGeometrice()
{
    connectGroup(Group::Geometrice, elementsOf(this), this);
}

void MainWindow::connectToTool()
{
    connectGroup(Group::Tool, elementsOf(this), this);
}

void MainWindow::connectToInsert()
{
    connectGroup(Group::Insert, elementsOf(this), this);
}

void MainWindow::connectToDraw()
{
    connectGroup(Group::Draw, elementsOf(this), this);
}

void MainWindow::connectToView()
{
    connectGroup(Group::View, elementsOf(this), this);
}

void MainWindow::connectToFormat()
{
    connectGroup(Group::Format, elementsOf(this), this);
}

void MainWindow::connectToHelp()
{
    connectGroup(Group::Help, elementsOf(this), this);
}

// Meant to run once for a given set of actions and menus. Qt does not merge repeated connections,
// so a second call on the same elements would make each trigger run its slot twice.
void MainWindow::connectActions()
{
    const ElementIndex index = elementsOf(this);
    auto action = [&index](const char *name) { return qobject_cast<QAction *>(index.find(QLatin1String(name))); };
    // An action that is not found is passed over, so a holder that offers only some of these
    // actions still gets the rest wired.
    if (QAction *act = action("act"))
        connect(act, &QAction::triggered, this, &MainWindow::showLineWidth);
    if (QAction *act = action("actOpacity"))
        connect(act, &QAction::triggered, this, &MainWindow::showOpacity);
    if (QAction *act = action("actLineStyle"))
        connect(act, &QAction::triggered, this, &MainWindow::showLineStyle);
    if (QAction *act = action("actColor"))
        connect(act, &QAction::triggered, this, &MainWindow::showSelectColor);
    if (QAction *act = action("actControlMode"))
        connect(act, &QAction::triggered, this, &MainWindow::slotToControlMode);
    if (QAction *act = action("actDockPos"))
        connect(act, &QAction::triggered, this, &MainWindow::moveToolBar);
    if (QAction *act = action("actAbout"))
        connect(act, &QAction::triggered, this, &MainWindow::showAboutWindow);
    // The same command can exist under two names, and both go to one slot; either may be missing.
    for (const char *name : {"actGeometricesRecog", "actMenuGeometricesRecog"})
        if (QAction *act = action(name))
            connect(act, &QAction::triggered, this, &MainWindow::slotGeometricesRecog);
    for (const char *name : {"actSpray", "actMenuSpray"})
        if (QAction *act = action(name))
            connect(act, &QAction::triggered, this, &MainWindow::slotSpray);
    connectToFile();
    connectToEdit();
    connectTotbPen();
    connetctToBeeline();
    connectToGeometrice();
    connectToTool();
    connectToInsert();
    connectToDraw();
    connectToView();
    connectToFormat();
    connectToHelp();

    // Menus refresh when they open; the preset menus when they close.
    QObject *holder = actionHolder();
    // A menu matches by its object name or by its "member" property, and the first match in the
    // child list wins. Null means there is no such menu, which both loops below accept.
    auto menu = [holder](const char *name) -> QMenu * {
        const QList<QMenu *> menus = holder->findChildren<QMenu *>();
        for (QMenu *m : menus)
            if (m->objectName() == QLatin1String(name) || m->property("member").toString() == QLatin1String(name))
                return m;
        return nullptr;
    };
    // Menu names paired with the method that brings that menu up to date. Two pen menus share
    // updatePen(). To have another menu refreshed on opening, add a row here; a name that matches
    // no menu is ignored.
    const QList<QPair<const char *, void (MainWindow::*)()>> onShow {{"menuFile", &MainWindow::updateMenuFile},
        {"menuEdit", &MainWindow::updateEditFile}, {"menuView", &MainWindow::updateViewFile},
        {"menuInsert", &MainWindow::updateInsertFile}, {"menuFormat", &MainWindow::updateFormatFile},
        {"menuDraw", &MainWindow::updateDrawFile}, {"menuTool", &MainWindow::updateToolFile},
        {"menuHelp", &MainWindow::updateHelpFile}, {"menuNormalPen", &MainWindow::updatePen},
        {"menuTransPen", &MainWindow::updatePen}};
    for (const auto &row : onShow)
        if (QMenu *m = menu(row.first))
            connect(m, &QMenu::aboutToShow, this, row.second);
    // "actBeeline" and "actEraser" are looked up here as menus, not actions. Closing any of these
    // runs the whole popup refresh, since a choice made in one can change what the others should
    // show.
    for (const char *name : {"actBeeline", "menuPen", "menuGeometrics", "actEraser", "menuText"})
        if (QMenu *m = menu(name))
            connect(m, &QMenu::aboutToHide, this, &MainWindow::updatePopupMenu);
}
