#ifndef QPRINTWIDGET_H
#define QPRINTWIDGET_H

#include <QDialog>
#include <QList>
#include <QRect>

#include <functional>
#include <memory>

class IDrawFacade;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPainter;
class QPicture;
class QPrinter;
class QProgressDialog;
class QPushButton;
class QRadioButton;

// The "Page Setup" dialog and the renderer that lays the document's pages out on sheets under
// a header: into one picture per sheet for the preview, or onto a printer.
class QPrintWidget : public QDialog
{
    Q_OBJECT
public:
    QPrintWidget(QWidget *parent, IDrawFacade *facade);
    ~QPrintWidget() override;

    // Runs the dialog; once accepted, mode 0 shows the preview and mode 1 prints.
    void showDialog(int mode);
    // What the window does while the preview's sheets are rendered: holds the teacher's input (a
    // close or a new document waits) and shows a progress, until what it returns goes.
    using RenderHold = std::function<std::shared_ptr<QProgressDialog>()>;
    void setRenderHold(RenderHold hold) { m_renderHold = std::move(hold); }
    void printing();
    // False, with nothing rendered, when the document's pages cannot all be had.
    bool previewPages(QPrinter *printer);
    void generatePages(QPainter *painter, QPrinter *printer, QPicture *picture);
    int drawPicture(QPainter *painter, QRect box, int page);
    QRect getDestPreViewRect(int index, QRect box);
    void paintPagePerPaper(int index);

    // The 90 x 90 layout picture of a pages-per-sheet index.
    static QPixmap layoutPicture(int index);
    const QList<const QPicture *> &pictures() const { return m_listPicture; }
    quint64 fromPage() const { return m_nFromPage; }
    quint64 toPage() const { return m_nToPage; }

    QRadioButton *rbAllPages = nullptr;
    QRadioButton *rbSelPages = nullptr;
    QComboBox *cbFrom = nullptr;
    QComboBox *cbTo = nullptr;
    QLineEdit *leTitle = nullptr;
    QLineEdit *leSpeaker = nullptr;
    QComboBox *cbPagePerSheet = nullptr;
    QDateEdit *deDate = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void printPreview();
    // False when nothing or not the whole document could be rendered.
    bool print(QPrinter *printer);
    void pagePrint();
    void slotHide();
    void slotPrintAllPages();
    void slotPrintSelPages();
    void slotSelPagePerPaper(int index);
    void slotSelFromPage(int index);
    void slotSelToPage(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setupUi();
    void initPageSetupDialog();
    void changeFromAndToPageRanges();
    void takeRects(QPrinter *printer);
    void drawHeader(QPainter *painter, int sheet);
    void clearPictures();
    // The owner of the dialogs that follow this one: its own parent once this one is hidden.
    QWidget *shownOwner();

    IDrawFacade *m_pDrawFacade = nullptr;
    QRect m_rcPaper;
    QRect m_rcPage;
    QRect m_rcDraw;
    QList<const QPicture *> m_listPicture;
    quint64 m_nFromPage = 0;
    quint64 m_nToPage = 0;
    // The pages-per-sheet index whose layout picture the dialog shows.
    int m_nLayoutIndex = 1;
    RenderHold m_renderHold;
    // The progress of the render running, told each sheet.
    QProgressDialog *m_pRenderProgress = nullptr;
};

#endif // QPRINTWIDGET_H
