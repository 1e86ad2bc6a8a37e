/*
 * Declares a dialog that owns its presets through raw pointers and shows one of them at a time.
 * Selection, size and path signals arrive at the public slots, which change the current preset in
 * memory, and slotOk hands the whole list over for storing. Call getStampList first and then init,
 * which creates the widgets that the slots rely on.
 */
#ifndef QCUSTSTAMP_H
#define QCUSTSTAMP_H

#include "presetcommon.h"
#include "sharedtypes.h"

#include <QDialog>
#include <QList>
#include <QPixmap>

class IOptionsMgr;
class IStampOptions;
class QCheckBox;
class QCustListWidget;
class QLineEdit;
class QListWidgetItem;
class QSpinBox;

// "Customize Stamp": the three stamp presets (picture and size) and the equal-ratio setting.
class QCustStamp : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kRows = 3;

    explicit QCustStamp(QWidget *parent);
    ~QCustStamp() override;

    void getStampList(IOptionsMgr *manager);
    void init();
    QCustListWidget *listWidget() const { return m_pList; }
    const QList<tagSigil *> &presets() const { return m_presets; }

    static tagSigil defaultStamp(int row);
    // Equal-ratio coupling: one box edited from last to value while the other stood at other.
    // Returns the edited box's and the other box's final values.
    static QPair<int, int> equalRatio(int last, int other, int value);

    QPixmap setItemPixmap(int index);

public slots:
    void slotBrower();
    void slotCancel();
    void slotOk();
    void slotRecover();
    void slotZoom(bool on);
    void slotStmpPathEditLine(const QString &text);
    void changeWidht(int value);
    void changeHeight(int value);
    void getItemInfo(QListWidgetItem *item);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void readSettings();
    bool writeSettings();
    void takePicture(const QString &file, const QString &prefix);
    void setItemIcon();
    void refreshCurrent();
    void changeSize(bool widthEdited, int value);
    tagSigil *currentPreset() const;
    QString stampFolder() const;
    void warnPath();

    IOptionsMgr *m_pManager = nullptr;
    IStampOptions *m_pOptions = nullptr;
    QString m_strUserName;
    QString m_strUserFolder;
    bool m_bEqualZoom = true;
    // Can hold a number other than 0 or 1 after reading, which counts as off.
    int m_nEqualZoom = 1;
    bool m_bLoading = false;
    // The row shown last; getItemInfo returns to it when the path field names no file.
    int m_nRememberedRow = 0;
    // The sizes before the next edit, from which equalRatio works out the step.
    int m_nLastWidth = 0;
    int m_nLastHeight = 0;
    QList<tagSigil *> m_presets;
    // Owned by the list widget, so these pointers must not be deleted here.
    QList<QListWidgetItem *> m_items;
    PresetCommon::StoredImageCache m_images;

    QCustListWidget *m_pList = nullptr;
    QLineEdit *m_pPathEdit = nullptr;
    QSpinBox *m_pWidthBox = nullptr;
    QSpinBox *m_pHeightBox = nullptr;
    QCheckBox *m_pZoomCheck = nullptr;
};

#endif // QCUSTSTAMP_H
