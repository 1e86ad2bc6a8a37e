/*
 * Holds the state of a dialog in which one list covers two kinds of record, plain pens and texture
 * pens. The current row selects the record: rows below kPenRows index m_pens directly, and later
 * rows index m_textures after kPenRows is subtracted. setItemPixmap turns a row into its icon
 * through drawPen, while paintEvent draws the larger preview from the current row's colour and the
 * shared m_nPenWidth. Both pictures take their textures from m_textureImages.
 */
#ifndef QCUSTPEN_H
#define QCUSTPEN_H

#include "presetcommon.h"
#include "qpresetcolorgrid.h"
#include "sharedtypes.h"
#include "tagpennode.h"

#include <QDialog>
#include <QList>
#include <QPixmap>

class IDrawFacade;
class IOptionsMgr;
class IPenOptions;
class ITexturePenOptions;
class QCheckBox;
class QCustListWidget;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QPen;
class QPushButton;
class QSlider;
class QSpinBox;

// "Customize Pen Style": the eight pen presets (rows 0-7) and the three texture pens (rows 8-10).
class QCustPen : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kPenRows = 8;
    static constexpr int kTextureRows = 3;
    // Row 9, for example, is texture index 9 - 8 = 1.
    static constexpr int kRows = kPenRows + kTextureRows;

    QCustPen(QWidget *parent, Qt::WindowFlags flags);
    ~QCustPen() override;

    void init();
    void setDrawFacade(IDrawFacade *facade) { m_pFacade = facade; }
    void getPenList(IOptionsMgr *manager);
    QCustListWidget *listWidget() const { return m_pList; }
    const QPresetColorGrid &colorGrid() const { return m_grid; }

    static tagPenNode defaultPen(int row);
    static tagTexturePen defaultTexture(int index);

    // The 120 x 48 list icon of a row.
    QPixmap setItemPixmap(int row);
    // Changes pen itself, so the caller's pen can come back with another width, cap and join. A
    // textureIndex of -1 means that there is no texture record to read a border flag from.
    void drawPen(QPixmap *pixmap, QRect &rect, QPen &pen, QString &iconPath, const QString &type,
        const QString &texturePath, int textureIndex);

    const QList<tagPenNode *> &penPresets() const { return m_pens; }
    const QList<tagTexturePen *> &texturePresets() const { return m_textures; }

public slots:
    void getItemInfo(QListWidgetItem *item);
    void changePenWidth(int width);
    void changePenWidth(const QString &text);
    void changeTrans(int percent);
    void changeTrans(const QString &text);
    void slotOk();
    void slotCancel();
    void slotRecover();
    void slotBrower();
    void slotTextureCheck(bool on);
    void slotTextureEditLine(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setItemIcon();
    void refreshCurrent(); // icons, the current item's frame, repaint
    void changeColor(const QColor &c);
    QPixmap setPenActionAttr(int row);
    QPixmap setTexturePenActionAttr(int index);
    void paintPreview(QPainter &p);
    QString veinsFolder() const;
    void freeRecords();
    void warnPath();
    void takeTexture(const QString &file);
    bool storePresets();

    QCustListWidget *m_pList = nullptr;
    QList<QListWidgetItem *> m_items;
    QList<tagPenNode *> m_pens;
    QList<tagTexturePen *> m_textures;
    ITexturePenOptions *m_pTextureOptions = nullptr;
    IOptionsMgr *m_pManager = nullptr;
    QWidget *m_pParentWindow = nullptr;
    IPenOptions *m_pPenOptions = nullptr;
    QPresetColorGrid m_grid;
    // The preview strokes with this width while the list icons use the width in each record, so
    // the two agree only when both are kept in step.
    int m_nPenWidth = 1;
    int m_nTrans = 49;
    int m_nPresetCount = 0;
    int m_nCurRow = 0;
    float m_fAlpha = 255.0f;
    // Decides whether paintEvent draws the second divider line, 95 pixels below the first.
    bool m_bExtraShown = false;
    IDrawFacade *m_pFacade = nullptr;
    QString m_strUserFolder;
    PresetCommon::StoredImageCache m_textureImages;

    QLabel *m_pWidthLabel = nullptr;
    QSlider *m_pWidthSlider = nullptr;
    QSpinBox *m_pWidthBox = nullptr;
    QLabel *m_pTransLabel = nullptr;
    QSlider *m_pTransSlider = nullptr;
    QSpinBox *m_pTransBox = nullptr;
    QLabel *m_pTextureLabel = nullptr;
    QLineEdit *m_pPathEdit = nullptr;
    // The preview takes the border from this box, whereas a list icon takes it from the record's
    // bBorder.
    QCheckBox *m_pBorderCheck = nullptr;
    QPushButton *m_pBrowerButton = nullptr;
};

#endif // QCUSTPEN_H
