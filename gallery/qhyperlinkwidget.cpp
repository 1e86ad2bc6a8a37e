// The hyperlink dialog: its controls, the page tree, the attachment table and the page preview.
#include "qhyperlinkwidget.h"

#include "attachmentlist.h"
#include "idrawfacade.h"
#include "idrawpage.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>

// The kind icons are built into the static core: registered before the first dialog.
static void initGalleryResources()
{
    // The macro declares an external function, so it has to sit in a free function outside any
    // namespace.
    Q_INIT_RESOURCE(gallery);
}

// Builds no controls: until init runs, the control pointers stay null, which is why paintEvent
// tests listWidget first.
QHyperLinkWidget::QHyperLinkWidget(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    initGalleryResources();
}

QHyperLinkWidget::~QHyperLinkWidget() = default;

// Call this before init, which reads the attachment folder through the facade. Only the pointer is
// stored, so the facade must outlive its use here.
void QHyperLinkWidget::setDrawFacade(IDrawFacade *facade)
{
    m_pFacade = facade;
}

// For a document at "/tmp/doc" this gives "/tmp/doc/attachments/". With no facade it is empty, and
// paths built on it are then bare file names.
QString QHyperLinkWidget::attachmentFolder() const
{
    return m_pFacade ? m_pFacade->getDocPath() + "/attachments/" : QString();
}

// Order matters: setIndex fills the model that buildControls creates, and the connections come
// last so that building the controls triggers no slot. Call it once, before setPageItem,
// setTreeWidgetItem and setHyperlink, which use the controls; a second call would build a second
// set.
void QHyperLinkWidget::init(QWidget *owner)
{
    m_pOwner = owner;
    buildControls();
    m_pages.clear();
    setIndex();

    connect(btnOk, &QPushButton::clicked, this, &QHyperLinkWidget::slotOk);
    connect(btnCancel, &QPushButton::clicked, this, &QHyperLinkWidget::slotCancel);
    connect(btnDelete, &QPushButton::clicked, this, &QHyperLinkWidget::slotDelete);
    connect(btnBrowse, &QPushButton::clicked, this, &QHyperLinkWidget::slotBrowse);
    connect(trePage, &QTreeWidget::itemSelectionChanged, this, &QHyperLinkWidget::getItemInfo);
    connect(listWidget, &QListWidget::itemClicked, this, &QHyperLinkWidget::getListInfo);
    connect(ledAddress, &QLineEdit::textChanged, this, &QHyperLinkWidget::changeText);
    connect(ledFilePath, &QLineEdit::textChanged, this, &QHyperLinkWidget::changeText);
    connect(tableAttach, &QTableView::clicked, this, &QHyperLinkWidget::changeIndex);
    // The row number serves directly as the stack index, so the list and the stack must keep the
    // same order.
    connect(listWidget, &QListWidget::currentRowChanged, stackedWidget, &QStackedWidget::setCurrentIndex);
    // A kind reached with the keyboard gets its OK rule as a click would, so OK never stays
    // enabled for a kind whose input is missing.
    connect(listWidget, &QListWidget::currentRowChanged, this, [this] {
        // This also runs when setHyperlink changes the row from code. The repaint then shows or
        // removes the preview, which paintEvent draws for the Page kind alone.
        applyOkRule();
        update();
    });
}

