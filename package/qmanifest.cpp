#include "qmanifest.h"

#include "pathguard.h"
#include "xmlfileopener.h"
#include "xmlstream/qxmlstream.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace {

const QString PagesId = QStringLiteral("pages");
const QString RecordsId = QStringLiteral("records");
const QString ImagesId = QStringLiteral("images");
const QString SoundsId = QStringLiteral("sounds");
const QString FlashesId = QStringLiteral("flashes");
const QString AvMediaId = QStringLiteral("avmedia");
const QString FillblocksId = QStringLiteral("fillblocks");
const QString AttachmentsId = QStringLiteral("attachments");

// Tells whether resource entries stay inside the package folder, links followed, as
// PathGuard::isInside does. A package lists thousands of files in a few folders: each folder on
// an entry's way is resolved once, and a file whose name is plain and that is no link is then
// placed by its name after one lstat, not by a walk of its whole path. Anything else (a link, a
// "." or ".." part, a doubled slash, a file that cannot be looked at) takes the whole walk.
class ManifestEntryResolver
{
public:
    explicit ManifestEntryResolver(const QString &folder) : m_folder(folder), m_base(PathGuard::canonicalOf(folder)) { }

    bool isSafe(const QString &entry)
    {
        if (entry.startsWith('/') || entry.contains('\\') || entry.contains(QChar(0)) || m_base.isEmpty())
            return false;
        const QString path = m_folder + "/" + entry;
        const QStringList parts = entry.split('/');
        if (!std::all_of(parts.cbegin(), parts.cend(), [](const QString &p) { return PathGuard::isPlainName(p); }))
            return PathGuard::isInside(m_folder, path);
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 ? S_ISLNK(st.st_mode)
                                                                   : errno != ENOENT && errno != ENOTDIR)
            return PathGuard::isInside(m_folder, path);
        // Neither an existing file that is no link nor a missing one moves its folder's place.
        const QString parent = parentCanonical(entry.left(qMax(0, int(entry.lastIndexOf('/')))));
        if (parent.isEmpty())
            return false;
        const QString target = parent + "/" + parts.last();
        const QString prefix = m_base.endsWith('/') ? m_base : m_base + "/";
        return target != m_base && target.startsWith(prefix);
    }

private:
    QString parentCanonical(const QString &relDir)
    {
        if (relDir.isEmpty())
            return m_base;
        auto it = m_parents.constFind(relDir);
        if (it == m_parents.constEnd())
            it = m_parents.insert(relDir, PathGuard::canonicalOf(m_folder + "/" + relDir));
        return it.value();
    }

    const QString m_folder;
    const QString m_base;
    QHash<QString, QString> m_parents;
};

// Keeps only the entries that pass; the others are reported once each.
bool filterList(QStringList &list, const std::function<bool(const QString &)> &accept)
{
    QStringList kept;
    for (const QString &entry : std::as_const(list)) {
        if (accept(entry))
            kept << entry;
        else
            qWarning("Skipped manifest entry outside the package: %s", qPrintable(entry));
    }
    const bool changed = kept.size() != list.size();
    list = kept;
    return changed;
}

} // namespace

QManifest::QManifest() = default;

QManifest::~QManifest()
{
    closeFile(false);
}

bool QManifest::createManifestFile(const QString &path)
{
    closeFile(true);
    m_pXmlStream = XmlFileOpener::create(path, "manifest", m_rootNode);
    if (!m_pXmlStream || m_rootNode.isNull()) {
        closeFile(false);
        return false;
    }
    m_pXmlStream->setNodeAttribute(m_rootNode, "identifier", QStringLiteral("kvd"));
    m_pXmlStream->setNodeAttribute(m_rootNode, "version", QStringLiteral("6.0.0"));
    const QStringList ids = {PagesId, RecordsId, ImagesId, SoundsId, FlashesId, AvMediaId, FillblocksId, AttachmentsId};
    for (const QString &id : ids) {
        const QDomNode node = m_pXmlStream->newChildNode(m_rootNode, "resource", QString());
        m_pXmlStream->setNodeAttribute(node, "identifier", id);
    }
    // Without its lists the file names no pages even once some are added: a document must not start on it.
    if (!m_pXmlStream->saveFile()) {
        closeFile(false);
        return false;
    }
    return true;
}

