// The four picker popups with their placement and results, the preset and option dialogs and
// the object context menu.
#include "mainwindow.h"

#include "qmenutoolbar.h"

#include "hardtoolbarlock.h"
#include "idrawfacade.h"
#include "iextoolstorage.h"
#include "iupdatefacade.h"
#include "pickerplacement.h"
#include "qconfigwindow.h"
#include "qcustbeeline.h"
#include "qcustlistwidget.h"
#include "qcustpen.h"
#include "qcuststamp.h"
#include "qfloattoolbar.h"
#include "qfullscreen.h"
#include "qlinestyle.h"
#include "qlinewidth.h"
#include "qmenutoolbar.h"
#include "qopacity.h"
#include "qpagegridstyledialog.h"
#include "qpagepreviewwidget.h"
#include "qselectcolor.h"
#include "qtextcust.h"
#include "shellboxes.h"

#include <QAction>
#include <QBitmap>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

// Draws the sample of the current colours: the fill square at the lower right with the pen square
// over its corner. Without the update facade there are no colours to read, and the caller gets a
// plain square in the window colour, with no mask.
QPixmap MainWindow::getColorPixmap() const
{
    QPixmap pixmap(24, 24);
    // This colour is both the ground and the key of the mask made at the end, so whatever is still
    // painted in it by then is cut out.
    const QColor window = QPalette().color(QPalette::Window);
    pixmap.fill(window);
    if (!m_pUpdateFacade)
        return pixmap;
    QColor fill = m_pUpdateFacade->getCurFillColor();
    // A transparent fill is swapped for the window colour, so the mask opens the inside of its
    // square and only the black outline stays. The test must come before the alpha is forced to
    // 255, which would turn transparent into solid black.
    if (fill == QColor(Qt::transparent))
        fill = window;
    QColor pen = m_pUpdateFacade->getCurPenColor();
    fill.setAlpha(255);
    pen.setAlpha(255);
    {
        // The inner block ends the painter before the mask is set: Qt does not define setMask() on
        // a pixmap that is still being painted.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black));
        painter.setBrush(fill);
        // QRect counts both corner points, so each square is 13 pixels wide (8 to 20, and 2 to
        // 14). They overlap from 8 to 14, and the pen, drawn second, covers the fill there.
        painter.drawRect(QRect(QPoint(8, 8), QPoint(20, 20)));
        painter.setBrush(pen);
        painter.drawRect(QRect(QPoint(2, 2), QPoint(14, 14)));
    }
    // Where the window shows through, the button's own ground shows.
    pixmap.setMask(pixmap.createMaskFromColor(window, Qt::MaskInColor));
    return pixmap;
}

