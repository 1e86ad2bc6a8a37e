#ifndef QLOADWINDOW_H
#define QLOADWINDOW_H

#include <QDialog>

class IDrawFacade;
class QCustButton;
class QLabel;
class QLineEdit;

// The login window: a shaped, frameless dialog that turns the typed name and password into a
// login of the drawing core's options manager.
class QLoadWindow : public QDialog
{
    Q_OBJECT
public:
    explicit QLoadWindow(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    void setDrawFacade(IDrawFacade *facade) { m_pDrawFacade = facade; }

    // The name the options manager is asked for: "Guest" for an empty name or "guest",
    // "Administrator" for any spelling of it, else the name as typed.
    static QString normalisedUser(const QString &typed, bool *guest);

    QLabel *lbUser = nullptr;
    QLineEdit *leUser = nullptr;
    QLabel *lbPassword = nullptr;
    QLineEdit *lePassword = nullptr;
    QCustButton *btLoad = nullptr;
    QCustButton *btCancel = nullptr;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void accept() override;

private:
    IDrawFacade *m_pDrawFacade = nullptr;
};

#endif // QLOADWINDOW_H
