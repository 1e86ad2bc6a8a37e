#ifndef QTOOLBOXLIST_H
#define QTOOLBOXLIST_H

#include <QList>
#include <QListWidget>
#include <QMap>
#include <QPoint>

class QAction;
class QDrag;
class QImage;
class QPixmap;
class QResourcePreToolBox;

// One section of the preview box: 100 x 75 thumbnails of one kind of resource. A press frames an
// item and shows its menu marker; the menu inserts, renames and deletes; a quick drag carries the
// item onto the drawing view. Every gallery operation goes to the owning box.
class QToolBoxList : public QListWidget
{
    Q_OBJECT
public:
    explicit QToolBoxList(QWidget *parent = nullptr);
    ~QToolBoxList() override;

    void setNewParent(QResourcePreToolBox *owner) { m_pToolBox = owner; }
    // Appends a row showing image, which the list owns from now on; a null image adds nothing.
    void addItemsToWidget(QImage *image, const QString &caption, int xmlIndex);
    void delItemsFromWidget();
    bool isHadSelected() const { return m_bHadSelected; }
    void clearSelectedFocusFrame();
    int getXmlIndex() const;
    void refresh(int row);
    void contextMenu(const QPoint &globalPos);
    bool isCanOperation() const;
    bool isNameExists(const QString &name) const;
    bool renameCaption(const QString &name);
    void showWarning(const QString &message);

    // The drag data for an item index: its decimal text as a stream of Qt 4.4.
    static QByteArray dragPayload(int xmlIndex);
    // The fitting of the thumbnails; null for an empty image.
    static QRect fitRect(QSize imageSize, QRect target);
    // The thumbnail of a row, plain or framed with the menu marker.
    static QPixmap thumbnail(const QImage *image, bool framed);
    // The menu marker's square of a row, in list coordinates.
    QRect markerZone(int row) const;

    int curIndex() const { return m_nCurIndex; }
    bool isPressed() const { return m_bPressed; }
    const QList<QImage *> &images() const { return m_listImages; }

public slots:
    QRect getDestPreViewRect(QSize imageSize, QRect target);
    void slotInsertToPage();
    void slotRename();
    void slotDelResource();
    void DblEditUserName(const QModelIndex &index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createActions();
    bool hasImageAt(int row) const;

    QList<QImage *> m_listImages;
    int m_nCurIndex = -1;
    int m_nLastIndex = 0;
    QMap<int, int> m_mapXmlIndex;
    int m_nItemCount = 0;
    QResourcePreToolBox *m_pToolBox = nullptr;
    QAction *m_pActRename = nullptr;
    QAction *m_pActInsert = nullptr;
    QAction *m_pActDelete = nullptr;
    QDrag *m_pDrag = nullptr;
    QPoint m_ptPress;
    QPoint m_ptMove;
    bool m_bPressed = false;
    bool m_bHadSelected = false;
};

#endif // QTOOLBOXLIST_H
