// The draw panel and its six sub-panels under a real X server, on the main window after a Guest
// login with the real plug-ins: where the sub-panels open, the order of command and closing,
// releases passed up the chain, the rows' states, the drag pictures, and the previews the
// straight-line, texture-pen and stamp panels show from the stored presets.
#include "fakeupdatefacade.h"
#include "popupfixture.h"
#include "privateappfolder.h"
#include "qcustdrawmenu.h"
#include "qmyapplication.h"
#include "qsyntheticclick.h"

#include "ibeelineoptions.h"
#include "istampoptions.h"

using namespace PaletteFixture;
using namespace PopupFixture;

namespace {

// The draw panel opened from the menu popup at a known place.
QDrawPopu *openDraw(QFloatToolBar *bar)
{
    QMenuPopu *menu = openMenu(bar, QPoint(900, 100), 700);
    menu->showDrawPopu();
    QDrawPopu *draw = menu->m_pDrawPopu;
    draw->move(700, 100);
    // Under an X server a move takes effect later, so the position is polled. Running out of time
    // only warns; the panel is handed back anyway, and tests that depend on its place fail at
    // their own checks.
    if (!QTest::qWaitFor([draw]() { return draw->pos() == QPoint(700, 100); }))
        qWarning("the draw panel did not move");
    return draw;
}

// Five keys are matched; whatever else is passed, "award" included, gives the award panel, so a
// new sub-panel needs a branch of its own here.
QSubPopu *subPanel(QDrawPopu *draw, const QString &row)
{
    if (row == QLatin1String("texturePen"))
        return draw->m_pTexturePopu;
    if (row == QLatin1String("sigile"))
        return draw->m_pStampPopu;
    if (row == QLatin1String("eraser"))
        return draw->m_pEraserPopu;
    if (row == QLatin1String("line"))
        return draw->m_pBeelinePopu;
    if (row == QLatin1String("geometrics"))
        return draw->m_pGeometricsPopu;
    return draw->m_pAwardPopu;
}

// Opens a sub-panel as the teacher does: a release on the draw panel's row.
QSubPopu *openSub(QDrawPopu *draw, const QString &row)
{
    // The point is local to the draw panel, in the middle of the row's band. The sub-panel's
    // pointer is read only after the release that opens it. Nothing is waited for, so callers
    // check isVisible() themselves where it matters.
    const QPoint point = draw->rowBand(rowOf(draw, row)).center();
    sendMouse(draw, QEvent::MouseButtonPress, point);
    sendMouse(draw, QEvent::MouseButtonRelease, point);
    return subPanel(draw, row);
}

// A click on a row as the teacher makes it: press and release on its label area.
void clickRow(QSubPopu *panel, const QString &key)
{
    const QPoint point = panel->rowBand(rowOf(panel, key)).center() + QPoint(40, 0);
    sendMouse(panel, QEvent::MouseButtonPress, point);
    sendMouse(panel, QEvent::MouseButtonRelease, point);
}

// The pointers refer to this function's own copy of the values and hold only for the call.
template<class T> void writeList(IPresetOptions<T> *options, QList<T> values)
{
    QList<T *> list;
    for (T &value : values)
        list.append(&value);
    QVERIFY(options->writePresets(list, false));
}

} // namespace

class DrawPanelsTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init() and cleanup() around every data row, not just once for a test function.
    void init();
    void cleanup();
    void placement_data();
    void placement();
    void commandOrder_data();
    void commandOrder();
    void releases_data();
    void releases();
    void sprayFollowsMode_data();
    void sprayFollowsMode();
    void checkMarksSurviveTheReset_data();
    void checkMarksSurviveTheReset();
    void dragPictures_data();
    void dragPictures();
    void linePanelShowsThePainterPictures();
    void stampPanelWithTwoStamps();
};

void DrawPanelsTest::init()
{
    // The flag outlives a test and placement() sets it per row; without this the next row would
    // open its sub-panels on the side the last one chose.
    bChangeFlag = false;
    useFakeClock(100000);
}