// One sample serves the tool bar action and the palette button, so the two show the same colours.
// Either may be missing; the other is still updated.
void MainWindow::setGeometriceImage()
{
    const QPixmap sample = getColorPixmap();
    if (QAction *action = findAction(QStringLiteral("actColor")))
        action->setIcon(QIcon(sample));
    if (QFloatToolBar *bar = floatBar(); bar && bar->m_pBtnColor)
        bar->m_pBtnColor->setIcon(QIcon(sample.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

QWidget *MainWindow::fullScreenView() const
{
    return m_pFullScreen;
}

int MainWindow::pageStripCount() const
{
    // Refreshes a strip that is waiting for the event loop, so the answer matches what it will show.
    return m_pPagePreview ? m_pPagePreview->itemCount() : 0;
}

QAbstractButton *MainWindow::penToolButton() const
{
    return m_pPenButton;
}

// Common path of the four pickers: load the current values into the popup, have PickerPlacement
// work out its rectangle, then show it. show() does not wait for a choice; setColor, setOpacity,
// setPenWidth and setPenStyle read the result from the same popup later. The argument is a
// PickerPlacement::Picker passed as an int.
void MainWindow::showPicker(int picker)
{
    if (!m_pUpdateFacade)
        return;
    // The lock lasts until this method returns, which is right after show(), not until the popup
    // closes.
    HardToolBarLock lock(this);
    const QPoint cursor = QCursor::pos();
    // These hold the cursor position only until the placement is known; then they take the top
    // left corner of the popup.
    m_nPopupX = cursor.x();
    m_nPopupY = cursor.y();
    PickerPlacement::Request request;
    request.picker = PickerPlacement::Picker(picker);
    request.cursor = cursor;
    request.desktop = ShellBoxes::desktopSize();
    request.toolBarsAtBottom = !m_bToolBarTop;
    request.workMode = m_nWorkMode;
    request.pickBackground = m_bPickBgColor;
    QWidget *popup = nullptr;
    switch (request.picker) {
    case PickerPlacement::Picker::Opacity:
        m_pOpacity->setChecked(m_pUpdateFacade->getCurOpacity());
        popup = m_pOpacity;
        break;
    case PickerPlacement::Picker::LineWidth:
        m_pLineWidth->setChecked(m_pUpdateFacade->getCurPenWidth());
        popup = m_pLineWidth;
        break;
    case PickerPlacement::Picker::LineStyle:
        // Decided again at each showing, because the widget is reused. Both caps and dash style
        // must be available, or the picker offers the dash style alone. setPenStyle reads the same
        // flag to know which parts to store.
        m_pLineStyle->m_bCaps = m_pUpdateFacade->isLineCapEnable() && m_pUpdateFacade->isDashStyleEnable();
        if (m_pLineStyle->m_bCaps)
            m_pLineStyle->setChecked(m_pUpdateFacade->getCurLineStartCap(), m_pUpdateFacade->getCurDashStyle(),
                m_pUpdateFacade->getCurLineEndCap());
        else
            m_pLineStyle->setChecked(m_pUpdateFacade->getCurDashStyle());
        request.wide = m_pLineStyle->m_bCaps;
        popup = m_pLineStyle;
        break;
    case PickerPlacement::Picker::Color:
        // The page background takes one colour: the picker shows the pen column only.
        m_pSelectColor->m_bFillEnable
            = !m_bPickBgColor && m_pUpdateFacade->isColorEnable() && m_pUpdateFacade->isFillColorEnable();
        // With a background pick this is false even when both pen and fill could be set, so the
        // place is worked out for the narrow form.
        request.wide = m_pSelectColor->m_bFillEnable;
        popup = m_pSelectColor;
        break;
    }
    // Comes after the switch, because the line style and colour cases still set the wide flag
    // there.
    const QRect rect = PickerPlacement::place(request);
    m_nPopupX = rect.x();
    m_nPopupY = rect.y();
    popup->setGeometry(rect);
    popup->show();
}

void MainWindow::showOpacity()
{
    showPicker(int(PickerPlacement::Picker::Opacity));
}

void MainWindow::showLineWidth()
{
    showPicker(int(PickerPlacement::Picker::LineWidth));
}

void MainWindow::showLineStyle()
{
    showPicker(int(PickerPlacement::Picker::LineStyle));
}

void MainWindow::showSelectColor()
{
    // An ordinary colour command: a background pick left open without a choice ends here.
    m_bPickBgColor = false;
    showPicker(int(PickerPlacement::Picker::Color));
}

void MainWindow::slotBackground()
{
    // Must be set before showPicker, which reads it for the placement and to drop the fill column.
    // It stays set while the picker is open, so that setColor knows the colour is meant for the
    // page.
    m_bPickBgColor = true;
    showPicker(int(PickerPlacement::Picker::Color));
}

// Stores the picker's result in one of three ways: as the page background, as pen and fill
// separately, or as the pen colour alone. The flags it goes by are those showPicker and
// slotBackground left behind.
void MainWindow::setColor()
{
    if (!m_pDrawFacade || !m_pSelectColor)
        return;
    if (m_bPickBgColor) {
        m_bPickBgColor = false;
        m_pDrawFacade->modifyPageBgColor(m_pSelectColor->getPenColor());
    } else if (m_pSelectColor->m_bFillEnable) {
        // With two columns only what was picked is stored: if just a fill was chosen, setFillColor
        // runs and the pen colour is left as it was.
        if (m_pSelectColor->m_bPenChosen)
            m_pDrawFacade->setPenColor(m_pSelectColor->getPenColor());
        if (m_pSelectColor->m_bFillChosen)
            m_pDrawFacade->setFillColor(m_pSelectColor->getFillColor(), true);
    } else {
        m_pDrawFacade->setPenColor(m_pSelectColor->getPenColor());
    }
    m_bPickBgColor = false;
    // The sample is drawn from the update facade's current colours, so it is refreshed after the
    // setters have run.
    setGeometriceImage();
    updateToolBar();
    updateFloatBarBtn();
}

void MainWindow::setOpacity()
{
    if (!m_pDrawFacade || !m_pOpacity)
        return;
    m_pDrawFacade->setOpacity(m_pOpacity->getOpacity());
    setGeometriceImage();
    updateToolBar();
}

void MainWindow::setPenWidth()
{
    if (m_pDrawFacade && m_pLineWidth)
        m_pDrawFacade->setPenWidth(m_pLineWidth->getPenWidth());
}

void MainWindow::setPenStyle()
{
    if (!m_pDrawFacade || !m_pLineStyle)
        return;
    // With caps shown, each part is stored only if it was chosen: picking just an end cap leaves
    // the dash style and the start cap alone. Without caps the dash style is the only possible
    // result and is stored directly.
    if (m_pLineStyle->m_bCaps) {
        if (m_pLineStyle->m_bStyleChosen)
            m_pDrawFacade->setPenStyle(m_pLineStyle->getPenStyle());
        if (m_pLineStyle->m_bStartCapChosen)
            m_pDrawFacade->setStartCapStyle(m_pLineStyle->getStartCapStyle());
        if (m_pLineStyle->m_bEndCapChosen)
            m_pDrawFacade->setEndCapStyle(m_pLineStyle->getEndCapStyle());
    } else {
        m_pDrawFacade->setPenStyle(m_pLineStyle->getPenStyle());
    }
}

void MainWindow::slotPenCust()
{
    if (!m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    // Paired with showTheExtool below. The only early return comes before this line, so the tool
    // is shown again however the dialog ends.
    hideTheExtool();
    QCustPen dialog(this, Qt::WindowFlags());
    dialog.init();
    dialog.setDrawFacade(m_pDrawFacade);
    dialog.getPenList(m_pDrawFacade->getOptionsMgr());
    dialog.listWidget()->setCurrentRow(0);
    dialog.getItemInfo(dialog.listWidget()->item(0));
    if (dialog.exec()) {
        // The pen is selected again by its index only if a pen was already the tool in use;
        // slotPen follows after any accepted dialog.
        if (m_pUpdateFacade && m_pUpdateFacade->isSelectPen())
            m_pDrawFacade->selectPen(m_pUpdateFacade->getSelectPenIndex());
        slotPen();
    }
    // From here on the steps run after a cancelled dialog too.
    getIsOpenCompiz(QString());
    setGeometriceImage();
    updateToolBar();
    showTheExtool();
    updateFloatBarBtn();
}

void MainWindow::slotTextCust()
{
    if (!m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    hideTheExtool();
    QTextCust dialog(this, Qt::WindowFlags());
    dialog.init();
    dialog.setDrawFacade(m_pDrawFacade);
    dialog.getTextList(m_pDrawFacade->getOptionsMgr());
    dialog.listWidget()->setCurrentRow(0);
    dialog.getItemInfo(dialog.listWidget()->item(0));
    if (dialog.exec()) {
        if (m_pUpdateFacade && m_pUpdateFacade->isSelectText())
            m_pDrawFacade->selectText(m_pUpdateFacade->getSelectTextIndex());
        slotText();
    }
    getIsOpenCompiz(QString());
    showTheExtool();
}

void MainWindow::slotSigileCust()
{
    if (!m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    hideTheExtool();
    QCustStamp dialog(dialogParent());
    dialog.getStampList(m_pDrawFacade->getOptionsMgr());
    dialog.init();
    dialog.listWidget()->setCurrentRow(0);
    dialog.getItemInfo(dialog.listWidget()->item(0));
    if (dialog.exec() == QDialog::Accepted) {
        // -1 stands for no stamp, also when there is no update facade. The last call of this block
        // turns it into 0, while an index of 3 stays 3.
        const int index = m_pUpdateFacade ? m_pUpdateFacade->getSelectSigilIndex() : -1;
        if (m_pUpdateFacade && m_pUpdateFacade->isSelectSigil())
            m_pDrawFacade->selectStamp(index);
        if (m_pExToolStorage)
            m_pExToolStorage->changeToCanDrawMode();
        // A stamp editor accepted before any stamp was chosen selects the first stamp.
        m_pDrawFacade->selectStamp(index < 0 ? 0 : index);
    }
    getIsOpenCompiz(QString());
    showTheExtool();
    updateToolBar();
    updateFloatBarBtn();
}

void MainWindow::slotCustBeeline()
{
    if (!m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    hideTheExtool();
    QCustBeeline dialog(dialogParent());
    dialog.init(this);
    dialog.setDrawFacade(m_pDrawFacade);
    dialog.getBeelineList(m_pDrawFacade->getOptionsMgr());
    dialog.listWidget()->setCurrentItem(dialog.listWidget()->item(0));
    dialog.getItemInfo(dialog.listWidget()->item(0));
    if (dialog.exec() == QDialog::Accepted) {
        if (m_pUpdateFacade && m_pUpdateFacade->isSelectBeeline())
            m_pDrawFacade->selectBeeline(m_pUpdateFacade->getSelectBeelineIndex());
        slotLine();
    }
    getIsOpenCompiz(QString());
    showTheExtool();
    updateToolBar();
    updateFloatBarBtn();
}

void MainWindow::slotOptions()
{
    if (!m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    QWidget *parent = dialogParent();
    hideTheExtool();
    if (IOptionsMgr *options = m_pDrawFacade->getOptionsMgr()) {
        // OK and Apply store before the dialog closes: its result says nothing more.
        QConfigWindow dialog(options, parent);
        dialog.exec();
    }
    getIsOpenCompiz(QString());
    showTheExtool();
    // Runs however the dialog was closed: Apply may already have stored new settings before a
    // Cancel.
    m_pDrawFacade->refleshOptions();
    // New spotlight settings and a new shade picture show at once.
    loadSearchlightConfig();
    if (QWidget *shade = storageShade())
        shade->update();
}

void MainWindow::slotGridStyle()
{
    if (!m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    hideTheExtool();
    // The dialog is handed the drawing facade itself; nothing is read back from it here, and
    // accepting it only refreshes the tool bar.
    QPageGridStyleDialog dialog(m_pDrawFacade, dialogParent());
    if (dialog.exec())
        updateToolBar();
    getIsOpenCompiz(QString());
    showTheExtool();
}

void MainWindow::popupObjectMenu(QPoint globalPos)
{
    HardToolBarLock lock(this);
    updateObjectMenu();
    QMenuToolBar *holder = menuToolBar();
    if (!holder)
        return;
    QMenu *menu = holder->menuObject;
    // The submenus are made afresh for each popup; the previous ones go with the refill.
    const QList<QMenu *> old = findChildren<QMenu *>(QStringLiteral("objectSubMenu"), Qt::FindDirectChildrenOnly);
    // clear() deletes only actions the menu itself owns, such as its separators; the holder's
    // actions survive and are added again below. The old submenus were listed before new ones are
    // made under the same name, so the deletion cannot hit the new ones.
    menu->clear();
    qDeleteAll(old);
    // addMenu() does not take ownership, so each submenu is made a child of the main window and
    // lives until the next popup deletes it.
    auto submenu = [this, menu](const char *title, std::initializer_list<QAction *> actions) {
        auto *sub = new QMenu(QCoreApplication::translate("this", title), this);
        // The name is how the next popup finds this submenu; without it the old ones would pile up
        // for as long as the main window lives.
        sub->setObjectName(QStringLiteral("objectSubMenu"));
        sub->addActions(actions);
        menu->addMenu(sub);
    };
    menu->addActions({holder->actMenuCopy, holder->actCut, holder->actClone, holder->actMenuDelete});
    menu->addSeparator();
    menu->addAction(holder->actLock);
    submenu("Flip", {holder->actHFlip, holder->actVFlip});
    submenu("Mirror", {holder->actHMirror, holder->actVMirror});
    submenu("Group", {holder->actGroup, holder->actUngroup});
    submenu("Graphic Layer",
        {holder->actToTopLayer, holder->actToBottomLayer, holder->actToUpLayer, holder->actToDownLayer});
    menu->addSeparator();
    menu->addAction(holder->actAddToGallery);
    menu->addSeparator();
    menu->addAction(holder->actReplayObject);
    menu->addSeparator();
    menu->addAction(holder->actObjectZoom);
    // Text editing is offered only when the facade reports a text selection; the separator is
    // added with it, so no empty section appears otherwise.
    if (m_pUpdateFacade && m_pUpdateFacade->isSelectGraphicType(QStringLiteral("text"))) {
        menu->addSeparator();
        menu->addAction(holder->actTextEdit);
    }
    menu->addSeparator();
    menu->addAction(holder->actEditHyperlink);
    // popup() returns at once, while the menu is still open. That is why the submenus cannot be
    // deleted at the end of this method.
    menu->popup(globalPos);
}
