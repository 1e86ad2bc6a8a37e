/*
 * Supplies simple button-column panels that differ in little more than their command keys and
 * size. A panel hands both to QColumnPopu, which turns them into a row table and traits for the
 * base class and then makes and connects the buttons. The insert, format and draw panels also
 * create their sub-panels with themselves as parent. QToolPopu can add further buttons below its
 * table rows, rebuilt from the external tool list whenever addOutTool() runs.
 */
#include "qcolumnpopus.h"

#include "qdrapbutton.h"
#include "qfloattoolbar.h"

#include "iexttooloptions.h"
#include "taglaunchtoolinfo.h"

#include <QHash>
#include <QSet>

namespace {

// Rows that show a current tool, zoom or screen tool as checked.
bool isCheckableColumnRow(const QString &key)
{
    // The match is exact, so a new key for a checkable row must be added here as well as in its
    // panel. Keys that are missing here, such as "gridStyle" or "custBeeline", make rows that are
    // not checkable.
    static const QSet<QString> keys {"showGrid", "compass", "movePage", "spotLight", "camera", "ruler", "keyboard",
        "protractor", "digitalClock", "magnifier", "arrow", "multiSelect", "normalPen1", "transPen1", "brushPen",
        "flatPen", "spray", "texturePen1", "texturePen2", "texturePen3", "awardCover", "awardReveal", "text", "sigile1",
        "sigile2", "sigile3", "geometricesRecog", "beeline1", "beeline2", "beeline3", "beeline4", "beeline5",
        "beeline6", "beeline7", "beeline8", "geometrice1", "geometrice2", "geometrice3", "geometrice4", "geometrice5",
        "geometrice6", "geometrice7", "geometrice8", "eraser1", "eraser2", "eraser3", "eraser4"};
    return keys.contains(key);
}

// Row tables hold plain key texts; these keep them for the program's whole run.
const char *internColumnKey(const QString &key)
{
    // Entries are never changed or removed. The returned pointer stays good when the hash grows,
    // because the characters live in the byte array's own block, which does not move with the
    // entry.
    static QHash<QString, QByteArray> pool;
    auto found = pool.find(key);
    if (found == pool.end())
        found = pool.insert(key, key.toLatin1());
    return found->constData();
}

} // namespace

QVector<PopupRow> QColumnPopu::columnRows(const QStringList &keys, int width)
{
    // Rows are 30 pixels apart and a 24-pixel button leaves 3 pixels above and below: row 2 has
    // the band from y 60 to 89 and its button from 63 to 86.
    QVector<PopupRow> rows;
    for (int i = 0; i < keys.size(); ++i)
        rows.append(PopupRow {internColumnKey(keys.at(i)), nullptr, nullptr, QRect(5, 3 + 30 * i, 24, 24), 0,
            isCheckableColumnRow(keys.at(i)), QRect(), 30 * i, width, RowClick::CommandThenHide, true, 0, 0});
    return rows;
}

PopupTraits QColumnPopu::columnTraits(QSize size)
{
    PopupTraits traits;
    // Press, move and release share the whole panel area, so room below the last row counts as
    // part of the panel too.
    const QRect whole(QPoint(0, 0), size);
    traits.pressRect = whole;
    traits.moveRect = whole;
    traits.releaseRect = whole;
    traits.bandWidth = size.width();
    traits.noRow = QRect(0, 0, 0, 0);
    traits.anyPressClearsKey = false;
    traits.hides = {PopupTraits::Self, PopupTraits::Parent, PopupTraits::Menu, PopupTraits::More};
    traits.flattenOnHide = true;
    traits.dragPicture = PopupTraits::NaturalImage;
    traits.separatorWidth = size.width();
    return traits;
}

// The one size sets the traits, the width of the row bands and the widget itself, which keeps the
// mouse areas in step with the visible panel.
QColumnPopu::QColumnPopu(QWidget *parent, const QStringList &keys, QSize size)
    : QSubPopu(parent, columnTraits(size), columnRows(keys, size.width()))
{
    resize(size);
    creatMenuButton();
    connectRows();
}

QInsertTemplPopu::QInsertTemplPopu(QWidget *parent)
    : QColumnPopu(parent, {"templFromRes", "templFromFile"}, QSize(180, 60))
{
}

QInsertResPopu::QInsertResPopu(QWidget *parent) : QColumnPopu(parent, {"mediaFromRes", "mediaFromFile"}, QSize(180, 60))
{
}

// The empty key list gives this panel no table rows of its own; it holds the two sub-panels.
QInsertPopu::QInsertPopu(QWidget *parent) : QColumnPopu(parent, {}, QSize(180, 150))
{
    m_pInsertTemplPopu = new QInsertTemplPopu(this);
    m_pInsertResPopu = new QInsertResPopu(this);
}

