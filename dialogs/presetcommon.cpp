/*
 * Finds the user's folder through the options manager, tests picture paths, sets up widgets of
 * fixed size or position, and keeps decoded preset pictures. An image request goes from the cache
 * key to the hash and, only on a miss, on to StoredImage::load(), so the folder has to be set
 * before the first request.
 */
#include "presetcommon.h"

#include "ioptionsmgr.h"
#include "iuseroptions.h"
#include "storedimage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPushButton>

namespace PresetCommon {

QString userFolder(IOptionsMgr *manager)
{
    IUserOptions *user = manager ? manager->getUserOptions() : nullptr;
    const QString name = user ? user->getUserName() : QString();
    if (name.isEmpty())
        return QString();
    return QCoreApplication::applicationDirPath() + "/Users/" + name;
}

bool isRegularFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void fixSize(QWidget *w, QSize size)
{
    w->resize(size);
    w->setMinimumSize(size);
    w->setMaximumSize(size);
}

QPushButton *makeButton(QWidget *parent, const char *objectName, const QString &text, const QRect &geometry)
{
    auto *button = new QPushButton(text, parent);
    if (objectName)
        button->setObjectName(QLatin1String(objectName));
    button->setGeometry(geometry);
    return button;
}

QImage StoredImageCache::image(const QString &stored)
{
    if (m_folder.isEmpty() || stored.isEmpty())
        return QImage();
    // Keyed by the file's state as well, so that a picture copied in under that name later is read.
    const QFileInfo info(m_folder + "/" + stored);
    const QString key = stored + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch())
        + QLatin1Char('|') + QString::number(info.size());
    auto it = m_images.constFind(key);
    if (it != m_images.constEnd())
        return *it;
    const QImage image = StoredImage::load(m_folder, stored);
    // A null result is kept too, so a picture that failed to load is not tried again until its
    // time stamp or size changes.
    m_images.insert(key, image);
    return image;
}

} // namespace PresetCommon
