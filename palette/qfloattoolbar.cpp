// The palette as a window: construction, set-up, fixed buttons, shape, folding, close.
#include "qfloattoolbar.h"

#include "idrawfacade.h"
#include "ifloatbaroptions.h"
#include "ioptionsmgr.h"
#include "ipalettehost.h"
#include "qdrapbutton.h"
#include "qeditwidget.h"
#include "qmenupopu.h"
#include "qmorebuttonwidget.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

// A global, not a member: the constructor resets it to false, which matches init() placing a new
// palette at the right edge.
bool bChangeFlag = false;

namespace {

// The virtual geometry spans all screens that form one desktop, not just the primary one. The
// fixed size stands in when there is no screen, so callers can compute positions without a check.
QSize desktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry().size() : QSize(1024, 768);
}

// Hidden and handed to the event loop: the click being handled may belong to the widget.
template<typename T> void dropLater(T *&widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
    // Taken by reference so the owner's own pointer is cleared: a second close() and the deletes
    // in the destructor then find null and do nothing.
    widget = nullptr;
}

} // namespace

// The pictures are built into the static core: they are registered before the first button.
// The pen-type and stamp pictures are the popups' own.
static void initPaletteResources()
{
    // Q_INIT_RESOURCE declares an external function and must not be used inside a namespace, which
    // is why this helper is static and stands after the anonymous one.
    Q_INIT_RESOURCE(palette);
    Q_INIT_RESOURCE(presetpictures);
}

// Sets up only the window itself and its state. The child widgets and the options pointer stay
// null until init() is called.
QFloatToolBar::QFloatToolBar(QWidget *parent) : QDialog(parent)
{
    initPaletteResources();
    setMouseTracking(true);
    setObjectName(QStringLiteral("floatToolBar"));
    // A tool-tip window is override-redirect under X11: no window manager places or stacks it.
    setWindowFlags(Qt::ToolTip);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    bChangeFlag = false;
    // Null when the parent is not a palette host; creatButton() checks for that before asking it
    // for the colour picture.
    m_pMainWindow = dynamic_cast<IPaletteHost *>(parent);
    // Offscreen and Wayland have no X display: key injection is then unavailable.
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        m_pDisplay = x11->display();
    m_listLargeIcon = QStringList {"arrow", "brushPen", "flatPen", "texturePen", "eraser", "geometricesRecog", "line",
        "normalPen1", "transPen1", "texturePen2", "texturePen3", "texturePen4", "texturePen1", "text", "open", "save",
        "new", "delete", "copy", "paste", "redo", "undo", "insertPageAfter", "eraser1", "eraser2", "eraser3", "eraser4",
        "replayPage", "movePage", "camera", "spotLight", "screenShade"};
}

// After close() most of these pointers are already null and their deletes do nothing. Without it,
// the child widgets are deleted here and detach themselves from the palette, so Qt does not free
// them twice.
QFloatToolBar::~QFloatToolBar()
{
    // Normally close() has taken it; a palette destroyed without closing must not leave its
    // separate window behind.
    delete m_pBtnChangeSide;
    m_pBtnChangeSide = nullptr;
    delete m_pEditWidget;
    m_pEditWidget = nullptr;
    delete m_pMoreButtonWidget;
    m_pMoreButtonWidget = nullptr;
    delete m_pMenuPopu;
    m_pMenuPopu = nullptr;
    // Until a first build lays it out the configuration area has no parent to take it along.
    if (m_pDrawConfigWidget && !m_pDrawConfigWidget->parent())
        delete m_pDrawConfigWidget;
    m_pDrawConfigWidget = nullptr;
    // The lists hold plain pointers and do not free their records themselves.
    qDeleteAll(m_listBtnInfo);
    qDeleteAll(m_listLastBtnInfo);
}

