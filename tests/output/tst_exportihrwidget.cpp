// The page choice before an export: which pages each choice hands back, the From/To rules, the
// title kinds, and the main window's facade reached through the widget it is given.
#include "idrawfacadehost.h"
#include "qexportihrwidget.h"
#include "stubfacadebase.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// The count and the zero-based current page are fixed by the constructor; whatever else the dialog
// asks of its facade is answered by StubDrawFacadeBase.
class PagesFacade : public StubDrawFacadeBase
{
public:
    PagesFacade(int count, int current) : m_nCount(count), m_nCurrent(current) { }
    int getPagesCount() override { return m_nCount; }
    int getCurPageIndex() override { return m_nCurrent; }

private:
    int m_nCount;
    int m_nCurrent;
};

// Being a QWidget and an IDrawFacadeHost at once lets choices() hand init() this one pointer and
// still have the facade reached. The facade is borrowed and must outlive the window, so choices()
// declares it first.
class HostWindow : public QWidget, public IDrawFacadeHost
{
public:
    explicit HostWindow(IDrawFacade *facade) : m_pFacade(facade) { }
    IDrawFacade *drawFacade() const override { return m_pFacade; }
    bool isHardToolBarLocked() const override { return locked; }
    void slotLockHardToolBar() override { locked = true; }
    void slotUnLockHardToolBar() override { locked = false; }
    bool locked = false;

private:
    IDrawFacade *m_pFacade;
};

// Both ends belong to the list: range(3, 6) gives 3, 4, 5, 6. A last below first gives an empty
// list.
QList<int> range(int first, int last)
{
    QList<int> pages;
    for (int index = first; index <= last; ++index)
        pages.append(index);
    return pages;
}

// The user's choice of an entry: the program's own changes do not emit activated().
void choose(QComboBox *box, int index)
{
    // The index is set before the signal goes out, so a slot that reads the box finds the new
    // entry.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

QStringList entries(const QComboBox *box)
{
    QStringList texts;
    for (int index = 0; index < box->count(); ++index)
        texts.append(box->itemText(index));
    return texts;
}

} // namespace

class TestExportIhrWidget : public QObject
{
    Q_OBJECT
private slots:
    void choices_data();
    void choices();
    void fromResetsTo();
    void programChangesCallNoSlot();
    void titles_data();
    void titles();
    void cancelRejects();
    void longDocumentsListFourDigits();
};

void TestExportIhrWidget::choices_data()
{
    // fromIndex is a position in the From box, toEntry one in the To box as refilled for that From
    // page; -1 leaves the box untouched. Like current, pages is zero-based.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("fromIndex");
    QTest::addColumn<int>("toEntry");
    QTest::addColumn<QList<int>>("pages");

    QTest::newRow("current page at once") << 10 << 2 << "current" << -1 << -1 << QList<int> {2};
    QTest::newRow("all pages") << 10 << 2 << "all" << -1 << -1 << range(0, 9);
    // Index 3 of From is page 4. To then starts at 4, so its entry 3 is page 7, and pages 4 to 7
    // are the indices 3 to 6.
    QTest::newRow("From 4 To 7") << 10 << 2 << "select" << 3 << 3 << range(3, 6);
    QTest::newRow("From 10 To 10") << 10 << 0 << "select" << 9 << 0 << QList<int> {9};
    QTest::newRow("select without choosing") << 10 << 4 << "select" << -1 << -1 << QList<int> {4};
    // Pages 2 to 4 are picked first and then given up, so the range must not leak into the result.
    QTest::newRow("select, then current again") << 10 << 4 << "select-current" << 1 << 2 << QList<int> {4};
    QTest::newRow("all, then current again") << 5 << 1 << "all-current" << -1 << -1 << QList<int> {1};
}

void TestExportIhrWidget::choices()
{
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(QString, choice);
    QFETCH(int, fromIndex);
    QFETCH(int, toEntry);
    QFETCH(QList<int>, pages);

    PagesFacade facade(count, current);
    HostWindow host(&facade);
    QExportIHRWIdget dialog;
    dialog.init(&host);
    dialog.setWidgetTitle(0);
    // To is compared by its text because its list starts at the current page: with current 2, From
    // stands at index 2 and To shows "3".
    QCOMPARE(dialog.cboFrom->currentIndex(), current);
    QCOMPARE(dialog.cboTo->currentText(), QString::number(current + 1));

    if (choice.startsWith("select")) {
        dialog.radSelectPage->setChecked(true);
        QVERIFY(dialog.cboFrom->isEnabled() && dialog.cboTo->isEnabled());
        // From goes first: choosing it refills To, and toEntry counts in the refilled list.
        if (fromIndex >= 0)
            choose(dialog.cboFrom, fromIndex);
        if (toEntry >= 0)
            choose(dialog.cboTo, toEntry);
    } else if (choice.startsWith("all")) {
        dialog.radAllPage->setChecked(true);
    }
    if (choice.endsWith("-current")) {
        dialog.radCurrentPage->setChecked(true);
        QVERIFY(!dialog.cboFrom->isEnabled() && !dialog.cboTo->isEnabled());
    }
    // click() runs the connected slots before it returns, so the result and the pages can be read
    // without exec().
    dialog.btnOk->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_listPages, pages);
}

