#ifndef QFLOATTOOLBAR_H
#define QFLOATTOOLBAR_H

#include "qbuttoninfo.h"
#include "tagfloatbtninfo.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVector>

class IDrawFacade;
class IExtToolOptions;
class IFloatBarOptions;
class IUpdateFacade;
class IPaletteHost;
class QAbstractButton;
class QDrapButton;
class QEditWidget;
class QLabel;
class QMenuPopu;
class QMoreButtonWidget;
class QPushButton;
class QVBoxLayout;
struct _XDisplay;

// True while the palette stands in the left half of the screen: popups and pickers then open
// to its right.
extern bool bChangeFlag;

// The floating tool palette: a narrow frameless window over the desktop (control mode) or over
// the drawing (full-screen and annotation mode) whose buttons reach the main window's commands,
// the work modes, key injection and the popups. One class in several files, one per concern:
// window (this file's .cpp), catalogue, lists, dispatch, modes, states, and the host calls.
// Members are public: the main window and the popup family read and set them directly.
class QFloatToolBar : public QDialog
{
    Q_OBJECT
public:
    explicit QFloatToolBar(QWidget *parent);
    ~QFloatToolBar() override;

    void init(IDrawFacade *drawFacade);
    void creatButton();

    // Catalogue.
    void setButtonMap();
    void setOutToolButtonMap();
    // Ids of the entries whose command key equals the key, lowest first; reads only.
    QList<unsigned int> findButtonIds(const QString &key) const;

    // Lists.
    void loadDrawModeBtns();
    void loadControlModeBtns();
    // Appends the built-in default list of the current mode (none in window mode).
    void appendDefaultButtons(QList<tagFLOATBTNINFO *> &list) const;

    // Modes and keys.
    void sendKey(unsigned int keysym);
    // Invokable: the main window calls the mode entries by name.
    Q_INVOKABLE bool toWindowMode();
    Q_INVOKABLE bool toControlMode();
    Q_INVOKABLE bool toFullscreenMode();
    Q_INVOKABLE bool toAnnotationMode(bool flag);
    // Puts the palette and its change-side button back above the full-screen view.
    void raiseOverView();

    // States.
    void setBtnChecked(QDrapButton *button);
    void setBtnEnable(QDrapButton *button);
    void updateBtn(QDrapButton **button);
    void updateLastBtn(QPushButton **button);

    // Popup updaters; they come with the popups' own refresh.
    void updateBeeline();
    void updateZoom();
    void updateGeometrics();
    void updateFormatMenu();
    void updateToolMenu();
    void updateViewMenu();
    void updateDrawMenu();
    void updateFileMenu();
    void updateEditMenu();
    void updateEraser();

    // Last-used buttons; they come with the menu popup's used panel.
    void readLastButton();
    void deleteLastBtn();

    // Whether close() went through: from then on refresh, mode entry and dispatch do nothing.
    bool isClosed() const { return m_bClosed; }