void DrawPanelsTest::cleanup()
{
    restoreClock();
    // The panels form a stack of popups, with a sub-panel over the draw panel. Hiding the active
    // one uncovers the next, and the loop ends when none is left, also after a test that stopped
    // half-way.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->hide();
}

void DrawPanelsTest::placement_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("changeFlag");
    QTest::addColumn<int>("anchorY");
    // The bottom edge rests on the anchor: 600 - 144 = 456 for the texture panel, 600 - 432 = 168
    // for the line panel. Sideways it touches the draw panel: 700 - 180 = 520 on the left, or 700
    // + 190 = 890 on the right when the change flag is set.
    QTest::addColumn<QRect>("geometry");
    // The draw panel stands at (700, 100), 190 wide: sub-panels open at x 520 (left) or 890.
    QTest::newRow("texture left") << "texturePen" << false << 600 << QRect(520, 456, 180, 144);
    QTest::newRow("stamp right") << "sigile" << true << 600 << QRect(890, 408, 180, 192);
    QTest::newRow("eraser") << "eraser" << false << 600 << QRect(520, 480, 180, 120);
    QTest::newRow("line") << "line" << false << 600 << QRect(520, 168, 180, 432);
    QTest::newRow("shapes") << "geometrics" << true << 600 << QRect(890, 360, 180, 240);
    QTest::newRow("award") << "award" << false << 600 << QRect(520, 540, 180, 60);
    // 300 - 432 would put the top at -132; it is held at 50 instead, so the panel reaches below
    // its anchor.
    QTest::newRow("line near the top") << "line" << false << 300 << QRect(520, 50, 180, 432);
}

void DrawPanelsTest::placement()
{
    QFETCH(QString, row);
    QFETCH(bool, changeFlag);
    QFETCH(int, anchorY);
    QFETCH(QRect, geometry);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QDrawPopu *draw = openDraw(bar);
    // Set once the draw panel is open but before the release on its row, because the flag decides
    // the side on which the sub-panel opens.
    bChangeFlag = changeFlag;
    // The anchor is the global y of the last move over the draw panel.
    const QPoint local = draw->rowBand(rowOf(draw, row)).center();
    // Built by hand because the global y must be the anchor of the data row while the local point
    // stays on the panel's row. The two need not agree, so the test can tell which of them sets
    // the anchor.
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(draw->mapToGlobal(local).x(), anchorY), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(draw, &move);
    QCOMPARE(draw->m_nAnchorY, anchorY);
    // Twice: the second opening reads the height the first one set.
    for (int i = 0; i < 2; ++i) {
        sendMouse(draw, QEvent::MouseButtonPress, local);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(draw->mapToGlobal(local).x(), anchorY),
            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(draw, &release);
        QSubPopu *panel = subPanel(draw, row);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), geometry);
        // Opening a sub-panel must leave the draw panel open beside it.
        QVERIFY(draw->isVisible());
    }
}

void DrawPanelsTest::commandOrder_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("key");
    // True means that the command had taken effect by the time the panel was hidden, false that
    // the panel hid first. In this table only the eraser and award panels run the command first.
    QTest::addColumn<bool>("ranBeforeHide");
    QTest::newRow("arrow") << "draw"
                           << "arrow" << false;
    QTest::newRow("text") << "draw"
                          << "text" << false;
    QTest::newRow("spray") << "draw"
                           << "spray" << false;
    QTest::newRow("triangle") << "geometrics"
                              << "geometrice4" << false;
    QTest::newRow("big eraser") << "eraser"
                                << "eraser3" << true;
    QTest::newRow("reveal") << "award"
                            << "awardReveal" << true;
    QTest::newRow("second stamp") << "sigile"
                                  << "sigile2" << false;
    QTest::newRow("second texture pen") << "texturePen"
                                        << "texturePen2" << false;
    QTest::newRow("fourth line") << "line"
                                 << "beeline4" << false;
}