// From index 2 is page 3, so To lists 3 to 10 and its entry 4 is page 7. From index 6 then cuts To
// down to 7 to 10, where an index of 4 would no longer exist; To stands at its first entry and the
// range is page 7 alone, index 6.
void TestExportIhrWidget::fromResetsTo()
{
    PagesFacade facade(10, 0);
    QExportIHRWIdget dialog;
    dialog.init(nullptr, &facade);
    dialog.radSelectPage->setChecked(true);
    choose(dialog.cboFrom, 2);
    choose(dialog.cboTo, 4);
    choose(dialog.cboFrom, 6);
    QCOMPARE(entries(dialog.cboTo), QStringList({"7", "8", "9", "10"}));
    QCOMPARE(dialog.cboTo->currentIndex(), 0);
    dialog.btnOk->click();
    QCOMPARE(dialog.m_listPages, QList<int> {6});
}

void TestExportIhrWidget::programChangesCallNoSlot()
{
    PagesFacade facade(6, 3);
    QExportIHRWIdget dialog;
    dialog.init(nullptr, &facade);
    QCOMPARE(entries(dialog.cboFrom), QStringList({"1", "2", "3", "4", "5", "6"}));
    QCOMPARE(entries(dialog.cboTo), QStringList({"4", "5", "6"}));
    // setCurrentIndex() emits currentIndexChanged() but not activated(). To keeps its list from
    // page 4, which shows that the dialog refills it on the user's choice and not on a change made
    // by code.
    dialog.cboFrom->setCurrentIndex(0);
    QCOMPARE(entries(dialog.cboTo), QStringList({"4", "5", "6"}));
}

void TestExportIhrWidget::titles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("rejected");
    QTest::newRow("image") << 0 << "Export as Image" << false;
    QTest::newRow("html") << 1 << "Export as Html" << false;
    QTest::newRow("resource") << 2 << "Export as Resource" << false;
    QTest::newRow("other") << 3 << "" << true;
    QTest::newRow("negative") << -1 << "" << true;
}

void TestExportIhrWidget::titles()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(bool, rejected);
    PagesFacade facade(3, 0);
    QExportIHRWIdget dialog;
    dialog.init(nullptr, &facade);
    QCOMPARE(dialog.m_nKind, -1);
    // A new QDialog already has the result 0, which equals Rejected. The -1 makes a rejection by
    // setWidgetTitle() distinguishable from a result nobody touched.
    dialog.setResult(-1);
    dialog.setWidgetTitle(kind);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.result() == QDialog::Rejected, rejected);
    QCOMPARE(dialog.m_nKind, rejected ? -1 : kind);
}

void TestExportIhrWidget::cancelRejects()
{
    PagesFacade facade(3, 1);
    QExportIHRWIdget dialog;
    dialog.init(nullptr, &facade);
    QCOMPARE(dialog.size(), QSize(327, 203));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    // exec() blocks, so the click is queued beforehand and runs once the dialog's event loop
    // turns.
    QTimer::singleShot(0, dialog.btnCancel, &QPushButton::click);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

void TestExportIhrWidget::longDocumentsListFourDigits()
{
    // The boxes stop at page 9999 although the document has 10050 pages; with current 9990, To
    // runs from 9991 to 9999. The choice of all pages goes by the document's count and still
    // returns 10050.
    PagesFacade facade(10050, 9990);
    QExportIHRWIdget dialog;
    dialog.init(nullptr, &facade);
    QCOMPARE(dialog.cboFrom->count(), 9999);
    QCOMPARE(dialog.cboFrom->itemText(9998), QString("9999"));
    QCOMPARE(entries(dialog.cboTo).first(), QString("9991"));
    QCOMPARE(entries(dialog.cboTo).last(), QString("9999"));
    dialog.radAllPage->setChecked(true);
    dialog.btnOk->click();
    QCOMPARE(dialog.m_listPages.size(), 10050);
}

QTEST_MAIN(TestExportIhrWidget)
#include "tst_exportihrwidget.moc"
