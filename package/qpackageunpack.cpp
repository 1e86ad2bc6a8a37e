#include "qpackageunpack.h"

#include "ipackrell.h"

#include <QMutexLocker>
#include <QRegularExpression>

namespace {

// Page and record files are many and large and are needed one at a time; every other file (the
// manifest, resources, pictures) is needed as soon as the first page is read.
bool isPageFile(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^page\\d+\\.(svg|osrec)$"));
    return pattern.match(name).hasMatch();
}

} // namespace

QPackageUnpack::QPackageUnpack(const QString &folder) : m_strFolder(folder), m_library(QStringLiteral("Packrell")) { }

QPackageUnpack::~QPackageUnpack()
{
    stop();
    if (m_pPacker) {
        m_pPacker->closeArchiveForReading();
        m_pPacker->releaseArchiver();
    }
    m_pPacker = nullptr;
    m_library.unload();
}

QPackageUnpack *QPackageUnpack::start(const QString &archive, const QString &folder)
{
    auto *unpack = new QPackageUnpack(folder);
    const auto entry = unpack->m_library.load() ? unpack->m_library.entryPoint<PackrellEntry>() : nullptr;
    unpack->m_pPacker = entry ? entry() : nullptr;
    if (!unpack->m_pPacker) {
        qWarning("create Packrell: dlopen(): %s\n", qPrintable(unpack->m_library.errorString()));
        delete unpack;
        return nullptr;
    }
    IPackrell *packer = unpack->m_pPacker;
    const QStringList names = packer->openArchiveForReading(archive) ? packer->checkedEntryNames() : QStringList();
    // Entries past the reach of a single-entry unpack are unpacked with the whole archive.
    if (names.isEmpty() || names.size() > 32767) {
        const bool whole = !names.isEmpty() && packer->extractArchive(archive, folder);
        if (!whole) {
            delete unpack;
            return nullptr;
        }
        return unpack;
    }
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        if (name.isEmpty())
            continue;
        if (isPageFile(name)) {
            unpack->m_pending.insert(name, qint16(i));
            unpack->m_order.append(name);
        } else if (!packer->extractEntry(folder, qint16(i))) {
            delete unpack;
            return nullptr;
        }
    }
    unpack->m_thread = std::thread([unpack] { unpack->run(); });
    return unpack;
}

void QPackageUnpack::unpackLocked(const QString &name)
{
    const auto it = m_pending.constFind(name);
    if (it == m_pending.constEnd())
        return;
    const qint16 index = it.value();
    m_pending.erase(it);
    if (!m_pPacker->extractEntry(m_strFolder, index))
        qWarning("%s cannot be unpacked from the document.", qPrintable(name));
}

void QPackageUnpack::run()
{
    for (const QString &name : std::as_const(m_order)) {
        if (m_bStop)
            return;
        QMutexLocker lock(&m_mutex);
        unpackLocked(name);
    }
}

void QPackageUnpack::ensure(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    unpackLocked(name);
}

void QPackageUnpack::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    QMutexLocker lock(&m_mutex);
    for (const QString &name : std::as_const(m_order))
        unpackLocked(name);
}

void QPackageUnpack::stop()
{
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
}
