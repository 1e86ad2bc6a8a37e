/*
 * Holds the state of a dialog for straight-line presets, together with the drawing routines it
 * shares between its pictures. Both the small list pictures and the large preview take a tagPen
 * from m_presets, build a QPen from it and end in paintLine, so a change there shows in both. The
 * combo-box pictures take a different path and need no preset. The current preset can be null, in
 * which case the dialog paints without a preview.
 */
#ifndef QCUSTBEELINE_H
#define QCUSTBEELINE_H

#include "qpresetcolorgrid.h"
#include "sharedtypes.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <memory>

class IBeelineOptions;
class IDrawFacade;
class IOptionsMgr;
class QComboBox;
class QCustListWidget;
class QListWidgetItem;
class QPainter;
class QPen;
class QSlider;
class QSpinBox;
class QStyle;

// "Customize Beelines": the eight straight-line presets with their markers and dash styles.
class QCustBeeline : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kRows = 8;

    explicit QCustBeeline(QWidget *parent);
    // Must be defined where QStyle is a complete type, because m_pComboStyle deletes one; an
    // inline default here would see just the forward declaration and fail to compile.
    ~QCustBeeline() override;

    void init(QWidget *owner);
    void setDrawFacade(IDrawFacade *facade) { m_pFacade = facade; }
    void getBeelineList(IOptionsMgr *manager);
    QCustListWidget *listWidget() const { return m_pList; }
    const QPresetColorGrid &colorGrid() const { return m_grid; }
    // Gives out the dialog's own records, not copies, so a caller sees later edits.
    const QList<tagPen *> &presets() const { return m_presets; }

    static tagPen defaultBeeline(int row);

    // One preset picture on r; the pen keeps a lowered width when both markers are present.
    void drawLine(QPixmap *pixmap, QRect &r, QPen &pen, LineCapStyle start, LineCapStyle end);
    // Kinds 10 to 14, 20 to 24 and 30 to 34 have a picture; another value gives a null pixmap.
    static QPixmap comboboxPixmap(int kind);
    QPixmap setBeelineActionAttr(int index);

public slots:
    void getItemInfo(QListWidgetItem *item);
    void changeLineWidth(int width);
    void changeLineWidth(const QString &text);
    void changeTrans(int percent);
    void changeTrans(const QString &text);
    void slotCancel();
    void slotRecover();
    void slotChangeStart(int index);
    void slotChangeStyle(int index);
    void slotChangeEnd(int index);
    void slotOk();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setItemIcon();
    void refreshCurrent();
    void changeRectColor(const QColor &c);
    tagPen *currentPreset() const;
    // The line and its markers in painter p, from the rectangle's geometry.
    static void paintLine(QPainter &p, const QRect &r, QPen &pen, int start, int end, bool limited, bool gradient);

    IOptionsMgr *m_pManager = nullptr;
    IBeelineOptions *m_pOptions = nullptr;
    IDrawFacade *m_pFacade = nullptr;
    int m_nPresetCount = 0;
    int m_nCurRow = -1;
    int m_nWidth = 1;
    int m_nTrans = 49;
    float m_fAlpha = 0.0f;
    QPresetColorGrid m_grid;
    QList<tagPen *> m_presets;
    QList<QListWidgetItem *> m_items;

    QCustListWidget *m_pList = nullptr;
    std::unique_ptr<QStyle> m_pComboStyle; // shared by the three combo boxes
    QComboBox *m_pStartBox = nullptr;
    QComboBox *m_pStyleBox = nullptr;
    QComboBox *m_pEndBox = nullptr;
    QSpinBox *m_pWidthBox = nullptr;
    QSlider *m_pWidthSlider = nullptr;
    QSpinBox *m_pTransBox = nullptr;
    QSlider *m_pTransSlider = nullptr;
};

#endif // QCUSTBEELINE_H
