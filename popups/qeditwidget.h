#ifndef QEDITWIDGET_H
#define QEDITWIDGET_H

#include <QWidget>

class QDialog;

// The palette's button strip, parent of its first ten tool buttons. Stand-in form: it keeps its
// palette; drops and the more marker come with the popup family, so buttons beyond the tenth
// are built but not yet reachable.
class QEditWidget : public QWidget
{
    Q_OBJECT
public:
    QEditWidget(QWidget *parent, Qt::WindowFlags flags);
    void setWindow(QDialog *window) { m_pWindow = window; }
    QDialog *window() const { return m_pWindow; }

private:
    QDialog *m_pWindow = nullptr;
};

#endif // QEDITWIDGET_H
