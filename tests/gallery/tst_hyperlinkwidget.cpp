// The hyperlink dialog against the real drawing core, run from a private application folder.
#include "attachmentlist.h"
#include "failingopen.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "pathguard.h"
#include "printabletext.h"
#include "privateappfolder.h"
#include "qhyperlinkwidget.h"
#include "qmodulelibrary.h"
#include "sharedtypes.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <QtTest>

#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Answers the next modal box by the text of one of its buttons, from a zero-delay timer.
void answerNextBox(const QString &button, QString *seenText = nullptr)
{
    // The timer fires once an event loop runs, which is the box's own while the box is open. It
    // must therefore be set before the call that opens the box. If another window or none is modal
    // at that moment, it sets itself again, so seenText has to live until the box was answered.
    QTimer::singleShot(0, [button, seenText] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            answerNextBox(button, seenText);
            return;
        }
        // Noted before the click, while the box is still there: title, text and number of buttons,
        // as in "KARVELO|Are you sure to delete the hyperlink?|2".
        if (seenText)
            *seenText = box->windowTitle() + "|" + box->text() + "|" + QString::number(box->buttons().size());
        // The text has to match exactly. If no button bears it, the box stays open and the call
        // that opened it does not return.
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == button) {
                // Returns right after the click, as the box may be closing and the rest of its
                // buttons are of no use.
                b->click();
                return;
            }
        }
    });
}

// release() frees what the facade holds, but the interface offers no way to end the object itself:
// it stays reachable here until the process ends.
IDrawFacade *s_releasedFacade = nullptr;

} // namespace

// The document is made once in initTestCase() and shared, while init() gives each row a new
// dialog. QtTest runs the slots in the order they are declared, and files attached by one test
// stay for the next.
class TestHyperLinkWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void sizeText_data();
    void sizeText();
    // Counts exactly two attachments, so it has to stay ahead of the copy tests, which leave more
    // files in that folder.
    void layout();
    void pagesNumberedLiveOnly();
    void targets_data();
    void targets();
    void okRule_data();
    void okRule();
    void showsLink_data();
    void showsLink();
    void copyToAttachment();
    void copyUnderAPlainName();
    void failedCopyLinksNothing_data();
    void failedCopyLinksNothing();
    void deleteLink();

private:
    // Searches the whole dialog by object name and type, and gives null if either does not match.
    template<typename T> T *child(const char *name) const { return m_dialog->findChild<T *>(name); }
    // Ends with a slash, so a file name can be added as it is. The folder is asked of the facade
    // on each call.
    QString attachments() const { return m_facade->getDocPath() + "/attachments/"; }

    // Declared first and so destroyed last: the facade comes from this library, and the dialog
    // that uses the facade goes before it.
    QModuleLibrary m_library {"Pelanor"};
    // Released in cleanupTestCase() but not deleted; the class has no ownership that would end it.
    IDrawFacade *m_facade = nullptr;
    // This widget and the observer belong to the test. The facade is only handed them, and they
    // are deleted after its release().
    QWidget *m_view = nullptr;
    QWidget *m_observer = nullptr;
    // Ids of the two pages left, in page order. The data tables cannot know them and write ID0 and
    // ID1 instead.
    QList<int> m_liveIds;
    // Source files that lie outside the document, shared by the tests and removed with the object
    // at the end.
    QTemporaryDir m_files;
    std::unique_ptr<QHyperLinkWidget> m_dialog;
};

