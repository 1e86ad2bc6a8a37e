// The page strip against a small document held by a test drawing core that reports its page
// changes as the real one does.
#include "fakeupdatefacade.h"
#include "qpageobserverevent.h"
#include "qpagepreviewwidget.h"
#include "stubdrawpage.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QtTest>

namespace {

// Paints its whole preview in one flat colour, so that a test can tell from a single pixel whether
// a thumbnail was drawn and with what colour. Title, size and colour may be set directly, but
// doing so sends no notice; the test has to send one through the document.
class TestPage : public StubDrawPageBase
{
public:
    TestPage(const QString &title, QSize size) : m_title(title), m_size(size) { }
    QString getPageTitle() const override { return m_title; }
    QSize getPageSize() override { return m_size; }
    // The colour is read at the moment of drawing, so a page recoloured later keeps its old
    // thumbnail until the strip draws it again.
    void drawPreview(QPainter *painter, QRectF rect, bool) override { painter->fillRect(rect, m_colour); }
    QString m_title;
    QSize m_size;
    QColor m_colour = Qt::yellow;
};

// A document of pages; every change is reported to the observer synchronously.
class TestDocument : public StubDrawFacadeBase
{
public:
    ~TestDocument() { clear(); }
    // Deletes the pages without telling the observer. The document owns its pages, and the
    // destructor comes through here too, so a page appended to m_pages by a test must be a
    // heap-allocated TestPage that nobody else deletes.
    void clear()
    {
        // The list holds interface pointers; the cast gives delete the concrete type, so the
        // clean-up does not depend on how the interface declares its destructor.
        for (IDrawPage *page : std::as_const(m_pages))
            delete static_cast<TestPage *>(page);
        m_pages.clear();
    }
    void setPageObserver(QWidget *observer) override { m_observer = observer; }
    IUpdateFacade *getUpdateFacade() override { return &m_update; }
    int getPagesCount() override { return m_pages.size(); }
    const QList<IDrawPage *> &getPagesList() const override { return m_pages; }
    IDrawPage *getPageByIndex(int index, bool load) override
    {
        // Only counted, as there is nothing to load here; tests compare the counter with 0 to show
        // that the strip got by without loading a page.
        if (load)
            ++loadRequests;
        // An index outside the list gives a null pointer, not an assertion.
        return m_pages.value(index);
    }
    QSize getPageSize(int index) override
    {
        // A negative index stands for the current page. With no page at the index the result is a
        // default QSize, which is invalid.
        auto *page = static_cast<TestPage *>(m_pages.value(index < 0 ? m_current : index));
        return page ? page->m_size : QSize();
    }
    int getCurPageIndex() override { return m_current; }
    int selectPageByIndex(int index) override
    {
        // Noted before the range check, so a request that is turned down with -1 still appears in
        // the list. Such a request changes neither the current page nor sends a notice.
        selected.append(index);
        if (index < 0 || index >= m_pages.size() || index == refused)
            return -1;
        m_current = index;
        // The notice is handled before this call returns, so m_current has to be set first: an
        // observer asking for the current page from its handler must get the new one.
        notify(QPageObserverEvent::PageSelected, index);
        return index;
    }
    // Takes the page out and puts it back so that it ends at index "to", which also becomes the
    // current page. With five pages, from 2 to 4 gives the order 1, 2, 4, 5, 3.
    bool adjustPageIndex(int from, int to) override
    {
        moves.append({from, to});
        m_pages.move(from, to);
        m_current = to;
        notify(QPageObserverEvent::PageMoved, to);
        return true;
    }
    bool renamePage(int index, const QString &title) override
    {
        renames.append(title);
        static_cast<TestPage *>(m_pages.at(index))->m_title = title;
        notify(QPageObserverEvent::TitleChanged, index);
        return true;
    }
    bool deletePage(int index) override
    {
        // Keeps the index as it was passed, before -1 is replaced by the current page, so a test
        // can tell a request for a certain page from one for whatever page is current.
        deleted.append(index);
        if (index == -1)
            index = m_current;
        delete static_cast<TestPage *>(m_pages.takeAt(index));
        // Keeps the current index inside the shortened list. With five pages and index 2 current,
        // removing page 2 leaves index 2 on the former fourth page; removing the last page at
        // index 4 moves the current index to 3; removing the only page makes it -1.
        if (m_current >= m_pages.size())
            m_current = m_pages.size() - 1;
        notify(QPageObserverEvent::PageRemoved, index);
        return true;
    }
    // A new document of n pages reported as the core reports an opening.
    void open(int n, QSize size = QSize(800, 600))
    {
        clear();
        m_current = 0;
        // The first page exists before the new-document notice goes out, so the strip finds it
        // when it handles the event.
        m_pages.append(new TestPage(QStringLiteral("page 1"), size));
        notify(QPageObserverEvent::NewDocument, 0);
        // Each further page is appended first and reported afterwards. open(5) therefore sends one
        // new-document notice and four insertions with the values 1 to 4, all before the event
        // loop runs again, which is the burst the strip has to cope with.
        for (int i = 1; i < n; ++i) {
            m_pages.append(new TestPage(QStringLiteral("page %1").arg(i + 1), size));
            notify(QPageObserverEvent::PageInserted, i);
        }
    }
    // Delivers the event directly instead of posting it: the observer has finished handling it
    // when this returns, and the event can live on the stack. Without an observer the notice is
    // dropped.
    void notify(QPageObserverEvent::SubType type, int value)
    {
        QPageObserverEvent event(QEvent::Type(PageObserverEventType), type, value);
        if (m_observer)
            QCoreApplication::sendEvent(m_observer, &event);
    }
    QStringList titles() const
    {
        QStringList list;
        for (IDrawPage *page : m_pages)
            list << page->getPageTitle();
        return list;
    }
    // Open to the tests, which append or alter pages here and then call notify() themselves when
    // they need a change and its notice apart.
    QList<IDrawPage *> m_pages;
    int m_current = 0;
    QWidget *m_observer = nullptr;
    FakeUpdateFacade m_update;
    QList<int> selected;
    QList<QPair<int, int>> moves;
    QStringList renames;
    QList<int> deleted;
    // A page the core cannot show: selecting it leaves the shown page.
    int refused = -1;
    // The strip shows what pages keep while unloaded; it never needs one loaded.
    int loadRequests = 0;
};

// Receives the strip's page-selected notice as the main window does.
class WindowProbe : public QWidget
{
public:
    int selectedNotices = 0;

protected:
    bool event(QEvent *event) override
    {
        // The type is tested first because only an event of this type may be cast to
        // QPageObserverEvent. The event goes on to the base class in either case.
        if (event->type() == QEvent::Type(PageObserverEventType)
            && static_cast<QPageObserverEvent *>(event)->m_subType == QPageObserverEvent::PageSelected)
            ++selectedNotices;
        return QWidget::event(event);
    }
};

// Tells the current page's thumbnail by its frame. The limits ask for a strong red with little
// green and blue, so the yellow page colour fails on its green part and white fails on both.
bool isHighlighted(QListWidgetItem *item)
{
    // The red frame runs one pixel inside the thumbnail.
    const QImage image = item->icon().pixmap(QSize(100, 75)).toImage();
    // For a thumbnail of 100 by 75 this is the pixel (1, 37): on the left edge, halfway down, away
    // from the page number in the upper corner.
    const QColor edge = image.pixelColor(1, image.height() / 2);
    return edge.red() > 200 && edge.green() < 80 && edge.blue() < 80;
}

// A fresh strip wired to its own window and document. The strip is declared last and so destroyed
// first, while the window and the document it was handed still exist; keep that order when adding
// members.
struct Strip
{
    // The width decides the layout: with cells 140 wide, 160 has room for one column and 300 for
    // two, as two cells need 280. The arrow key rows depend on this.
    explicit Strip(int width = 160)
    {
        strip.setViewMode(QListView::IconMode);
        strip.setGridSize(QSize(140, 100));
        strip.setIconSize(QSize(100, 75));
        strip.setSpacing(1);
        strip.setMovement(QListView::Snap);
        strip.setResizeMode(QListView::Adjust);
        // Window and document are handed over before a test opens pages, since a notice sent while
        // the document has no observer is lost. No test registers the strip as observer itself.
        strip.setMainWindow(&window);
        strip.setDrawFacade(&document);
        strip.resize(width, 700);
        strip.show();
    }
    WindowProbe window;
    TestDocument document;
    QPagePreviewWidget strip {nullptr};
};

} // namespace

