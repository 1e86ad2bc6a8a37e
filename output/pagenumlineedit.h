#ifndef PAGENUMLINEEDIT_H
#define PAGENUMLINEEDIT_H

#include <QLineEdit>

// The preview's page-number field: a number it does not accept is replaced by the last good
// one when the field loses focus.
class PageNumLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit PageNumLineEdit(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void handleReturnPressed();

private:
    QString m_strSaved;
};

#endif // PAGENUMLINEEDIT_H