namespace {

// False if the file cannot be opened or takes fewer bytes than given. It is closed on return, so
// the bytes are there for the dialog.
bool writeSource(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Three pages, the second deleted; two attachments in the document's folder.
void TestHyperLinkWidget::initTestCase()
{
    // Library, entry point, initialize() and load() build on one another, so each is verified
    // before the next is used. A failure here makes QtTest skip the tests.
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
    const auto entry = m_library.entryPoint<DrawFacadeGetInterface>();
    QVERIFY(entry);
    m_facade = entry();
    QVERIFY(m_facade && m_facade->initialize());
    QCOMPARE(m_facade->load("Guest", ""), 0);
    m_view = new QWidget;
    m_observer = new QWidget;
    m_facade->setViewWidget(m_view);
    m_facade->setPageObserver(m_observer);
    QCOMPARE(m_facade->newFile(QSize(800, 600)), 0);
    QVERIFY(m_facade->insertPage(1));
    QVERIFY(m_facade->insertPage(2));
    // A new document has one page already, so two insertions make three.
    QCOMPARE(m_facade->getPagesCount(), 3);
    // The titles stay with the pages: after the second is deleted, P3 is the second live page, and
    // tests can tell a number in the list from a page's own place.
    for (int i = 0; i < 3; ++i)
        QVERIFY(m_facade->renamePage(i, "P" + QString::number(i + 1)));
    // Read before the deletion, to check further down that this id is not among the live ones.
    const int deletedId = m_facade->getPageByIndex(1, false)->getPageId();
    QVERIFY(m_facade->deletePage(1));
    // The list is filtered by isDelete(), since a page's presence in it does not say that the page
    // is live.
    for (IDrawPage *page : m_facade->getPagesList()) {
        if (!page->isDelete())
            m_liveIds.append(page->getPageId());
    }
    QCOMPARE(m_liveIds.size(), 2);
    QVERIFY(!m_liveIds.contains(deletedId));

    QVERIFY(QDir().mkpath(attachments()));
    // 1536 bytes are one and a half kilobytes, so the size column shows whether it rounds or cuts
    // off. One name has a capital, so the order of the rows shows how case is treated.
    for (const char *name : {"alpha.txt", "Zulu.txt"}) {
        QFile f(attachments() + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1536, 'x'));
    }
}

void TestHyperLinkWidget::cleanupTestCase()
{
    // QtTest calls this also when initTestCase() has failed, and then the facade may still be
    // null.
    if (m_facade)
        m_facade->release();
    s_releasedFacade = m_facade;
    // Deleted only after release(), as the facade was given both widgets.
    delete m_view;
    delete m_observer;
}

// The facade is set before the lists are filled, because the pages and the attachments come from
// its document. targets() calls cleanup() and this again to get a dialog that knows a new file.
void TestHyperLinkWidget::init()
{
    m_dialog = std::make_unique<QHyperLinkWidget>();
    m_dialog->setDrawFacade(m_facade);
    m_dialog->init(nullptr);
    m_dialog->setPageItem();
    m_dialog->setTreeWidgetItem();
}

void TestHyperLinkWidget::cleanup()
{
    m_dialog.reset();
}

// The rows sit on both sides of each limit. The unit changes at a full 1024 of the one before, and
// the rest is cut off: 1048575 / 1024 is 1023.99, shown as "1023KB".
void TestHyperLinkWidget::sizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << qint64(0) << "0bytes";
    QTest::newRow("1023") << qint64(1023) << "1023bytes";
    QTest::newRow("1024") << qint64(1024) << "1KB";
    QTest::newRow("1536") << qint64(1536) << "1KB";
    QTest::newRow("1048575") << qint64(1048575) << "1023KB";
    QTest::newRow("1048576") << qint64(1048576) << "1MB";
    QTest::newRow("5 MiB + 1") << qint64(5 * 1048576 + 1) << "5MB";
    // The first factor is made 64 bits wide, since 3221225472 does not fit an int.
    QTest::newRow("3 GiB") << qint64(3) * 1024 * 1048576 << "3GB";
}

void TestHyperLinkWidget::sizeText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(AttachmentList::sizeText(bytes), text);

    // The table reads the size of a real file: a sparse one for the large sizes.
    QTemporaryDir dir;
    // The only file in a new folder, so its size is found in row 0 of the table.
    QFile f(dir.path() + "/file");
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Sets the length without writing the bytes, so the 3 GiB row needs no such space on a file
    // system with sparse files.
    QVERIFY(f.resize(bytes));
    // Closed before the folder is read, so that the listing meets a finished file.
    f.close();
    QStandardItemModel model(0, 2);
    AttachmentList::fill(&model, 0, AttachmentList::readFolder(dir.path()));
    QCOMPARE(model.index(0, 1).data(Qt::EditRole).toString(), text);
}