void DrawPanelsTest::commandOrder()
{
    QFETCH(QString, panel);
    QFETCH(QString, key);
    QFETCH(bool, ranBeforeHide);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    // In control mode the spray row is disabled, as sprayFollowsMode() shows, so its click could
    // not be tested there.
    QVERIFY(bar->toFullscreenMode());
    IUpdateFacade *update = window->updateFacade();
    // Something else is the tool before the click.
    QVERIFY(QMetaObject::invokeMethod(
        window.get(), key == QLatin1String("texturePen2") ? "slotNormalPen1" : "slotTexturePen1"));
    QDrawPopu *draw = openDraw(bar);
    QSubPopu *target = draw;
    if (panel != QLatin1String("draw")) {
        target = openSub(draw, panel);
    }
    QVERIFY(target->isVisible());
    // What the command does to the drawing core.
    const QMap<QString, std::function<bool()>> effects {
        {"arrow", [update]() { return update->isSelectArrow(); }},
        {"text", [update]() { return update->isSelectText(); }},
        {"spray", [update]() { return update->isSelectFloodFill(); }},
        {"geometrice4", [update]() { return update->isSelectTriangle(); }},
        {"eraser3", [update]() { return update->isSelectEraserBig(); }},
        {"awardReveal", [update]() { return update->isSelectScrapeBrush(); }},
        {"sigile2", [update]() { return update->isSelectSigil() && update->getSelectSigilIndex() == 1; }},
        {"texturePen2", [update]() { return update->isSelectPen() && update->getSelectPenIndex() == 9; }},
        {"beeline4", [update]() { return update->isSelectBeeline() && update->getSelectBeelineIndex() == 3; }},
    };
    // value() gives an empty function for an unknown key, and calling that throws, so each key in
    // the data table needs an entry above. The indexes checked there count from 0: sigile2 is 1
    // and beeline4 is 3, while texturePen2 is pen 9.
    const auto ran = effects.value(key);
    // The other tool chosen at the start makes this false; otherwise an earlier choice could pass
    // for the effect of the click.
    QVERIFY(!ran());
    // Has to be in place before the click. It is given ran so that the state of the command can be
    // asked at the moment the panel hides.
    HideWatch watch(target, ran);
    clickRow(target, key);
    // The command may arrive through the event loop after the panel has hidden, so the check is
    // retried for a while.
    QTRY_VERIFY(ran());
    QVERIFY(watch.hid);
    QCOMPARE(watch.ranBeforeHide, ranBeforeHide);
    QVERIFY(!draw->isVisible());
    QVERIFY(!bar->m_pMenuPopu->isVisible());
}

void DrawPanelsTest::releases_data()
{
    QTest::addColumn<QString>("chain");
    QTest::addColumn<int>("button");
    // Counted in the coordinates of the lowest open panel. Texture and line panels are 144 and 432
    // high, so y 143 and 431 are their last pixels and 144 and 432 the first ones below.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QString>("outcome");
    const int left = Qt::LeftButton;
    // Below the stamp panel, which is 192 high, the outcome depends on the distance: y 200 is 8
    // pixels past the edge, 350 is 158 past and 400 is 208 past.
    QTest::newRow("stamp: just below") << "sigile" << left << QPoint(60, 200) << false << "chain closed";
    QTest::newRow("stamp: further below") << "sigile" << left << QPoint(60, 350) << false << "nothing";
    QTest::newRow("stamp: far below") << "sigile" << left << QPoint(60, 400) << false << "passed up";
    QTest::newRow("texture: last row") << "texturePen" << left << QPoint(60, 143) << false << "row clicked";
    QTest::newRow("texture: below") << "texturePen" << left << QPoint(60, 144) << false << "passed up";
    QTest::newRow("line: last row") << "line" << left << QPoint(60, 431) << false << "row clicked";
    QTest::newRow("line: below") << "line" << left << QPoint(60, 432) << false << "passed up";
    QTest::newRow("draw: right button") << "draw" << int(Qt::RightButton) << QPoint(60, 40) << false << "nothing";
    // The same point as in "texture: below", with only the direct flag changed: the release now
    // stops at the sub-panel.
    QTest::newRow("texture: opened from the palette")
        << "texturePen" << left << QPoint(60, 144) << true << "only closed";
}

