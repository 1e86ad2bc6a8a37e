/*
 * Builds the login dialog by hand, with fixed pixel positions laid over a background picture, and
 * runs the login itself. The button, the Return key and a click area under the button all end in
 * accept(), which normalises the name, digests the password and asks the draw facade. The dialog
 * closes with success when the facade answers 0 or when no facade was set; otherwise it stays open
 * for another try.
 */
#include "qloadwindow.h"

#include "idrawfacade.h"
#include "md5.h"
#include "qcustbutton.h"
#include "shellboxes.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>

QLoadWindow::QLoadWindow(QWidget *parent, Qt::WindowFlags f) : QDialog(parent, f)
{
    setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMouseTracking(true);
    const QSize desk = ShellBoxes::desktopSize();
    // Centred on the desktop: 1920 x 1080 puts the 419 x 274 window at (750, 403).
    setGeometry((desk.width() - 419) / 2, (desk.height() - 274) / 2, 419, 274);

    const QPixmap picture(QStringLiteral(":/loadwindow.png"));
    if (!picture.isNull()) {
        // The mask cuts the window to the picture's own shape. If the picture fails to load, the
        // dialog stays a plain rectangle and still works.
        setMask(picture.mask());
        QPalette pal = palette();
        pal.setBrush(QPalette::All, QPalette::Window, QBrush(picture));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    setFocusPolicy(Qt::StrongFocus);

    auto makeLabel = [this](const char *name, int y) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(180, y, 80, 20);
        label->setStyleSheet(QStringLiteral("color: rgb(139, 135, 130);"));
        label->setLayoutDirection(Qt::RightToLeft);
        label->setAlignment(Qt::AlignVCenter);
        return label;
    };
    lbUser = makeLabel("lbUser", 179);
    leUser = new QLineEdit(this);
    leUser->setObjectName(QStringLiteral("leUser"));
    leUser->setGeometry(267, 178, 123, 19);
    leUser->setFrame(false);
    lbPassword = makeLabel("lbPassword", 206);
    lePassword = new QLineEdit(this);
    lePassword->setObjectName(QStringLiteral("lePassword"));
    lePassword->setGeometry(267, 206, 123, 19);
    lePassword->setEchoMode(QLineEdit::Password);
    lePassword->setFrame(false);

    auto makeButton = [this](const char *name, int x) {
        auto *button = new QCustButton(this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(x, 239, 76, 22);
        button->setIconSize(QSize(72, 18));
        button->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);\nbackground-color: rgb(156, 156, 156);"));
        return button;
    };
    btLoad = makeButton("btLoad", 318);
    btCancel = makeButton("btCancel", 220);

    setWindowTitle(QCoreApplication::translate("LoadWindow", "Load Window"));
    lbUser->setText(QCoreApplication::translate("LoadWindow", "User Name"));
    lbPassword->setText(QCoreApplication::translate("LoadWindow", "Password"));

    connect(btLoad, &QPushButton::clicked, this, &QLoadWindow::accept);
    connect(btCancel, &QPushButton::clicked, this, &QLoadWindow::reject);
    leUser->setFocus();
}

// The guest test is case-sensitive while the administrator test is not: "ADMINISTRATOR" becomes
// "Administrator", but "Guest" falls through to the last return with *guest false and so needs a
// password check.
QString QLoadWindow::normalisedUser(const QString &typed, bool *guest)
{
    *guest = typed.isEmpty() || typed == QLatin1String("guest");
    if (*guest)
        return QStringLiteral("Guest");
    if (typed.compare(QLatin1String("administrator"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Administrator");
    return typed;
}

void QLoadWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape is swallowed, because QDialog would answer it by rejecting the dialog.
    if (event->key() == Qt::Key_Escape)
        return;
    if (event->key() == Qt::Key_Return) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void QLoadWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        // A QRect made of two points includes both corners, so this takes x 343 to 414. It starts
        // at y 262, just under the buttons, which end at y 260.
        if (QRect(QPoint(343, 262), QPoint(414, 279)).contains(p)) {
            accept();
            return;
        }
        if (QRect(QPoint(245, 262), QPoint(316, 279)).contains(p)) {
            reject();
            return;
        }
    }
    QDialog::mouseReleaseEvent(event);
}

void QLoadWindow::accept()
{
    if (!m_pDrawFacade) {
        QDialog::accept();
        return;
    }
    bool guest = false;
    const QString user = normalisedUser(leUser->text(), &guest);
    // A guest logs in with an empty password string, whatever the password field holds. A refusal
    // leaves the dialog open without a message.
    if (guest) {
        if (m_pDrawFacade->load(user, QString()) == 0)
            QDialog::accept();
        return;
    }
    // Blanks around the password are dropped before the digest, so " abc " and "abc" log in alike.
    const QString digest = MD5(lePassword->text().trimmed()).toString();
    const int result = m_pDrawFacade->load(user, digest);
    if (result == 0) {
        QDialog::accept();
        return;
    }
    QString text;
    if (result == 1)
        text
            = QCoreApplication::translate("QLoadWindow", "Wrong user name, please key-in the correct user name again!");
    else if (result == 2)
        text = QCoreApplication::translate("QLoadWindow", "Wrong password, please key-in the correct password!");
    else
        text = QCoreApplication::translate("QLoadWindow", "the user information was failed!");
    ShellBoxes::showOk(this, QMessageBox::Warning, text, QCoreApplication::translate("QLoadWindow", "OK"));
    // The focus moves after the message box has returned, so the user can retype the field that
    // was refused at once.
    if (result == 1)
        leUser->setFocus();
    else if (result == 2)
        lePassword->setFocus();
}