// A slot whose name ends in _data fills the table for the test of the same name, which then runs
// once for each row. Each test builds its own Strip, so no pages, counters or selection carry over
// from one row to the next.
class PageStripTest : public QObject
{
    Q_OBJECT
private slots:
    void fittedRectangle_data();
    void fittedRectangle();
    void observerEvents_data();
    void observerEvents();
    void drops_data();
    void drops();
    void burstIsRebuiltOnce();
    void thumbnailsDrawnInSight();
    void emptyRenameKeepsTheTitle();
    void deleteTakesTheStripsPage();
    void arrowKeys_data();
    void arrowKeys();
    void pageNumberReadable_data();
    void pageNumberReadable();
    void itemsInLine_data();
    void itemsInLine();
};

void PageStripTest::fittedRectangle_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QRect>("expected");
    const QRect whole(0, 0, 100, 75);
    QTest::newRow("same shape") << QSize(800, 600) << whole;
    QTest::newRow("within the tolerance") << QSize(820, 600) << whole;
    // The full width of 100 needs a height of 100 * 600 / 1600 = 37.5, cut to 37, and the rest is
    // split: (75 - 37) / 2 = 19 above. A page of 820 by 600 would come to 73 in height, near
    // enough to fill the whole cell.
    QTest::newRow("wider") << QSize(1600, 600) << QRect(0, 19, 100, 37);
    // Here the height is the limit: 75 * 600 / 800 = 56.25 gives a width of 56, with (100 - 56) /
    // 2 = 22 to its left.
    QTest::newRow("taller") << QSize(600, 800) << QRect(22, 0, 56, 75);
    // A damaged page without height costs its thumbnail, not the strip.
    QTest::newRow("no height") << QSize(800, 0) << whole;
    QTest::newRow("no width") << QSize(0, 600) << whole;
}

