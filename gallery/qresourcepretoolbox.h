#ifndef QRESOURCEPRETOOLBOX_H
#define QRESOURCEPRETOOLBOX_H

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class IDrawFacade;
class IGalleryHost;
class QCustLabel;
class QResourcePreTreeWidget;
class QScrollArea;
class QToolBoxList;
class QVBoxLayout;
struct tagResourceItems;

// The lower pane of the gallery: the shown category's resources in six foldable sections by kind,
// and the gallery operations its lists start, always on the tree's current category.
class QResourcePreToolBox : public QWidget
{
    Q_OBJECT
public:
    enum Section { Picture, Template, Sound, Media, Flash, Teach, SectionCount };

    explicit QResourcePreToolBox(QWidget *parent = nullptr);

    void init(IDrawFacade *facade, QWidget *mainWindow);
    // Refills the lists; the box takes the image of every record it shows and clears the
    // record's pointer, so that the caller frees only what no list took.
    void showResources(QList<tagResourceItems *> &records);
    bool insertResource(int itemIndex);
    // The same at a point of the drawing view; (-1, -1) is the default place.
    bool insertResourceAt(int itemIndex, QPoint pos);
    bool removeResource(int itemIndex);
    bool renameResName(int itemIndex, const QString &name);
    bool findResName(const QString &name);
    bool isCanOperation();
    void refreshAfterRemove();
    void setChildIsDragging(bool dragging) { m_bChildIsDragging = dragging; }
    bool isChildDragging() const { return m_bChildIsDragging; }
    void setCurrentChild(const QString &name) { m_strCurrentChild = name; }
    QString getCurrentChild() const { return m_strCurrentChild; }
    void clearListObjectSelFocusFrame();
    QToolBoxList *getListObject(const QString &name) const;
    void removeToolBoxItem();
    void showToolBoxs();

    // The section for a kind of resource; -1 for kinds no section shows.
    static int sectionOf(int kind);
    QToolBoxList *list(int section) const { return m_lists[section]; }
    QCustLabel *header(int section) const { return m_labels[section]; }
    int sectionHeight(int section) const { return m_nSectionHeight[section]; }
    QWidget *container() const { return m_pContainer; }

public slots:
    void changeListPicture(const QString &text);
    void changeListTemplate(const QString &text);
    void changeListSound(const QString &text);
    void changeListMedia(const QString &text);
    void changeListFlash(const QString &text);
    void changeListTeach(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fold(int section);
    QResourcePreTreeWidget *tree() const;

    QWidget *m_pMainWindow = nullptr;
    IGalleryHost *m_pHost = nullptr;
    QString m_strCurrentChild;
    IDrawFacade *m_pDrawFacade = nullptr;
    bool m_bChildIsDragging = false;
    QVBoxLayout *m_pMainLayout = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *m_pContainer = nullptr;
    QVBoxLayout *m_pContainerLayout = nullptr;
    QVBoxLayout *m_pListLayout = nullptr;
    QCustLabel *m_labels[SectionCount] = {};
    QToolBoxList *m_lists[SectionCount] = {};
    int m_nSectionHeight[SectionCount] = {};
    bool m_bUnfold[SectionCount] = {true, true, true, true, true, true};
};

#endif // QRESOURCEPRETOOLBOX_H
