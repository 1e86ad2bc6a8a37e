// The palette's button catalogue: every button it can show, by id, and the user's programs.
#include "qfloattoolbar.h"

#include "iexttooloptions.h"

namespace {

// One fixed button as plain data. The fields point to literals, so the table needs no code at
// start-up, and the translated text is made later, when setButtonMap turns each row into a
// QButtonInfo. Entries are stored by id, so the order of the rows does not decide which button an
// id names.
struct FixedEntry
{
    // Key of the entry in m_mapButtonInfo. Each id must be unique, because a later row with the
    // same id would silently replace the earlier one, and it must stay below kFirstExternalId,
    // where the user's programs begin.
    unsigned int id;
    // Command key, compared exactly, letter case included. The dispatch tests a button's object
    // name against the same texts, so a key changed only here stops matching: "seleteAll" must be
    // spelled alike in kSlotRows to reach slotSeleteAll.
    const char *name;
    // Untranslated source text. QT_TRANSLATE_NOOP only marks it for the translation tools and
    // leaves the literal unchanged. The lookup is the tr() call in setButtonMap, so the context
    // given in the macro has to be the one that tr() uses.
    const char *toolTip;
    // A full path is needed where the picture is not named after its key, or where several buttons
    // share one: the three normal pens all use ":/normalPen".
    const char *icon; // null: ":/" followed by the key
};

// Keys, tool tips and pictures are stored texts: saved lists and dragged keys rely on them,
// misspellings included. 3326 and 3327 are not used.
const FixedEntry kFixedEntries[] = {
    {3318, "pageUp", QT_TRANSLATE_NOOP("QFloatToolBar", "Page Up"), ":/pgUp"},
    {3319, "pageDown", QT_TRANSLATE_NOOP("QFloatToolBar", "Page Down"), ":/pgDn"},
    {3320, "new", QT_TRANSLATE_NOOP("QFloatToolBar", "New"), nullptr},
    {3321, "open", QT_TRANSLATE_NOOP("QFloatToolBar", "Open"), nullptr},
    {3322, "save", QT_TRANSLATE_NOOP("QFloatToolBar", "Save"), nullptr},
    {3323, "esc", QT_TRANSLATE_NOOP("QFloatToolBar", "Esc"), nullptr},
    {3324, "enter", QT_TRANSLATE_NOOP("QFloatToolBar", "Enter"), nullptr},
    {3325, "copy", QT_TRANSLATE_NOOP("QFloatToolBar", "Copy"), nullptr},
    {3328, "saveAs", QT_TRANSLATE_NOOP("QFloatToolBar", "Save As"), nullptr},
    {3329, "autoSave", QT_TRANSLATE_NOOP("QFloatToolBar", "Auto Save"), nullptr},
    {3330, "printPreview", QT_TRANSLATE_NOOP("QFloatToolBar", "Print Preview"), nullptr},
    {3331, "print", QT_TRANSLATE_NOOP("QFloatToolBar", "Print"), nullptr},
    {3332, "exportImage", QT_TRANSLATE_NOOP("QFloatToolBar", "Export Image"), ":/toImage"},
    {3333, "exportHtml", QT_TRANSLATE_NOOP("QFloatToolBar", "Export Html"), ":/toHtml"},
    {3334, "exportResource", QT_TRANSLATE_NOOP("QFloatToolBar", "Export Resource"), ":/toResource"},
    {3335, "sendEmail", QT_TRANSLATE_NOOP("QFloatToolBar", "Send Email"), nullptr},
    {3336, "exit", QT_TRANSLATE_NOOP("QFloatToolBar", "Exit"), nullptr},
    {3337, "undo", QT_TRANSLATE_NOOP("QFloatToolBar", "Undo"), nullptr},
    {3338, "redo", QT_TRANSLATE_NOOP("QFloatToolBar", "Redo"), nullptr},
    {3339, "cut", QT_TRANSLATE_NOOP("QFloatToolBar", "Cut"), nullptr},
    {3340, "paste", QT_TRANSLATE_NOOP("QFloatToolBar", "Paste"), nullptr},
    {3341, "clone", QT_TRANSLATE_NOOP("QFloatToolBar", "Clone"), nullptr},
    {3342, "delete", QT_TRANSLATE_NOOP("QFloatToolBar", "Delete"), nullptr},
    {3343, "seleteAll", QT_TRANSLATE_NOOP("QFloatToolBar", "Selete All"), ":/selectAll"},
    {3344, "clearPage", QT_TRANSLATE_NOOP("QFloatToolBar", "Clear Page"), nullptr},
    {3345, "deletePage", QT_TRANSLATE_NOOP("QFloatToolBar", "Delete Current Page"), nullptr},
    {3346, "pagePreview", QT_TRANSLATE_NOOP("QFloatToolBar", "Page Preview"), nullptr},
    {3347, "resPreview", QT_TRANSLATE_NOOP("QFloatToolBar", "Resource Preview"), nullptr},
    {3348, "attachPreview", QT_TRANSLATE_NOOP("QFloatToolBar", "Attachment Preview"), nullptr},
    {3349, "prevPage", QT_TRANSLATE_NOOP("QFloatToolBar", "Previous Page"), ":/floatPreviousPage"},
    {3350, "nextPage", QT_TRANSLATE_NOOP("QFloatToolBar", "Next Page"), ":/floatNextPage.png"},
    {3351, "firstPage", QT_TRANSLATE_NOOP("QFloatToolBar", "First Page"), nullptr},
    {3352, "lastPage", QT_TRANSLATE_NOOP("QFloatToolBar", "Last Page"), nullptr},
    {3353, "replayCurPage", QT_TRANSLATE_NOOP("QFloatToolBar", "Replay Current  Page"), ":/replayPage"},
    {3354, "replaySpecialPage", QT_TRANSLATE_NOOP("QFloatToolBar", "Replay Special Page(s)"), nullptr},
    {3355, "zoom50", QT_TRANSLATE_NOOP("QFloatToolBar", "Zoom50"), nullptr},
    {3356, "zoom75", QT_TRANSLATE_NOOP("QFloatToolBar", "Zoom75"), nullptr},
    {3357, "zoom100", QT_TRANSLATE_NOOP("QFloatToolBar", "Zoom100"), nullptr},
    {3358, "zoom150", QT_TRANSLATE_NOOP("QFloatToolBar", "Zoom150"), nullptr},
    {3359, "zoom200", QT_TRANSLATE_NOOP("QFloatToolBar", "Zoom200"), nullptr},
    {3360, "fullscreen", QT_TRANSLATE_NOOP("QFloatToolBar", "Fullscreen"), ":/fullScreenModel"},
    {3361, "insertPageBefor", QT_TRANSLATE_NOOP("QFloatToolBar", "Insert Page Befor"), nullptr},
    {3362, "insertPageAfter", QT_TRANSLATE_NOOP("QFloatToolBar", "Insert Page"), ":/insertLastPage"},
    {3363, "insertPageLast", QT_TRANSLATE_NOOP("QFloatToolBar", "Insert Page Last"), nullptr},
    {3364, "clonePage", QT_TRANSLATE_NOOP("QFloatToolBar", "Clone Page"), nullptr},
    {3365, "mediaFromRes", QT_TRANSLATE_NOOP("QFloatToolBar", "Media From Resource"), nullptr},
    {3366, "mediaFromFile", QT_TRANSLATE_NOOP("QFloatToolBar", "Media From File"), ":/mediaFromImage"},
    {3367, "templFromRes", QT_TRANSLATE_NOOP("QFloatToolBar", "Template From Resource"), ":/mediaFromRes"},
    {3368, "templFromFile", QT_TRANSLATE_NOOP("QFloatToolBar", "Template From File"), ":/mediaFromFile"},
    {3369, "insertHyperlink", QT_TRANSLATE_NOOP("QFloatToolBar", "Insert Hyperlink"), nullptr},
    {3370, "pageTopic", QT_TRANSLATE_NOOP("QFloatToolBar", "Page Topic"), nullptr},
    {3371, "pageGrid", QT_TRANSLATE_NOOP("QFloatToolBar", "Page Grid"), nullptr},
    {3372, "showGrid", QT_TRANSLATE_NOOP("QFloatToolBar", "Show Grid"), nullptr},
    {3373, "gridStyle", QT_TRANSLATE_NOOP("QFloatToolBar", "Grid Style"), nullptr},
    {3374, "background", QT_TRANSLATE_NOOP("QFloatToolBar", "Background"), nullptr},
    {3375, "arrow", QT_TRANSLATE_NOOP("QFloatToolBar", "Select Object"), nullptr},
    {3376, "multiSelect", QT_TRANSLATE_NOOP("QFloatToolBar", "Multiple Select"), nullptr},
    {3377, "normalPen1", QT_TRANSLATE_NOOP("QFloatToolBar", "Normal Pen"), ":/normalPen"},
    {3378, "normalPen2", QT_TRANSLATE_NOOP("QFloatToolBar", "Normal Pen2"), ":/normalPen"},
    {3379, "normalPen3", QT_TRANSLATE_NOOP("QFloatToolBar", "Normal Pen3"), ":/normalPen"},
    {3380, "transPen1", QT_TRANSLATE_NOOP("QFloatToolBar", "Transparent Pen"), ":/transPen"},
    {3381, "transPen2", QT_TRANSLATE_NOOP("QFloatToolBar", "Transparent Pen2"), ":/transPen"},
    {3382, "brushPen", QT_TRANSLATE_NOOP("QFloatToolBar", "Brush Pen"), nullptr},
    {3383, "flatPen", QT_TRANSLATE_NOOP("QFloatToolBar", "Flat Pen"), nullptr},
    {3384, "texturePen1", QT_TRANSLATE_NOOP("QFloatToolBar", "Texture Pen1"), ":/texturePen"},
    {3385, "texturePen2", QT_TRANSLATE_NOOP("QFloatToolBar", "Texture Pen2"), ":/texturePen"},
    {3386, "texturePen3", QT_TRANSLATE_NOOP("QFloatToolBar", "Texture Pen3"), ":/texturePen"},
    {3387, "textureCust", QT_TRANSLATE_NOOP("QFloatToolBar", "Customize Font"), nullptr},
    {3388, "sigile1", QT_TRANSLATE_NOOP("QFloatToolBar", "Stamp1"), ":/stamp"},
    {3389, "sigile2", QT_TRANSLATE_NOOP("QFloatToolBar", "Stamp2"), ":/stamp"},
    {3390, "sigile3", QT_TRANSLATE_NOOP("QFloatToolBar", "Stamp3"), ":/stamp"},
    {3391, "sigileCust", QT_TRANSLATE_NOOP("QFloatToolBar", "Customize Stamp"), ":/stamp"},
    {3392, "eraser1", QT_TRANSLATE_NOOP("QFloatToolBar", "Small Eraser"), ":/erease11"},
    {3393, "eraser2", QT_TRANSLATE_NOOP("QFloatToolBar", "Medium Eraser"), ":/erease12"},
    {3394, "eraser3", QT_TRANSLATE_NOOP("QFloatToolBar", "Big Eraser"), ":/erease13"},
    {3395, "eraser4", QT_TRANSLATE_NOOP("QFloatToolBar", "Section Eraser"), ":/erease14"},
    {3396, "geometricesRecog", QT_TRANSLATE_NOOP("QFloatToolBar", "Geometrices Recognition"), ":/smartPen"},
    {3397, "beeline1", QT_TRANSLATE_NOOP("QFloatToolBar", "Beeline"), ":/lineA"},
    {3398, "beeline2", QT_TRANSLATE_NOOP("QFloatToolBar", "Beeline"), ":/lineB"},
    {3399, "beeline3", QT_TRANSLATE_NOOP("QFloatToolBar", "Beeline"), ":/lineC"},
    {3400, "beeline4", QT_TRANSLATE_NOOP("QFloatToolBar", "Beeline"), ":/lineD"},
    {3401, "beeline5", QT_TRANSLATE_NOOP("QFloatToolBar", "Beeline"), ":/lineE"},
    {3402, "beeline6", QT_TRANSLATE_NOOP("QFloatToolBar", "Beeline"), ":/lineF"},
    {3403, "beeline7", QT_TRANSLATE_NOOP("QFloatToolBar", "Beeline"), ":/lineG"},
    {3404, "beeline8", QT_TRANSLATE_NOOP("QFloatToolBar", "Beeline"), ":/lineH"},
    {3405, "custBeeline", QT_TRANSLATE_NOOP("QFloatToolBar", "Customize Beeline"), ":/lineCust"},
    {3406, "geometrice1", QT_TRANSLATE_NOOP("QFloatToolBar", "Rectangle"), ":/rectangle2"},
    {3407, "geometrice2", QT_TRANSLATE_NOOP("QFloatToolBar", "Ellipse"), ":/ellipse2"},
    {3408, "geometrice3", QT_TRANSLATE_NOOP("QFloatToolBar", "Circle"), ":/circle2"},
    {3409, "geometrice4", QT_TRANSLATE_NOOP("QFloatToolBar", "Triangle"), ":/triangle2"},
    {3410, "geometrice5", QT_TRANSLATE_NOOP("QFloatToolBar", "Diamond"), ":/diamond2"},
    {3411, "geometrice6", QT_TRANSLATE_NOOP("QFloatToolBar", "Trapezia"), ":/trapezia2"},
    {3412, "geometrice7", QT_TRANSLATE_NOOP("QFloatToolBar", "Parallelogram"), ":/parallelogram2"},
    {3413, "geometrice8", QT_TRANSLATE_NOOP("QFloatToolBar", "Hexagon"), ":/hexagon2"},
    {3414, "spray", QT_TRANSLATE_NOOP("QFloatToolBar", "Color Spray"), ":/floatSpray"},
    {3415, "awardReveal", QT_TRANSLATE_NOOP("QFloatToolBar", "Award Reveal"), ":/award"},
    {3416, "awardCover", QT_TRANSLATE_NOOP("QFloatToolBar", "Award Cover"), nullptr},
    {3417, "text1", QT_TRANSLATE_NOOP("QFloatToolBar", "Text1"), nullptr},
    {3418, "text2", QT_TRANSLATE_NOOP("QFloatToolBar", "Text2"), nullptr},
    {3419, "text3", QT_TRANSLATE_NOOP("QFloatToolBar", "Text3"), nullptr},
    {3420, "text4", QT_TRANSLATE_NOOP("QFloatToolBar", "Text4"), nullptr},
    {3421, "text5", QT_TRANSLATE_NOOP("QFloatToolBar", "Text5"), nullptr},
    {3422, "text6", QT_TRANSLATE_NOOP("QFloatToolBar", "Text6"), nullptr},
    {3423, "textCust", QT_TRANSLATE_NOOP("QFloatToolBar", "TextCust"), nullptr},
    {3424, "screenShade", QT_TRANSLATE_NOOP("QFloatToolBar", "Screen Shade"), nullptr},
    {3425, "movePage", QT_TRANSLATE_NOOP("QFloatToolBar", "Move Page"), nullptr},
    {3426, "magnifier", QT_TRANSLATE_NOOP("QFloatToolBar", "Magnifier"), nullptr},
    {3427, "spotLight", QT_TRANSLATE_NOOP("QFloatToolBar", "Searchlight"), nullptr},
    {3428, "camera", QT_TRANSLATE_NOOP("QFloatToolBar", "Camera"), nullptr},
    {3429, "keyboard", QT_TRANSLATE_NOOP("QFloatToolBar", "Keyboard"), nullptr},
    {3430, "calculator", QT_TRANSLATE_NOOP("QFloatToolBar", "Calculator"), nullptr},
    {3431, "digitalClock", QT_TRANSLATE_NOOP("QFloatToolBar", "Digital Clock"), nullptr},
    {3432, "protractor", QT_TRANSLATE_NOOP("QFloatToolBar", "Protractor"), nullptr},
    {3433, "ruler", QT_TRANSLATE_NOOP("QFloatToolBar", "Ruler"), nullptr},
    {3434, "compass", QT_TRANSLATE_NOOP("QFloatToolBar", "Compass"), nullptr},
    {3435, "exterTool", QT_TRANSLATE_NOOP("QFloatToolBar", "External Tool"), ":/externTool"},
    {3436, "options", QT_TRANSLATE_NOOP("QFloatToolBar", "Options"), nullptr},
    {3437, "help", QT_TRANSLATE_NOOP("QFloatToolBar", "Help"), nullptr},
    {3438, "about", QT_TRANSLATE_NOOP("QFloatToolBar", "About"), nullptr},
    {3439, "pen", QT_TRANSLATE_NOOP("QFloatToolBar", "Pen"), nullptr},
    {3440, "geometrics", QT_TRANSLATE_NOOP("QFloatToolBar", "Geometrics"), ":/floatGeometrics"},
    {3441, "text", QT_TRANSLATE_NOOP("QFloatToolBar", "Text"), nullptr},
    {3442, "lineWidth", QT_TRANSLATE_NOOP("QFloatToolBar", "Line Width"), nullptr},
    {3443, "lineStyle", QT_TRANSLATE_NOOP("QFloatToolBar", "Line Style"), nullptr},
    {3444, "color", QT_TRANSLATE_NOOP("QFloatToolBar", "Color"), nullptr},
    {3445, "opacity", QT_TRANSLATE_NOOP("QFloatToolBar", "Opacity"), nullptr},
    {3446, "controlMode", QT_TRANSLATE_NOOP("QFloatToolBar", "Control Mode"), nullptr},
    {3447, "dockPos", QT_TRANSLATE_NOOP("QFloatToolBar", "DockPos"), nullptr},
    {3448, "eraser", QT_TRANSLATE_NOOP("QFloatToolBar", "Eraser"), ":/erease"},
    {3449, "line", QT_TRANSLATE_NOOP("QFloatToolBar", "Line"), nullptr},
    {3450, "file", QT_TRANSLATE_NOOP("QFloatToolBar", "File"), nullptr},
    {3451, "edit", QT_TRANSLATE_NOOP("QFloatToolBar", "Edit"), nullptr},
    {3452, "view", QT_TRANSLATE_NOOP("QFloatToolBar", "View"), nullptr},
    {3453, "tool", QT_TRANSLATE_NOOP("QFloatToolBar", "Tool"), nullptr},
    {3454, "draw", QT_TRANSLATE_NOOP("QFloatToolBar", "Draw"), nullptr},
    {3455, "insert", QT_TRANSLATE_NOOP("QFloatToolBar", "Insert"), nullptr},
    {3456, "format", QT_TRANSLATE_NOOP("QFloatToolBar", "Format"), nullptr},
    {3457, "award", QT_TRANSLATE_NOOP("QFloatToolBar", "Award Reveal"), ":/awardAll"},
    {3458, "zoom", QT_TRANSLATE_NOOP("QFloatToolBar", "Zoom"), nullptr},
    {3459, "insertRes", QT_TRANSLATE_NOOP("QFloatToolBar", "Insert Media"), nullptr},
    {3460, "insertTempl", QT_TRANSLATE_NOOP("QFloatToolBar", "Insert Template"), nullptr},
    {3461, "sigile", QT_TRANSLATE_NOOP("QFloatToolBar", "Stamp"), ":/stamp"},
    {3462, "texturePen", QT_TRANSLATE_NOOP("QFloatToolBar", "Texture Pen"), nullptr},
    {3463, "shortcutKey", QT_TRANSLATE_NOOP("QFloatToolBar", "Hot Key"), nullptr},
};

// First id for the user's programs, one above the last fixed id, 3463. A fixed row added as 3464
// would share its id with the first program, and setOutToolButtonMap would overwrite it, so both
// have to move together. Moving this number also shifts the id of each program, and recordUsed
// passes such ids to the used list, where an id recorded earlier would then name a different
// entry.
constexpr unsigned int kFirstExternalId = 3464;

} // namespace

