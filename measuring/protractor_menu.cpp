// The protractor's context menu: its items, their groups and what each choice does.
#include "protractor.h"

#include "hostlink.h"
#include "scale.h"
#include "shape.h"
#include "unit.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>

namespace {

QString formText(const char *text)
{
    // Texts are looked up in the "Form" context, not in this class's own; without a translation
    // the source text is returned.
    return QCoreApplication::translate("Form", text);
}

QAction *addItem(QActionGroup *group, const QString &text, bool checked)
{
    // The item belongs to the group's parent, so the group must have been created with one; here
    // that is the window.
    QAction *item = new QAction(text, group->parent());
    item->setCheckable(true);
    item->setChecked(checked);
    group->addAction(item);
    return item;
}

} // namespace

// The checked flags given here are only a start: readSettings() runs later in the constructor and
// checks the stored choice, for example Circle in place of Semicircle. The slots hang on
// triggered(), which a user's choice emits but setChecked() does not.
void Protractor::createActions()
{
    m_pShapeGroup = new QActionGroup(this);
    m_pSemicircleAct = addItem(m_pShapeGroup, formText("Semicircle"), true);
    m_pCircleAct = addItem(m_pShapeGroup, formText("Circle"), false);
    connect(m_pSemicircleAct, &QAction::triggered, this, &Protractor::changeTosemiCircular);
    connect(m_pCircleAct, &QAction::triggered, this, &Protractor::changeToCircular);

    m_pUnitGroup = new QActionGroup(this);
    m_pAngleAct = addItem(m_pUnitGroup, formText("Angle"), true);
    m_pRadianAct = addItem(m_pUnitGroup, formText("Radian"), false);
    connect(m_pAngleAct, &QAction::triggered, this, &Protractor::changeToAngleUnit);
    connect(m_pRadianAct, &QAction::triggered, this, &Protractor::changeToRadianUnit);

    m_pSizeGroup = new QActionGroup(this);
    m_pLargeAct = addItem(m_pSizeGroup, formText("Large"), false);
    m_pMediumAct = addItem(m_pSizeGroup, formText("Medium"), true);
    m_pSmallAct = addItem(m_pSizeGroup, formText("Small"), false);
    connect(m_pLargeAct, &QAction::triggered, this, &Protractor::changeToLargeShape);
    connect(m_pMediumAct, &QAction::triggered, this, &Protractor::changeToMediumShape);
    connect(m_pSmallAct, &QAction::triggered, this, &Protractor::changeToSmallShape);

    m_pScaleGroup = new QActionGroup(this);
    m_pOneScaleAct = addItem(m_pScaleGroup, formText("1°"), false);
    m_pTwoScaleAct = addItem(m_pScaleGroup, formText("2°"), true);
    m_pFiveScaleAct = addItem(m_pScaleGroup, formText("5°"), false);
    connect(m_pOneScaleAct, &QAction::triggered, this, &Protractor::changeToOneScale);
    connect(m_pTwoScaleAct, &QAction::triggered, this, &Protractor::changeToTwoScale);
    connect(m_pFiveScaleAct, &QAction::triggered, this, &Protractor::changeToFiveScale);

    // The percentages are the same in every language.
    m_pTransparencyGroup = new QActionGroup(this);
    m_pNoneTransAct = addItem(m_pTransparencyGroup, QStringLiteral("0%"), true);
    m_pTenTransAct = addItem(m_pTransparencyGroup, QStringLiteral("10%"), false);
    m_pTwentyfiveTransAct = addItem(m_pTransparencyGroup, QStringLiteral("25%"), false);
    m_pFiftyTransAct = addItem(m_pTransparencyGroup, QStringLiteral("50%"), false);
    m_pSeventyfiveTransAct = addItem(m_pTransparencyGroup, QStringLiteral("75%"), false);
    // The data is the window's opacity, one minus the transparency: 10% gives 0.9. readSettings()
    // uses it, while the slots below pass the same numbers as literals, so both places have to
    // change together.
    m_pNoneTransAct->setData(1.0);
    m_pTenTransAct->setData(0.9);
    m_pTwentyfiveTransAct->setData(0.75);
    m_pFiftyTransAct->setData(0.5);
    m_pSeventyfiveTransAct->setData(0.25);
    connect(m_pNoneTransAct, &QAction::triggered, this, &Protractor::changeToNoneTransparency);
    connect(m_pTenTransAct, &QAction::triggered, this, &Protractor::changeToTenTransparency);
    connect(m_pTwentyfiveTransAct, &QAction::triggered, this, &Protractor::changeToTwentyfiveTransparency);
    connect(m_pFiftyTransAct, &QAction::triggered, this, &Protractor::changeToFiftyTransparency);
    connect(m_pSeventyfiveTransAct, &QAction::triggered, this, &Protractor::changeToSeventyfiveTransparency);

    m_pQuitAct = new QAction(formText("Quit"), this);
    connect(m_pQuitAct, &QAction::triggered, this, &Protractor::protractorQuit);
    // Connected after protractorQuit() on purpose of order: Qt calls slots in the order of
    // connection, so the host has heard of the closing before its palette refreshes.
    HostLink::connectPaletteRefresh(m_pQuitAct, m_pParent);
}

