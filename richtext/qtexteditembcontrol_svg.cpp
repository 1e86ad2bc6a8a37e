// The SVG text fragment: the writer and the reader of the text box's document.
#include "fontweights.h"
#include "qtexteditctrl.h"
#include "qtexteditembcontrol.h"
#include "safenumbers.h"
#include "svgtextfragment.h"
#include "textblocks.h"
#include "xmlstream/qxmlstream.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace {

// XML 1.0 cannot carry these characters, and the DOM writes them raw: a fragment holding one
// would parse nowhere. They are left out of the written text.
bool isXmlChar(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x20)
        return u == 0x09 || u == 0x0A || u == 0x0D;
    // The test sees single UTF-16 units and lets surrogates through, so characters made of a
    // surrogate pair keep both halves.
    return u != 0xFFFE && u != 0xFFFF;
}

QString xmlSafe(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (isXmlChar(c))
            out.append(c);
    }
    return out;
}

QString familyOf(const QTextCharFormat &format)
{
    // Only the first family counts; a format without families gives an empty string, which the
    // caller takes as the cue for its fallback.
    return format.fontFamilies().toStringList().value(0);
}

} // namespace

QString QTextEditEmbControl::getSvg()
{
    return changeTextToSvg(m_pTextEdit);
}

QString QTextEditEmbControl::emitAlignment(Qt::Alignment alignment)
{
    // The first matching flag wins, and an alignment with no horizontal flag gives an empty
    // string.
    if (alignment & Qt::AlignLeft)
        return QStringLiteral("left");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("justify");
    return QString();
}

bool QTextEditEmbControl::emitCharFormatStyle(QXmlStream *xml, QDomNode node, const QTextCharFormat &format)
{
    QString family = familyOf(format);
    if (family.isEmpty())
        family = familyOf(m_cusFormat);
    // A run without a family takes the one of m_cusFormat, and the size below falls back the same
    // way; if neither format has a size, 0 is written.
    xml->setNodeAttribute(node, QStringLiteral("font-family"), family);

    int size = 0;
    if (format.hasProperty(QTextFormat::FontPointSize))
        size = SafeNumbers::toInt(format.fontPointSize());
    else if (m_cusFormat.hasProperty(QTextFormat::FontPointSize))
        size = SafeNumbers::toInt(m_cusFormat.fontPointSize());
    xml->setNodeAttribute(node, QStringLiteral("font-size"), size);

    if (format.hasProperty(QTextFormat::FontWeight)) {
        const int old = FontWeights::toOld(format.fontWeight());
        // A toOld() result of 50 is written as 400 and 75 as 600; 0 is written as 400 too.
        xml->setNodeAttribute(node, QStringLiteral("font-weight"), old == 0 ? 400 : old * 8);
    }
    if (format.hasProperty(QTextFormat::FontItalic) && format.fontItalic())
        xml->setNodeAttribute(node, QStringLiteral("font-style"), QStringLiteral("italic"));

    // The attribute carries a single value, and each later test overwrites the earlier one: a run
    // both underlined and struck out is written as "line-through" only.
    QString decoration;
    // An explicit underline style decides over the plain flag, and only a single underline counts;
    // a wave underline writes nothing.
    const bool underline = format.hasProperty(QTextFormat::TextUnderlineStyle)
        ? format.underlineStyle() == QTextCharFormat::SingleUnderline
        : format.boolProperty(QTextFormat::FontUnderline);
    if (underline)
        decoration = QStringLiteral("underline");
    if (format.hasProperty(QTextFormat::FontOverline) && format.fontOverline())
        decoration = QStringLiteral("overline");
    if (format.hasProperty(QTextFormat::FontStrikeOut) && format.fontStrikeOut())
        decoration = QStringLiteral("line-through");
    if (!decoration.isEmpty())
        xml->setNodeAttribute(node, QStringLiteral("text-decoration"), decoration);

    // A run without a foreground brush gets no fill attribute, so the fragment does not fix a
    // colour the text never had.
    if (format.foreground().style() != Qt::NoBrush)
        xml->setNodeAttribute(node, QStringLiteral("fill"), format.foreground().color().name());

    static const QStringList Shifts {QStringLiteral("super"), QStringLiteral("sub"), QStringLiteral("middle"),
        QStringLiteral("top"), QStringLiteral("bottom")};
    const int vertical = format.verticalAlignment();
    // AlignNormal is 0 and writes nothing, so the list starts at 1: AlignSubScript is 2 and picks
    // "sub". A value past the end of the list gives an empty string.
    if (vertical != QTextCharFormat::AlignNormal)
        xml->setNodeAttribute(node, QStringLiteral("baseline-shift"), Shifts.value(vertical - 1));
    return true;
}

