// The records a working folder keeps of its lesson file: which file it holds the lesson of, and
// whether that file or the package being unpacked changed since.
#include "qfolvaneument.h"

#include "fileidentity.h"
#include "qpackageunpack.h"

#include <QFile>

bool QFolvaneument::isUnpackingPackageChanged()
{
    return m_bLeftByChangedPackage || (m_pUnpack && m_pUnpack->packageChanged());
}

bool QFolvaneument::isLeftByChangedPackage()
{
    return m_bLessonFileChanged || isUnpackingPackageChanged();
}

void QFolvaneument::setLessonFile(const QString &path)
{
    m_bLessonFileChanged = false;
    const QString lesson = lessonFileKey(path);
    noteLessonFile(lesson, fileIdentity(lesson));
}

void QFolvaneument::noteLessonFile(const QString &path, const QByteArray &identity)
{
    if (m_strDocPath.isEmpty())
        return;
    // The content first: a kill between the two records leaves them accepting this file.
    noteLessonContentNow(path, identity);
    const QString record = filePath(lessonFileRecordName());
    if (!identity.isEmpty() && writeIdentityRecord(record, path, identity))
        return;
    // A record of an earlier file would have a restore compare the wrong one: none is better.
    QFile::remove(record);
    qWarning("The working folder %s cannot record the lesson file %s.", qPrintable(m_strDocPath), qPrintable(path));
}

bool QFolvaneument::isRecordedLessonChanged() const
{
    QByteArray identity;
    const QString lesson = readIdentityRecord(filePath(lessonFileRecordName()), &identity);
    if (lesson.isEmpty() || identity.isEmpty() || fileIdentity(lesson) == identity)
        return false;
    // Its mode, links or place may have changed and nothing else: the content tells.
    return !keepsLessonContent(lesson);
}
