#ifndef QTEXTUREPOPU_H
#define QTEXTUREPOPU_H

#include "qsubpopu.h"

class IOptionsMgr;
class QCustDrawMenu;
class QDrawPopu;

// The three texture-pen presets as sample strokes, one 48-pixel row each. The samples are asked
// for afresh at every paint, so an edited preset shows at the next repaint.
class QTexturePopu : public QSubPopu
{
    Q_OBJECT
public:
    QTexturePopu(QDrawPopu *parent, IOptionsMgr *options);
    ~QTexturePopu() override;
    // The reset before the panel shows; check marks stay.
    void updateBtn() { resetRows(); }

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IOptionsMgr *m_pOptionsMgr = nullptr;
    QCustDrawMenu *m_pCustDrawMenu = nullptr;
};

#endif // QTEXTUREPOPU_H
