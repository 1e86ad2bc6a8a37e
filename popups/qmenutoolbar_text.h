#ifndef QMENUTOOLBAR_TEXT_H
#define QMENUTOOLBAR_TEXT_H

#include <QCoreApplication>
#include <QKeySequence>

// The menus' texts share the translation context "this"; shortcuts are parsed from their
// translated text.
inline QString menuText_(const char *text)
{
    return QCoreApplication::translate("this", text);
}

inline QKeySequence menuShortcut_(const char *text)
{
    return QKeySequence(QCoreApplication::translate("this", text));
}

#endif // QMENUTOOLBAR_TEXT_H
