#ifndef MODALANSWERER_H
#define MODALANSWERER_H

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <utility>

// Answers the boxes and file dialogs that a dialog under test runs with exec(): a zero-delay
// timer looks at the active modal widget and answers it as told, keeping each box's text.
class ModalAnswerer : public QObject
{
public:
    ModalAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
        m_timer.start(0);
    }

    QStringList messages; // texts of the boxes answered, in order
    QStringList buttons; // button texts to press in turn; "OK" when empty
    QString filePick; // the path the next file dialog is given; empty cancels it
    int fileDialogs = 0; // file dialogs answered
    // Called once when the dialog run by exec() is the active modal widget.
    std::function<void(QWidget *)> onDialog;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            const QString answer = buttons.isEmpty() ? QStringLiteral("OK") : buttons.takeFirst();
            messages << box->text();
            const QList<QAbstractButton *> list = box->buttons();
            for (QAbstractButton *button : list) {
                if (button->text() == answer) {
                    button->click();
                    return;
                }
            }
            box->reject();
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            ++fileDialogs;
            if (filePick.isEmpty()) {
                files->reject();
            } else {
                // Used once: a dialog that stays open (a folder was entered) is then cancelled.
                files->selectFile(std::exchange(filePick, QString()));
                QMetaObject::invokeMethod(files, "accept");
            }
        } else if (onDialog) {
            // Run from a timer of its own: the polling timer must stay free to answer the boxes
            // the step opens.
            QTimer::singleShot(0, this, [step = std::exchange(onDialog, nullptr), modal] {
                step(modal);
                // A step that failed half-way still ends the dialog, so exec() returns.
                if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialog->isVisible())
                    dialog->reject();
            });
        }
    }

    QTimer m_timer;
};

#endif // MODALANSWERER_H