void DrawPanelsTest::releases()
{
    QFETCH(QString, chain);
    QFETCH(int, button);
    QFETCH(QPoint, point);
    QFETCH(bool, direct);
    QFETCH(QString, outcome);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->m_bPopuShown = false;
    QDrawPopu *draw = openDraw(bar);
    QSubPopu *bottom = draw;
    if (chain != QLatin1String("draw")) {
        bottom = openSub(draw, chain);
    }
    // Set only now, so the panels open in the same way in every row and the flag bears on the
    // release alone.
    bar->m_bPopuShown = direct;
    int clicks = 0;
    // Only the clicks are counted here: the commands themselves do not run.
    for (int i = 0; i < bottom->rowCount(); ++i) {
        // The null method cuts every connection from this signal to the tool bar; the button
        // itself still emits clicked, which the counter below receives.
        disconnect(bottom->rowButton(i), &QPushButton::clicked, bar, nullptr);
        connect(bottom->rowButton(i), &QPushButton::clicked, this, [&clicks]() { ++clicks; });
    }
    // The draw panel's highlight serves as a witness: if it is the same after the release, the
    // draw panel did not move it to another row in response.
    const QRect hoverBefore = draw->m_rectHover;
    sendMouse(bottom, QEvent::MouseButtonRelease, point, Qt::MouseButton(button));
    if (outcome == QLatin1String("chain closed")) {
        QCOMPARE(clicks, 0);
        QVERIFY(!bottom->isVisible());
        QVERIFY(!draw->isVisible());
    } else if (outcome == QLatin1String("nothing")) {
        QCOMPARE(clicks, 0);
        QVERIFY(bottom->isVisible());
        QVERIFY(draw->isVisible());
        QCOMPARE(draw->m_rectHover, hoverBefore);
    } else if (outcome == QLatin1String("passed up")) {
        QCOMPARE(clicks, 0);
        QVERIFY(!bottom->isVisible());
        // Below every draw-panel row too: the draw panel passes it on and closes.
        QVERIFY(!draw->isVisible());
    } else if (outcome == QLatin1String("row clicked")) {
        QCOMPARE(clicks, 1);
    } else {
        QVERIFY(!bottom->isVisible());
        QVERIFY(draw->isVisible());
        QCOMPARE(draw->m_rectHover, hoverBefore);
    }
    bar->m_bPopuShown = false;
}

void DrawPanelsTest::sprayFollowsMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("control") << "control" << false;
    QTest::newRow("full screen") << "fullscreen" << true;
}

void DrawPanelsTest::sprayFollowsMode()
{
    QFETCH(QString, mode);
    QFETCH(bool, enabled);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    if (mode == QLatin1String("fullscreen"))
        QVERIFY(bar->toFullscreenMode());
    QDrawPopu *draw = openDraw(bar);
    const int spray = rowOf(draw, QStringLiteral("spray"));
    QCOMPARE(draw->rowButton(spray)->isEnabled(), enabled);
    const QPoint point = draw->row(spray).textRect.center();
    // The highlight is first put on row 0, so finding rowBand(0) afterwards means that hovering
    // the spray row changed nothing.
    hover(draw, QPoint(60, 15));
    hover(draw, point);
    // A disabled row keeps the highlight where it was.
    QCOMPARE(draw->m_rectHover, enabled ? draw->rowBand(spray) : draw->rowBand(0));
    sendMouse(draw, QEvent::MouseButtonPress, point);
    // A press on an enabled row records its key for a drag; on a disabled row the key stays empty.
    QCOMPARE(draw->m_strDragKey, enabled ? QStringLiteral("spray") : QString());
}

