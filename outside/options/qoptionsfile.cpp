#include "qoptionsfile.h"

#include "qboundedxml.h"
#include "qoptionsxml.h"
#include "quserfolder.h"
#include "replacingsave.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <climits>

namespace {

const char *const kRootName = "options";

// The file as it is now; Damaged also for a document of another kind.
BoundedXml::Result readDocument(const QString &path, QDomDocument *doc)
{
    QByteArray content;
    const BoundedXml::Result result = BoundedXml::read(path, QOptionsFile::kMaxElements, &content);
    if (result != BoundedXml::Read)
        return result;
    if (!doc->setContent(content) || doc->documentElement().tagName() != QLatin1String(kRootName))
        return BoundedXml::Damaged;
    return BoundedXml::Read;
}

// The document is always written as UTF-8: a declaration naming another encoding (a file written
// by another program) would make every later reading garble what is not ASCII.
void declareUtf8(QDomDocument &doc)
{
    const QDomProcessingInstruction declaration = doc.firstChild().toProcessingInstruction();
    if (declaration.isNull() || declaration.target() != QLatin1String("xml"))
        return;
    const QString data = declaration.data();
    if (!data.contains(QLatin1String("encoding")))
        return;
    doc.replaceChild(
        doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version='1.0' encoding='UTF-8'")),
        declaration);
}

} // namespace

void QOptionsFile::addSection(QOptionsSection *section)
{
    m_listSections.append(section);
}

void QOptionsFile::open(const QString &path, const QString &root)
{
    m_strPath = path;
    m_strRoot = root;
    m_damagedStamp = QFileStamp();
    QDomDocument doc;
    switch (readDocument(path, &doc)) {
    case BoundedXml::Read:
    case BoundedXml::Missing:
        break;
    case BoundedXml::Unreadable:
        qWarning("Options file %s cannot be read; defaults are used.", qPrintable(path));
        doc = QDomDocument();
        break;
    case BoundedXml::Damaged:
        keepDamagedCopy("defaults are used");
        doc = QDomDocument();
        break;
    }
    OptionsXml::ValueAudit audit;
    const QDomElement stored = doc.documentElement();
    for (QOptionsSection *section : std::as_const(m_listSections))
        section->readStored(stored.firstChildElement(section->sectionName()));
    if (audit.count() > 0)
        qWarning("Options file %s holds %d impossible values or overlong lists; defaults are used for them.",
            qPrintable(path), audit.count());
}

void QOptionsFile::openInMemory()
{
    m_strPath.clear();
    m_strRoot.clear();
    for (QOptionsSection *section : std::as_const(m_listSections))
        section->readStored(QDomElement());
}

void QOptionsFile::close()
{
    m_strPath.clear();
    m_strRoot.clear();
    for (QOptionsSection *section : std::as_const(m_listSections))
        section->resetToDefaults();
}

bool QOptionsFile::commit(const QOptionsSection *section, const QOptionsChange &change)
{
    return write(section, [&change](const QDomElement &) { return change; });
}

bool QOptionsFile::amend(QOptionsSection *section, const std::function<QOptionsChange(const QDomElement &)> &edit)
{
    return write(section, edit);
}

bool QOptionsFile::reread(const QOptionsSection *section, const std::function<void(const QDomElement &)> &read) const
{
    // A link planted after the login is not read, as it is not written.
    if (m_strPath.isEmpty() || !QUserFolder::isSafe(m_strRoot, m_strPath))
        return false;
    // Every write replaces the file whole: what is read is one writer's file, without the lock.
    QDomDocument doc;
    switch (readDocument(m_strPath, &doc)) {
    case BoundedXml::Read:
        read(doc.documentElement().firstChildElement(section->sectionName()));
        return true;
    case BoundedXml::Missing:
        read(QDomElement());
        return true;
    case BoundedXml::Unreadable:
    case BoundedXml::Damaged:
        break;
    }
    return false;
}

