// The side panel's attachment list against the real drawing core, run from a private application
// folder.
#include "idrawfacade.h"
#include "idrawfacadehost.h"
#include "privateappfolder.h"
#include "qattachmentwidget.h"
#include "qmodulelibrary.h"
#include "temproot.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {

// The main window as the list sees it: a widget that hands out the drawing facade.
class FacadeHostWidget : public QWidget, public IDrawFacadeHost
{
public:
    IDrawFacade *drawFacade() const override { return facade; }
    bool isHardToolBarLocked() const override { return locked; }
    void slotLockHardToolBar() override { locked = true; }
    void slotUnLockHardToolBar() override { locked = false; }
    IDrawFacade *facade = nullptr;
    bool locked = false;
};

bool writeFile(const QString &path, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.resize(size);
}

// release() frees what the facade holds, but the interface offers no way to end the object itself:
// it stays reachable here until the process ends.
IDrawFacade *s_releasedFacade = nullptr;

} // namespace

class TestAttachmentWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void listsWorkingFolderInReverseOrder();
    void savedDocumentListsItsWorkingFolder();
    void noFacadeListsNothing();
    void clickSelectsRow();

private:
    QStringList column(int col) const;
    QString attachments() const { return m_facade->getDocPath() + "/attachments/"; }

    QModuleLibrary m_library {"Pelanor"};
    IDrawFacade *m_facade = nullptr;
    QWidget *m_view = nullptr;
    QWidget *m_observer = nullptr;
    FacadeHostWidget m_host;
    std::unique_ptr<QAttachmentWidget> m_list;
    QTemporaryDir m_files;
};

QStringList TestAttachmentWidget::column(int col) const
{
    const QAbstractItemModel *model = m_list->findChild<QTableView *>("tableView")->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, col).data(Qt::EditRole).toString();
    return texts;
}

void TestAttachmentWidget::initTestCase()
{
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
    m_host.facade = m_facade;
    m_list = std::make_unique<QAttachmentWidget>(&m_host);
}

void TestAttachmentWidget::cleanupTestCase()
{
    m_list.reset();
    if (m_facade)
        m_facade->release();
    s_releasedFacade = m_facade;
    delete m_view;
    delete m_observer;
}

// An untitled document: its working folder's files, newest name first, listed twice without doubling.
void TestAttachmentWidget::listsWorkingFolderInReverseOrder()
{
    QVERIFY(m_facade->getFilePathName().isEmpty() || m_facade->isFileUntitle());
    QVERIFY(QDir().mkpath(attachments()));
    QVERIFY(writeFile(attachments() + "a.txt", 0));
    QVERIFY(writeFile(attachments() + "b.txt", 1536));
    QVERIFY(writeFile(attachments() + "c.txt", 5 * 1048576 + 1));
    QVERIFY(QDir().mkpath(attachments() + "folder"));
    QVERIFY(writeFile(attachments() + ".hidden", 1));

    m_list->setIndex();
    QCOMPARE(column(0), QStringList({"c.txt", "b.txt", "a.txt"}));
    QCOMPARE(column(1), QStringList({"5MB", "1KB", "0bytes"}));
    m_list->setIndex();
    QCOMPARE(column(0), QStringList({"c.txt", "b.txt", "a.txt"}));

    // A file removed since shows no more at the next listing.
    QVERIFY(QFile::remove(attachments() + "b.txt"));
    m_list->setIndex();
    QCOMPARE(column(0), QStringList({"c.txt", "a.txt"}));
}

// A document saved under a name with two dots lists the working folder the core keeps for it, not a
// folder made from its file name.
void TestAttachmentWidget::savedDocumentListsItsWorkingFolder()
{
    const QString file = m_files.filePath("lesson.final.kvd");
    QCOMPARE(m_facade->saveFile(file, true, nullptr), 0);
    QVERIFY(m_facade->openFile(file, true, nullptr));
    QCOMPARE(m_facade->getFilePathName(), file);
    QVERIFY(QDir().mkpath(attachments()));
    QVERIFY(writeFile(attachments() + "notes.pdf", 2048));
    // A stray folder named after the file's first part is not the document's.
    const QString byName = karveloTempRoot() + "lesson/attachments/";
    if (QFileInfo(byName).absoluteFilePath() != QFileInfo(attachments()).absoluteFilePath()) {
        QVERIFY(QDir().mkpath(byName));
        QVERIFY(writeFile(byName + "stray.txt", 1));
    }

    m_list->setIndex();
    QVERIFY(column(0).contains("notes.pdf"));
    QVERIFY(!column(0).contains("stray.txt"));
    QCOMPARE(column(1).at(column(0).indexOf("notes.pdf")), QString("2KB"));
}

void TestAttachmentWidget::noFacadeListsNothing()
{
    FacadeHostWidget empty;
    QAttachmentWidget list(&empty);
    list.setIndex();
    QCOMPARE(list.findChild<QTableView *>("tableView")->model()->rowCount(), 0);
    QAttachmentWidget orphan(nullptr);
    orphan.setIndex();
    QCOMPARE(orphan.findChild<QTableView *>("tableView")->model()->rowCount(), 0);
    // Made without a parent whatever it is given: the side panel's layout places it.
    QVERIFY(!list.parentWidget());
}

void TestAttachmentWidget::clickSelectsRow()
{
    QVERIFY(QDir().mkpath(attachments()));
    QVERIFY(writeFile(attachments() + "row.txt", 10));
    m_list->setIndex();
    auto *table = m_list->findChild<QTableView *>("tableView");
    QVERIFY(table->model()->rowCount() >= 1);
    m_list->resize(300, 200);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    const QModelIndex cell = table->model()->index(0, 1);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.constFirst().row(), 0);
    m_list->hide();
}

int main(int argc, char **argv)
{
    int rc = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc,
            {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options", "Morvish", "Lettrova"}))
        return rc;
    QApplication app(argc, argv);
    TestAttachmentWidget test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_attachmentwidget.moc"
