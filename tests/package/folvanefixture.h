#ifndef FOLVANEFIXTURE_H
#define FOLVANEFIXTURE_H

// What the tests of the document store share: the real Folvane module, a clean temporary root
// for every test function, and packages saved as the drawing core saves them.
#include "ifolvaneument.h"
#include "pathguard.h"
#include "qmodulelibrary.h"
#include "temproot.h"
#include "testdrawpage.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTest>

// A copy of a folder, hidden files and sub-folders included: what a crash leaves of a working
// folder that its document would delete on the way out.
inline bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QString &name : TestFiles::tree(from)) {
        const QFileInfo info(from + "/" + name);
        if (info.isDir() ? !QDir().mkpath(to + "/" + name) : !QFile::copy(info.filePath(), to + "/" + name))
            return false;
    }
    return true;
}

// Ends a document however a test leaves it.
class FolvaneDoc
{
public:
    explicit FolvaneDoc(IFolvaneument *doc) : m_pDoc(doc) { }
    ~FolvaneDoc() { reset(); }
    FolvaneDoc(const FolvaneDoc &) = delete;
    FolvaneDoc &operator=(const FolvaneDoc &) = delete;
    IFolvaneument *operator->() const { return m_pDoc; }
    IFolvaneument *get() const { return m_pDoc; }
    void reset()
    {
        if (m_pDoc)
            m_pDoc->release(false);
        m_pDoc = nullptr;
    }

private:
    IFolvaneument *m_pDoc;
};

class FolvaneFixture : public QObject
{
protected:
    // From initTestCase.
    void loadFolvane()
    {
        QVERIFY2(m_lib.load(), qPrintable(m_lib.errorString()));
        m_entry = m_lib.entryPoint<FolvaneEntry>();
        QVERIFY(m_entry);
        m_strRoot = karveloTempRoot();
    }

    // From init: nothing of an earlier test stays in the temporary root.
    void clearRoot()
    {
        const QStringList entries
            = QDir(m_strRoot).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : entries)
            PathGuard::removeTreeInside(m_strRoot, m_strRoot + name);
    }

    IFolvaneument *newDoc() { return m_entry ? m_entry() : nullptr; }

    // Saves pages the way the drawing core's full save does: a second document inside the
    // working one's "temp", pages with the flags 0x1001, a preview of the first.
    bool makePackage(const QString &path, const QList<int> &pageIds)
    {
        FolvaneDoc save(newDoc());
        if (!save->newFile(m_strRoot + "save", false) || !save->startSaveFile(path))
            return false;
        for (int i = 0; i < pageIds.size(); ++i) {
            TestDrawPage page(pageIds[i], "Page", Qt::green);
            if (!save->savePage(&page, i, 0x1001, i == 0))
                return false;
        }
        return save->saveFile(path, true);
    }

    QModuleLibrary m_lib {"Folvane"};
    FolvaneEntry m_entry = nullptr;
    QString m_strRoot;
};

#endif // FOLVANEFIXTURE_H
