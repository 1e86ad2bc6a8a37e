#ifndef QBEELINEPOPU_H
#define QBEELINEPOPU_H

#include "qsubpopu.h"

class IOptionsMgr;
class QCustDrawMenu;
class QDrawPopu;

// The eight straight-line presets as live previews, one 48-pixel row each, and "Customize...",
// which opens their editor.
class QBeelinePopu : public QSubPopu
{
    Q_OBJECT
public:
    QBeelinePopu(QDrawPopu *parent, IOptionsMgr *options);
    ~QBeelinePopu() override;
    // The draw panel's reset before it opens the panel.
    void updateBeelineBtn() { resetRows(); }
    QCustDrawMenu *previewPainter() const { return m_pCustDrawMenu; }

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IOptionsMgr *m_pOptionsMgr = nullptr;
    QCustDrawMenu *m_pCustDrawMenu = nullptr;
};

#endif // QBEELINEPOPU_H