void PageStripTest::fittedRectangle()
{
    QFETCH(QSize, page);
    QFETCH(QRect, expected);
    Strip s;
    s.document.open(1, page);
    QCOMPARE(s.strip.getDestPreViewRect(0, QRect(0, 0, 100, 75)), expected);
    // Even a page with a zero side has to get its item in the strip.
    QCOMPARE(s.strip.count(), 1);
}

void PageStripTest::observerEvents_data()
{
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<bool>("deleteEnabled");
    // On a five-page document whose third page is current.
    QTest::newRow("0 new document") << 0 << 0 << 1 << 0 << true;
    QTest::newRow("1 opening started") << 1 << 0 << 5 << 2 << true;
    QTest::newRow("2 page inserted") << 2 << 5 << 6 << 2 << true;
    // The removed page is the current one. Four items remain and row 2 stays current, now showing
    // the former fourth page.
    QTest::newRow("3 page removed") << 3 << 2 << 4 << 2 << true;
    QTest::newRow("4 page moved") << 4 << 0 << 5 << 2 << true;
    QTest::newRow("5 page selected") << 5 << 4 << 5 << 4 << true;
    QTest::newRow("6 background") << 6 << 0 << 5 << 2 << true;
    QTest::newRow("7 title changed") << 7 << 1 << 5 << 2 << true;
    QTest::newRow("8 cursor") << 8 << 0 << 5 << 2 << true;
}

