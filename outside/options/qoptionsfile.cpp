#include "qoptionsfile.h"

#include "qoptionssection.h"
#include "qoptionsxml.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {
const char *const kRootName = "options";
}

void QOptionsFile::addSection(QOptionsSection *section)
{
    m_listSections.append(section);
}

void QOptionsFile::open(const QString &path)
{
    m_strPath = path;
    QDomDocument doc;
    QFile file(path);
    if (file.exists()) {
        const bool opened = file.open(QIODevice::ReadOnly);
        const bool parsed = opened && doc.setContent(file.readAll());
        file.close();
        if (!opened) {
            qWarning("Options file %s cannot be read; defaults are used.", qPrintable(path));
            doc = QDomDocument();
        } else if (!parsed || doc.documentElement().tagName() != QLatin1String(kRootName)) {
            keepDamagedCopy();
            doc = QDomDocument();
        }
    }
    const QDomElement root = doc.documentElement();
    for (QOptionsSection *section : std::as_const(m_listSections))
        section->readStored(root.firstChildElement(section->sectionName()));
}

void QOptionsFile::close()
{
    m_strPath.clear();
    for (QOptionsSection *section : std::as_const(m_listSections))
        section->resetToDefaults();
}

bool QOptionsFile::commit()
{
    if (m_strPath.isEmpty())
        return false;
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version='1.0'")));
    QDomElement root = doc.createElement(QLatin1String(kRootName));
    doc.appendChild(root);
    for (const QOptionsSection *section : std::as_const(m_listSections)) {
        QDomElement e = doc.createElement(section->sectionName());
        section->writeStored(e);
        root.appendChild(e);
    }
    return OptionsXml::writeDocument(m_strPath, doc, "Options file");
}

// The next commit replaces the damaged file; what it held is kept beside it.
void QOptionsFile::keepDamagedCopy()
{
    const QString copy
        = m_strPath + ".damaged-" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    if (QFile::copy(m_strPath, copy))
        qWarning("Options file %s is damaged; it was copied to %s and defaults are used.", qPrintable(m_strPath),
            qPrintable(QFileInfo(copy).fileName()));
    else
        qWarning("Options file %s is damaged and cannot be copied; defaults are used and nothing is written.",
            qPrintable(m_strPath));
    if (!QFileInfo::exists(copy))
        m_strPath.clear();
}
