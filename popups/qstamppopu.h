#ifndef QSTAMPPOPU_H
#define QSTAMPPOPU_H

#include "qsubpopu.h"

#include <QPixmap>

class IOptionsMgr;
class QDrawPopu;

// The user's three stamp presets as pictures, one 48-pixel row each, and "Customize...". The
// pictures are read afresh at every paint, from the user's own folder only.
class QStampPopu : public QSubPopu
{
    Q_OBJECT
public:
    QStampPopu(QDrawPopu *parent, IOptionsMgr *options);
    // The reset before the panel shows; check marks stay.
    void updateBtn() { resetRows(); }
    // The picture of stamp preset index; null when the preset or its picture is missing.
    QPixmap getPixmap(int index) const;

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The picture of stamp preset index as it shows squeezed into size, kept by the file's
    // version: a hover repaint must not decode a large photo again.
    QPixmap shownPicture(int index, QSize size) const;

    IOptionsMgr *m_pOptionsMgr = nullptr;
    QString m_strUserName;
    QString m_strStampFolder;
};

#endif // QSTAMPPOPU_H