void TestHyperLinkWidget::layout()
{
    QCOMPARE(m_dialog->size(), QSize(541, 393));
    QCOMPARE(m_dialog->windowTitle(), QString("Hyperlink"));
    // The lookup is by exact name, so the odd spelling here and in labActication has to match the
    // form's.
    QVERIFY(child<QWidget>("labAddreass"));
    QVERIFY(child<QRadioButton>("rabObject"));
    QVERIFY(child<QWidget>("labActication"));
    // An untouched dialog has no target and shows no link, so there is nothing to accept and
    // nothing to delete.
    QVERIFY(!child<QPushButton>("btnOk")->isEnabled());
    QVERIFY(!child<QPushButton>("btnDelete")->isEnabled());
    auto *table = child<QTableView>("tableAttach");
    QCOMPARE(table->model()->rowCount(), 2);
    // An order that ignores case would put alpha.txt first. The row numbers in targets_data() rest
    // on this order.
    QCOMPARE(table->model()->index(0, 0).data().toString(), QString("Zulu.txt"));
    // 1536 bytes, cut down to whole kilobytes.
    QCOMPARE(table->model()->index(1, 1).data().toString(), QString("1KB"));
}

void TestHyperLinkWidget::pagesNumberedLiveOnly()
{
    auto *tree = child<QTreeWidget>("trePage");
    // Three pages were made, and the deleted one has no row.
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), " 1:  " + m_facade->getPageByID(m_liveIds.at(0), false)->getPageTitle());
    // The number is the place among the live pages: P3 was the third page and is listed as 2.
    QCOMPARE(tree->topLevelItem(1)->text(0), QString(" 2:  P3"));
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
}

// The input is read by the row of the list: an address, a path, the row of a page, or for
// attachments a row number or a file name. FILES, ATT/, ID0 and ID1 are replaced in targets() with
// values known only at run time.
void TestHyperLinkWidget::targets_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("input"); // address, path, page row or attachment row
    QTest::addColumn<bool>("object");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");

    QTest::newRow("no scheme") << 0 << "example.org" << false << 1 << "http://example.org";
    QTest::newRow("http") << 0 << "http://example.org/a" << true << 1 << "http://example.org/a";
    QTest::newRow("https kept") << 0 << "https://site" << false << 1 << "https://site";
    QTest::newRow("HTTPS in capitals") << 0 << "HTTPS://site" << false << 1 << "http://HTTPS://site";
    QTest::newRow("other scheme") << 0 << "ftp://x" << false << 1 << "http://ftp://x";
    QTest::newRow("first page") << 1 << "0" << false << 2 << "page://ID0";
    // Row 1 of the tree is P3, and the link holds its id, not its row or number.
    QTest::newRow("page after a deleted one") << 1 << "1" << true << 2 << "page://ID1";
    QTest::newRow("file") << 2 << "FILES/notes.txt" << false << 3 << "file://FILES/notes.txt";
    // An unusable choice still gives its kind; only the target stays empty. The rows below with an
    // empty target follow the same rule.
    QTest::newRow("missing file") << 2 << "FILES/none.txt" << false << 3 << "";
    QTest::newRow("executable file") << 2 << "FILES/run.sh" << false << 3 << "";
    QTest::newRow("desktop entry") << 2 << "FILES/app.desktop" << false << 3 << "";
    QTest::newRow("attachment") << 3 << "1" << false << 4 << "attachment://ATT/alpha.txt";
    // A number below zero leaves the table without a current row.
    QTest::newRow("no attachment row") << 3 << "-1" << false << 4 << "";
    // Put there for this row only: an attachment that is a program is never a link's target.
    QTest::newRow("executable attachment") << 3 << "run.sh" << false << 4 << "";
    QTest::newRow("desktop entry attachment") << 3 << "app.desktop" << false << 4 << "";
    // A link put among the attachments is not followed, though it leads to a plain text file.
    QTest::newRow("attachment that is a link") << 3 << "linked.txt" << false << 4 << "";
}