    // Calls a command slot of the main window without arguments by name; false, with one
    // warning per name, for a name hostSlotSignatures() does not list or the window lacks.
    bool callMain(const char *slot);
    bool mainHas(const char *signature) const;
    bool pickBgColor() const;
    void setPickBgColor(bool on);
    QAbstractButton *penButton() const;
    IExtToolOptions *extToolOptions() const;
    int extToolCount() const;
    bool mainFlag(const char *name) const;
    // Every slot (normalised signature) and flag of the main window reached by name; the
    // compiler cannot check them, so the tests resolve them against the real window.
    static QList<QByteArray> hostSlotSignatures();
    static QList<QByteArray> hostFlagNames();
    int pageStripCount() const;
    QWidget *fullScreenView() const;
    bool sidePreview() const;

public slots:
    void on_btnAnnotationModel_clicked();
    void resizeFloatToolBar();
    void startAnnotation();
    void on_WindowModel_clicked();
    void on_btnControlModel_clicked();
    void on_btnFullScreenModel_clicked();
    void btnFloatBarClicked();
    void showLineWidth();
    void showLineStyle();
    void showSelectColor();
    void showOpacity();
    void updateFloatBarBtn();
    bool close();
    void deleteButton();
    void readDefaultButton();
    void slotBtnExtendToolClick();

private slots:
    void setBtnFlat();
    void on_btnChangeSide_clicked();
    bool resetBtn();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

public:
    QPushButton *m_pBtnChangeSide = nullptr;
    QPushButton *m_pBtnColor = nullptr;
    QMap<unsigned int, QButtonInfo> m_mapButtonInfo;
    QList<tagFLOATBTNINFO *> m_listBtnInfo;
    QList<tagFLOATBTNINFO *> m_listLastBtnInfo;
    QVector<QDrapButton *> m_vecBtn;
    QVector<QPushButton *> m_vecLastBtn;
    QStringList m_listMoreTip;
    QStringList m_listLastTip;
    QStringList m_listLastName;
    QLabel *m_pLabelClose = nullptr;
    IFloatBarOptions *m_pFloatBarOptions = nullptr;
    _XDisplay *m_pDisplay = nullptr;
    int m_nMode = 0;
    int m_nBtnCount = 0;
    int m_nHeight = 195;
    int m_nMouseY = 0;
    int m_nUsedCount = 0;
    bool m_bPopuShown = false;
    QPushButton *m_pBtnControlMode = nullptr;
    QPushButton *m_pBtnFullScreenMode = nullptr;
    QPushButton *m_pBtnWindowMode = nullptr;
    QPushButton *m_pBtnAnnotationMode = nullptr;
    QMenuPopu *m_pMenuPopu = nullptr;
    QMoreButtonWidget *m_pMoreButtonWidget = nullptr;
    IPaletteHost *m_pMainWindow = nullptr;
    QStringList m_listLargeIcon;
    bool m_bFolded = false;
    bool m_bTitlePressed = false;
    bool m_bTitleClick = false;
    bool m_bControlLayout = true;
    QPoint m_ptSavedPos;
    IDrawFacade *m_pDrawFacade = nullptr;
    IUpdateFacade *m_pUpdateFacade = nullptr;
    QVBoxLayout *m_pVLayout = nullptr;
    QWidget *m_pModelWidget = nullptr;
    QEditWidget *m_pEditWidget = nullptr;
    QWidget *m_pToolWidget = nullptr;
    QWidget *m_pDrawConfigWidget = nullptr;
    // Strip buttons go with deleteLater and close() deletes the change-side button.
    QPointer<QPushButton> m_pBtnHover;
    QPushButton *m_pBtnOptions = nullptr;
    QPushButton *m_pBtnRestore = nullptr;
    QPushButton *m_pBtnPenWidth = nullptr;
    QPushButton *m_pBtnLineStyle = nullptr;
    QPushButton *m_pBtnOpacity = nullptr;
    QPoint m_ptMove;
    QPoint m_ptPress;
    QPoint m_ptWndPress;

    // The menu area at the palette's foot for the current side.
    QRect menuHotArea() const;
    // Where a picker of that size opens beside the palette, its top that far below the palette's.
    QRect pickerPlace(QSize size, int topOffset) const;

private:
    void placeChangeSideButton(bool rightEdge);
    void openMenuPopu(int releaseY);
    void runPopupRows(QPushButton *button, const QString &key, int gap);
    void recordUsed(const QString &key);
    void mainLacks(const QByteArray &signature);

    bool m_bClosed = false;
    // An annotation start waits 250 ms with events running; a second start meanwhile is ignored.
    bool m_bAnnotationStarting = false;
    bool m_bKeyWarned = false;
    QSet<QByteArray> m_setAnnounced;
    QPixmap m_pixTitle;
    QPixmap m_pixMenuRight;
    QPixmap m_pixMenuLeft;
};

#endif // QFLOATTOOLBAR_H
