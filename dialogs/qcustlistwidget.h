#ifndef QCUSTLISTWIDGET_H
#define QCUSTLISTWIDGET_H

#include <QListWidget>
#include <QPixmap>

// The preset list of the preset dialogs: one icon per preset, the current one framed.
class QCustListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit QCustListWidget(QWidget *parent);
    ~QCustListWidget() override;

    // Makes a copy of pixmap framed in the highlight colour the icon of item; row is unused.
    void refresh(int row, QListWidgetItem *item, const QPixmap &pixmap);
};

#endif // QCUSTLISTWIDGET_H