void DrawPanelsTest::checkMarksSurviveTheReset_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("key");
    QTest::newRow("texture pen 3") << "slotTexturePen3"
                                   << "texturePen"
                                   << "texturePen3";
    QTest::newRow("stamp 2") << "slotSigile2"
                             << "sigile"
                             << "sigile2";
    QTest::newRow("award cover") << "slotAwardCover"
                                 << "award"
                                 << "awardCover";
    QTest::newRow("line 5") << "slotBeeline5"
                            << "line"
                            << "beeline5";
    QTest::newRow("hexagon") << "slotGeometrice8"
                             << "geometrics"
                             << "geometrice8";
    QTest::newRow("section eraser") << "slotEraser4"
                                    << "eraser"
                                    << "eraser4";
}

void DrawPanelsTest::checkMarksSurviveTheReset()
{
    QFETCH(QString, slot);
    QFETCH(QString, panel);
    QFETCH(QString, key);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QVERIFY(bar->toFullscreenMode());
    // Called by name: invokeMethod returns false when there is no such slot, so a renamed slot
    // fails here and not at the check marks.
    QVERIFY(QMetaObject::invokeMethod(window.get(), qPrintable(slot)));
    QDrawPopu *draw = openDraw(bar);
    QSubPopu *target = openSub(draw, panel);
    QStringList checked;
    for (int i = 0; i < target->rowCount(); ++i)
        if (target->rowButton(i)->isChecked())
            checked.append(target->rowButton(i)->objectName());
    // The whole list is compared, so a second checked row fails the test just as a missing one
    // does.
    QCOMPARE(checked, QStringList {key});
    for (int i = 0; i < target->rowCount(); ++i) {
        QVERIFY(!target->rowButton(i)->isDown());
        QVERIFY(target->rowButton(i)->isFlat());
    }
}

void DrawPanelsTest::dragPictures_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("draw: pen scaled fast") << "draw"
                                           << "normalPen1" << QSize(24, 24);
    QTest::newRow("draw: stamp scaled") << "draw"
                                        << "sigile" << QSize(24, 24);
    QTest::newRow("shapes") << "geometrics"
                            << "geometrice1" << QSize(24, 24);
    QTest::newRow("eraser") << "eraser"
                            << "eraser2" << QSize(21, 21);
    // The size is read from the resource itself, so a replaced icon needs no new number here; the
    // award row does the same.
    QTest::newRow("line: the row's small icon") << "line"
                                                << "beeline3" << QImage(":/lineC.png").size();
    QTest::newRow("stamp: natural size") << "sigile"
                                         << "sigile1" << QSize(30, 30);
    QTest::newRow("texture pen: natural size") << "texturePen"
                                               << "texturePen1" << QSize(23, 23);
    QTest::newRow("award") << "award"
                           << "awardCover" << QImage(":/awardCover.png").size();
}

void DrawPanelsTest::dragPictures()
{
    QFETCH(QString, panel);
    QFETCH(QString, key);
    QFETCH(QSize, picture);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QVERIFY(bar->toFullscreenMode());
    QDrawPopu *draw = openDraw(bar);
    QSubPopu *source = draw;
    if (panel != QLatin1String("draw")) {
        source = openSub(draw, panel);
    }
    const QPoint start = source->rowBand(rowOf(source, key)).center();
    sendMouse(source, QEvent::MouseButtonPress, start);
    // The move comes 1000 later on the fake clock than the press, and 30 pixels to the right of
    // it. The clock is moved by hand, so the test does not have to wait.
    fakeNow() += 1000;
    // Must exist before the move, because the drag is expected to start while that event is
    // handled.
    DragProbe probe(source);
    sendMouse(source, QEvent::MouseMove, start + QPoint(30, 0), Qt::NoButton);
    QVERIFY(probe.seen.started);
    QCOMPARE(probe.seen.bytes, DragPayload::write(key));
    QCOMPARE(probe.seen.pixmapSize, picture);
}

