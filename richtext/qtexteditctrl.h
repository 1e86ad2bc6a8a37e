#ifndef QTEXTEDITCTRL_H
#define QTEXTEDITCTRL_H

#include <QTextEdit>

class QLettrovaDialog;
class QTextEditEmbControl;

// The text area of the embedded control. It carries Q_OBJECT so that the application font set
// for the class name "QTextEditCtrl" reaches it.
class QTextEditCtrl : public QTextEdit
{
    Q_OBJECT

public:
    explicit QTextEditCtrl(QTextEditEmbControl *control, QWidget *parent = nullptr);

    void setDialog(QLettrovaDialog *dialog) { m_pDialog = dialog; }
    QLettrovaDialog *dialog() const { return m_pDialog; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Text typed into an empty paragraph gets the editor's default format.
    void applyDefaultIfEmpty(const QTextCursor &cursor);

    QTextEditEmbControl *m_pEmbControl = nullptr;
    QLettrovaDialog *m_pDialog = nullptr;
};

#endif // QTEXTEDITCTRL_H
