#include "qsubpopu.h"

#include "qdrapbutton.h"
#include "qfloattoolbar.h"

#include "iexttooloptions.h"
#include "taglaunchtoolinfo.h"

#include <QSet>

namespace {

// Rows that show a current tool, zoom or screen tool as checked.
bool isCheckableRow(const QString &key)
{
    static const QSet<QString> keys {"zoom50", "zoom75", "zoom100", "zoom150", "zoom200", "showGrid", "compass",
        "movePage", "spotLight", "camera", "ruler", "keyboard", "protractor", "digitalClock", "magnifier", "arrow",
        "multiSelect", "normalPen1", "transPen1", "brushPen", "flatPen", "spray", "texturePen1", "texturePen2",
        "texturePen3", "awardCover", "awardReveal", "text", "sigile1", "sigile2", "sigile3", "geometricesRecog",
        "beeline1", "beeline2", "beeline3", "beeline4", "beeline5", "beeline6", "beeline7", "beeline8", "geometrice1",
        "geometrice2", "geometrice3", "geometrice4", "geometrice5", "geometrice6", "geometrice7", "geometrice8",
        "eraser1", "eraser2", "eraser3", "eraser4"};
    return keys.contains(key);
}

} // namespace

QSubPopu::QSubPopu(QFloatToolBar *palette, QWidget *parent, const QStringList &keys, QSize size)
    : QDialog(parent, Qt::Popup), m_pFloatToolBar(palette), m_listKeys(keys)
{
    setMouseTracking(true);
    resize(size);
    int row = 0;
    for (const QString &key : keys) {
        auto *button = new QDrapButton(this);
        button->setObjectName(key);
        button->setFlat(true);
        button->setCheckable(isCheckableRow(key));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(5, 3 + 30 * row, 24, 24);
        button->setMouseTracking(true);
        // The palette's dispatch first, then the panel closes, as a menu does.
        connect(button, &QPushButton::clicked, palette, &QFloatToolBar::btnFloatBarClicked);
        connect(button, &QPushButton::clicked, this, &QWidget::hide);
        ++row;
    }
}

QDrapButton *QSubPopu::rowButton(const QString &key) const
{
    return findChild<QDrapButton *>(key, Qt::FindDirectChildrenOnly);
}

void QSubPopu::showEvent(QShowEvent *event)
{
    // The panels are made before the catalogue is filled: pictures and tool tips are taken
    // from it when the panel first shows.
    for (const QString &key : std::as_const(m_listKeys)) {
        QDrapButton *button = rowButton(key);
        const QList<unsigned int> ids = m_pFloatToolBar->findButtonIds(key);
        if (!button || ids.isEmpty() || !button->toolTip().isEmpty())
            continue;
        const QButtonInfo info = m_pFloatToolBar->m_mapButtonInfo.value(ids.first());
        button->setIcon(QIcon(info.icon));
        button->setToolTip(info.toolTip);
    }
    QDialog::showEvent(event);
}

QFilePopu::QFilePopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent,
        {"new", "open", "save", "saveAs", "autoSave", "printPreview", "print", "exportImage", "exportHtml",
            "exportResource", "sendEmail"},
        QSize(180, 330))
{
}

QEditPopu::QEditPopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent,
        {"undo", "redo", "cut", "copy", "paste", "clone", "delete", "seleteAll", "clearPage", "deletePage"},
        QSize(180, 300))
{
}

QZoomPopu::QZoomPopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent, {"zoom50", "zoom75", "zoom100", "zoom150", "zoom200"}, QSize(180, 150))
{
}

QViewPopu::QViewPopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent, {"prevPage", "nextPage", "firstPage", "lastPage"}, QSize(210, 300))
{
    m_pZoomPopu = new QZoomPopu(palette, this);
}

QInsertTemplPopu::QInsertTemplPopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent, {"templFromRes", "templFromFile"}, QSize(180, 60))
{
}