void QHyperLinkWidget::buildControls()
{
    setWindowTitle(QStringLiteral("Hyperlink"));
    setFixedSize(541, 393);

    listWidget = new QListWidget(this);
    listWidget->setObjectName("listWidget");
    listWidget->setGeometry(10, 10, 151, 271);
    listWidget->setViewMode(QListView::IconMode);
    listWidget->setIconSize(QSize(150, 48));
    listWidget->setGridSize(QSize(150, 65));
    listWidget->setMovement(QListView::Static);
    listWidget->setDragEnabled(false);
    listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The entries must follow the order of the Kind enum, because a list row is read as a Kind.
    // QT_TRANSLATE_NOOP only marks the text for the translation tools; the lookup happens in the
    // loop below, under the same context "this".
    const struct
    {
        const char *text;
        const char *icon;
    } kinds[]
        = {{QT_TRANSLATE_NOOP("this", "Web Page"), ":/webPage.png"}, {QT_TRANSLATE_NOOP("this", "Page"), ":/page.png"},
            {QT_TRANSLATE_NOOP("this", "File from Hard Disks"), ":/hardDiskFile.png"},
            {QT_TRANSLATE_NOOP("this", "Attachment"), ":/attachFile.png"}};
    for (const auto &kind : kinds)
        new QListWidgetItem(
            QIcon(QLatin1String(kind.icon)), QCoreApplication::translate("this", kind.text), listWidget);

    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName("stackedWidget");
    stackedWidget->setGeometry(170, 10, 381, 271);
    // The four pages start without a parent; addWidget makes the stack their owner.
    webPageWidget = new QWidget;
    webPageWidget->setObjectName("webPageWidget");
    pageWidget = new QWidget;
    pageWidget->setObjectName("pageWidget");
    hardDiskWidget = new QWidget;
    hardDiskWidget->setObjectName("hardDiskWidget");
    attachWidget = new QWidget;
    attachWidget->setObjectName("attachWidget");
    for (QWidget *page : {webPageWidget, pageWidget, hardDiskWidget, attachWidget})
        stackedWidget->addWidget(page);

    auto label = [](QWidget *parent, const char *name, const QString &text, QRect rect) {
        auto *l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(rect);
        return l;
    };
    labAddreass
        = label(webPageWidget, "labAddreass", QCoreApplication::translate("this", "Address:"), QRect(10, 10, 200, 20));
    ledAddress = new QLineEdit(webPageWidget);
    ledAddress->setObjectName("ledAddress");
    ledAddress->setGeometry(10, 35, 351, 24);
    labNote = label(webPageWidget, "labNote",
        QCoreApplication::translate(
            "this", "Note: key-in a website or copy a website from your browser\n to the address bar"),
        QRect(10, 70, 361, 40));

    labSelectPage = label(
        pageWidget, "labSelectPage", QCoreApplication::translate("this", "Select Page(s):"), QRect(10, 5, 171, 20));
    trePage = new QTreeWidget(pageWidget);
    trePage->setObjectName("trePage");
    trePage->setGeometry(10, 30, 171, 241);
    trePage->setColumnCount(1);
    trePage->setHeaderLabels({QCoreApplication::translate("HyperLink", "All Pages")});
    trePage->setColumnWidth(0, 180);
    trePage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    labPagePre = label(
        pageWidget, "labPagePre", QCoreApplication::translate("HyperLink", "Page Preview:"), QRect(195, 5, 171, 20));

    labFilePath = label(
        hardDiskWidget, "labFilePath", QCoreApplication::translate("HyperLink", "File Path:"), QRect(10, 10, 200, 20));
    ledFilePath = new QLineEdit(hardDiskWidget);
    ledFilePath->setObjectName("ledFilePath");
    ledFilePath->setGeometry(10, 35, 271, 24);
    btnBrowse = new QPushButton(QCoreApplication::translate("HyperLink", "Browse"), hardDiskWidget);
    btnBrowse->setObjectName("btnBrowse");
    btnBrowse->setGeometry(290, 35, 75, 24);
    labLink = label(
        hardDiskWidget, "labLink", QCoreApplication::translate("HyperLink", "Link Type:"), QRect(10, 75, 200, 20));
    rabShortcut = new QRadioButton(QCoreApplication::translate("HyperLink", "Shortcut"), hardDiskWidget);
    rabShortcut->setObjectName("rabShortcut");
    rabShortcut->setGeometry(10, 100, 200, 22);
    // Radio buttons with one parent exclude each other, so this pair in hardDiskWidget is
    // independent of the Icon and Object pair in groupBox.
    rabShortcut->setChecked(true);
    rabCopyAtta = new QRadioButton(QCoreApplication::translate("HyperLink", "Copy to Attachment"), hardDiskWidget);
    rabCopyAtta->setObjectName("rabCopyAtta");
    rabCopyAtta->setGeometry(10, 125, 200, 22);

    tableAttach = new QTableView(attachWidget);
    tableAttach->setObjectName("tableAttach");
    tableAttach->setGeometry(10, 10, 361, 251);
    m_pAttachModel = new QStandardItemModel(0, 2, this);
    m_pAttachModel->setHorizontalHeaderLabels({tr("File"), tr("Size")});
    tableAttach->setModel(m_pAttachModel);
    tableAttach->verticalHeader()->hide();
    // currentAttachmentPath builds its path from the text in column 0, so an edited cell would
    // point at another file.
    tableAttach->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableAttach->horizontalHeader()->setMinimumSectionSize(50);
    tableAttach->setColumnWidth(0, 240);
    tableAttach->setColumnWidth(1, 110);
    tableAttach->horizontalHeader()->setStretchLastSection(true);

    groupBox = new QGroupBox(this);
    groupBox->setObjectName("groupBox");
    groupBox->setGeometry(10, 293, 521, 51);
    labActication = label(groupBox, "labActication", QCoreApplication::translate("HyperLink", "Activation Type:"),
        QRect(10, 15, 150, 24));
    radIcon = new QRadioButton(QCoreApplication::translate("HyperLink", "Icon"), groupBox);
    radIcon->setObjectName("radIcon");
    radIcon->setGeometry(170, 15, 120, 24);
    radIcon->setChecked(true);
    rabObject = new QRadioButton(QCoreApplication::translate("HyperLink", "Object"), groupBox);
    rabObject->setObjectName("rabObject");
    rabObject->setGeometry(300, 15, 120, 24);

    btnDelete = new QPushButton(QCoreApplication::translate("HyperLink", "Delete Link"), this);
    btnDelete->setObjectName("btnDelete");
    btnDelete->setGeometry(10, 355, 81, 27);
    btnDelete->setEnabled(false);
    btnCancel = new QPushButton(QCoreApplication::translate("HyperLink", "Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setGeometry(360, 355, 81, 27);
    btnOk = new QPushButton(QCoreApplication::translate("HyperLink", "OK"), this);
    btnOk->setObjectName("btnOk");
    btnOk->setGeometry(450, 355, 81, 27);
    btnOk->setEnabled(false);

    // The signals are not connected yet, so the stack is set by hand to match the row. OK stays
    // disabled, as the address is still empty.
    listWidget->setCurrentRow(WebPage);
    stackedWidget->setCurrentIndex(WebPage);
}

// Fills m_pages and the tree in step, so a top-level row number is also the index into m_pages;
// getItemInfo and setHyperlink rely on that. Call it again when the document's pages change, as
// the list keeps plain pointers to them.
void QHyperLinkWidget::setPageItem()
{
    // Deleted pages are not offered: the rows are the live pages, numbered by their place.
    m_pages.clear();
    trePage->clear();
    if (!m_pFacade)
        return;
    const QList<IDrawPage *> &all = m_pFacade->getPagesList();
    QList<QTreeWidgetItem *> items;
    for (IDrawPage *page : all) {
        if (!page || page->isDelete())
            continue;
        // Appending first makes size() the one-based number: with pages A, a deleted B and C, the
        // rows read " 1:  A" and " 2:  C".
        m_pages.append(page);
        items.append(
            new QTreeWidgetItem(QStringList {QStringLiteral(" %1:  ").arg(m_pages.size()) + page->getPageTitle()}));
    }
    trePage->insertTopLevelItems(0, items);
}

// Selecting the first row runs getItemInfo, which sets m_nSelectedPage to 0. Call it after
// setPageItem but before setHyperlink, or it would replace the page the link selected.
void QHyperLinkWidget::setTreeWidgetItem()
{
    if (trePage->topLevelItemCount() > 0)
        trePage->setCurrentItem(trePage->topLevelItem(0));
}

void QHyperLinkWidget::setIndex()
{
    m_attachments = AttachmentList::readFolder(attachmentFolder());
    // The size of the previous list goes to fill together with the new list, so
    // m_previousAttachments may be replaced only afterwards.
    AttachmentList::fill(m_pAttachModel, m_previousAttachments.size(), m_attachments);
    m_previousAttachments = m_attachments;
}

void QHyperLinkWidget::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (!listWidget || listWidget->currentRow() != Page)
        return;
    QPainter painter(this);
    // The coordinates are the dialog's: the stack starts at x 170 and the preview label at 195
    // inside it, which gives 365. The outline runs from x 365 to 530, and the fill from 366 to 529
    // stays inside it.
    painter.drawRect(QRect(QPoint(365, 40), QPoint(529, 279)));
    painter.fillRect(QRect(QPoint(366, 41), QPoint(529, 279)), Qt::gray);
    // No selection is -1, and the upper bound guards against an index left from a longer list; in
    // both cases only the grey box shows.
    if (m_nSelectedPage >= 0 && m_nSelectedPage < m_pages.size()) {
        m_preview = QPixmap(100, 75);
        m_preview.fill(Qt::white);
        {
            // The inner scope ends this painter before m_preview is drawn, since a pixmap must not
            // be drawn while a painter is still active on it.
            QPainter previewPainter(&m_preview);
            m_pages.at(m_nSelectedPage)->drawPreview(&previewPainter, QRectF(0, 0, 100, 75), false);
        }
        // The 100 by 75 pixmap is scaled to 140 by 100. The left edge at 378 leaves 12 pixels on
        // either side within the 164 pixel wide fill.
        painter.drawPixmap(QRect(378, 105, 140, 100), m_preview);
    }
}
