#ifndef SVGTEXTFRAGMENT_H
#define SVGTEXTFRAGMENT_H

#include <QString>

class QTextCursor;
class QTextDocument;

// The rich text that the text editor hands over, as an SVG text fragment:
//
//   <svg><text>
//     <tspan justification="left|right|center|justify" bullet="1|0">      one per paragraph
//       <tspan>
//         <tspan font-family=".." font-size="pt" font-weight="8 x weight" font-style="italic"
//                text-decoration="underline" fill="#rrggbb" baseline-shift="sub|super|middle|top|bottom"
//                indent="n (first run only)">run text</tspan>                  one per run
//       </tspan>
//     </tspan>
//   </text></svg>
//
// The editor and the text object read it here, so that a box shows the same text while it is
// edited and once it is drawn.
namespace SvgTextFragment {

// Inserts the fragment's paragraphs and runs at `cursor`. False when the fragment is no XML
// (nothing is inserted); a fragment without a "text" element inserts nothing.
bool insert(const QString &svg, QTextCursor &cursor);

// A new document (the caller owns it) laid out at `textWidth`; null, with a warning, when the
// fragment is no XML. A fragment without a "text" element gives an empty document.
QTextDocument *toDocument(const QString &svg, qreal textWidth);

// The stored weight is eight times the weight on the old 0-99 scale (400 normal, 600 bold);
// the nearest weight of today's 100-900 scale.
int weightFromStored(int stored);

} // namespace SvgTextFragment

#endif // SVGTEXTFRAGMENT_H