// Second half of construction, to be called once with a facade that is not null, since it and its
// options manager are used unchecked. The order matters: the container widgets must exist before
// creatButton() puts buttons in them, and the buttons before they are connected.
void QFloatToolBar::init(IDrawFacade *drawFacade)
{
    m_pDrawFacade = drawFacade;
    m_pUpdateFacade = drawFacade->getUpdateFacade();
    IOptionsMgr *options = drawFacade->getOptionsMgr();
    m_pFloatBarOptions = options->getFloatBarOptions();

    const QSize desk = desktopSize();
    // Against the right edge, 73 being the palette's width, and starting 100 pixels above the
    // middle: on a 1920x1080 desktop this gives (1847, 440).
    move(desk.width() - 73, desk.height() / 2 - 100);

    m_pMenuPopu = new QMenuPopu(this, options);

    m_pVLayout = new QVBoxLayout(this);
    m_pVLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_pVLayout->setContentsMargins(0, 0, 0, 0);
    m_pVLayout->setSpacing(0);

    m_pModelWidget = new QWidget(this);
    m_pModelWidget->setFixedSize(73, 90);
    m_pModelWidget->setMouseTracking(true);
    m_pModelWidget->setObjectName(QStringLiteral("modelWidget"));

    m_pEditWidget = new QEditWidget(this, Qt::WindowFlags());
    m_pEditWidget->setWindow(this);
    m_pEditWidget->setMouseTracking(true);
    m_pEditWidget->setObjectName(QStringLiteral("editWidget"));

    m_pToolWidget = new QWidget(this);
    m_pToolWidget->setFixedSize(73, 65);
    m_pToolWidget->setMouseTracking(true);
    m_pToolWidget->setObjectName(QStringLiteral("toolWidget"));

    m_pMoreButtonWidget = new QMoreButtonWidget(this);

    // Created without a parent and left out of the layout below, yet it must exist now because
    // creatButton() places the four drawing settings in it.
    m_pDrawConfigWidget = new QWidget;
    m_pDrawConfigWidget->setMouseTracking(true);

    m_pVLayout->addWidget(m_pModelWidget);
    m_pVLayout->addWidget(m_pEditWidget);
    m_pVLayout->addWidget(m_pToolWidget);

    m_pLabelClose = new QLabel(this);
    m_pLabelClose->setToolTip(tr("Close Window"));
    // Placed by hand, outside the layout. It ends above y 20, within the 25 pixels that remain
    // when the palette is folded, so it stays visible then.
    m_pLabelClose->setGeometry(50, 4, 20, 15);

    creatButton();
    setButtonMap();
    updateFloatBarBtn();

    setWindowTitle(QStringLiteral("FloatBar"));

    connect(m_pBtnChangeSide, &QPushButton::clicked, this, &QFloatToolBar::on_btnChangeSide_clicked);
    connect(m_pBtnWindowMode, &QPushButton::clicked, this, &QFloatToolBar::on_WindowModel_clicked);
    connect(m_pBtnAnnotationMode, &QPushButton::clicked, this, &QFloatToolBar::on_btnAnnotationModel_clicked);
    connect(m_pBtnControlMode, &QPushButton::clicked, this, &QFloatToolBar::on_btnControlModel_clicked);
    connect(m_pBtnFullScreenMode, &QPushButton::clicked, this, &QFloatToolBar::on_btnFullScreenModel_clicked);
    // Qt calls slots in the order they were connected, so the refresh runs after the slot that
    // changed the mode or side and sees the new state. Connecting it earlier would refresh from
    // the old state.
    connect(m_pBtnChangeSide, &QPushButton::clicked, this, &QFloatToolBar::updateFloatBarBtn);
    connect(m_pBtnWindowMode, &QPushButton::clicked, this, &QFloatToolBar::updateFloatBarBtn);
    connect(m_pBtnAnnotationMode, &QPushButton::clicked, this, &QFloatToolBar::updateFloatBarBtn);
    connect(m_pBtnControlMode, &QPushButton::clicked, this, &QFloatToolBar::updateFloatBarBtn);
    connect(m_pBtnFullScreenMode, &QPushButton::clicked, this, &QFloatToolBar::updateFloatBarBtn);
    connect(m_pBtnPenWidth, &QPushButton::clicked, this, &QFloatToolBar::showLineWidth);
    connect(m_pBtnLineStyle, &QPushButton::clicked, this, &QFloatToolBar::showLineStyle);
    connect(m_pBtnColor, &QPushButton::clicked, this, &QFloatToolBar::showSelectColor);
    connect(m_pBtnOpacity, &QPushButton::clicked, this, &QFloatToolBar::showOpacity);
    connect(m_pBtnPenWidth, &QPushButton::clicked, this, &QFloatToolBar::setBtnFlat);
    connect(m_pBtnLineStyle, &QPushButton::clicked, this, &QFloatToolBar::setBtnFlat);
    connect(m_pBtnColor, &QPushButton::clicked, this, &QFloatToolBar::setBtnFlat);
    connect(m_pBtnOpacity, &QPushButton::clicked, this, &QFloatToolBar::setBtnFlat);
    connect(m_pBtnOptions, &QPushButton::clicked, this, &QFloatToolBar::btnFloatBarClicked);
    connect(m_pBtnRestore, &QPushButton::clicked, this, &QFloatToolBar::resetBtn);
}

