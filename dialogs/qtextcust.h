/*
 * Declares a dialog for a fixed set of text presets, with a list of items, boxes for font, size
 * and style, and slots that answer those controls. The presets are held as tagText pointers beside
 * the list items, and m_nCurRow is the state that ties the controls to one row. The options
 * manager and the draw facade come from outside and are kept as plain pointers.
 */
#ifndef QTEXTCUST_H
#define QTEXTCUST_H

#include "qpresetcolorgrid.h"
#include "tagtext.h"

#include <QDialog>
#include <QList>
#include <QPixmap>

class IDrawFacade;
class IOptionsMgr;
class ITextOptions;
class QCheckBox;
class QComboBox;
class QCustListWidget;
class QFontComboBox;
class QListWidgetItem;
class QPushButton;

// "Customize Font": the six text presets (family, size, colour, bold, italic, underline).
class QTextCust : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kRows = 6;

    QTextCust(QWidget *parent, Qt::WindowFlags flags);
    ~QTextCust() override;

    void init();
    // Stores the pointer alone, so the facade has to outlive the dialog's use of it.
    void setDrawFacade(IDrawFacade *facade) { m_pFacade = facade; }
    void getTextList(IOptionsMgr *manager);
    QCustListWidget *listWidget() const { return m_pList; }
    const QPresetColorGrid &colorGrid() const { return m_grid; }
    // The list itself is read-only here, but its elements are plain pointers, so a caller can
    // still change the presets through them.
    const QList<tagText *> &presets() const { return m_presets; }

    static tagText defaultText(int row);
    QPixmap setTextActionAttr(int index);

public slots:
    void getItemInfo(QListWidgetItem *item);
    void slotCancel();
    void slotRecover();
    void slotChangeStyle(bool on);
    void slotChangeFont(int index);
    void slotChangeSize(int index);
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
    tagText *currentPreset() const;

    QCustListWidget *m_pList = nullptr;
    QList<QListWidgetItem *> m_items;
    QList<tagText *> m_presets;
    IOptionsMgr *m_pManager = nullptr;
    ITextOptions *m_pOptions = nullptr;
    QPresetColorGrid m_grid;
    int m_nPresetCount = 0;
    // Starts at -1, which is no valid index; check it before using it on m_items or m_presets.
    int m_nCurRow = -1;
    QFontComboBox *m_pFontBox = nullptr;
    QComboBox *m_pSizeBox = nullptr;
    QCheckBox *m_pBold = nullptr;
    QCheckBox *m_pItalic = nullptr;
    QCheckBox *m_pUnderline = nullptr;
    IDrawFacade *m_pFacade = nullptr;
};

#endif // QTEXTCUST_H
