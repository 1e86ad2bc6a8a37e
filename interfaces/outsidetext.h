#ifndef OUTSIDETEXT_H
#define OUTSIDETEXT_H

#include "printabletext.h"

#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTextDocument>

// Text from outside the program (a path, a file or folder name, a page title, a category or
// resource name, a link target, a server's reply) in message boxes, labels and tool tips. Qt
// guesses whether such a text is markup, and a guessed one loads pictures from disk and opens
// links: every box and label that shows one shows it as plain text, by the rules here. The rule
// for a name within a message's text, shown(), is in printabletext.h, where code without widgets
// (the question before a replace) reaches it too.
namespace OutsideText {

// Characters of one line of a box: only a text from outside that was not cut makes one longer,
// and the box would grow past the screen.
constexpr int MaxLine = 1000;

namespace Detail {

// Every line of text no longer than MaxLine.
inline QString fitted(const QString &text)
{
    if (text.size() <= MaxLine)
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = cutInMiddle(line, MaxLine);
    return lines.join(QLatin1Char('\n'));
}

} // namespace Detail

// A label that shows its text as it is: never markup, never a picture, never a link.
inline void makePlain(QLabel *label)
{
    label->setTextFormat(Qt::PlainText);
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(
        label->textInteractionFlags() & ~(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
}

inline void setPlainText(QLabel *label, const QString &text)
{
    makePlain(label);
    label->setText(text);
}

// Every label of a message box shows its text as it is, and no line runs off the screen. Called
// once the box's texts are set: its informative label is made when that text is.
inline void makePlain(QMessageBox *box)
{
    box->setTextFormat(Qt::PlainText);
    box->setText(Detail::fitted(box->text()));
    if (!box->informativeText().isEmpty())
        box->setInformativeText(Detail::fitted(box->informativeText()));
    const QList<QLabel *> labels = box->findChildren<QLabel *>();
    for (QLabel *label : labels)
        makePlain(label);
}

// A tool tip that shows an outside text as it is: a tool tip guesses markup as a label does.
inline QString toolTip(const QString &outside)
{
    return Qt::convertFromPlainText(shown(outside), Qt::WhiteSpaceNormal);
}

// An outside text in a window title as it is: Qt reads "[*]" in a title as the place of the
// modified mark, and shows "[*][*]" as "[*]".
inline QString inTitle(const QString &outside)
{
    return shown(outside).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

// QMessageBox::warning with every text shown as it is; the same answer.
inline QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(QMessageBox::Warning, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    makePlain(&box);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace OutsideText

#endif // OUTSIDETEXT_H