void PageStripTest::observerEvents()
{
    QFETCH(int, subType);
    QFETCH(int, value);
    QFETCH(int, items);
    QFETCH(int, currentRow);
    QFETCH(bool, deleteEnabled);
    Strip s;
    s.document.open(5);
    s.document.selectPageByIndex(2);
    QCOMPARE(s.strip.currentRow(), 2);
    QVERIFY(isHighlighted(s.strip.item(2)));
    // Opening and selecting may have sent notices already, so the check at the end compares with
    // this count and not with zero.
    const int noticesBefore = s.window.selectedNotices;
    // The events that go with a change of the document make that change first, then report it. The
    // others send the bare notice, after which item count and current row must be as the table
    // says.
    switch (subType) {
    case 2:
        s.document.m_pages.append(new TestPage(QStringLiteral("page 6"), QSize(800, 600)));
        s.document.notify(QPageObserverEvent::PageInserted, value);
        break;
    case 3:
        s.document.deletePage(value);
        break;
    case 5:
        s.document.selectPageByIndex(value);
        break;
    case 7: {
        // Also the notice of a page read after the open: its thumbnail is new too.
        auto *changed = static_cast<TestPage *>(s.document.m_pages.at(value));
        changed->m_title = QStringLiteral("renamed");
        changed->m_colour = Qt::blue;
        s.document.notify(QPageObserverEvent::TitleChanged, value);
        QCOMPARE(s.strip.item(value)->text(), QStringLiteral("renamed"));
        const QImage icon = s.strip.item(value)->icon().pixmap(QSize(100, 75)).toImage();
        // The middle pixel is clear of both the red frame and the number in the corner, so it
        // carries the page's own colour.
        QCOMPARE(icon.pixelColor(icon.width() / 2, icon.height() / 2), QColor(Qt::blue));
        break;
    }
    default:
        s.document.notify(QPageObserverEvent::SubType(subType), value);
        break;
    }
    // Rebuilds of a burst run from the event loop; what the strip shows then is checked.
    QCOMPARE(s.strip.itemCount(), items);
    QCOMPARE(s.strip.currentRow(), currentRow);
    QVERIFY(isHighlighted(s.strip.item(currentRow)));
    for (int row = 0; row < s.strip.count(); ++row)
        if (row != currentRow)
            QVERIFY2(!isHighlighted(s.strip.item(row)), qPrintable(QString::number(row)));
    // The delete action follows the item count as it was before the event.
    QCOMPARE(s.strip.deletePageAction()->isEnabled(), deleteEnabled);
    // The strip passes on one notice for a selection and none for the other events.
    QCOMPARE(s.window.selectedNotices - noticesBefore, subType == 5 ? 1 : 0);
    QCOMPARE(s.strip.item(0)->text(), s.document.m_pages.at(0)->getPageTitle());
    QCOMPARE(s.document.loadRequests, 0);
}

void PageStripTest::drops_data()
{
    QTest::addColumn<int>("target"); // row dropped on; 5 past the last item
    QTest::addColumn<QStringList>("order");
    const QStringList unchanged {"page 1", "page 2", "page 3", "page 4", "page 5"};
    QTest::newRow("own item") << 2 << unchanged;
    // Dropping on an item means placing the page before it. Page 3 already stands before page 4,
    // so nothing changes.
    QTest::newRow("next item") << 3 << unchanged;
    QTest::newRow("past the last") << 5 << QStringList {"page 1", "page 2", "page 4", "page 5", "page 3"};
    QTest::newRow("before the current page") << 0 << QStringList {"page 3", "page 1", "page 2", "page 4", "page 5"};
    // Before page 5 means index 4, but taking page 3 out first moves the gap to index 3, hence 4,
    // 3, 5 at the end.
    QTest::newRow("after the current page") << 4 << QStringList {"page 1", "page 2", "page 4", "page 3", "page 5"};
}