bool QOptionsFile::write(const QOptionsSection *section, const std::function<QOptionsChange(const QDomElement &)> &edit)
{
    if (m_strPath.isEmpty())
        return false;
    // Checked at every write: a link may be planted after the login.
    if (!QUserFolder::isSafe(m_strRoot, m_strPath)) {
        qWarning(
            "Options file %s is a link or lies outside the users folder; it is not written.", qPrintable(m_strPath));
        return false;
    }
    QLockFile lock(m_strPath + ".lock");
    if (!lock.tryLock(BoundedXml::kLockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError)
            qWarning("Options file %s stays locked by another program; it is not written.", qPrintable(m_strPath));
        else
            qWarning("Options file %s cannot be written: its lock file cannot be made.", qPrintable(m_strPath));
        return false;
    }
    QDomDocument doc;
    switch (readDocument(m_strPath, &doc)) {
    case BoundedXml::Read:
        apply(doc, section, edit(doc.documentElement().firstChildElement(section->sectionName())));
        break;
    case BoundedXml::Missing:
        edit(QDomElement());
        doc = wholeDocument();
        break;
    case BoundedXml::Unreadable:
        qWarning("Options file %s cannot be read; it is not written.", qPrintable(m_strPath));
        return false;
    case BoundedXml::Damaged:
        // Damaged since the login: what it holds now is kept aside before it is replaced.
        if (QFileStamp::of(m_strPath) != m_damagedStamp && !keepDamagedCopy("the settings of this run are written"))
            return false;
        edit(QDomElement());
        doc = wholeDocument();
        break;
    }
    declareUtf8(doc);
    QByteArray bytes = doc.toByteArray(4);
    // A crafted file at the bounds can grow beyond them by this change: this run's settings replace it,
    // rather than a file the next login refuses.
    if (bytes.size() > BoundedXml::kMaxBytes || !BoundedXml::withinBounds(bytes, kMaxElements))
        bytes = wholeDocument().toByteArray(4);
    if (!OptionsXml::writeBytes(m_strPath, bytes, "Options file"))
        return false;
    m_damagedStamp = QFileStamp();
    return true;
}

QDomDocument QOptionsFile::wholeDocument() const
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version='1.0'")));
    QDomElement root = doc.createElement(QLatin1String(kRootName));
    doc.appendChild(root);
    for (const QOptionsSection *section : std::as_const(m_listSections)) {
        QDomElement e = doc.createElement(section->sectionName());
        section->writeStored(e);
        root.appendChild(e);
    }
    return doc;
}

// Puts the changed part of the section's stored state into doc; the rest of doc stays.
void QOptionsFile::apply(QDomDocument &doc, const QOptionsSection *section, const QOptionsChange &change)
{
    QDomElement root = doc.documentElement();
    QDomElement ours = doc.createElement(section->sectionName());
    section->writeStored(ours);
    QDomElement theirs = root.firstChildElement(section->sectionName());
    if (theirs.isNull()) {
        root.appendChild(ours);
        return;
    }
    if (change.bWhole) {
        root.replaceChild(ours, theirs);
        return;
    }
    for (const QString &name : change.listAttributes) {
        if (ours.hasAttribute(name))
            theirs.setAttribute(name, ours.attribute(name));
        else
            theirs.removeAttribute(name);
    }
    QStringList replaced = change.listChildren;
    if (!change.strItem.isEmpty()) {
        const QList<QDomElement> ourItems = OptionsXml::children(ours, change.strItem, INT_MAX);
        const QList<QDomElement> theirItems = OptionsXml::children(theirs, change.strItem, INT_MAX);
        // One item in place while both lists agree on its position; else the whole list.
        if (ourItems.size() == theirItems.size() && change.nItem >= 0 && change.nItem < ourItems.size())
            theirs.replaceChild(ourItems.at(change.nItem), theirItems.at(change.nItem));
        else
            replaced.append(change.strItem);
    }
    for (const QString &name : std::as_const(replaced)) {
        const QList<QDomElement> old = OptionsXml::children(theirs, name, INT_MAX);
        for (const QDomElement &e : old)
            theirs.removeChild(e);
        const QList<QDomElement> mine = OptionsXml::children(ours, name, INT_MAX);
        for (const QDomElement &e : mine)
            theirs.appendChild(e);
    }
}

// The next commit replaces the damaged file; what it held is kept beside it.
bool QOptionsFile::keepDamagedCopy(const char *then)
{
    const QString copy
        = m_strPath + ".damaged-" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    if (ReplacingSave::copyNew(m_strPath, copy)) {
        qWarning("Options file %s is damaged; it was copied to %s and %s.", qPrintable(m_strPath),
            qPrintable(QFileInfo(copy).fileName()), then);
        m_damagedStamp = QFileStamp::of(m_strPath);
        return true;
    }
    qWarning("Options file %s is damaged and cannot be copied; defaults are used and nothing is written.",
        qPrintable(m_strPath));
    m_strPath.clear();
    return false;
}
