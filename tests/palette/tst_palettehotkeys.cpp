// The hot-key panel on its own: its drag payload, hover, and which releases click, close or
// hand the event up.
#include "qdrapbutton.h"
#include "qhotkeypopu.h"

#include <QApplication>
#include <QDataStream>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds the event by hand and delivers it synchronously with sendEvent(), so the handler has
// finished when this returns. The real pointer does not move; the screen position is derived from
// the widget's own place.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint point, Qt::MouseButton button)
{
    // buttons() means what is held after the event, so a release reports none. A move sent with
    // Qt::NoButton also holds nothing, which makes it a hover and not a drag.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(point), QPointF(widget->mapToGlobal(point)),
        type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class PaletteHotKeysTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its "_data" twin by name and runs it once per row, so renaming one
    // means renaming the other.
    void dragPayload_data();
    void dragPayload();
    void hoverRaisesOneRow();
    void releases_data();
    void releases();
};

void PaletteHotKeysTest::dragPayload_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("key");
    // QDataStream writes a QString as a four-byte big-endian byte count followed by UTF-16. "esc"
    // gives 4 + 6 = 10 bytes and "pageDown" 4 + 16 = 20.
    auto encoded = [](const QString &key) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << key;
        return bytes;
    };
    for (const char *key : {"esc", "enter", "pageUp", "pageDown"})
        QTest::newRow(key) << "application/karvelo" << encoded(QLatin1String(key)) << QString::fromLatin1(key);
    // The bytes are a valid "esc"; the format name alone has to make dragKey() return nothing.
    QTest::newRow("other format") << "text/plain" << encoded(QStringLiteral("esc")) << QString();
    // Seven bytes keep the count of 16 and only three bytes of text, so the read ends in the
    // middle of the second character.
    QTest::newRow("short stream") << "application/karvelo" << encoded(QStringLiteral("pageDown")).left(7) << QString();
    // The explicit size is needed because the literal starts with a zero byte. The count reads
    // 0xfff0, 65520 bytes, with none following.
    QTest::newRow("length beyond the data") << "application/karvelo" << QByteArray("\x00\x00\xff\xf0", 4) << QString();
    QTest::newRow("empty") << "application/karvelo" << QByteArray() << QString();
}

void PaletteHotKeysTest::dragPayload()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, key);
    QMimeData data;
    data.setData(format, bytes);
    QCOMPARE(QHotKeyPopu::dragKey(&data), key);
    if (!key.isEmpty()) {
        // dragData() hands over a new object; no QDrag takes it here, so the test has to delete
        // it. Its bytes must equal the hand-encoded ones, which ties writer and reader to one
        // layout.
        std::unique_ptr<QMimeData> made(QHotKeyPopu::dragData(key));
        QCOMPARE(made->data(QStringLiteral("application/karvelo")), bytes);
    }
}

void PaletteHotKeysTest::hoverRaisesOneRow()
{
    QHotKeyPopu popup(nullptr);
    popup.resize(180, 120);
    popup.show();
    QDrapButton *const buttons[] = {popup.m_pBtnEsc, popup.m_pBtnEnter, popup.m_pBtnPageUp, popup.m_pBtnPageDown};
    // Four rows of 30 fill the height of 120. Row 2 is probed at y 75 and must give the rectangle
    // (0, 60, 180, 30), with its button raised and the other three flat.
    for (int row = 0; row < 4; ++row) {
        sendMouse(&popup, QEvent::MouseMove, QPoint(100, 30 * row + 15), Qt::NoButton);
        QCOMPARE(popup.m_rectHover, QRect(0, 30 * row, 180, 30));
        for (int other = 0; other < 4; ++other)
            QCOMPARE(buttons[other]->isFlat(), other != row);
    }
    // y 200 lies below the 120 high panel, so the last row's hover must be dropped and not kept.
    sendMouse(&popup, QEvent::MouseMove, QPoint(100, 200), Qt::NoButton);
    QCOMPARE(popup.m_rectHover.size(), QSize(0, 0));
    for (QDrapButton *button : buttons)
        QVERIFY(button->isFlat());
    // Raises the first row again, so that updateBtn() has a hover to clear.
    sendMouse(&popup, QEvent::MouseMove, QPoint(100, 15), Qt::NoButton);
    popup.updateBtn();
    QCOMPARE(popup.m_rectHover.size(), QSize(0, 0));
    QVERIFY(popup.m_pBtnEsc->isFlat());
}

void PaletteHotKeysTest::releases_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("visible");
    QTest::newRow("esc text") << QPoint(100, 15) << int(Qt::LeftButton) << "esc" << false;
    // y 110 falls in the fourth row, which covers 90 to 119.
    QTest::newRow("page down text") << QPoint(150, 110) << int(Qt::LeftButton) << "pageDown" << false;
    QTest::newRow("right keeps") << QPoint(100, 15) << int(Qt::RightButton) << "" << true;
    QTest::newRow("middle keeps") << QPoint(100, 15) << int(Qt::MiddleButton) << "" << true;
    // A left release outside closes the panel without a click, unlike the right and middle rows,
    // where it stays open.
    QTest::newRow("outside hides") << QPoint(100, 300) << int(Qt::LeftButton) << "" << false;
}

void PaletteHotKeysTest::releases()
{
    QFETCH(QPoint, point);
    QFETCH(int, button);
    QFETCH(QString, clicked);
    QFETCH(bool, visible);
    QHotKeyPopu popup(nullptr);
    popup.resize(180, 120);
    popup.show();
    QStringList clicks;
    for (QDrapButton *row : {popup.m_pBtnEsc, popup.m_pBtnEnter, popup.m_pBtnPageUp, popup.m_pBtnPageDown})
        connect(row, &QPushButton::clicked, &popup, [&clicks, row]() { clicks.append(row->objectName()); });
    sendMouse(&popup, QEvent::MouseButtonPress, point, Qt::MouseButton(button));
    // A press arms the drag only for the left button and inside the panel, so the press at (100,
    // 300) must not arm it.
    QCOMPARE(popup.m_bDragArmed, button == Qt::LeftButton && popup.rect().contains(point));
    sendMouse(&popup, QEvent::MouseButtonRelease, point, Qt::MouseButton(button));
    QVERIFY(!popup.m_bDragArmed);
    // An empty name stands for no click at all. Comparing whole lists also catches a second click
    // or one from another row.
    QCOMPARE(clicks, clicked.isEmpty() ? QStringList() : QStringList {clicked});
    QCOMPARE(popup.isVisible(), visible);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    PaletteHotKeysTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_palettehotkeys.moc"