void TestHyperLinkWidget::targets()
{
    QFETCH(int, row);
    QFETCH(QString, input);
    QFETCH(bool, object);
    QFETCH(int, kind);
    QFETCH(QString, target);

    const QString files = m_files.path();
    {
        // The inner block closes the three files, so their content is on the disk before the
        // dialog looks at them. They are written anew for each row, whichever kind it tests.
        QFile notes(files + "/notes.txt");
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("notes");
        QFile script(files + "/run.sh");
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho run\n");
        // The right to execute makes this one a program. The desktop entry below does not get it
        // and is refused all the same.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        QFile desktop(files + "/app.desktop");
        QVERIFY(desktop.open(QIODevice::WriteOnly));
        desktop.write("[Desktop Entry]\nType=Application\nExec=xterm\n");
    }
    // From here on, input and target hold real paths and ids in place of the table's marks.
    input.replace("FILES", files);
    target.replace("FILES", files).replace("ATT/", attachments());
    for (int i = 0; i < m_liveIds.size(); ++i)
        target.replace("ID" + QString::number(i), QString::number(m_liveIds.at(i)));

    bool number = false;
    // "1" and "-1" are rows. A name such as "run.sh" is no number, and then the file has to be
    // made first.
    int attachmentRow = input.toInt(&number);
    std::unique_ptr<QFile> program;
    // Removes the extra file also when a check returns early, so the shared folder is back to its
    // two attachments. Declared after the pointer, it runs while the pointer still exists.
    const auto removeProgram = qScopeGuard([&program] {
        if (program)
            program->remove();
    });
    if (row == 3 && !number) {
        program = std::make_unique<QFile>(attachments() + input);
        if (input.startsWith("linked")) {
            // Only a link is made here, under the attachment's name. Removing it later leaves
            // notes.txt in place.
            QVERIFY(QFile::link(files + "/notes.txt", program->fileName()));
        } else {
            QVERIFY(program->open(QIODevice::WriteOnly));
            program->write(input.endsWith(".desktop") ? "[Desktop Entry]\nType=Application\nExec=xterm\n"
                                                      : "#!/bin/sh\necho run\n");
            // Closed first, so the content is written before the rights are changed and the dialog
            // lists the file.
            program->close();
            if (!input.endsWith(".desktop"))
                QVERIFY(program->setPermissions(program->permissions() | QFileDevice::ExeOwner));
        }
        // The dialog from init() was filled before this file existed. A new one replaces it, so
        // widgets may be looked up only after this point.
        cleanup();
        init();
        auto *model = child<QTableView>("tableAttach")->model();
        attachmentRow = -1;
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == input)
                attachmentRow = r;
        // The file is listed like any other attachment; it is the link to it that is refused.
        QVERIFY(attachmentRow >= 0);
    }
    auto *list = child<QListWidget>("listWidget");
    // Rows 0 to 3 stand for the kinds 1 to 4 in the link.
    list->setCurrentRow(row);
    if (row == 0)
        child<QLineEdit>("ledAddress")->setText(input);
    if (row == 1)
        child<QTreeWidget>("trePage")->setCurrentItem(child<QTreeWidget>("trePage")->topLevelItem(input.toInt()));
    if (row == 2)
        child<QLineEdit>("ledFilePath")->setText(input);
    if (row == 3 && attachmentRow >= 0) {
        auto *table = child<QTableView>("tableAttach");
        table->setCurrentIndex(table->model()->index(attachmentRow, 0));
        // Setting the current index by code does not emit clicked(), so the signal is sent by hand
        // as a press would.
        emit table->clicked(table->currentIndex());
    }
    child<QRadioButton>(object ? "rabObject" : "radIcon")->setChecked(true);
    // OK is open exactly for the rows with a target, so the empty ones cannot be accepted.
    QCOMPARE(child<QPushButton>("btnOk")->isEnabled(), !target.isEmpty());

    tagHyperlink link;
    // Succeeds for the rows without a target as well: the kind and the area are filled in
    // regardless.
    QVERIFY(m_dialog->getHyperlink(&link));
    QCOMPARE(link.nKind, kind);
    QCOMPARE(link.strTarget, target);
    QCOMPARE(link.nArea, object ? 1 : 0);
}

