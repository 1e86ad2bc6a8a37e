#ifndef QHYPERLINKWIDGET_H
#define QHYPERLINKWIDGET_H

#include <QDialog>
#include <QFileInfoList>
#include <QList>
#include <QModelIndex>
#include <QPixmap>

class IDrawFacade;
class IDrawPage;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QTreeWidget;
struct tagHyperlink;

// The "Hyperlink" dialog: collects a link to a web page, a page of the document, a file on disk
// or an attachment. It only reads the document; the caller applies the link it returns.
class QHyperLinkWidget : public QDialog
{
    Q_OBJECT
public:
    explicit QHyperLinkWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QHyperLinkWidget() override;

    void setDrawFacade(IDrawFacade *facade);
    void init(QWidget *owner);
    void setPageItem();
    void setTreeWidgetItem();
    bool setHyperlink(tagHyperlink *link);
    bool getHyperlink(tagHyperlink *link);
    void setIndex();

    // The document's attachment folder, with its trailing "/".
    QString attachmentFolder() const;

public slots:
    void slotOk();
    void slotCancel();
    void slotDelete();
    void slotBrowse();
    void getItemInfo();
    void getListInfo(QListWidgetItem *item);
    void changeText(const QString &text);
    void changeIndex(const QModelIndex &index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    enum Kind { WebPage = 0, Page = 1, HardDisk = 2, Attachment = 3 };

    void buildControls();
    // The OK rule of the kind now shown.
    void applyOkRule();
    bool hardDiskFileUsable() const;
    void tellAttachedName(const QString &source, const QString &stored);
    bool attachmentRowUsable() const;
    QString currentAttachmentPath() const;

    IDrawFacade *m_pFacade = nullptr;
    QWidget *m_pOwner = nullptr;
    // The live pages of the document, in tree order.
    QList<IDrawPage *> m_pages;
    int m_nSelectedPage = -1;
    QPixmap m_preview;
    QFileInfoList m_attachments;
    QFileInfoList m_previousAttachments;
    QStandardItemModel *m_pAttachModel = nullptr;
    // Where the copied file went, once the document took it.
    QString m_strAttachedPath;

    QListWidget *listWidget = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QWidget *webPageWidget = nullptr;
    QWidget *pageWidget = nullptr;
    QWidget *hardDiskWidget = nullptr;
    QWidget *attachWidget = nullptr;
    QLabel *labAddreass = nullptr;
    QLineEdit *ledAddress = nullptr;
    QLabel *labNote = nullptr;
    QLabel *labSelectPage = nullptr;
    QTreeWidget *trePage = nullptr;
    QLabel *labPagePre = nullptr;
    QLabel *labFilePath = nullptr;
    QLineEdit *ledFilePath = nullptr;
    QPushButton *btnBrowse = nullptr;
    QLabel *labLink = nullptr;
    QRadioButton *rabShortcut = nullptr;
    QRadioButton *rabCopyAtta = nullptr;
    QTableView *tableAttach = nullptr;
    QGroupBox *groupBox = nullptr;
    QLabel *labActication = nullptr;
    QRadioButton *radIcon = nullptr;
    QRadioButton *rabObject = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnOk = nullptr;
};

#endif // QHYPERLINKWIDGET_H
