// The last look at a package before it replaces or creates the lesson file: the archive's own
// directory must hold every file this save put into the package for it, whatever path the save
// took to get there. The list looked for is the save's own, never a guess: the page and record
// files the manifest lists, every resource it lists, every file a page written into the package
// was handed (what its pages and records name), and every attachment the carry took along or
// could not. Only what the teacher chose to save without is not looked for.

#include "qfolvaneument.h"
#include "qwbresmgr.h"

#include <QSet>

QStringList QFolvaneument::entriesToCarry()
{
    QStringList needed;
    QSet<QString> seen;
    const auto add = [&](const QStringList &entries) {
        for (const QString &entry : entries) {
            if (entry.isEmpty() || seen.contains(entry) || m_leftOut.contains(entry))
                continue;
            seen.insert(entry);
            needed.append(entry);
        }
    };
    add(m_manifest.getPagesList());
    add(m_manifest.getRecordsList());
    add(m_manifest.resourceEntries());
    if (m_pResMgr)
        add(static_cast<QWBResMgr *>(m_pResMgr)->pageEntries());
    add(m_carriedEntries);
    return needed;
}

QStringList QFolvaneument::missingEntries(const QStringList &written)
{
    const QSet<QString> there(written.cbegin(), written.cend());
    QStringList missing;
    for (const QString &entry : entriesToCarry())
        if (!there.contains(entry))
            missing << entry;
    return missing;
}
