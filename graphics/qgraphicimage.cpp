/*
 * Places a picture file on the page: init takes the path and rectangle from a tagFileGraphicInfo,
 * and invoke 85 hands both back in the same form. Everything else, painting included, is left to
 * QGraphicPicture.
 */
#include "qgraphicimage.h"

#include "qgparam.h"
#include "safenumbers.h"
#include "tagfilegraphicinfo.h"

QGraphicImage::QGraphicImage()
{
    m_nCanModifyItems = 0;
}

bool QGraphicImage::init(QGParam &param)
{
    const auto *info = static_cast<const tagFileGraphicInfo *>(param.getData());
    if (!info)
        return false;
    m_file.setPath(info->strPath);
    const QRect &r = info->rect;
    // Right and bottom are the last pixels inside.
    m_rectGraphic = QRectF(r.left(), r.top(), qreal(r.right()) + 1 - r.left(), qreal(r.bottom()) + 1 - r.top());
    return true;
}

void QGraphicImage::release()
{
    delete this;
}

QString QGraphicImage::getGraphicSubType() const
{
    return QStringLiteral("image");
}

IGraphicBase *QGraphicImage::clone()
{
    auto *copy = new QGraphicImage;
    clonePicture(copy);
    return copy;
}

int QGraphicImage::invoke(unsigned int id, void *data, unsigned int param)
{
    switch (id) {
    case 85:
        if (auto *info = static_cast<tagFileGraphicInfo *>(data)) {
            // The rectangle is rounded to whole units here, so fractions are not handed back.
            info->strPath = m_file.path();
            info->rect
                = QRect(SafeNumbers::roundToInt(m_rectGraphic.left()), SafeNumbers::roundToInt(m_rectGraphic.top()),
                    SafeNumbers::roundToInt(m_rectGraphic.width()), SafeNumbers::roundToInt(m_rectGraphic.height()));
        }
        return 0;
    case 129:
        // The picture already decoded stays until the object is made again.
        if (const auto *path = static_cast<const QString *>(data))
            m_file.setPath(*path);
        return 0;
    default:
        return QGraphicPicture::invoke(id, data, param);
    }
}