void TestHyperLinkWidget::okRule_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("enabled");

    // Every kind is reached by mouse and by keyboard, eight rows in all, since the two ways of
    // changing the row must give the same state of OK.
    for (bool keyboard : {false, true}) {
        const char *how = keyboard ? "keyboard" : "click";
        // The address is typed and the file path names nothing: only the web and page kinds
        // have usable input; the attachment table has no current row.
        QTest::addRow("%s, web", how) << keyboard << 0 << true;
        QTest::addRow("%s, page", how) << keyboard << 1 << true;
        QTest::addRow("%s, missing file", how) << keyboard << 2 << false;
        QTest::addRow("%s, attachment without row", how) << keyboard << 3 << false;
    }
}

void TestHyperLinkWidget::okRule()
{
    QFETCH(bool, keyboard);
    QFETCH(int, row);
    QFETCH(bool, enabled);

    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    // Both fields are filled before the row changes, so afterwards the chosen kind alone decides
    // about OK.
    child<QLineEdit>("ledAddress")->setText("example.org");
    child<QLineEdit>("ledFilePath")->setText(m_files.path() + "/none.txt");
    auto *list = child<QListWidget>("listWidget");
    list->setCurrentRow(0);
    // Starts from an open OK, so the rows that expect it shut see a real change.
    QVERIFY(child<QPushButton>("btnOk")->isEnabled());
    if (keyboard) {
        list->setFocus();
        // One press per row from row 0: the attachment kind, row 3, takes three.
        for (int i = 0; i < row; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), row);
    } else {
        QListWidgetItem *item = list->item(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        QCOMPARE(list->currentRow(), row);
    }
    QCOMPARE(child<QPushButton>("btnOk")->isEnabled(), enabled);
}

void TestHyperLinkWidget::showsLink_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("field"); // what the dialog shows

    QTest::newRow("web") << 1 << "http://a.org" << true << "http://a.org";
    QTest::newRow("page") << 2 << "page://ID1" << true << " 2:  P3";
    // No page has this id. The tree keeps its selection, yet OK stays shut, so the page shown is
    // not taken for the target.
    QTest::newRow("unknown page") << 2 << "page://99999" << false << " 2:  P3"; // the earlier selection stays
    QTest::newRow("file") << 3 << "file:///etc/hostname" << false << "/etc/hostname";
    QTest::newRow("file as read from a document") << 3 << "/etc/hostname" << false << "/etc/hostname";
    QTest::newRow("attachment") << 4 << "attachment://ATT/Zulu.txt" << true << "Zulu.txt";
}

void TestHyperLinkWidget::showsLink()
{
    QFETCH(int, kind);
    QFETCH(QString, target);
    QFETCH(bool, ok);
    QFETCH(QString, field);

    target.replace("ID1", QString::number(m_liveIds.at(1))).replace("ATT/", attachments());
    tagHyperlink link;
    link.nKind = kind;
    link.strTarget = target;
    link.nArea = 1;
    // A page other than the first is chosen first, so an unknown page visibly keeps it.
    child<QTreeWidget>("trePage")->setCurrentItem(child<QTreeWidget>("trePage")->topLevelItem(1));
    QVERIFY(m_dialog->setHyperlink(&link));
    // The kinds count from 1 and the rows from 0, so a web link selects row 0.
    QCOMPARE(child<QListWidget>("listWidget")->currentRow(), kind - 1);
    QVERIFY(child<QPushButton>("btnDelete")->isEnabled());
    QVERIFY(child<QRadioButton>("rabObject")->isChecked());
    // Each kind shows its target in a field of its own, so the one to read depends on the kind.
    QString shown;
    if (kind == 1)
        shown = child<QLineEdit>("ledAddress")->text();
    else if (kind == 2)
        shown = child<QTreeWidget>("trePage")->currentItem()->text(0);
    else if (kind == 3)
        shown = child<QLineEdit>("ledFilePath")->text();
    else
        shown = child<QTableView>("tableAttach")->currentIndex().data().toString();
    QCOMPARE(shown, field);
    // Whether /etc/hostname exists differs between machines, so the state of OK is not checked for
    // files.
    if (kind != 3)
        QCOMPARE(child<QPushButton>("btnOk")->isEnabled(), ok);
}

