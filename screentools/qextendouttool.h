#ifndef QEXTENDOUTTOOL_H
#define QEXTENDOUTTOOL_H

#include <QDialog>
#include <QList>
#include <QPointer>

struct tagLaunchToolInfo;
class IExtToolOptions;
class QGroupBox;
class QPushButton;
class QTableWidget;

// The External Tool Manager: views, adds, edits and removes the user's external programs.
// Nothing is stored until Close; the close box and Escape drop the edits.
class QExtendOutTool : public QDialog
{
    Q_OBJECT
public:
    QExtendOutTool(QWidget *parent, Qt::WindowFlags flags);
    // The manager owns the records it holds.
    ~QExtendOutTool() override;

    void init(QWidget *mainWindow);
    void loadTool();

    // What the last accepted add or edit dialog handed back.
    void setPending(const QString &name, const QString &path);
    // Whether a record has exactly that path.
    bool hasToolPath(const QString &path) const;
    // Whether a listed tool has this name.
    bool hasToolName(const QString &name) const;
    const QList<tagLaunchToolInfo *> &tools() const { return m_listTools; }

public slots:
    void slotAdd();
    void slotEdit();
    void slotDelete();
    void slotClose();
    void slotCheckClick(bool checked);
    void getItemInfo();
    void getItemInfo(int row, int column);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    void fillRow(int row, const tagLaunchToolInfo &tool);
    void enableRowButtons(bool enabled);

    QPointer<QWidget> m_pMainWindow;
    IExtToolOptions *m_pOptions = nullptr;
    QGroupBox *m_pGroupBox = nullptr;
    QTableWidget *m_pTable = nullptr;
    QPushButton *m_pBtnAdd = nullptr;
    QPushButton *m_pBtnEdit = nullptr;
    QPushButton *m_pBtnDelete = nullptr;
    QPushButton *m_pBtnClose = nullptr;
    QString m_strPendingName;
    QString m_strPendingPath;
    QList<tagLaunchToolInfo *> m_listTools;
    int m_nToolCount = 0;
};

#endif // QEXTENDOUTTOOL_H