// Loads the fixed table into the map by assignment. A second call rewrites the same ids and leaves
// the program entries from kFirstExternalId upwards alone. The tool tips are translated at the
// moment of the call, so a translator installed afterwards shows in them only when this runs
// again.
void QFloatToolBar::setButtonMap()
{
    for (const FixedEntry &entry : kFixedEntries) {
        const QString name = QLatin1String(entry.name);
        // Two cases: "pageUp" carries its own path and gets ":/pgUp", while "new" has a null icon
        // and gets ":/new". A row without a path therefore needs a resource named like its key, or
        // the button has no picture.
        const QString icon = entry.icon ? QLatin1String(entry.icon) : QStringLiteral(":/") + name;
        m_mapButtonInfo[entry.id] = QButtonInfo(name, icon, tr(entry.toolTip));
    }
}

// Adds the user's programs after the fixed buttons. An id here is only a position: the program at
// index 0 gets 3464 and the one at index 1 gets 3465, so a program that moves in the list changes
// its id. runPopupRows calls this whenever it is about to open the tool popup, so the entries are
// then read again from the options.
void QFloatToolBar::setOutToolButtonMap()
{
    // Without an options object there are no programs to add, and the map keeps what it has. The
    // test stands before readTools, so nothing has been allocated when the method leaves here.
    IExtToolOptions *tools = extToolOptions();
    if (!tools)
        return;
    // Holds raw pointers, and a QList does not delete what its pointers refer to. This method
    // frees the records itself at the end, so an early return added after readTools would have to
    // free them too.
    QList<tagLaunchToolInfo *> list;
    tools->readTools(list);
    // The stored count and the list just read may disagree: never walk past the list.
    const int count = qMin(extToolCount(), int(list.size()));
    // The index serves both as list position and as id offset. With a stored count of 5 and 3
    // records read, count is 3 and the ids are 3464 to 3466. With an empty list the loop does not
    // run and the map is unchanged.
    for (int i = 0; i < count; ++i) {
        const QString &name = list.at(i)->strName;
        // The name doubles as the tool tip and is not passed to tr(), as it is the user's own
        // text. The programs share one picture. The name is also what findButtonIds compares, so
        // two programs with equal names have two ids under one key.
        m_mapButtonInfo[kFirstExternalId + unsigned(i)] = QButtonInfo(name, QStringLiteral(":/externTool"), name);
    }
    qDeleteAll(list);
}

// Turns a command key back into ids. The map is keyed by id and names may repeat, so it walks all
// entries and collects each match instead of stopping at the first: a user's program called
// "ruler" would be found together with the fixed ruler, 3433. recordUsed makes one record per id
// returned.
QList<unsigned int> QFloatToolBar::findButtonIds(const QString &key) const
{
    QList<unsigned int> ids;
    for (auto it = m_mapButtonInfo.constBegin(); it != m_mapButtonInfo.constEnd(); ++it)
        if (it.value().name == key)
            ids.append(it.key());
    // Empty when no entry has the key, for example "normalPen4", which kSlotRows handles but the
    // fixed table does not list. recordUsed then adds nothing.
    return ids;
}
