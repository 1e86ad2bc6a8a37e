#include "svgtextfragment.h"

#include "fontweights.h"
#include "safenumbers.h"
#include "xmlstream/qxmlstream.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

// An indent beyond this many levels is damage: no editor makes one, and the layout would run
// far off the page.
constexpr int MaxIndent = 100;

// `present` tells a missing attribute from an empty one, as both return an empty string. It is
// overwritten by each call, so test it before reading the next attribute.
QString attribute(const QXmlStream &xml, const QDomNode &node, const QString &name, bool &present)
{
    present = xml.isNodeAttributeExist(node, name);
    return present ? node.toElement().attribute(name) : QString();
}

Qt::Alignment alignmentOf(const QString &justification, bool &known)
{
    known = true;
    if (justification == QLatin1String("left"))
        return Qt::AlignLeft;
    if (justification == QLatin1String("right"))
        return Qt::AlignRight;
    if (justification == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (justification == QLatin1String("justify"))
        return Qt::AlignJustify;
    known = false;
    return Qt::Alignment();
}

// `known` has to be checked: AlignNormal, returned for an unmatched string, is also a valid
// alignment. Matching is exact and case-sensitive.
QTextCharFormat::VerticalAlignment verticalOf(const QString &shift, bool &known)
{
    known = true;
    if (shift == QLatin1String("sub"))
        return QTextCharFormat::AlignSubScript;
    if (shift == QLatin1String("super"))
        return QTextCharFormat::AlignSuperScript;
    if (shift == QLatin1String("middle"))
        return QTextCharFormat::AlignMiddle;
    if (shift == QLatin1String("top"))
        return QTextCharFormat::AlignTop;
    if (shift == QLatin1String("bottom"))
        return QTextCharFormat::AlignBottom;
    known = false;
    return QTextCharFormat::AlignNormal;
}

// The character format of one run, from the attributes it has.
QTextCharFormat runFormat(const QXmlStream &xml, const QDomNode &run)
{
    QTextCharFormat format;
    bool present = false;
    QString value = attribute(xml, run, QStringLiteral("font-family"), present);
    if (present)
        format.setFontFamilies({value});
    value = attribute(xml, run, QStringLiteral("font-size"), present);
    if (present) {
        bool ok = false;
        const double size = value.toDouble(&ok);
        if (ok && size > 0 && SafeNumbers::isSane(size))
            format.setFontPointSize(size);
    }
    value = attribute(xml, run, QStringLiteral("font-weight"), present);
    if (present) {
        bool ok = false;
        const int stored = value.toInt(&ok);
        if (ok)
            format.setFontWeight(SvgTextFragment::weightFromStored(stored));
    }
    value = attribute(xml, run, QStringLiteral("font-style"), present);
    // Any value but "italic" sets italic to false explicitly, whereas a missing attribute leaves
    // the property unset.
    if (present)
        format.setFontItalic(value == QLatin1String("italic"));
    // Only underlining is kept; the other decorations draw plain text.
    value = attribute(xml, run, QStringLiteral("text-decoration"), present);
    if (present)
        format.setFontUnderline(value == QLatin1String("underline"));
    value = attribute(xml, run, QStringLiteral("fill"), present);
    if (present) {
        const QColor color = QColor::fromString(value);
        if (color.isValid())
            format.setForeground(QBrush(color));
    }
    value = attribute(xml, run, QStringLiteral("baseline-shift"), present);
    if (present) {
        bool known = false;
        const QTextCharFormat::VerticalAlignment vertical = verticalOf(value, known);
        if (known)
            format.setVerticalAlignment(vertical);
    }
    return format;
}

} // namespace

namespace SvgTextFragment {

int weightFromStored(int stored)
{
    // Integer division drops the remainder: 400 gives 50, and so does 407.
    return FontWeights::toQt(stored / 8);
}

bool insert(const QString &svg, QTextCursor &cursor)
{
    QXmlStream xml;
    if (!xml.loadFromXmlStream(svg))
        return false;
    const QDomNode text = xml.getChildNodeByNodename(xml.getRootNode(), QStringLiteral("text"));
    const int paragraphs = text.isNull() ? 0 : xml.getChildNodesCount(text);
    QDomNode paragraph = xml.getFirstChildNode(text);
    for (int i = 0; i < paragraphs && !paragraph.isNull(); ++i, paragraph = xml.getNextNode(paragraph)) {
        // A fresh block format also takes the paragraph out of the list of the one before it.
        QTextBlockFormat block;
        bool present = false;
        bool known = false;
        const Qt::Alignment alignment
            = alignmentOf(attribute(xml, paragraph, QStringLiteral("justification"), present), known);
        if (known)
            block.setAlignment(alignment);
        // Set before the runs are read, so the alignment holds even for a paragraph without runs
        // or without a usable indent.
        cursor.setBlockFormat(block);
        const QString bullet = attribute(xml, paragraph, QStringLiteral("bullet"), present);

        const QDomNode runs = xml.getFirstChildNode(paragraph);
        const int count = runs.isNull() ? 0 : xml.getChildNodesCount(runs);
        QDomNode run = xml.getFirstChildNode(runs);
        for (int r = 0; r < count && !run.isNull(); ++r, run = xml.getNextNode(run)) {
            // Indent belongs to the paragraph but is stored on its first run. `block` still
            // carries the alignment, so setting it again keeps both.
            if (r == 0) {
                const QString indent = attribute(xml, run, QStringLiteral("indent"), present);
                bool ok = false;
                const int level = indent.toInt(&ok);
                if (present && ok && level >= 0 && level <= MaxIndent) {
                    block.setIndent(level);
                    cursor.setBlockFormat(block);
                }
            }
            // With no selection this sets the format for text inserted next, so it must precede
            // insertText. It replaces the previous run's format entirely.
            cursor.setCharFormat(runFormat(xml, run));
            const QString value = xml.getNodeStringValue(run);
            if (!value.isEmpty())
                cursor.insertText(value);
        }

        // Must come after the last setBlockFormat, which would take the paragraph out of the list
        // again. Each bulleted paragraph gets a list of its own.
        if (bullet == QLatin1String("1")) {
            cursor.beginEditBlock();
            QTextListFormat list;
            list.setStyle(QTextListFormat::ListCircle);
            cursor.createList(list);
            cursor.endEditBlock();
        }
        // Blocks are inserted only between paragraphs: three paragraphs need two, and one more
        // would leave an empty line at the end.
        if (i + 1 < paragraphs)
            cursor.insertBlock();
    }
    return true;
}

QTextDocument *toDocument(const QString &svg, qreal textWidth)
{
    auto *document = new QTextDocument;
    document->setTextWidth(textWidth);
    QTextCursor cursor(document);
    if (!insert(svg, cursor)) {
        qWarning("error to load Text string!");
        // `cursor` is still in scope here; deleting a QTextDocument detaches its cursors, so the
        // cursor's later destruction does not touch it.
        delete document;
        return nullptr;
    }
    return document;
}

} // namespace SvgTextFragment
