#ifndef QEDITWIDGET_H
#define QEDITWIDGET_H

#include "tagfloatbtninfo.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QString>

class QFloatToolBar;

// The palette's button strip: its first ten buttons, two to a row. A command key dropped on it
// goes into the mode's saved list at the cell under the drop point; one of its own buttons
// dragged off it leaves the list. While the list holds more than ten buttons the more arrow at
// its foot opens the more-buttons panel.
class QEditWidget : public QDialog
{
public:
    QEditWidget(QWidget *parent, Qt::WindowFlags flags);
    ~QEditWidget() override;

    void setWindow(QDialog *window);
    QDialog *window() const { return m_pWindow; }

    // Fills the working list with the mode's saved list, or its built-in default list when
    // nothing is saved; window mode has none.
    void readBtnList();
    // Writes the working list back, has the palette rebuild its buttons and empties the list.
    void reloadBtn();
    static QPixmap linePixmap();

    // The list position a drop at the point goes to, and where its insertion line stands.
    static int dropPosition(QPoint point);
    static QPoint linePosition(QPoint point);

    // One of the strip's buttons ended its own drag: the release it sends next may remove it.
    void ownButtonDragEnded(const QString &key) { m_strOwnDragKey = key; }

    int m_nSavedCount = 0;
    QList<tagFLOATBTNINFO *> m_listWork;
    QString m_strDragKey;
    int m_nLineX = -40;
    int m_nLineY = -40;
    bool m_bDragLeft = false;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QFloatToolBar *palette() const;
    void clearWork();
    void removeId(unsigned int id);
    void openMorePanel(QPoint global);

    QDialog *m_pWindow = nullptr;
    QString m_strOwnDragKey;
};

#endif // QEDITWIDGET_H
