#ifndef QDRAWPOPU_H
#define QDRAWPOPU_H

#include "qsubpopu.h"

class IOptionsMgr;
class QAwardPopu;
class QBeelinePopu;
class QEraserPopu;
class QGeometricsPopu;
class QStampPopu;
class QTexturePopu;

// The menu popup's panel of drawing tools: nine rows run a tool, six open a sub-panel beside
// this one. Releases the sub-panels pass up land here first.
class QDrawPopu : public QSubPopu
{
    Q_OBJECT
public:
    QDrawPopu(QMenuPopu *parent, IOptionsMgr *options);
    ~QDrawPopu() override;

    // The reset before the menu popup shows the panel.
    void updateDrawBtn();
    // Makes every row flat but the hovered one.
    void setBtnFlat();
    void custMouseEvent(QMouseEvent *event, QPoint point) override;

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();

    // The palette reaches the sub-panels directly.
    QAwardPopu *m_pAwardPopu = nullptr;
    QGeometricsPopu *m_pGeometricsPopu = nullptr;
    QBeelinePopu *m_pBeelinePopu = nullptr;
    QEraserPopu *m_pEraserPopu = nullptr;
    QStampPopu *m_pStampPopu = nullptr;
    QTexturePopu *m_pTexturePopu = nullptr;

    // 0 for none, else the hovered row's index + 1.
    int m_nHoveredRow = 0;
    // The global y of the last pointer event handled: a sub-panel opens with its bottom there.
    int m_nAnchorY = 0;

private slots:
    void showGeometricsPopu();
    void showAwardPopu();
    void showTexturePopu();
    void showEraserPopu();
    void showStampPopu();
    void showBeelinePopu();

protected:
    void openSubPanel(int row) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void placeSubPanel(QWidget *panel, int height);
    void refreshToolPanels();
    // The Color Spray row counts only while the palette's mode enables it.
    bool rowUsable(int row) const;

    IOptionsMgr *m_pOptionsMgr = nullptr;
};

#endif // QDRAWPOPU_H