void PageStripTest::drops()
{
    QFETCH(int, target);
    QFETCH(QStringList, order);
    Strip s;
    s.document.open(5);
    s.document.selectPageByIndex(2);
    // The test owns the mime data. The events below hold just a pointer to it, so it must outlive
    // all three.
    QScopedPointer<QMimeData> mime(s.strip.prepareDrag());
    QVERIFY(mime);
    const QRect last = s.strip.visualItemRect(s.strip.item(4));
    // One cell height below the centre of the last item is empty space, but still inside the
    // strip, which is 700 high for five cells of 100.
    const QPoint point
        = target < 5 ? s.strip.visualItemRect(s.strip.item(target)).center() : last.center() + QPoint(0, 100);
    QDragEnterEvent enter(point, Qt::MoveAction, mime.data(), Qt::LeftButton, Qt::NoModifier);
    // A scroll area gets its drag events through its viewport, and in the order enter, move, drop;
    // the strip itself is not the receiver.
    QCoreApplication::sendEvent(s.strip.viewport(), &enter);
    QDragMoveEvent move(point, Qt::MoveAction, mime.data(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s.strip.viewport(), &move);
    // No drop mark is offered where the drop would leave the order as it is, on the page's own row
    // and on the next one.
    QCOMPARE(s.strip.dropRow() != -1, target != 2 && target != 3);
    QDropEvent drop(point, Qt::MoveAction, mime.data(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s.strip.viewport(), &drop);
    QCOMPARE(s.document.titles(), order);
    QCOMPARE(s.strip.dropRow(), -1);
    QCOMPARE(s.strip.itemCount(), 5);
    for (int row = 0; row < 5; ++row)
        QCOMPARE(s.strip.item(row)->text(), order.at(row));
}

void PageStripTest::burstIsRebuiltOnce()
{
    // The delete action reads the items as an immediate rebuild would have left them.
    Strip s;
    s.document.open(1);
    // The notice makes the strip set its delete action anew; with one item it has to be off.
    s.document.notify(QPageObserverEvent::PageSelected, 0);
    QVERIFY(!s.strip.deletePageAction()->isEnabled());
    s.document.m_pages.append(new TestPage(QStringLiteral("page 2"), QSize(800, 600)));
    s.document.notify(QPageObserverEvent::PageInserted, 1);
    // The action goes by the count before the event, which was 1, so it stays off although the
    // document now has two pages. The next insertion finds 2 and turns it on.
    QVERIFY(!s.strip.deletePageAction()->isEnabled());
    s.document.m_pages.append(new TestPage(QStringLiteral("page 3"), QSize(800, 600)));
    s.document.notify(QPageObserverEvent::PageInserted, 2);
    QVERIFY(s.strip.deletePageAction()->isEnabled());
    // Two insertions have been reported, yet the list itself is untouched; it catches up once
    // QTRY_COMPARE lets the event loop run.
    QCOMPARE(s.strip.count(), 1);
    QTRY_COMPARE(s.strip.count(), 3);
    QCOMPARE(s.strip.item(2)->text(), QStringLiteral("page 3"));
}

namespace {

// Yellow is the colour a TestPage starts with, so an exact match in the middle shows that its
// preview was painted into this icon.
bool isYellow(QListWidgetItem *item)
{
    const QImage image = item->icon().pixmap(QSize(100, 75)).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2) == QColor(Qt::yellow);
}

} // namespace

// A long document's thumbnails are drawn for the items the strip shows, the others when they
// come into sight.
void PageStripTest::thumbnailsDrawnInSight()
{
    Strip s;
    s.document.open(60);
    QCOMPARE(s.strip.itemCount(), 60);
    // Row 1 is used because row 0 is drawn by the new-document path. Cells are 100 high and the
    // strip 700, so row 1 is in sight and row 59 far below.
    QTRY_VERIFY(isYellow(s.strip.item(1)));
    QVERIFY(!isYellow(s.strip.item(59)));
    s.strip.scrollToItem(s.strip.item(59));
    QTRY_VERIFY(isYellow(s.strip.item(59)));
    QCOMPARE(s.document.loadRequests, 0);
}

void PageStripTest::emptyRenameKeepsTheTitle()
{
    Strip s;
    s.document.open(2);
    QLineEdit editor;
    editor.setText(QString());
    // The slot is called by name, so renaming it still compiles; invokeMethod then returns false
    // and QVERIFY reports it. The line edit plays the part of the item's editor.
    QVERIFY(QMetaObject::invokeMethod(&s.strip, "hadCompletedData", Q_ARG(QWidget *, &editor)));
    QCOMPARE(s.strip.item(0)->text(), QStringLiteral("page 1"));
    QVERIFY(s.document.renames.isEmpty());
    editor.setText(QStringLiteral("Fractions"));
    QVERIFY(QMetaObject::invokeMethod(&s.strip, "hadCompletedData", Q_ARG(QWidget *, &editor)));
    QCOMPARE(s.document.renames, QStringList {QStringLiteral("Fractions")});
    QCOMPARE(s.strip.item(0)->text(), QStringLiteral("Fractions"));
}

void PageStripTest::deleteTakesTheStripsPage()
{
    Strip s;
    s.document.open(4);
    s.document.selectPageByIndex(1);
    // The click on the last item now asks for index 3, gets -1 back and leaves index 1 current in
    // the document. Strip and document disagree from here on, and passing -1 to deletePage would
    // remove page 2 instead of page 4.
    s.document.refused = 3;
    // The strip stands on the fourth page while the second stays on show.
    QTest::mouseClick(
        s.strip.viewport(), Qt::LeftButton, Qt::NoModifier, s.strip.visualItemRect(s.strip.item(3)).center());
    QCOMPARE(s.document.getCurPageIndex(), 1);
    QVERIFY(s.strip.deletePageAction()->isEnabled());
    s.strip.deletePageAction()->trigger();
    QCOMPARE(s.document.deleted, QList<int> {3});
    QCOMPARE(s.document.titles(), (QStringList {"page 1", "page 2", "page 3"}));
}

void PageStripTest::arrowKeys_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("selected"); // -1: no page asked for
    QTest::newRow("column, down") << 160 << 1 << int(Qt::Key_Down) << 2;
    QTest::newRow("column, up") << 160 << 1 << int(Qt::Key_Up) << 0;
    QTest::newRow("column, right: nothing there") << 160 << 1 << int(Qt::Key_Right) << -1;
    QTest::newRow("column, down from the last") << 160 << 4 << int(Qt::Key_Down) << -1;
    QTest::newRow("grid, right") << 300 << 0 << int(Qt::Key_Right) << 1;
    // With two columns the item below row 0 is row 2.
    QTest::newRow("grid, down") << 300 << 0 << int(Qt::Key_Down) << 2;
    QTest::newRow("grid, left from the first") << 300 << 0 << int(Qt::Key_Left) << -1;
}