bool QManifest::loadManifestFile(const QString &path)
{
    closeFile(true);
    m_pXmlStream = XmlFileOpener::load(path, m_rootNode);
    if (!m_pXmlStream)
        return false;

    struct NamedList
    {
        QStringList *list;
        QString id;
        const char *warning;
    };
    const NamedList lists[] = {
        {&m_pages, PagesId, "Get pages list failed!\n"},
        {&m_records, RecordsId, "Get records list failed!\n"},
        {&m_images, ImagesId, "Get image list failed!\n"},
        {&m_sounds, SoundsId, "Get sounds list failed!\n"},
        {&m_flashes, FlashesId, "Get flashes list failed!\n"},
        {&m_avmedia, AvMediaId, "Get avmedia list failed!\n"},
        {&m_fillblocks, FillblocksId, nullptr},
        {&m_attachments, AttachmentsId, "Get attachment list failed!\n"},
    };
    for (const NamedList &named : lists) {
        if (!getResourceList(*named.list, named.id) && named.warning)
            qWarning("%s", named.warning);
    }
    dropUnsafeEntries(QFileInfo(path).absolutePath());
    return true;
}

// Entries come from outside and are later joined to the folder: page and record entries
// must be plain page file names, resource entries must stay inside the folder.
void QManifest::dropUnsafeEntries(const QString &folder)
{
    // \z, not $: "$" would also let a name end in a line break. Ids are read back from the names as ints, so
    // the number has at most nine digits (every such number fits) and no leading zero (page01.svg would be
    // written back as page1.svg, another file).
    static const QRegularExpression pageName("\\Apage(?:0|[1-9][0-9]{0,8})\\.svg\\z");
    static const QRegularExpression recordName("\\Apage(?:0|[1-9][0-9]{0,8})\\.osrec\\z");
    if (filterList(m_pages, [](const QString &e) { return pageName.match(e).hasMatch(); }))
        setResourceList(m_pages, PagesId);
    if (filterList(m_records, [](const QString &e) { return recordName.match(e).hasMatch(); }))
        setResourceList(m_records, RecordsId);
    ManifestEntryResolver resolver(folder);
    const auto inside = [&resolver](const QString &e) { return resolver.isSafe(e); };
    const std::pair<QStringList *, QString> resources[]
        = {{&m_images, ImagesId}, {&m_sounds, SoundsId}, {&m_flashes, FlashesId}, {&m_avmedia, AvMediaId},
            {&m_fillblocks, FillblocksId}, {&m_attachments, AttachmentsId}};
    for (const auto &res : resources) {
        if (filterList(*res.first, inside))
            setResourceList(*res.first, res.second);
    }
}

bool QManifest::saveFile()
{
    return m_pXmlStream && writeChangedLists() && m_pXmlStream->saveFile();
}

void QManifest::closeFile(bool save)
{
    if (save && m_pXmlStream)
        writeChangedLists();
    m_changedLists.clear();
    XmlFileOpener::close(m_pXmlStream, save);
    m_rootNode = QDomNode();
    for (QStringList *list :
        {&m_pages, &m_records, &m_images, &m_sounds, &m_avmedia, &m_flashes, &m_fillblocks, &m_attachments})
        list->clear();
}

// A list's element is written from the list when the file is (or the element is read): a lesson of
// thousands of pictures would otherwise rewrite the whole element for each one added.
bool QManifest::listChanged(const QString &identifier)
{
    if (!m_pXmlStream || m_rootNode.isNull())
        return false;
    if (m_changedLists.contains(identifier))
        return true;
    if (m_pXmlStream->getChildNodeByAttribute(m_rootNode, "identifier", identifier).isNull())
        return false;
    m_changedLists.append(identifier);
    return true;
}