void Protractor::createMenus()
{
    // Takes the actions the group holds at this moment, so createActions() must have run; an item
    // added to a group later would not show up in its menu.
    const auto fill = [this](const char *title, QActionGroup *group) {
        QMenu *menu = new QMenu(formText(title), this);
        menu->addActions(group->actions());
        return menu;
    };
    m_pShapeMenu = fill("Shape", m_pShapeGroup);
    m_pUnitMenu = fill("Unit", m_pUnitGroup);
    m_pSizeMenu = fill("Size", m_pSizeGroup);
    m_pScaleMenu = fill("Scale", m_pScaleGroup);
    m_pTransparencyMenu = fill("Transparency", m_pTransparencyGroup);
}

void Protractor::contextMenu(QPoint pos)
{
    // Only this outer menu is built anew for each call. addMenu() takes no ownership, so the
    // submenus survive it and serve the next call.
    QMenu menu(this);
    menu.addMenu(m_pShapeMenu);
    menu.addMenu(m_pUnitMenu);
    menu.addMenu(m_pSizeMenu);
    menu.addMenu(m_pScaleMenu);
    menu.addMenu(m_pTransparencyMenu);
    menu.addAction(m_pQuitAct);
    // Takes a position in window coordinates. exec() blocks until the menu closes, and the slot of
    // the chosen item has run by the time it returns.
    menu.exec(mapToGlobal(pos));
}

void Protractor::changeTosemiCircular()
{
    m_pShape = m_pSemiCircular;
    // The half circle ends at 180, so a larger angle is set aside: 250 is saved and shown as 180.
    // An angle of 180 or less stays as it is.
    if (m_dShowAngle > 180 && m_dShowAngle < 360) {
        m_dSavedAngle = m_dShowAngle;
        m_dShowAngle = 180;
    }
    repaintWidget();
}

void Protractor::changeToCircular()
{
    m_pShape = m_pCircular;
    // Brings back the saved angle only if the marker still stands at 180 or more: 250 cut to 180
    // returns as 250, but a marker meanwhile dragged to 90 stays at 90.
    if (m_dShowAngle >= 180 && m_dSavedAngle != -1)
        m_dShowAngle = m_dSavedAngle;
    repaintWidget();
    // Forgotten in either case, so an old angle cannot come back at a later change of shape.
    m_dSavedAngle = -1;
}

void Protractor::changeToAngleUnit()
{
    // The angle itself stays in degrees; only the texts drawn and returned by the unit change.
    m_pUnit = m_pAngleUnit;
    repaintWidget();
}

void Protractor::changeToRadianUnit()
{
    m_pUnit = m_pRadianUnit;
    repaintWidget();
}

void Protractor::changeShape(int size, QString name)
{
    m_nSize = size;
    m_strSize = name;
    update();
    // The centre lies 50 pixels plus half the size from the left and top edges, which leaves 30
    // pixels on the right and below: size 400 gives a 480-pixel window with its centre at 250.
    resize(size + 80, size + 80);
    // Must come before the press below: painting renews m_ptCentre, and the press judges its
    // region by it.
    repaintWidget();
    // Like any press at the centre: the press offset is taken and the move cursor chosen.
    const QPoint centre(size / 2 + 50, size / 2 + 50);
    QMouseEvent press(
        QEvent::MouseButtonPress, centre, mapToGlobal(centre), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // When the choice came from the context menu, this runs inside the mousePressEvent() that
    // opened it, which clears the pressed flags again once the menu returns.
    mousePressEvent(&press);
}

void Protractor::changeToLargeShape()
{
    // Pixel size and name form a pair that readSettings() repeats; changing one here means
    // changing it there.
    changeShape(400, QStringLiteral("large"));
}

void Protractor::changeToMediumShape()
{
    changeShape(350, QStringLiteral("medium"));
}

void Protractor::changeToSmallShape()
{
    changeShape(300, QStringLiteral("small"));
}

void Protractor::changeToOneScale()
{
    // Only the current pointer moves, as the scales live as long as the window; the mask is
    // rebuilt because the drawn marks change.
    m_pScale = m_pOneScale;
    repaintWidget();
}

void Protractor::changeToTwoScale()
{
    m_pScale = m_pTwoScale;
    repaintWidget();
}

void Protractor::changeToFiveScale()
{
    m_pScale = m_pFiveScale;
    repaintWidget();
}

void Protractor::applyTransparency(double opacity, QAction *item)
{
    // The opacity applies to the window as a whole and leaves the painted picture alone, so the
    // mask needs no rebuilding.
    setWindowOpacity(opacity);
    // The text is what writeSettings() stores and readSettings() looks for among the items, so it
    // has to stay the same from one start to the next.
    m_strTransparency = item->text();
}

void Protractor::changeToNoneTransparency()
{
    applyTransparency(1.0, m_pNoneTransAct);
}

void Protractor::changeToTenTransparency()
{
    applyTransparency(0.9, m_pTenTransAct);
}

void Protractor::changeToTwentyfiveTransparency()
{
    applyTransparency(0.75, m_pTwentyfiveTransAct);
}

void Protractor::changeToFiftyTransparency()
{
    applyTransparency(0.5, m_pFiftyTransAct);
}

void Protractor::changeToSeventyfiveTransparency()
{
    applyTransparency(0.25, m_pSeventyfiveTransAct);
}
