#ifndef QGPARAM_H
#define QGPARAM_H

// The argument of IGraphicBase::init: a pointer to the creation record of the object's
// kind (tagPen, tagTexturePen, tagShap, tagSigil, tagBrush, the image or the text record).
// The record stays owned by the caller; the object copies what it needs.
class QGParam
{
public:
    QGParam() = default;
    explicit QGParam(void *data) : m_pData(data) { }

    void setData(void *data) { m_pData = data; }
    void *getData() const { return m_pData; }

private:
    void *m_pData = nullptr;
};

#endif // QGPARAM_H