QPageGridPopu::QPageGridPopu(QWidget *parent) : QColumnPopu(parent, {"showGrid", "gridStyle"}, QSize(180, 60)) { }

QFormatPopu::QFormatPopu(QWidget *parent) : QColumnPopu(parent, {"background"}, QSize(180, 90))
{
    m_pPageGridPopu = new QPageGridPopu(this);
}

// The height is free of the row count: three rows of 30 pixels fill the top 90 of these 144.
QTexturePopu::QTexturePopu(QWidget *parent)
    : QColumnPopu(parent, {"texturePen1", "texturePen2", "texturePen3"}, QSize(180, 144))
{
}

QStampPopu::QStampPopu(QWidget *parent)
    : QColumnPopu(parent, {"sigile1", "sigile2", "sigile3", "sigileCust"}, QSize(180, 192))
{
}

QEraserPopu::QEraserPopu(QWidget *parent)
    : QColumnPopu(parent, {"eraser1", "eraser2", "eraser3", "eraser4"}, QSize(180, 120))
{
}

QBeelinePopu::QBeelinePopu(QWidget *parent)
    : QColumnPopu(parent,
        {"beeline1", "beeline2", "beeline3", "beeline4", "beeline5", "beeline6", "beeline7", "beeline8", "custBeeline"},
        QSize(180, 384))
{
}

QGeometricsPopu::QGeometricsPopu(QWidget *parent)
    : QColumnPopu(parent,
        {"geometrice1", "geometrice2", "geometrice3", "geometrice4", "geometrice5", "geometrice6", "geometrice7",
            "geometrice8"},
        QSize(180, 240))
{
}

QAwardPopu::QAwardPopu(QWidget *parent) : QColumnPopu(parent, {"awardReveal", "awardCover"}, QSize(180, 60)) { }

QDrawPopu::QDrawPopu(QWidget *parent)
    : QColumnPopu(parent,
        {"arrow", "multiSelect", "normalPen1", "transPen1", "brushPen", "flatPen", "geometricesRecog", "spray", "text"},
        QSize(190, 450))
{
    m_pAwardPopu = new QAwardPopu(this);
    m_pGeometricsPopu = new QGeometricsPopu(this);
    m_pBeelinePopu = new QBeelinePopu(this);
    m_pEraserPopu = new QEraserPopu(this);
    m_pStampPopu = new QStampPopu(this);
    m_pTexturePopu = new QTexturePopu(this);
}

// Twelve keys at 30 pixels each make up the 360 pixels of height.
QToolPopu::QToolPopu(QWidget *parent)
    : QColumnPopu(parent,
        {"movePage", "magnifier", "spotLight", "camera", "keyboard", "digitalClock", "protractor", "ruler", "compass",
            "screenShade", "calculator", "exterTool"},
        QSize(180, 360))
{
}

// Removes the buttons of the last call, reads the tool list again and makes a button for each
// shown tool. The old buttons go before the palette is looked up, so without a palette or tool
// options none are left.
void QToolPopu::addOutTool()
{
    // The rows may be under the pointer of the click that opened the popup: handed to the loop.
    for (QDrapButton *button : std::as_const(m_listOutTools)) {
        // Deletion waits for the event loop, so the old button is hidden now; otherwise it would
        // show together with the new ones.
        button->hide();
        button->deleteLater();
    }
    // The list must not keep pointers to buttons that are about to be deleted.
    m_listOutTools.clear();
    QFloatToolBar *palette = floatToolBar();
    IExtToolOptions *tools = palette ? palette->extToolOptions() : nullptr;
    if (!tools)
        return;
    QList<tagLaunchToolInfo *> list;
    tools->readTools(list);
    int row = rowCount();
    for (const tagLaunchToolInfo *tool : std::as_const(list)) {
        // A tool that is not shown does not advance the row, so the buttons follow one another
        // without gaps.
        if (!tool->bShown)
            continue;
        auto *button = new QDrapButton(this);
        // The name is copied into the button because the tool records are deleted at the end of
        // this method.
        button->setObjectName(tool->strName);
        button->setToolTip(tool->strName);
        button->setIcon(QIcon(QStringLiteral(":/externTool.png")));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(5, 3 + 30 * row, 24, 24);
        button->setMouseTracking(true);
        // Direct connections run in the order they were made: the palette handles the click before
        // the panel hides.
        connect(button, &QPushButton::clicked, palette, &QFloatToolBar::slotBtnExtendToolClick);
        connect(button, &QPushButton::clicked, this, &QSubPopu::hideWindow);
        // A child made while its parent is already visible stays hidden until it is shown
        // explicitly.
        button->show();
        m_listOutTools.append(button);
        ++row;
    }
    // The records read by readTools() belong to this method; the early return above comes before
    // any are read.
    qDeleteAll(list);
}