void TestHyperLinkWidget::copyToAttachment()
{
    const QString source = m_files.path() + "/handout.txt";
    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("handout");
    }
    child<QListWidget>("listWidget")->setCurrentRow(2);
    child<QLineEdit>("ledFilePath")->setText(source);
    // With this choice the file is copied into the document, and the link comes out as kind 4
    // instead of 3.
    child<QRadioButton>("rabCopyAtta")->setChecked(true);
    QVERIFY(child<QPushButton>("btnOk")->isEnabled());

    // The file goes before OK is pressed: the dialog stays open and says so.
    QVERIFY(QFile::remove(source));
    m_dialog->show();
    QString seen;
    // Set before the press, because click() does not return until the box is answered.
    answerNextBox("OK", &seen);
    child<QPushButton>("btnOk")->click();
    QCOMPARE(seen, QString("KARVELO|The file could not be attached: the file is not there any more.|1"));
    QVERIFY(m_dialog->isVisible());
    // Rejected is also what a dialog holds before it ends, so this shows that the failed press did
    // not accept it.
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));

    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("handout");
    }
    // The same dialog is used again without new input: the failure left the path and the choice as
    // they were. No answer is prepared, as a copy that works shows no box.
    child<QPushButton>("btnOk")->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    tagHyperlink link;
    m_dialog->getHyperlink(&link);
    QCOMPARE(link.nKind, 4);
    QVERIFY(link.strTarget.startsWith("attachment://"));
    const QString stored = link.strTarget.mid(QString("attachment://").size());
    QVERIFY(stored != source);
    QFile copy(stored);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("handout"));
}

// A name a lesson cannot hold is not taken: the file is attached under one it can, the teacher
// is told which, and the lesson saves with it.
void TestHyperLinkWidget::copyUnderAPlainName()
{
    // The name is a\b.txt: one backslash, which a file name may hold on Linux.
    const QString source = m_files.path() + "/a\\b.txt";
    QVERIFY(writeSource(source, "a backslash in the name"));
    child<QListWidget>("listWidget")->setCurrentRow(2);
    child<QLineEdit>("ledFilePath")->setText(source);
    child<QRadioButton>("rabCopyAtta")->setChecked(true);
    m_dialog->show();
    QString seen;
    answerNextBox("OK", &seen);
    child<QPushButton>("btnOk")->click();
    // The box informs and has one button only. Once it is answered, the dialog goes on to accept.
    QCOMPARE(
        seen, QString("KARVELO|A lesson cannot keep the name \"a\\b.txt\". The file is attached as \"a_b.txt\".|1"));
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    tagHyperlink link;
    m_dialog->getHyperlink(&link);
    QCOMPARE(link.nKind, 4);
    // The link names the copy as it was stored, with the backslash turned into an underscore, and
    // not the name that was typed.
    QCOMPARE(link.strTarget, "attachment://" + attachments() + "a_b.txt");
    QVERIFY(PathGuard::isPlainName(QFileInfo(link.strTarget).fileName()));
    QFile copy(attachments() + "a_b.txt");
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("a backslash in the name"));
    QVERIFY(!QFileInfo::exists(attachments() + "a\\b.txt"));
    QTemporaryDir saved;
    // Zero means saved. The whole document is written, with the new attachment in its folder.
    QCOMPARE(m_facade->saveFile(saved.filePath("lesson.kvd"), true, nullptr), 0);
}

// A copy that cannot be made (the working folder full) is said in a box, the dialog stays, and
// no link to a file that is not there is handed out.
// The copy's own failure, injected where the copy meets it, is what the box names: the working
// folder has room again by the time the box is shown, and the source reads at any other time.
void TestHyperLinkWidget::failedCopyLinksNothing_data()
{
    QTest::addColumn<QString>("source"); // "" a file of the test's own
    QTest::addColumn<int>("error"); // of the copy's open in the attachments folder
    QTest::addColumn<QString>("warned");
    QTest::addColumn<QString>("told"); // %1 the working folder
    // The system's own words for an error, in the language the test runs in.
    const auto said = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };
    // Part of a regular expression, so the system's words are escaped: a bracket or full stop in
    // them has to stand for itself.
    const auto notWritten
        = [&](int error) { return "its copy could not be written \\(" + QRegularExpression::escape(said(error)); };
    QTest::newRow("no room for the copy")
        << "" << ENOSPC << notWritten(ENOSPC) << "there is not enough space in the working folder %1.";
    // A used-up quota is told to the teacher in the same words as a full disk; the warning in the
    // log keeps the two apart.
    QTest::newRow("over the quota") << "" << EDQUOT << notWritten(EDQUOT)
                                    << "there is not enough space in the working folder %1.";
    QTest::newRow("a read-only file system")
        << "" << EROFS << notWritten(EROFS) << "the working folder %1 is on a file system that cannot be written.";
    // An error without a sentence of its own is named with the system's words in brackets.
    QTest::newRow("refused") << "" << EACCES << notWritten(EACCES)
                             << "the working folder %1 cannot be written (" + said(EACCES) + ").";
    // The kernel answers a read of its first page, never mapped, with EIO.
    QTest::newRow("a source that cannot be read")
        << "/proc/self/mem" << 0 << "not readable \\(" + QRegularExpression::escape(said(EIO))
        << "it cannot be read (" + said(EIO) + ").";
}

