#include "qtexteditctrl.h"

#include "qlettrovadialog.h"
#include "qtexteditembcontrol.h"
#include "textblocks.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>

QTextEditCtrl::QTextEditCtrl(QTextEditEmbControl *control, QWidget *parent) : QTextEdit(parent), m_pEmbControl(control)
{
}

void QTextEditCtrl::applyDefaultIfEmpty(const QTextCursor &cursor)
{
    if (m_pDialog && cursor.block().length() <= 1)
        m_pDialog->setDefaultTextCharFormat();
}

void QTextEditCtrl::showEvent(QShowEvent *event)
{
    QTextEdit::showEvent(event);
    // Puts the cursor at the start and gives an empty text the default format.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), QPointF(0, 0), mapToGlobal(QPointF(0, 0)),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    mousePressEvent(&press);
}

void QTextEditCtrl::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    applyDefaultIfEmpty(textCursor());
}

void QTextEditCtrl::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton)
        applyDefaultIfEmpty(textCursor());
}

void QTextEditCtrl::wheelEvent(QWheelEvent *)
{
    // The box shows all of its text; there is nothing to scroll.
}

void QTextEditCtrl::keyPressEvent(QKeyEvent *event)
{
    // The copy moves along with the edits of the key, like any other cursor of the document.
    const QTextCursor before = textCursor();
    QTextEdit::keyPressEvent(event);
    QTextCursor copy = before;

    int s = -1;
    if (event->key() == Qt::Key_Return && copy.block().textList() && TextBlocks::hasFirstFragment(copy.block()))
        s = int(TextBlocks::firstFragmentPointSize(copy.block()));
    applyDefaultIfEmpty(copy);
    if (s >= 1 && s <= TextBlocks::LargeListSize - 1 && copy.charFormat().fontPointSize() >= TextBlocks::LargeListSize
        && copy.blockFormat().indent() == 0) {
        copy.beginEditBlock();
        TextBlocks::setIndent(copy, 1);
        copy.endEditBlock();
    }
}
