// The SVG text fragment: the writer and the reader of the text box's document.
#include "fontweights.h"
#include "qtexteditctrl.h"
#include "qtexteditembcontrol.h"
#include "safenumbers.h"
#include "textblocks.h"
#include "xmlstream/qxmlstream.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace {

// An indent beyond this many levels is damage: no editor makes one.
constexpr int MaxIndent = 100;

// XML 1.0 cannot carry these characters, and the DOM writes them raw: a fragment holding one
// would parse nowhere. They are left out of the written text.
bool isXmlChar(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x20)
        return u == 0x09 || u == 0x0A || u == 0x0D;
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
    return format.fontFamilies().toStringList().value(0);
}

QString attribute(const QDomNode &node, const QString &name, bool &present)
{
    const QDomElement element = node.toElement();
    present = element.hasAttribute(name);
    return present ? element.attribute(name) : QString();
}

QTextCharFormat readCharFormat(const QDomNode &run)
{
    QTextCharFormat format;
    bool present = false;
    QString value = attribute(run, QStringLiteral("font-family"), present);
    if (present)
        format.setFontFamilies(QStringList {value});
    value = attribute(run, QStringLiteral("font-size"), present);
    if (present) {
        const double size = value.toDouble();
        if (size > 0 && SafeNumbers::isSane(size))
            format.setFontPointSize(size);
    }
    value = attribute(run, QStringLiteral("font-weight"), present);
    if (present)
        format.setFontWeight(FontWeights::toQt(value.toInt() / 8));
    value = attribute(run, QStringLiteral("font-style"), present);
    if (present)
        format.setFontItalic(value == QLatin1String("italic"));
    value = attribute(run, QStringLiteral("text-decoration"), present);
    if (present)
        format.setFontUnderline(value == QLatin1String("underline"));
    value = attribute(run, QStringLiteral("fill"), present);
    if (present) {
        const QColor color = QColor::fromString(value);
        if (color.isValid())
            format.setForeground(QBrush(color));
    }
    value = attribute(run, QStringLiteral("baseline-shift"), present);
    if (present) {
        static const QStringList Shifts {QStringLiteral("super"), QStringLiteral("sub"), QStringLiteral("middle"),
            QStringLiteral("top"), QStringLiteral("bottom")};
        const int index = Shifts.indexOf(value);
        if (index >= 0)
            format.setVerticalAlignment(QTextCharFormat::VerticalAlignment(index + 1));
    }
    return format;
}

} // namespace

QString QTextEditEmbControl::getSvg()
{
    return changeTextToSvg(m_pTextEdit);
}

QString QTextEditEmbControl::emitAlignment(Qt::Alignment alignment)
{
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
    xml->setNodeAttribute(node, QStringLiteral("font-family"), family);

    int size = 0;
    if (format.hasProperty(QTextFormat::FontPointSize))
        size = SafeNumbers::toInt(format.fontPointSize());
    else if (m_cusFormat.hasProperty(QTextFormat::FontPointSize))
        size = SafeNumbers::toInt(m_cusFormat.fontPointSize());
    xml->setNodeAttribute(node, QStringLiteral("font-size"), size);

    if (format.hasProperty(QTextFormat::FontWeight)) {
        const int old = FontWeights::toOld(format.fontWeight());
        xml->setNodeAttribute(node, QStringLiteral("font-weight"), old == 0 ? 400 : old * 8);
    }
    if (format.hasProperty(QTextFormat::FontItalic) && format.fontItalic())
        xml->setNodeAttribute(node, QStringLiteral("font-style"), QStringLiteral("italic"));

    QString decoration;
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

    if (format.foreground().style() != Qt::NoBrush)
        xml->setNodeAttribute(node, QStringLiteral("fill"), format.foreground().color().name());

    static const QStringList Shifts {QStringLiteral("super"), QStringLiteral("sub"), QStringLiteral("middle"),
        QStringLiteral("top"), QStringLiteral("bottom")};
    const int vertical = format.verticalAlignment();
    if (vertical != QTextCharFormat::AlignNormal)
        xml->setNodeAttribute(node, QStringLiteral("baseline-shift"), Shifts.value(vertical - 1));
    return true;
}