void TestHyperLinkWidget::failedCopyLinksNothing()
{
    QFETCH(QString, source);
    QFETCH(int, error);
    QFETCH(QString, warned);
    QFETCH(QString, told);
    // An empty source stands for a plain readable file made here, so in those rows only the
    // injected error can stop the copy.
    if (source.isEmpty()) {
        source = m_files.path() + "/teach-4.bin";
        QVERIFY(writeSource(source, QByteArray(3000, '\x04')));
    }
    child<QListWidget>("listWidget")->setCurrentRow(2);
    child<QLineEdit>("ledFilePath")->setText(source);
    child<QRadioButton>("rabCopyAtta")->setChecked(true);
    m_dialog->show();
    QString seen;
    answerNextBox("OK", &seen);
    // The copy is made in the attachments folder.
    if (error)
        FailingOpen::failNext("/attachments", error);
    // QtTest fails the test if no warning matches, so this also checks that the cause is logged
    // and the copy given up.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warned + ".*; not copied"));
    child<QPushButton>("btnOk")->click();
    QVERIFY(FailingOpen::failed());
    // The folder is filled in only where the text has a place for it, as arg() on a text without
    // one prints a warning of its own. The path is put through the same shown() form as the box
    // uses.
    QCOMPARE(seen,
        "KARVELO|The file could not be attached: "
            + (told.contains("%1") ? told.arg(OutsideText::shown(QDir::toNativeSeparators(m_facade->getDocPath())))
                                   : told)
            + "|1");
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    tagHyperlink link;
    m_dialog->getHyperlink(&link);
    QVERIFY2(!link.strTarget.startsWith("attachment://"), qPrintable(link.strTarget));
    // Nothing is left under the source's name either, so a half-made copy cannot turn up in the
    // list of attachments.
    QVERIFY(!QFileInfo::exists(attachments() + QFileInfo(source).fileName()));
}

void TestHyperLinkWidget::deleteLink()
{
    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = "http://a.org";
    // The link has to be set first, as Delete is shut in a dialog that shows none.
    m_dialog->setHyperlink(&link);
    m_dialog->show();
    QString seen;
    // Cancel is tried before OK, since the dialog has to survive the first answer with its link
    // for the second.
    answerNextBox("Cancel", &seen);
    child<QPushButton>("btnDelete")->click();
    QCOMPARE(seen, QString("KARVELO|Are you sure to delete the hyperlink?|2"));
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(child<QLineEdit>("ledAddress")->text(), QString("http://a.org"));

    answerNextBox("OK");
    child<QPushButton>("btnDelete")->click();
    QVERIFY(!m_dialog->isVisible());
    // A confirmed deletion closes the dialog with Rejected, not Accepted. The emptied address
    // below is what shows that the link is gone.
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(child<QLineEdit>("ledAddress")->text(), QString());
}

// Written out in place of QTEST_MAIN because the private folder has to be dealt with before the
// application object exists. If runFromPrivateFolder() gives true, the run is over and rc is its
// exit code; otherwise the tests run in this process.
int main(int argc, char **argv)
{
    int rc = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc,
            {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options", "Morvish", "Lettrova"}))
        return rc;
    QApplication app(argc, argv);
    TestHyperLinkWidget test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hyperlinkwidget.moc"
