#ifndef PRESETFIXTURE_H
#define PRESETFIXTURE_H

// What the preset-dialog tests share: mouse events as the teacher makes them, the answer to
// the colour dialog, and the dialogs opened the way the main window opens them.
#include "configfixture.h"
#include "qcustlistwidget.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace PresetUi {

// The presets a second manager of Options.so finds stored for Guest: what a dialog's Ok wrote.
// The caller owns the records.
template<class T, class Options>
QList<T *> readStoredPresets(OptionsGetInterface entry, Options *(IOptionsMgr::*options)())
{
    OptionsSession second(entry);
    QList<T *> list;
    if (second->load("Guest", "") == 0)
        (second.get()->*options)()->readPresets(list);
    return list;
}

// A move without a pressed button, as mouse tracking sees it.
// The dialog's push button with this text; null when it has none.
inline QPushButton *buttonWithText(QWidget *dialog, const QString &text)
{
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

inline void hover(QWidget *w, QPoint pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

inline void press(QWidget *w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Moves onto the point and presses there, as a click on a colour cell is made.
inline void pick(QWidget *w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    hover(w, pos);
    press(w, pos, button);
}

// The centre of grid cell (0-29) of the grid at origin.
inline QPoint cellCentre(int cell, QPoint origin = QPoint(180, 50))
{
    return origin + QPoint(5 + 22 * (cell % 6) + 9, 5 + 22 * (cell / 6) + 9);
}

inline QPoint moreBox(QPoint origin = QPoint(180, 50))
{
    return origin + QPoint(160, 100);
}

// Answers the next colour dialog with colour (an invalid colour cancels it); counts the
// dialogs answered.
class ColorAnswer : public QObject
{
public:
    explicit ColorAnswer(const QColor &answer) : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            ++answered;
            opened = dialog->currentColor();
            if (m_answer.isValid()) {
                dialog->setCurrentColor(m_answer);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        m_timer.start(0);
    }
    int answered = 0;
    QColor opened; // the colour the dialog showed first

private:
    QColor m_answer;
    QTimer m_timer;
};

// Makes row current through the list, as a click on the row does.
inline void selectRow(QCustListWidget *list, int row)
{
    list->setCurrentRow(row);
}

// The icon a list row shows now, as an image.
inline QImage rowIcon(QCustListWidget *list, int row, QSize size)
{
    const QIcon icon = list->item(row)->data(Qt::DecorationRole).value<QIcon>();
    return icon.pixmap(size).toImage();
}

} // namespace PresetUi

#endif // PRESETFIXTURE_H
