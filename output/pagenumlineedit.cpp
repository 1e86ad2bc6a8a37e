/*
 * Remembers the text present at focus-in or at the last accepted Return, and restores it at
 * focus-out.
 */
#include "pagenumlineedit.h"

#include <QValidator>

PageNumLineEdit::PageNumLineEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::returnPressed, this, &PageNumLineEdit::handleReturnPressed);
}

void PageNumLineEdit::focusInEvent(QFocusEvent *event)
{
    m_strSaved = text();
    QLineEdit::focusInEvent(event);
}

void PageNumLineEdit::focusOutEvent(QFocusEvent *event)
{
    // setText clears the modified flag, so only the user's own typing is undone.
    if (isModified() && !hasAcceptableInput())
        setText(m_strSaved);
    QLineEdit::focusOutEvent(event);
}

void PageNumLineEdit::handleReturnPressed()
{
    m_strSaved = text();
}
