/*
 * Turns SVG text fragments and QTextDocuments into one-line strings that a test can compare with a
 * plain equality check. Both forms list paragraphs separated by " | ", and within each paragraph
 * its runs with their format and text. Fragments are read back through the XML tree, documents
 * through their blocks and text fragments. Nothing here changes its input or keeps state.
 */
#ifndef FRAGMENTDESCRIPTION_H
#define FRAGMENTDESCRIPTION_H

#include <QDomDocument>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

// Compact descriptions, so that a test compares fragments element by element and attribute by
// attribute, and documents paragraph by paragraph and run by run, never as raw text.
namespace FragmentDescription {

// The attributes of an element, sorted; "x" and "y" depend on the layout and show by name only.
inline QString attributes(const QDomElement &element)
{
    QStringList list;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr attr = map.item(i).toAttr();
        if (attr.name() == QLatin1String("x") || attr.name() == QLatin1String("y"))
            list << attr.name();
        else
            list << attr.name() + '=' + attr.value();
    }
    // The attribute map promises no order, so sorting is what makes equal elements give equal
    // strings.
    list.sort();
    return list.join(',');
}

// "P(...) R(...)'text' | P(...) ..." for a fragment; "" for an empty text, "!" for no XML.
inline QString ofFragment(const QString &svg)
{
    if (svg.isEmpty())
        return QString();
    QDomDocument document;
    if (!document.setContent(svg))
        return QStringLiteral("!");
    QStringList paragraphs;
    // Without a text element under the root this is a null element, the loop does not run, and the
    // result is empty just as for an empty fragment.
    const QDomElement text = document.documentElement().firstChildElement(QStringLiteral("text"));
    for (QDomNode p = text.firstChild(); !p.isNull(); p = p.nextSibling()) {
        QString out = QStringLiteral("P(%1)").arg(attributes(p.toElement()));
        // A paragraph holds a line element, which holds the runs. Only the first child of the
        // paragraph is read as a line. For example, a paragraph with one run of size 14 gives
        // "P(bullet=0,justification=left) R(font-size=14)'Old text'".
        const QDomNode line = p.firstChild();
        for (QDomNode r = line.firstChild(); !r.isNull(); r = r.nextSibling())
            out += QStringLiteral(" R(%1)'%2'").arg(attributes(r.toElement()), r.toElement().text());
        paragraphs << out;
    }
    return paragraphs.join(QStringLiteral(" | "));
}

// A property is listed only if it was set, so bold switched off explicitly differs from bold never
// mentioned. The order is fixed by the code, which makes sorting needless.
inline QString ofFormat(const QTextCharFormat &f)
{
    QStringList list;
    if (f.hasProperty(QTextFormat::FontFamilies))
        list << "family=" + f.fontFamilies().toStringList().join('/');
    if (f.hasProperty(QTextFormat::FontPointSize))
        list << "size=" + QString::number(f.fontPointSize());
    if (f.hasProperty(QTextFormat::FontWeight))
        list << "weight=" + QString::number(f.fontWeight());
    if (f.hasProperty(QTextFormat::FontItalic))
        list << "italic=" + QString::number(f.fontItalic());
    // Underlining can be stored under either property, so both are asked.
    if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline))
        list << "underline=" + QString::number(f.fontUnderline());
    if (f.hasProperty(QTextFormat::FontStrikeOut))
        list << "strike=" + QString::number(f.fontStrikeOut());
    if (f.foreground().style() != Qt::NoBrush)
        list << "fg=" + f.foreground().color().name(QColor::HexArgb);
    if (f.hasProperty(QTextFormat::TextVerticalAlignment))
        list << "valign=" + QString::number(f.verticalAlignment());
    return list.join(',');
}

// "B(align,indent,list) F(...)'text' | B(...)" for a document.
inline QString ofDocument(const QTextDocument *document)
{
    QStringList blocks;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        // A list shows as style#count, where count covers the whole list and not just this block:
        // a circle list of three items gives "-2#3" at each of them.
        QString list = QStringLiteral("none");
        if (block.textList())
            list = QString::number(block.textList()->format().style()) + '#'
                + QString::number(block.textList()->count());
        // An unset alignment would read as left, so "-" keeps the two apart.
        QString out = QStringLiteral("B(align=%1,indent=%2,list=%3)")
                          .arg(b.hasProperty(QTextFormat::BlockAlignment) ? QString::number(int(b.alignment())) : "-")
                          .arg(b.indent())
                          .arg(list);
        // An empty paragraph has no fragments and shows as its B(...) part alone. The two-argument
        // arg() fills both places at once, so a %1 inside the format or the text is not replaced.
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            out += QStringLiteral(" F(%1)'%2'").arg(ofFormat(it.fragment().charFormat()), it.fragment().text());
        blocks << out;
    }
    return blocks.join(QStringLiteral(" | "));
}

} // namespace FragmentDescription

#endif // FRAGMENTDESCRIPTION_H