bool QManifest::writeChangedLists()
{
    const std::pair<QStringList *, QString> lists[] = {{&m_pages, PagesId}, {&m_records, RecordsId},
        {&m_images, ImagesId}, {&m_sounds, SoundsId}, {&m_flashes, FlashesId}, {&m_avmedia, AvMediaId},
        {&m_fillblocks, FillblocksId}, {&m_attachments, AttachmentsId}};
    bool ok = true;
    for (const auto &list : lists) {
        if (m_changedLists.contains(list.second) && !setResourceList(*list.first, list.second))
            ok = false;
    }
    m_changedLists.clear();
    return ok;
}

bool QManifest::insertName(QStringList &list, int index, const QString &name, const QString &identifier)
{
    if (!m_pXmlStream)
        return false;
    if (list.isEmpty() || index <= -1)
        list.prepend(name);
    else if (index >= list.size())
        list.append(name);
    else
        list.insert(index, name);
    return listChanged(identifier);
}

bool QManifest::deleteName(QStringList &list, const QString &name, const QString &identifier)
{
    if (!m_pXmlStream)
        return false;
    list.removeOne(name);
    return listChanged(identifier);
}

bool QManifest::insertFrontPage(int index, const QString &name)
{
    return insertName(m_pages, index, name, PagesId);
}

bool QManifest::insertRecPage(int index, const QString &name)
{
    return insertName(m_records, index, name, RecordsId);
}

bool QManifest::deleteFrontPage(const QString &name)
{
    return deleteName(m_pages, name, PagesId);
}

bool QManifest::deleteRecPage(const QString &name)
{
    return deleteName(m_records, name, RecordsId);
}

bool QManifest::addEntry(QStringList &list, const QString &entry, const QString &identifier)
{
    list.append(entry);
    return listChanged(identifier);
}

bool QManifest::addImageFile(const QString &entry)
{
    return addEntry(m_images, entry, ImagesId);
}

bool QManifest::addSoundFile(const QString &entry)
{
    return addEntry(m_sounds, entry, SoundsId);
}

bool QManifest::addAvMediaFile(const QString &entry)
{
    return addEntry(m_avmedia, entry, AvMediaId);
}

bool QManifest::addFlashFile(const QString &entry)
{
    return addEntry(m_flashes, entry, FlashesId);
}

bool QManifest::addFillblockFile(const QString &entry)
{
    return addEntry(m_fillblocks, entry, FillblocksId);
}

bool QManifest::addAttachment(const QString &entry)
{
    return addEntry(m_attachments, entry, AttachmentsId);
}

bool QManifest::setAttachmentsList(const QStringList &entries)
{
    m_attachments = entries;
    return listChanged(AttachmentsId);
}

bool QManifest::removeResource(const QString &entry)
{
    const std::pair<QStringList *, QString> resources[]
        = {{&m_images, ImagesId}, {&m_sounds, SoundsId}, {&m_flashes, FlashesId}, {&m_avmedia, AvMediaId},
            {&m_fillblocks, FillblocksId}, {&m_attachments, AttachmentsId}};
    for (const auto &res : resources) {
        if (res.first->contains(entry))
            return deleteName(*res.first, entry, res.second);
    }
    return false;
}

bool QManifest::getResourceList(QStringList &list, const QString &identifier)
{
    if (!m_pXmlStream || m_rootNode.isNull() || !writeChangedLists())
        return false;
    const QDomNode resource = m_pXmlStream->getChildNodeByAttribute(m_rootNode, "identifier", identifier);
    if (resource.isNull())
        return false;
    for (QDomNode child = resource.firstChild(); !child.isNull(); child = child.nextSibling()) {
        QString href;
        m_pXmlStream->getNodeAttribute(child, "href", href, QString());
        if (!href.isEmpty())
            list.append(href);
    }
    return true;
}

bool QManifest::setResourceList(QStringList &list, const QString &identifier)
{
    if (!m_pXmlStream || m_rootNode.isNull())
        return false;
    const QDomNode resource = m_pXmlStream->getChildNodeByAttribute(m_rootNode, "identifier", identifier);
    if (resource.isNull())
        return false;
    m_pXmlStream->removeAllChildNotes(resource);
    for (const QString &entry : std::as_const(list)) {
        const QDomNode file = m_pXmlStream->newChildNode(resource, "file", QString());
        m_pXmlStream->setNodeAttribute(file, "href", entry);
    }
    return true;
}
