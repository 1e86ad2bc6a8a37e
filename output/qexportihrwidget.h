#ifndef QEXPORTIHRWIDGET_H
#define QEXPORTIHRWIDGET_H

#include <QDialog>
#include <QList>

class IDrawFacade;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The page choice before pages are exported as images, an HTML page or a resource item: the
// current page, all pages, or a range. The caller reads m_listPages after an accepted exec().
class QExportIHRWIdget : public QDialog
{
    Q_OBJECT
public:
    explicit QExportIHRWIdget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // Builds the form for the main window, whose drawing facade answers the page count and the
    // current page.
    void init(QWidget *mainWindow);
    // The same with the facade given, for hosts that are no main window.
    void init(QWidget *mainWindow, IDrawFacade *facade);
    // 0 image, 1 HTML, 2 resource item; any other kind rejects the dialog.
    void setWidgetTitle(int kind);
    void changeFromAndToPageRanges();

    QGroupBox *groupBox = nullptr;
    QRadioButton *radCurrentPage = nullptr;
    QRadioButton *radAllPage = nullptr;
    QRadioButton *radSelectPage = nullptr;
    QComboBox *cboFrom = nullptr;
    QComboBox *cboTo = nullptr;
    QLabel *label = nullptr;
    QLabel *label_2 = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnOk = nullptr;
    QWidget *m_pMainWindow = nullptr;
    QList<int> m_listPages;
    int m_nKind = -1;

private slots:
    void slotOk();
    void slotCancel();
    void slotChangeTo(int index);
    void slotChangeFrom(int index);
    void slotRabSelect(bool checked);
    void slotRabCurrent(bool checked);
    void slotRadAllPage(bool checked);

private:
    void buildForm();
    int pagesCount() const;
    int currentPageIndex() const;

    IDrawFacade *m_pDrawFacade = nullptr;
};

#endif // QEXPORTIHRWIDGET_H