void PageStripTest::arrowKeys()
{
    QFETCH(int, width);
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, selected);
    Strip s(width);
    s.document.open(5);
    s.document.selectPageByIndex(from);
    // Choosing the start page was noted as a request as well; without this the list would not hold
    // the key's request alone.
    s.document.selected.clear();
    QTest::keyClick(&s.strip, Qt::Key(key));
    QCOMPARE(s.document.selected, selected < 0 ? QList<int>() : QList<int> {selected});
    // Tab must not ask for a page: the number of requests stays as the arrow key left it.
    QTest::keyClick(&s.strip, Qt::Key_Tab);
    QCOMPARE(s.document.selected.size(), selected < 0 ? 0 : 1);
}

void PageStripTest::pageNumberReadable_data()
{
    QTest::addColumn<QColor>("page");
    QTest::addColumn<int>("item");
    // The first item is drawn by the new-document path, the others by the thumbnail path.
    for (const QColor &colour : {QColor(Qt::black), QColor(Qt::white), QColor(Qt::darkBlue)}) {
        for (int item : {0, 1})
            QTest::addRow("%s, item %d", qPrintable(colour.name()), item) << colour << item;
    }
}

// The number in the corner shows dark on light, whatever the page's own colour.
void PageStripTest::pageNumberReadable()
{
    QFETCH(QColor, page);
    QFETCH(int, item);
    Strip s;
    s.document.clear();
    s.document.m_current = 0;
    // Built by hand and not with open(), which reports each page while it is still yellow. Here
    // the colour is set before the notice, so the first drawing already uses it.
    for (int i = 0; i < 2; ++i) {
        auto *p = new TestPage(QStringLiteral("page %1").arg(i + 1), QSize(800, 600));
        p->m_colour = page;
        s.document.m_pages.append(p);
        s.document.notify(i == 0 ? QPageObserverEvent::NewDocument : QPageObserverEvent::PageInserted, i);
    }
    QTRY_COMPARE(s.strip.itemCount(), 2);
    // Looks the item up on each call, as the icon may be replaced while the test waits.
    auto thumbnail = [&]() { return s.strip.item(item)->icon().pixmap(QSize(100, 75)).toImage(); };
    // Drawn once the page's own colour is there.
    QTRY_COMPARE(thumbnail().pixelColor(50, 40), page);
    const QImage image = thumbnail();

    int dark = 0;
    int light = 0;
    // Counts the 120 pixels of the corner where the number stands; greys from 80 to 180 count as
    // neither. On black and dark blue, with greys of 0 and 20, the light pixels prove the ground
    // behind the number, and on white the dark ones prove the digits.
    for (int y = 6; y < 18; ++y) {
        for (int x = 2; x < 12; ++x) {
            const int grey = qGray(image.pixel(x, y));
            dark += grey < 80;
            light += grey > 180;
        }
    }
    QVERIFY2(dark >= 4 && light >= 20, qPrintable(QStringLiteral("%1 dark, %2 light").arg(dark).arg(light)));
}

