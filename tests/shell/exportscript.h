#ifndef EXPORTSCRIPT_H
#define EXPORTSCRIPT_H

#include "qexportihrwidget.h"
#include "shelltesthelpers.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Answers the export's dialogs in turn: the page range, the save dialog, then every message box.
class ExportScript : public QObject
{
public:
    ExportScript(QString name, QString filter, QMessageBox::StandardButton replace)
        : m_name(std::move(name)), m_filter(std::move(filter)), m_replace(replace)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto *range = qobject_cast<QExportIHRWIdget *>(modal)) {
                range->btnOk->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                if (!m_filter.isEmpty())
                    dialog->selectNameFilter(m_filter);
                selectFileName(dialog, m_name);
                // Queued: the dialog's own overwrite question runs a nested loop this timer must see.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                boxes.append(box->text());
                if (beforeAnswer)
                    beforeAnswer();
                if (box->button(m_replace))
                    box->button(m_replace)->click();
                else
                    box->buttons().constFirst()->click();
            }
        });
        m_timer.start();
    }
    QStringList boxes;
    // Runs on every message box before it is answered.
    std::function<void()> beforeAnswer;

private:
    QString m_name;
    QString m_filter;
    QMessageBox::StandardButton m_replace;
    QTimer m_timer;
};

#endif // EXPORTSCRIPT_H