// Each row shows the painter's picture of its preset, pixel for pixel, and follows a preset
// rewritten while the panel is open at its next repaint.
void DrawPanelsTest::linePanelShowsThePainterPictures()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    IOptionsMgr *options = window->drawFacade()->getOptionsMgr();
    QDrawPopu *draw = openDraw(bar);
    auto *line = static_cast<QBeelinePopu *>(openSub(draw, QStringLiteral("line")));
    QVERIFY(line->isVisible());
    QCustDrawMenu painter(options);
    // Opaque preview pixels that the panel does not show as they are.
    auto differing = [&](int i) {
        // Rows are 48 pixels high and the picture starts at x 45, so row 3 is grabbed from (45,
        // 144). grab() renders the widget anew, so the picture reflects the presets as they are
        // now.
        const QImage shown = line->grab(QRect(45, 48 * i, 120, 48)).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage preview = painter.setBeelineActionAttr(i).toImage().convertToFormat(QImage::Format_ARGB32);
        int count = 0;
        // Soft edge pixels are left out: the panel mixes them with its own background, so they
        // cannot match the bare preview.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 120; ++x)
                if (qAlpha(preview.pixel(x, y)) == 255 && preview.pixel(x, y) != shown.pixel(x, y))
                    ++count;
        return count;
    };
    for (int i = 0; i < 8; ++i)
        QCOMPARE(differing(i), 0);
    QList<tagPen *> list;
    // Fills the list with objects that this test frees. They may be deleted only after
    // writePresets() has been called, since the list holds nothing but pointers.
    options->getBeelineOptions()->readPresets(list);
    list[3]->fWidth = 6;
    list[3]->color = Qt::red;
    list[3]->nEndCap = CAP_ARROW;
    QVERIFY(options->getBeelineOptions()->writePresets(list, false));
    qDeleteAll(list);
    line->repaint();
    // The middle of row 3: x 45 + 60 = 105 and y 144 + 24 = 168. The fixed colour is needed
    // because differing() alone would also give 0 if panel and painter both kept the old preset.
    QCOMPARE(line->grab(QRect(45 + 60, 48 * 3 + 24, 1, 1)).toImage().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(differing(3), 0);
}

// A hand-edited options file may keep fewer stamps than the panel shows.
void DrawPanelsTest::stampPanelWithTwoStamps()
{
    // Any warning but the gallery's note that this test folder holds no public gallery.
    QTest::failOnWarning(QRegularExpression("^(?!can't open file:.*GalleryIndex\\.xml)"));
    auto window = guestWindow();
    QVERIFY(window);
    IOptionsMgr *options = window->drawFacade()->getOptionsMgr();
    // Written before the panel opens, so that it meets the short list from the start. Only the
    // second path has a leading slash.
    writeList<tagSigil>(options->getStampOptions(),
        {{QSize(40, 40), "Image/Sigil/sigil0.png"}, {QSize(40, 40), "/Image/Sigil/sigil1.png"}});
    QDrawPopu *draw = openDraw(window->floatBar());
    auto *stamp = static_cast<QStampPopu *>(openSub(draw, QStringLiteral("sigile")));
    const QImage shown = stamp->grab().toImage();
    QVERIFY(stamp->getPixmap(2).isNull());
    // The two stamps show; the third square stays empty.
    const QColor background = shown.pixelColor(100, 120);
    // The heights 24, 72 and 120 are the middles of rows 0, 1 and 2. One stamp that differs from
    // the empty third square is enough, since a picture may happen to have the background's colour
    // at the probed point.
    QVERIFY(shown.pixelColor(104, 24) != background || shown.pixelColor(104, 72) != background);
    QCustDrawMenu painter(options);
    QVERIFY(painter.setStampActionAttr(2).isNull());
}

int main(int argc, char **argv)
{
    int rc = 0;
    // On true the run is over and rc holds its result, so no application is made in this process.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, plugins()))
        return rc;
    QMyApplication app(argc, argv);
    // Qt needs this explicit call where resources are linked in from a static library. It has to
    // come before anything that reads a picture from them.
    Q_INIT_RESOURCE(shell);
    app.init(QStringLiteral("KARVELO-Linux-KARVELO"));
    app.initialize(true);
    DrawPanelsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_drawpanels.moc"
