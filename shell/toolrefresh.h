#ifndef TOOLREFRESH_H
#define TOOLREFRESH_H

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>

#include <functional>

class IUpdateFacade;
class QObject;

// The menus and tool bars hold no tool state: every check mark, enabled state and preset icon
// is set again from the drawing core's answers. The rules are kept as tables, one row per
// element, applied by one routine; the actions are found by name under the menu holder, and
// a row whose element does not exist is skipped.
namespace ToolRefresh {

// Everything a rule may read.
struct Inputs
{
    IUpdateFacade *update = nullptr;
    bool fileModified = false;
    float zoom = 1.0f;
    int workMode = 0;
    bool shadeOn = false;
    bool spotlightOn = false;
    bool keyboardShown = false;
    bool clockShown = false;
    bool protractorShown = false;
    bool rulerShown = false;
    // Items of the page strip.
    int stripCount = 0;
};

enum class State { Checked, Enabled };
enum class Icon { None, Pen, TexturePen, Beeline, Stamp };
using Rule = bool (*)(const Inputs &);

// The element is an action's object name, the member name an action without object name
// carries in its "member" property, or "button:" and a tool button's object name.
struct Row
{
    const char *element;
    State state;
    Rule rule;
    Icon icon = Icon::None;
    int iconIndex = -1;
};

const QList<Row> &toolBarTable();
const QList<Row> &penTable();
const QList<Row> &drawFileTable();
const QList<Row> &eraserTable();
const QList<Row> &beelineTable();
const QList<Row> &geometriceTable();
const QList<Row> &textTable();
const QList<Row> &editFileTable();
const QList<Row> &viewFileTable();
const QList<Row> &formatFileTable();
const QList<Row> &toolFileTable();
const QList<Row> &objectMenuTable();

// The actions and tool buttons under a holder, by the keys of Row::element.
class ElementIndex
{
public:
    // Indexes the actions and tool buttons under each root; the first root wins a name.
    void build(const QList<QObject *> &roots);
    QObject *find(const QString &element) const;

private:
    QHash<QString, QPointer<QObject>> m_elements;
};

// Preset pictures of the preset menus; empty while the menus' drawer does not exist.
using IconProvider = std::function<QPixmap(Icon kind, int index)>;

void apply(const QList<Row> &table, const ElementIndex &elements, const Inputs &inputs,
    const IconProvider &icons = IconProvider());

// One connection of an action's triggered() to a main-window slot.
enum class Group { File, Edit, Pen, Beeline, Geometrice, Tool, Insert, Draw, View, Format, Help };
struct Wire
{
    Group group;
    const char *element;
    const char *slot; // normalised signature, e.g. "slotUndo()"
};
const QList<Wire> &wiringTable();
// Connects the rows of one group whose action and slot exist; gives the number connected.
int connectGroup(Group group, const ElementIndex &elements, QObject *receiver);

} // namespace ToolRefresh

#endif // TOOLREFRESH_H