QString QTextEditEmbControl::changeTextToSvg(QTextEdit *edit)
{
    QTextDocument *document = edit->document();
    // Text of nothing but white space is written as an empty string, which setSvg() in turn
    // ignores.
    if (document->toPlainText().trimmed().isEmpty())
        return QString();

    QXmlStream xml;
    if (!xml.createXmlStream(QStringLiteral("svg"))) {
        qWarning("create xml stream error!");
        return QString();
    }
    const QDomNode text = xml.newChildNode(xml.getRootNode(), QStringLiteral("text"), QString());
    // The font the application has set for this widget's class; empty paragraphs below take their
    // family and size from it.
    const QFont widgetFont = QApplication::font(edit);

    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Each text block becomes a paragraph tspan holding one line tspan, and the runs go inside
        // that line. A block wrapped on screen still has a single line here.
        const QDomNode paragraph = xml.newChildNode(text, QStringLiteral("tspan"), QString());
        const QDomNode line = xml.newChildNode(paragraph, QStringLiteral("tspan"), QString());
        const QTextBlockFormat blockFormat = block.blockFormat();
        xml.setNodeAttribute(paragraph, QStringLiteral("justification"), emitAlignment(blockFormat.alignment()));
        const bool listed = block.textList() != nullptr;
        xml.setNodeAttribute(paragraph, QStringLiteral("bullet"), listed ? QStringLiteral("1") : QStringLiteral("0"));

        // The indent; a large first run of an unindented list item carries one level more.
        auto indentOf = [&](bool first, const QTextCharFormat &format) {
            // A run without its own size is judged by the size in m_cusFormat, so a list item in a
            // large default size also gets the extra level.
            qreal size
                = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : m_cusFormat.fontPointSize();
            if (first && listed && blockFormat.indent() == 0 && size >= TextBlocks::LargeListSize)
                return 1;
            return blockFormat.indent();
        };

        // An empty block has no fragments to loop over. One run without text is written for it, so
        // the blank line and its format remain in the fragment.
        if (block.begin().atEnd()) {
            QTextCharFormat format = block.charFormat();
            format.setFontFamilies(QStringList {widgetFont.family()});
            format.setFontPointSize(widgetFont.pointSize());
            const QDomNode run = xml.newChildNode(line, QStringLiteral("tspan"), QString());
            xml.setNodeAttribute(run, QStringLiteral("indent"), indentOf(true, format));
            emitCharFormatStyle(&xml, run, format);
            continue;
        }
        bool first = true;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QDomNode run = xml.newChildNode(line, QStringLiteral("tspan"), xmlSafe(fragment.text()));
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            // The position is that of the cursor placed at the run's start, in viewport
            // coordinates, so x and y reflect the current layout and scrolling.
            const QRect rect = edit->cursorRect(cursor);
            xml.setNodeAttribute(run, QStringLiteral("x"), rect.x());
            xml.setNodeAttribute(run, QStringLiteral("y"), rect.y());
            // This is the number of characters in the document's run, counted before xmlSafe()
            // drops any, and not a drawn width.
            xml.setNodeAttribute(run, QStringLiteral("textLength"), fragment.length());
            xml.setNodeAttribute(run, QStringLiteral("indent"), indentOf(first, format));
            emitCharFormatStyle(&xml, run, format);
            // Only the first run of a block can carry the raised list indent; the others take the
            // block's own.
            first = false;
        }
    }
    return xml.getXmlStream();
}

void QTextEditEmbControl::setSvg(const QString &svg)
{
    if (svg.isEmpty())
        return;
    // This cursor belongs to the document, apart from the one the user sees. Nothing is cleared
    // here; the reader is handed the very start of the document.
    QTextCursor cursor(m_pTextEdit->document());
    cursor.movePosition(QTextCursor::Start);
    // One edit block with the text area's signals held: the box applies its list rule and
    // refits once at the end, not after every run (a long text would take quadratic time).
    bool read = false;
    {
        const QSignalBlocker blocker(m_pTextEdit);
        cursor.beginEditBlock();
        read = SvgTextFragment::insert(svg, cursor);
        // The edit block has to close while the blocker is still in scope, since closing it
        // reports the change. Outside that scope the connected slots would run in addition to the
        // call below.
        cursor.endEditBlock();
    }
    // A fragment that cannot be read is reported only after the edit block is closed, so the
    // document is not left in the middle of an edit.
    if (!read) {
        qWarning("error to load xml stream!");
        return;
    }
    // Called directly because the blocked signal never reached this slot; it applies the list
    // indent and then refits the box.
    textChanged();
}