QString QTextEditEmbControl::changeTextToSvg(QTextEdit *edit)
{
    QTextDocument *document = edit->document();
    if (document->toPlainText().trimmed().isEmpty())
        return QString();

    QXmlStream xml;
    if (!xml.createXmlStream(QStringLiteral("svg"))) {
        qWarning("create xml stream error!");
        return QString();
    }
    const QDomNode text = xml.newChildNode(xml.getRootNode(), QStringLiteral("text"), QString());
    const QFont widgetFont = QApplication::font(edit);

    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QDomNode paragraph = xml.newChildNode(text, QStringLiteral("tspan"), QString());
        const QDomNode line = xml.newChildNode(paragraph, QStringLiteral("tspan"), QString());
        const QTextBlockFormat blockFormat = block.blockFormat();
        xml.setNodeAttribute(paragraph, QStringLiteral("justification"), emitAlignment(blockFormat.alignment()));
        const bool listed = block.textList() != nullptr;
        xml.setNodeAttribute(paragraph, QStringLiteral("bullet"), listed ? QStringLiteral("1") : QStringLiteral("0"));

        // The indent; a large first run of an unindented list item carries one level more.
        auto indentOf = [&](bool first, const QTextCharFormat &format) {
            qreal size
                = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : m_cusFormat.fontPointSize();
            if (first && listed && blockFormat.indent() == 0 && size >= TextBlocks::LargeListSize)
                return 1;
            return blockFormat.indent();
        };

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
            const QRect rect = edit->cursorRect(cursor);
            xml.setNodeAttribute(run, QStringLiteral("x"), rect.x());
            xml.setNodeAttribute(run, QStringLiteral("y"), rect.y());
            xml.setNodeAttribute(run, QStringLiteral("textLength"), fragment.length());
            xml.setNodeAttribute(run, QStringLiteral("indent"), indentOf(first, format));
            emitCharFormatStyle(&xml, run, format);
            first = false;
        }
    }
    return xml.getXmlStream();
}

void QTextEditEmbControl::setSvg(const QString &svg)
{
    if (svg.isEmpty())
        return;
    QXmlStream xml;
    if (!xml.loadFromXmlStream(svg)) {
        qWarning("error to load xml stream!");
        return;
    }
    const QDomNode text = xml.getChildNode(xml.getRootNode(), QStringLiteral("text"));
    if (text.isNull())
        return;

    const int n = xml.getChildNodesCount(text);
    QTextCursor cursor(m_pTextEdit->document());
    cursor.movePosition(QTextCursor::Start);
    // One edit block with the text area's signals held: the box applies its list rule and
    // refits once at the end, not after every run (a long text would take quadratic time).
    {
        const QSignalBlocker blocker(m_pTextEdit);
        cursor.beginEditBlock();
        QDomNode paragraph = xml.getFirstChildNode(text);
        for (int i = 0; i < n && !paragraph.isNull(); ++i, paragraph = xml.getNextNode(paragraph)) {
            // A new paragraph would otherwise stay in the list of the one before it.
            if (QTextList *list = cursor.currentList())
                list->remove(cursor.block());
            QTextBlockFormat blockFormat;
            bool present = false;
            const QString justification = attribute(paragraph, QStringLiteral("justification"), present);
            if (justification == QLatin1String("left"))
                blockFormat.setAlignment(Qt::AlignLeft);
            else if (justification == QLatin1String("right"))
                blockFormat.setAlignment(Qt::AlignRight);
            else if (justification == QLatin1String("center"))
                blockFormat.setAlignment(Qt::AlignHCenter);
            else if (justification == QLatin1String("justify"))
                blockFormat.setAlignment(Qt::AlignJustify);
            cursor.setBlockFormat(blockFormat);
            const QString bullet = attribute(paragraph, QStringLiteral("bullet"), present);

            const QDomNode line = xml.getFirstChildNode(paragraph);
            const int m = line.isNull() ? 0 : xml.getChildNodesCount(line);
            QDomNode run = xml.getFirstChildNode(line);
            for (int j = 0; j < m && !run.isNull(); ++j, run = xml.getNextNode(run)) {
                const QTextCharFormat format = readCharFormat(run);
                const QString indent = attribute(run, QStringLiteral("indent"), present);
                if (present && j == 0) {
                    const int level = indent.toInt();
                    blockFormat.setIndent(level >= 0 && level <= MaxIndent ? level : 0);
                    cursor.setBlockFormat(blockFormat);
                }
                cursor.setCharFormat(format);
                const QString value = xml.getNodeStringValue(run);
                if (!value.isEmpty())
                    cursor.insertText(value);
            }

            if (bullet == QLatin1String("1")) {
                cursor.beginEditBlock();
                QTextListFormat list;
                list.setStyle(QTextListFormat::ListCircle);
                cursor.createList(list);
                cursor.endEditBlock();
            }
            if (i < n - 1)
                cursor.insertBlock();
        }
        cursor.endEditBlock();
    }
    textChanged();
}