// Builds the fixed buttons through three helpers, one for each container, so positions are
// relative to that container. The two columns start at x 10 and 40; with 24-pixel buttons the
// second ends at 64, inside the width of 73.
void QFloatToolBar::creatButton()
{
    const QSize desk = desktopSize();
    auto modeButton = [this](const QPoint &pos, const QString &tip, const char *icon) {
        auto *button = new QPushButton(m_pModelWidget);
        button->setGeometry(pos.x(), pos.y(), 24, 24);
        button->setToolTip(tip);
        button->setIcon(QIcon(QLatin1String(icon)));
        // A click must not move the keyboard focus to the button; the other two helpers do the
        // same.
        button->setFocusPolicy(Qt::NoFocus);
        // Only the mode buttons are checkable. Qt flips the check mark before it emits clicked(),
        // so the connected slots see it already changed.
        button->setCheckable(true);
        button->setFlat(true);
        button->setMouseTracking(true);
        return button;
    };
    auto configButton = [this](const QPoint &pos, const QString &tip, const QIcon &icon, bool large) {
        auto *button = new QPushButton(m_pDrawConfigWidget);
        button->setGeometry(pos.x(), pos.y(), 24, 24);
        button->setToolTip(tip);
        button->setIcon(icon);
        if (large)
            button->setIconSize(QSize(21, 21));
        button->setFlat(true);
        button->setMouseTracking(true);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    auto toolButton = [this](const QPoint &pos, const QString &tip, const char *icon) {
        auto *button = new QPushButton(m_pToolWidget);
        button->setGeometry(pos.x(), pos.y(), 24, 24);
        button->setToolTip(tip);
        button->setIcon(QIcon(QLatin1String(icon)));
        button->setFlat(true);
        button->setMouseTracking(true);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };

    // No parent, because it is a window of its own at the screen edge. Qt therefore does not free
    // it with the palette: close() or the destructor has to.
    m_pBtnChangeSide = new QPushButton(nullptr);
    m_pBtnChangeSide->setWindowFlags(Qt::ToolTip);
    // Its own name for the X server, not only the program's file name: part of the bar.
    m_pBtnChangeSide->setWindowTitle(QStringLiteral("FloatBar"));
    m_pBtnChangeSide->setAttribute(Qt::WA_AlwaysShowToolTips);
    // Starts at the left edge, opposite the palette, as it marks the side the palette would move
    // to.
    m_pBtnChangeSide->setGeometry(0, desk.height() / 2, 21, 21);
    m_pBtnChangeSide->setToolTip(tr("Lean Toolbar here"));
    m_pBtnChangeSide->setIcon(QIcon(QStringLiteral(":/left.png")));
    m_pBtnChangeSide->setFlat(true);
    m_pBtnHover = m_pBtnChangeSide;

    // Rows at y 30 and 60 fit the 90-pixel container and leave its top free for the title strip
    // with the close label.
    m_pBtnControlMode = modeButton(QPoint(10, 30), tr("Control Mode"), ":/controlMode.png");
    m_pBtnWindowMode = modeButton(QPoint(40, 30), tr("Window Mode"), ":/windowModel.png");
    m_pBtnAnnotationMode = modeButton(QPoint(10, 60), tr("Annotation Mode"), ":/commentModel.png");
    m_pBtnFullScreenMode = modeButton(QPoint(40, 60), tr("Full Screen Mode"), ":/fullScreenModel.png");

    m_pBtnPenWidth = configButton(QPoint(10, 15), tr("Pen Width"), QIcon(QStringLiteral(":/lineWidth.png")), true);
    m_pBtnLineStyle = configButton(QPoint(40, 15), tr("Line Style"), QIcon(QStringLiteral(":/lineStyle.png")), true);
    // Without a host there is no current colour to show, so a pixmap of the button's size takes
    // its place.
    const QPixmap sample = m_pMainWindow ? m_pMainWindow->getColorPixmap() : QPixmap(24, 24);
    m_pBtnColor = configButton(QPoint(10, 40), tr("Color"), QIcon(sample), true);
    m_pBtnOpacity = configButton(QPoint(40, 40), tr("Transparency"), QIcon(QStringLiteral(":/opacity.png")), false);

    m_pBtnOptions = toolButton(QPoint(10, 5), tr("Options"), ":/setup.png");
    // Palette buttons carry their command key as object name. Of the fixed buttons only this one
    // is connected to the shared btnFloatBarClicked() slot, so only this one is named.
    m_pBtnOptions->setObjectName(QStringLiteral("options"));
    m_pBtnRestore = toolButton(QPoint(40, 5), tr("Restore Toolbar"), ":/init.png");

    // The drawing settings are created disabled and stay so until other code enables them; the
    // mode and tool buttons are usable at once.
    m_pBtnPenWidth->setEnabled(false);
    m_pBtnLineStyle->setEnabled(false);
    m_pBtnColor->setEnabled(false);
    m_pBtnOpacity->setEnabled(false);
}

// Rounds the corners by joining two crossed rectangles with a 10-pixel circle in each corner. At
// 73x195, right is 71 and bottom 193: the rectangles run from (6,1) to (66,193) and from (1,6) to
// (71,188), corners included, which cuts off a one-pixel rim. A mask does not follow the window's
// size, so it is rebuilt on each resize, folding included.
void QFloatToolBar::resizeEvent(QResizeEvent *event)
{
    const int right = width() - 2;
    const int bottom = height() - 2;
    QRegion mask(QRect(QPoint(6, 1), QPoint(right - 5, bottom)));
    mask += QRegion(QRect(QPoint(1, 6), QPoint(right, bottom - 5)));
    mask += QRegion(1, 1, 10, 10, QRegion::Ellipse);
    mask += QRegion(right - 9, 1, 10, 10, QRegion::Ellipse);
    mask += QRegion(1, bottom - 9, 10, 10, QRegion::Ellipse);
    mask += QRegion(right - 9, bottom - 9, 10, 10, QRegion::Ellipse);
    setMask(mask);
    QDialog::resizeEvent(event);
}

// Folds or unfolds only while m_bTitleClick is set; otherwise it just pulls the window back onto
// the desktop. The flag is not cleared here, so a caller that leaves it set makes the next call
// toggle again.
void QFloatToolBar::resizeFloatToolBar()
{
    if (m_bTitleClick) {
        if (m_bFolded) {
            // Lifts the 25-pixel maximum that folding set, as it fixes both height limits. The
            // drawing settings come back only outside the control layout.
            setFixedHeight(m_nHeight);
            if (m_pDrawConfigWidget)
                m_pDrawConfigWidget->setVisible(!m_bControlLayout);
            m_pModelWidget->show();
            m_bFolded = false;
            m_pEditWidget->show();
            m_pToolWidget->show();
        } else {
            // The fixed height pinned the minimum as well as the maximum, so both limits have to
            // come down before the resize can take effect.
            setMinimumSize(73, 25);
            // A fixed height set by a build would keep the palette from shrinking.
            setMaximumHeight(25);
            resize(73, 25);
            m_bFolded = true;
            m_pModelWidget->hide();
            m_pEditWidget->hide();
            m_pToolWidget->hide();
            if (m_pDrawConfigWidget)
                m_pDrawConfigWidget->hide();
        }
    }
    // Unfolding near the bottom can push the palette past the edge: with 195 pixels at y 1000 on a
    // desktop 1080 high, 1195 is too far and y becomes 885.
    const QSize desk = desktopSize();
    QPoint pos = this->pos();
    if (desk.width() < width() + pos.x())
        pos.setX(desk.width() - width());
    if (desk.height() < height() + pos.y())
        pos.setY(desk.height() - height());
    move(pos);
}

// QWidget::close() is not virtual, so this version runs only when called through a QFloatToolBar
// or by slot name; a call through a QWidget pointer skips the clean-up.
bool QFloatToolBar::close()
{
    // The press that closes the program may come from one of these widgets or their buttons:
    // they are handed to the event loop, never deleted under the running click.
    dropLater(m_pBtnChangeSide);
    dropLater(m_pMenuPopu);
    dropLater(m_pEditWidget);
    dropLater(m_pMoreButtonWidget);
    // These hold plain pointers and are emptied without deleting the buttons, so that nothing
    // reaches a button through them after closing.
    m_vecBtn.clear();
    m_vecLastBtn.clear();
    m_listMoreTip.clear();
    // Set before the base call, so whatever runs during the actual closing already finds
    // isClosed() true and leaves the dropped widgets alone.
    m_bClosed = true;
    return QDialog::close();
}
