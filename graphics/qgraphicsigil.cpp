/*
 * Puts a picture of a set size on the page, centred on the press point. Path and size come in
 * through init or invoke 129 and go out through invoke 85. A press turns the size into the
 * rectangle; reading goes the other way and takes the size from the rectangle.
 */
#include "qgraphicsigil.h"

#include "qgparam.h"
#include "safenumbers.h"
#include "sharedtypes.h"

QGraphicSigil::QGraphicSigil()
{
    m_nCanModifyItems = 0;
}

bool QGraphicSigil::init(QGParam &param)
{
    const auto *sigil = static_cast<const tagSigil *>(param.getData());
    if (!sigil)
        return false;
    m_size = sigil->size;
    m_file.setPath(sigil->strPath);
    return true;
}

void QGraphicSigil::release()
{
    delete this;
}

QString QGraphicSigil::getGraphicSubType() const
{
    return QStringLiteral("sigil");
}

IGraphicBase *QGraphicSigil::clone()
{
    auto *copy = new QGraphicSigil;
    clonePicture(copy);
    copy->m_size = m_size;
    return copy;
}

void QGraphicSigil::mousePress(QPointF point)
{
    m_rectGraphic = QRectF(0, 0, 0, 0);
    // Without a picture the stamp stays empty, and the stamp tool does not put it on the page.
    if (m_file.path().isEmpty())
        return;
    const int w = m_size.width();
    const int h = m_size.height();
    // The halves are whole-number divisions: a stamp 5 wide pressed at x = 10 runs from 8 to 13.
    m_rectGraphic = QRectF(point.x() - w / 2, point.y() - h / 2, w, h);
    m_rectUpdate = m_rectGraphic;
}

int QGraphicSigil::invoke(unsigned int id, void *data, unsigned int param)
{
    switch (id) {
    case 85:
        // Null data is skipped and still answered with 0.
        if (auto *sigil = static_cast<tagSigil *>(data)) {
            sigil->strPath = m_file.path();
            sigil->size = m_size;
        }
        return 0;
    case 129:
        // The rectangle stays, and so does a picture already decoded.
        if (const auto *sigil = static_cast<const tagSigil *>(data)) {
            m_file.setPath(sigil->strPath);
            m_size = sigil->size;
        }
        return 0;
    default:
        return QGraphicPicture::invoke(id, data, param);
    }
}

bool QGraphicSigil::read(tagIoParam *io)
{
    if (!QGraphicPicture::read(io))
        return false;
    // The size is not read as a value of its own; it follows the rectangle, rounded to whole
    // units.
    m_size = QSize(SafeNumbers::roundToInt(m_rectGraphic.width()), SafeNumbers::roundToInt(m_rectGraphic.height()));
    return true;
}