QInsertResPopu::QInsertResPopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent, {"mediaFromRes", "mediaFromFile"}, QSize(180, 60))
{
}

QInsertPopu::QInsertPopu(QFloatToolBar *palette, QWidget *parent) : QSubPopu(palette, parent, {}, QSize(180, 150))
{
    m_pInsertTemplPopu = new QInsertTemplPopu(palette, this);
    m_pInsertResPopu = new QInsertResPopu(palette, this);
}

QPageGridPopu::QPageGridPopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent, {"showGrid", "gridStyle"}, QSize(180, 60))
{
}

QFormatPopu::QFormatPopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent, {"background"}, QSize(180, 90))
{
    m_pPageGridPopu = new QPageGridPopu(palette, this);
}

QTexturePopu::QTexturePopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent, {"texturePen1", "texturePen2", "texturePen3"}, QSize(180, 144))
{
}

QStampPopu::QStampPopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent, {"sigile1", "sigile2", "sigile3", "sigileCust"}, QSize(180, 192))
{
}

QEraserPopu::QEraserPopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent, {"eraser1", "eraser2", "eraser3", "eraser4"}, QSize(180, 120))
{
}

QBeelinePopu::QBeelinePopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent,
        {"beeline1", "beeline2", "beeline3", "beeline4", "beeline5", "beeline6", "beeline7", "beeline8", "custBeeline"},
        QSize(180, 384))
{
}

QGeometricsPopu::QGeometricsPopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent,
        {"geometrice1", "geometrice2", "geometrice3", "geometrice4", "geometrice5", "geometrice6", "geometrice7",
            "geometrice8"},
        QSize(180, 240))
{
}

QAwardPopu::QAwardPopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent, {"awardReveal", "awardCover"}, QSize(180, 60))
{
}

QDrawPopu::QDrawPopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent,
        {"arrow", "multiSelect", "normalPen1", "transPen1", "brushPen", "flatPen", "geometricesRecog", "spray", "text"},
        QSize(190, 450))
{
    m_pAwardPopu = new QAwardPopu(palette, this);
    m_pGeometricsPopu = new QGeometricsPopu(palette, this);
    m_pBeelinePopu = new QBeelinePopu(palette, this);
    m_pEraserPopu = new QEraserPopu(palette, this);
    m_pStampPopu = new QStampPopu(palette, this);
    m_pTexturePopu = new QTexturePopu(palette, this);
}

QToolPopu::QToolPopu(QFloatToolBar *palette, QWidget *parent)
    : QSubPopu(palette, parent,
        {"movePage", "magnifier", "spotLight", "camera", "keyboard", "digitalClock", "protractor", "ruler", "compass",
            "screenShade", "calculator", "exterTool"},
        QSize(180, 360))
{
}

void QToolPopu::addOutTool()
{
    // The rows may be under the pointer of the click that opened the popup: handed to the loop.
    for (QDrapButton *button : std::as_const(m_listOutTools)) {
        button->hide();
        button->deleteLater();
    }
    m_listOutTools.clear();
    IExtToolOptions *tools = m_pFloatToolBar->extToolOptions();
    if (!tools)
        return;
    QList<tagLaunchToolInfo *> list;
    tools->readTools(list);
    int row = int(m_listKeys.size());
    for (const tagLaunchToolInfo *tool : std::as_const(list)) {
        if (!tool->bShown)
            continue;
        auto *button = new QDrapButton(this);
        button->setObjectName(tool->strName);
        button->setToolTip(tool->strName);
        button->setIcon(QIcon(QStringLiteral(":/externTool.png")));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(5, 3 + 30 * row, 24, 24);
        button->setMouseTracking(true);
        connect(button, &QPushButton::clicked, m_pFloatToolBar, &QFloatToolBar::slotBtnExtendToolClick);
        connect(button, &QPushButton::clicked, this, &QWidget::hide);
        button->show();
        m_listOutTools.append(button);
        ++row;
    }
    qDeleteAll(list);
}