namespace {

// Empty when every item's thumbnail and title stand in line: centred on one vertical, and where
// the pages have one shape, in cells of one left edge and width.
QString outOfLine(QPagePreviewWidget &strip, bool oneShape)
{
    const QRect first = strip.visualItemRect(strip.item(0));
    QStringList wrong;
    for (int row = 1; row < strip.count(); ++row) {
        const QRect r = strip.visualItemRect(strip.item(row));
        // One pixel of difference is allowed, because the centre of a rectangle is rounded to
        // whole pixels and odd and even widths round differently.
        if (qAbs(r.center().x() - first.center().x()) > 1
            || (oneShape && (r.left() != first.left() || r.width() != first.width())))
            wrong << QStringLiteral("item %1 at x %2 width %3, item 0 at x %4 width %5")
                         .arg(row)
                         .arg(r.left())
                         .arg(r.width())
                         .arg(first.left())
                         .arg(first.width());
    }
    // The text names each item that is off with its numbers and serves as the failure message; a
    // strip with one item gives an empty text.
    return wrong.join(QStringLiteral("; "));
}

} // namespace

void PageStripTest::itemsInLine_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QString>("change");
    for (const QSize &size : {QSize(800, 600), QSize(1600, 900), QSize(1000, 1000), QSize(600, 800)}) {
        const QString shape = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        QTest::addRow("%s, opened", qPrintable(shape)) << size << "opened";
        QTest::addRow("%s, third page shown", qPrintable(shape)) << size << "third shown";
    }
    QTest::newRow("second page of another shape") << QSize(800, 600) << "second portrait";
    QTest::newRow("size known once the page is read") << QSize(800, 600) << "size known later";
    QTest::newRow("long title") << QSize(1000, 1000) << "long title";
}

// An open lays the strip out before most thumbnails are drawn; once drawn, in whatever order,
// every page's thumbnail and title stand in line.
void PageStripTest::itemsInLine()
{
    QFETCH(QSize, page);
    QFETCH(QString, change);
    Strip s;
    s.document.open(3, page);
    // Changed right after the open and without a notice, before the strip is first measured.
    if (change == "second portrait")
        static_cast<TestPage *>(s.document.m_pages.at(1))->m_size = QSize(600, 800);
    // For a long title just the centres are compared, although the pages share one shape, so the
    // item may differ in width.
    const bool oneShape = change == "opened" || change == "third shown";
    QCOMPARE(s.strip.itemCount(), 3);
    QVERIFY2(outOfLine(s.strip, oneShape).isEmpty(), qPrintable(outOfLine(s.strip, oneShape)));
    // The first check ran on the layout before this wait; the same check is repeated once the
    // thumbnails are there, because drawing them must not shift anything.
    QTRY_VERIFY(isYellow(s.strip.item(1)) && isYellow(s.strip.item(2)));
    QVERIFY2(outOfLine(s.strip, oneShape).isEmpty(), qPrintable(outOfLine(s.strip, oneShape)));

    if (change == "third shown") {
        s.document.selectPageByIndex(2);
        QVERIFY(isHighlighted(s.strip.item(2)));
    } else if (change == "size known later") {
        // Read after the open: the page turns out to be upright.
        static_cast<TestPage *>(s.document.m_pages.at(2))->m_size = QSize(600, 800);
        s.document.notify(QPageObserverEvent::TitleChanged, 2);
        // The upright page gives 56 by 75, as in fittedRectangle, and the new icon has to be there
        // as soon as the notice returns.
        QCOMPARE(s.strip.item(2)->icon().availableSizes().value(0), QSize(56, 75));
    } else if (change == "long title") {
        s.document.renamePage(1, QStringLiteral("Fractions and decimals, part two"));
    }
    QVERIFY2(outOfLine(s.strip, oneShape).isEmpty(), qPrintable(outOfLine(s.strip, oneShape)));
    QCOMPARE(s.document.loadRequests, 0);
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(PageStripTest)
#include "tst_pagestrip.moc"
