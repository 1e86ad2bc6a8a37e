#ifndef TEXTBLOCKS_H
#define TEXTBLOCKS_H

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

// Small questions about paragraphs that the editor asks in several places.
namespace TextBlocks {

// From this point size on, a list paragraph carries one extra indent level so its bullet has room.
constexpr int LargeListSize = 36;

// The point size of the paragraph's first run, or 0 when it has none.
inline qreal firstFragmentPointSize(const QTextBlock &block)
{
    const QTextBlock::iterator it = block.begin();
    if (it.atEnd())
        return 0;
    return it.fragment().charFormat().fontPointSize();
}

inline bool hasFirstFragment(const QTextBlock &block)
{
    return !block.begin().atEnd();
}

inline void setIndent(QTextCursor cursor, int indent)
{
    QTextBlockFormat format = cursor.blockFormat();
    format.setIndent(indent);
    cursor.setBlockFormat(format);
}

} // namespace TextBlocks

#endif // TEXTBLOCKS_H
