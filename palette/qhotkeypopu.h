#ifndef QHOTKEYPOPU_H
#define QHOTKEYPOPU_H

#include "qpopupclock.h"

#include <QDialog>
#include <QPoint>
#include <QRect>

class QDrapButton;
class QMenuPopu;
class QMimeData;

// The menu's panel of the four keys Esc, Enter, Page Up and Page Down: a click on a row closes
// the panel and the menu and has the palette type the key; a row dragged onto the strip adds
// its button there.
class QHotKeyPopu : public QDialog
{
    Q_OBJECT
public:
    explicit QHotKeyPopu(QMenuPopu *parent);

    void creatMenuButton();
    void setBtnFlat(bool esc, bool enter, bool pageUp, bool pageDown, bool, bool, bool, bool, bool, bool, bool, bool);
    // Clears the highlight and the buttons' pressed and raised state; paints nothing.
    void updateBtn();

    // The drag payload of a key, and the key of a payload: empty for another format or a
    // damaged payload.
    static QMimeData *dragData(const QString &key);
    static QString dragKey(const QMimeData *data);

    QPoint m_ptPress;
    QPressTime m_timePress;
    QString m_strDragKey;
    QString m_strDragIcon;
    bool m_bDragArmed = false;
    QMenuPopu *m_pMenuPopu = nullptr;
    QDrapButton *m_pBtnEsc = nullptr;
    QDrapButton *m_pBtnEnter = nullptr;
    QDrapButton *m_pBtnPageUp = nullptr;
    QDrapButton *m_pBtnPageDown = nullptr;
    QRect m_rectHover;

public slots:
    void hideWindow();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QDrapButton *rowButton(int row) const;
};

#endif // QHOTKEYPOPU_H
