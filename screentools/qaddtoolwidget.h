#ifndef QADDTOOLWIDGET_H
#define QADDTOOLWIDGET_H

#include <QDialog>
#include <QPointer>

class QExtendOutTool;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;

// The "Add tool" / "Edit tool" dialog of the External Tool Manager: a name and the program's
// path, typed or browsed for. The manager receives the result.
class QAddToolWidget : public QDialog
{
    Q_OBJECT
public:
    explicit QAddToolWidget(QWidget *parent);

    void init(QWidget *manager);
    void setToolName(const QString &name);
    void setToolPath(const QString &path);

    // Where the tool dialogs put their message boxes on a desktop of that size.
    static QPoint boxPosition(QSize desktop, QSize box);
    // Iconed, window-modal and placed as the tool dialogs' boxes are.
    static void prepareBox(QMessageBox *box);
    // Whether OK may take a typed path: a name, and an absolute path of something that exists.
    static bool isAcceptable(const QString &name, const QString &path);

public slots:
    void slotOK();
    void slotCancel();
    void slotBrowse();
    void slotChangeBtnOk(const QString &text);

private:
    void warn(const char *text);

    QPointer<QExtendOutTool> m_pManager;
    QGroupBox *m_pGroupBox = nullptr;
    QLabel *m_pLabToolName = nullptr;
    QLabel *m_pLabToolPath = nullptr;
    QLineEdit *m_pLedToolName = nullptr;
    // The name of the tool being edited, which it may keep.
    QString m_strOriginalName;
    QLineEdit *m_pLedToolPath = nullptr;
    QPushButton *m_pBtnBrowse = nullptr;
    QPushButton *m_pBtnCancel = nullptr;
    QPushButton *m_pBtnOK = nullptr;
};

#endif // QADDTOOLWIDGET_H
