/*
 * Turns the bytes of a small, strict subset of XML into a flat tree that can be walked and
 * queried. parse() keeps the bytes and lets Parser check them in one pass; nodes and attributes go
 * into two arrays, linked by index, and their names and texts are offsets into the kept bytes.
 * Only attribute values holding references are rewritten, into a second buffer, and a negative
 * offset marks those. The query methods read these arrays and make a QString only when asked for
 * one. A refused document leaves the tree empty, so a caller meets either a whole tree or none.
 */
#include "qxmlcompacttree.h"

#include <QStringDecoder>

#include <cstring>

namespace {

// A carriage return is not a blank here, so a document with CR LF line ends is refused wherever
// one stands between tags or attributes.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// Names are ASCII only. The lookups further down compare name bytes as Latin-1 and rely on this.
bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The length of the valid UTF-8 sequence at p of a character that XML allows, or 0.
int utf8Length(const unsigned char *p, const unsigned char *end)
{
    const unsigned char lead = *p;
    int length = 0;
    char32_t c = 0;
    // C0 and C1 could only begin overlong forms, F5 and above only values past U+10FFFF, and 80 to
    // BF are continuation bytes; none of them may lead. ASCII gives 0 too, so callers handle it
    // first.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // Indexed by length: the smallest character that needs that many bytes. E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong; ED A0 80 gives 0xD800, a surrogate, and is refused
    // as well.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
        return 0;
    return length;
}

// The character of the valid UTF-8 sequence of length bytes at p.
char32_t utf8Decode(const unsigned char *p, int length)
{
    static const unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = p[0] & leadMask[length];
    for (int i = 1; i < length; ++i)
        c = (c << 6) | (p[i] & 0x3F);
    return c;
}

// Whether the DOM parser drops a text of valid UTF-8: it keeps only text that QString::trimmed leaves
// non-empty, so every character QChar::isSpace takes (U+00A0, U+2028, U+3000 ...) counts as a blank.
bool blankForDom(const char *from, const char *to)
{
    const auto *p = reinterpret_cast<const unsigned char *>(from);
    const auto *const end = reinterpret_cast<const unsigned char *>(to);
    while (p != end) {
        if (*p < 0x80) {
            if (!isBlank(char(*p)))
                return false;
            ++p;
            continue;
        }
        // The lead byte alone gives the length, with no check against the end. That holds only
        // because plainRun() has already validated these bytes.
        const int length = *p >= 0xF0 ? 4 : *p >= 0xE0 ? 3 : 2;
        if (!QChar::isSpace(utf8Decode(p, length)))
            return false;
        p += length;
    }
    return true;
}

// Whether c may appear in an XML document.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Writes c as one to four bytes, six bits in each continuation byte: U+20AC becomes E2 82 AC.
// There is no range check, as reference() passes on only characters that isXmlChar() takes.
void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

// One pass over the bytes; every refusal returns false at once.
class QXmlCompactTree::Parser
{
public:
    // The pointers go into the tree's own bytes, so m_bytes must be set before a Parser is made
    // and must not change while it runs.
    Parser(QXmlCompactTree &tree, int maxDepth)
        : m_tree(tree), m_begin(tree.m_bytes.constData()), m_p(m_begin), m_end(m_begin + tree.m_bytes.size()),
          m_maxDepth(maxDepth)
    {
    }

    bool run()
    {
        // The declaration is recognised only at the very first byte. After a blank or a byte-order
        // mark it is refused, since element() then finds no name or no "<".
        if (startsWith("<?xml") && !declaration())
            return false;
        skipBlanks();
        if (!element())
            return false;
        skipBlanks();
        // Only blanks may follow the root element; a second root, a comment or stray text leaves
        // m_p short of the end.
        return m_p == m_end;
    }

private:
    bool startsWith(const char *text) const
    {
        const size_t n = std::strlen(text);
        // The length is compared first, so memcmp never reads past the end.
        return size_t(m_end - m_p) >= n && std::memcmp(m_p, text, n) == 0;
    }

    void skipBlanks()
    {
        while (m_p != m_end && isBlank(*m_p))
            ++m_p;
    }

    Span spanOf(const char *from, const char *to) const { return Span {int(from - m_begin), int(to - from)}; }

    // version="1.0", then an optional UTF-8 encoding and standalone, each in either quotes.
    bool declaration()
    {
        m_p += 5;
        const char *const names[] = {"version", "encoding", "standalone"};
        int next = 0;
        for (;;) {
            const char *const before = m_p;
            skipBlanks();
            if (startsWith("?>")) {
                m_p += 2;
                // next counts up as names are accepted, so 0 means that not even the version was
                // given.
                return next > 0;
            }
            // No blank was skipped, so this refuses both "<?xml-stylesheet" and two settings run
            // together.
            if (m_p == before)
                return false;
            const char *const nameStart = m_p;
            while (m_p != m_end && isNameChar(*m_p))
                ++m_p;
            const QByteArray name(nameStart, int(m_p - nameStart));
            // The version comes first; the others may follow in this order.
            while (next < 3 && name != names[next] && next > 0)
                ++next;
            // With version and standalone given, next goes 0, 1, 2, 3: the missing encoding is
            // stepped over. A repeated or misplaced name runs next up to 3, which must be tested
            // before names[next] is read.
            if (next == 3 || name != names[next])
                return false;
            skipBlanks();
            if (m_p == m_end || *m_p != '=')
                return false;
            ++m_p;
            skipBlanks();
            if (m_p == m_end || (*m_p != '"' && *m_p != '\''))
                return false;
            const char quote = *m_p++;
            const char *const valueStart = m_p;
            while (m_p != m_end && *m_p != quote && *m_p != '<' && *m_p != '&')
                ++m_p;
            if (m_p == m_end || *m_p != quote)
                return false;
            const QByteArray value(valueStart, int(m_p - valueStart));
            ++m_p;
            const bool known = (next == 0 && value == "1.0") || (next == 1 && value.toUpper() == "UTF-8")
                || (next == 2 && (value == "yes" || value == "no"));
            if (!known)
                return false;
            ++next;
        }
    }

    // An ASCII name with at most one colon, between two name parts.
    bool name(Span &span)
    {
        const char *const start = m_p;
        if (m_p == m_end || !isNameStart(*m_p))
            return false;
        while (m_p != m_end && isNameChar(*m_p))
            ++m_p;
        if (m_p != m_end && *m_p == ':') {
            ++m_p;
            if (m_p == m_end || !isNameStart(*m_p))
                return false;
            while (m_p != m_end && isNameChar(*m_p))
                ++m_p;
        }
        span = spanOf(start, m_p);
        // A name that ends with the input is refused, so after success m_p can be read. In "a:b:c"
        // m_p stops on the second colon, which the callers then refuse.
        return m_p != m_end;
    }

    // One of the five predefined entities or a character reference, m_p on the "&".
    bool reference(char32_t &c)
    {
        static const struct
        {
            const char *text;
            char value;
        } predefined[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto &entity : predefined) {
            if (startsWith(entity.text)) {
                m_p += std::strlen(entity.text);
                c = char32_t(entity.value);
                return true;
            }
        }
        if (!startsWith("&#"))
            return false;
        m_p += 2;
        // Only a small x starts a hexadecimal reference; a capital X falls through to the digit
        // check and is refused.
        const bool hex = m_p != m_end && *m_p == 'x';
        if (hex)
            ++m_p;
        char32_t value = 0;
        int digits = 0;
        for (; m_p != m_end && *m_p != ';'; ++m_p, ++digits) {
            const char d = *m_p;
            int digit = -1;
            if (d >= '0' && d <= '9')
                digit = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                digit = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                digit = d - 'A' + 10;
            // At most eight digits, leading zeros included, so value cannot overflow 32 bits: the
            // largest hexadecimal one is 0xFFFFFFFF, which isXmlChar() then refuses.
            if (digit < 0 || digits >= 8)
                return false;
            value = value * (hex ? 16 : 10) + char32_t(digit);
        }
        // Refuses a missing ";", an empty "&#;" and characters that XML forbids even as
        // references, such as "&#0;".
        if (m_p == m_end || digits == 0 || !isXmlChar(value))
            return false;
        ++m_p;
        c = value;
        return true;
    }

    // Checks the bytes of an attribute value or a text up to a stop byte, m_p then on it. Literal
    // tabs, line feeds and carriage returns are refused in values, which the parser normalises.
    bool plainRun(char stop, bool inValue, bool &hasReference)
    {
        while (m_p != m_end && *m_p != stop) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c >= 0x80) {
                const int length = utf8Length(
                    reinterpret_cast<const unsigned char *>(m_p), reinterpret_cast<const unsigned char *>(m_end));
                if (length == 0)
                    return false;
                m_p += length;
                continue;
            }
            if (c == '&') {
                // Only noted here; whether the reference is well formed is left to decode(). The
                // flag is never reset, so callers start it at false.
                hasReference = true;
            } else if (c == '<' || c == '\r' || (c < 0x20 && (inValue || c != '\n') && c != '\t')
                || (inValue && c == '\t')) {
                // In a text, tabs and line feeds pass and other control characters do not. A
                // carriage return is refused there too, because a parser would turn it into a line
                // feed while the spans show the raw bytes.
                return false;
            } else if (c == '>' && !inValue && m_p - m_begin >= 2 && m_p[-1] == ']' && m_p[-2] == ']') {
                // XML forbids "]]>" in text. The distance from m_begin is tested before the two
                // bytes in front are read.
                return false;
            }
            ++m_p;
        }
        // Running out of input before the stop byte is a failure, so a value without its closing
        // quote is refused.
        return m_p != m_end;
    }

    // The value between from and m_p with its references replaced, kept after the text's bytes.
    bool decode(const char *from, Span &span)
    {
        QByteArray &out = m_tree.m_decoded;
        const int offset = int(out.size());
        const char *const stop = m_p;
        // m_p goes back to the start because reference() reads from it; the loop ends with m_p on
        // the closing quote again, where attributes() expects it.
        for (m_p = from; m_p != stop;) {
            if (*m_p != '&') {
                out += *m_p++;
                continue;
            }
            char32_t c = 0;
            if (!reference(c) || m_p > stop)
                return false;
            appendUtf8(out, c);
        }
        // Offsets into m_decoded are stored as -1 - offset, so that 0 differs from the first byte
        // of m_bytes: 0 becomes -1 and 5 becomes -6. string() turns them back. An offset also
        // survives the buffer's growth, which a pointer would not.
        span = Span {-1 - offset, int(out.size()) - offset};
        return true;
    }

    bool attributes(Item &item)
    {
        // All attributes of an element are read before any child's, so they lie side by side and a
        // first index with a count describes them.
        item.firstAttribute = int(m_tree.m_attributes.size());
        for (;;) {
            const char *const before = m_p;
            skipBlanks();
            if (m_p == m_end)
                return false;
            // m_p stays on the ">" or "/", which element() reads next without testing for the end.
            if (*m_p == '>' || *m_p == '/')
                return true;
            // Attributes are separated by blanks.
            if (m_p == before)
                return false;
            Attribute attribute;
            if (!name(attribute.name))
                return false;
            skipBlanks();
            if (m_p == m_end || *m_p != '=')
                return false;
            ++m_p;
            skipBlanks();
            if (m_p == m_end || (*m_p != '"' && *m_p != '\''))
                return false;
            const char quote = *m_p++;
            const char *const valueStart = m_p;
            bool hasReference = false;
            if (!plainRun(quote, true, hasReference))
                return false;
            if (hasReference) {
                if (!decode(valueStart, attribute.value))
                    return false;
            } else {
                attribute.value = spanOf(valueStart, m_p);
            }
            ++m_p;
            const QByteArrayView newName(m_begin + attribute.name.offset, attribute.name.size);
            // Refuses a repeated name by comparing with this element's earlier attributes, so a
            // lookup has at most one match. Names are compared as written, prefix included.
            for (int i = item.firstAttribute; i < m_tree.m_attributes.size(); ++i) {
                const Span &other = m_tree.m_attributes[i].name;
                if (newName == QByteArrayView(m_begin + other.offset, other.size))
                    return false;
            }
            m_tree.m_attributes.append(attribute);
            ++item.attributeCount;
        }
    }

    // The root element and everything in it, m_p on its "<"; walked without recursion.
    bool element()
    {
        Node current = kNull;
        int depth = 0;
        // Each round handles one tag, with m_p on its "<", and then the text after it. current is
        // the innermost open element. In "<a>x<b/></a>" the nodes are a = 0, x = 1 and b = 2, and
        // the loop ends when "</a>" sets current back to kNull.
        do {
            if (m_p == m_end || *m_p != '<')
                return false;
            ++m_p;
            if (m_p != m_end && *m_p == '/') {
                const int endTag = int(m_p - 1 - m_begin);
                ++m_p;
                Span closing;
                if (current == kNull || !name(closing))
                    return false;
                // Points at the "<" of the end tag, so the content is the half-open range from
                // contentBegin to here. It is set before the names are compared, which does no
                // harm as a mismatch makes parse() clear everything.
                m_tree.m_items[current].contentEnd = endTag;
                const Span &opening = m_tree.m_items[current].span;
                if (QByteArrayView(m_begin + closing.offset, closing.size)
                    != QByteArrayView(m_begin + opening.offset, opening.size))
                    return false;
                skipBlanks();
                if (m_p == m_end || *m_p != '>')
                    return false;
                ++m_p;
                current = m_tree.m_items[current].parent;
                --depth;
            } else {
                Item item;
                item.element = true;
                if (!name(item.span) || !attributes(item))
                    return false;
                // The root has depth 1, and an element closed by "/>" counts while it is read. A
                // maxDepth of 0 therefore refuses every document.
                if (++depth > m_maxDepth)
                    return false;
                const Node node = m_tree.append(current, item);
                // An element closed by "/>" never becomes current and gets no content range; what
                // follows it belongs to the same parent.
                if (*m_p == '/') {
                    ++m_p;
                    if (m_p == m_end || *m_p != '>')
                        return false;
                    ++m_p;
                    --depth;
                } else {
                    ++m_p;
                    m_tree.m_items[node].contentBegin = int(m_p - m_begin);
                    current = node;
                }
            }
            // After the root has closed there is no parent for a text, so what follows is left for
            // run() to check.
            if (current != kNull && !content(current))
                return false;
        } while (current != kNull);
        return true;
    }

    // The text up to the next "<", kept as a node unless it is only blanks.
    bool content(Node parent)
    {
        const char *const start = m_p;
        bool hasReference = false;
        // Unlike attribute values, a text with any reference refuses the whole document, so a
        // text's span always lies in m_bytes.
        if (!plainRun('<', false, hasReference) || hasReference)
            return false;
        // Comments, CDATA sections and processing instructions are refused, so nothing splits a
        // text: what stands between two tags is at most one node.
        if (m_end - m_p >= 2 && (m_p[1] == '!' || m_p[1] == '?'))
            return false;
        if (!blankForDom(start, m_p)) {
            Item item;
            item.span = spanOf(start, m_p);
            m_tree.append(parent, item);
        }
        return true;
    }

    QXmlCompactTree &m_tree;
    // The order of these members matters: m_p and m_end are initialised from m_begin.
    const char *const m_begin;
    const char *m_p;
    const char *const m_end;
    const int m_maxDepth;
};

// Replaces whatever the tree held, even when the new bytes are refused; false then leaves it
// empty.
bool QXmlCompactTree::parse(const QByteArray &bytes, int maxDepth)
{
    clear();
    // QByteArray shares its data, so this copies no bytes. An array made with fromRawData must
    // therefore outlive the tree.
    m_bytes = bytes;
    // Pages hold about one element per 150 bytes and one attribute per 80.
    m_items.reserve(bytes.size() / 128 + 4);
    m_attributes.reserve(bytes.size() / 64 + 4);
    // A refusal can come after nodes and attributes were already added, so the half-built tree is
    // thrown away.
    if (!Parser(*this, maxDepth).run()) {
        clear();
        return false;
    }
    return true;
}

// A Node is only an index: one kept from before a clear or a new parse may name a different node
// afterwards.
void QXmlCompactTree::clear()
{
    m_bytes.clear();
    m_decoded.clear();
    m_items.clear();
    m_attributes.clear();
}

bool QXmlCompactTree::isEmpty() const
{
    return m_items.isEmpty();
}

int QXmlCompactTree::nodeCount() const
{
    return int(m_items.size());
}

bool QXmlCompactTree::valid(Node node) const
{
    return node >= 0 && node < m_items.size();
}

// Adds item as the last child of parent. Going through lastChild avoids a walk along the siblings,
// and nodes end up in document order, each parent before its children.
QXmlCompactTree::Node QXmlCompactTree::append(Node parent, const Item &item)
{
    const Node node = Node(m_items.size());
    m_items.append(item);
    m_items.last().parent = parent;
    if (parent != kNull) {
        // Taken only after the append above, which may move the array and leave an earlier
        // reference dangling.
        Item &owner = m_items[parent];
        if (owner.lastChild == kNull)
            owner.firstChild = node;
        else
            m_items[owner.lastChild].next = node;
        owner.lastChild = node;
    }
    return node;
}

QXmlCompactTree::Node QXmlCompactTree::root() const
{
    // The root's start tag is the first thing parsed into a node, so it has index 0.
    return m_items.isEmpty() ? kNull : 0;
}

QXmlCompactTree::Node QXmlCompactTree::parent(Node node) const
{
    return valid(node) ? m_items[node].parent : kNull;
}

QXmlCompactTree::Node QXmlCompactTree::firstChild(Node node) const
{
    return valid(node) ? m_items[node].firstChild : kNull;
}

QXmlCompactTree::Node QXmlCompactTree::nextSibling(Node node) const
{
    return valid(node) ? m_items[node].next : kNull;
}

// Walks the siblings from the first, so the cost grows with the position and a loop calling this
// for every child is quadratic. Text nodes count as well.
int QXmlCompactTree::childIndex(Node node) const
{
    int index = 0;
    for (Node child = firstChild(parent(node)); child != kNull && child != node; child = nextSibling(child))
        ++index;
    return index;
}

bool QXmlCompactTree::isElement(Node node) const
{
    return valid(node) && m_items[node].element;
}

// An element holding nothing but blanks, such as "<a> </a>", has no children, because content()
// makes no node for them.
bool QXmlCompactTree::hasChildren(Node node) const
{
    return firstChild(node) != kNull;
}

QString QXmlCompactTree::string(Span span) const
{
    // Reverses what decode() stored: an offset of -6 means byte 5 of m_decoded, while 0 and above
    // count from the start of m_bytes.
    const char *const data
        = span.offset < 0 ? m_decoded.constData() + (-1 - span.offset) : m_bytes.constData() + span.offset;
    // QString::fromUtf8 drops a leading U+FEFF as a byte-order mark; in a value it is a character.
    if (span.size >= 3 && std::memcmp(data, "\xef\xbb\xbf", 3) == 0) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder(QByteArrayView(data, span.size));
    }
    return QString::fromUtf8(data, span.size);
}

QString QXmlCompactTree::name(Node node) const
{
    if (!valid(node))
        return QString();
    return m_items[node].element ? string(m_items[node].span) : QStringLiteral("#text");
}

bool QXmlCompactTree::nameIs(Node node, const QString &name) const
{
    if (!isElement(node))
        return false;
    const Span &span = m_items[node].span;
    // Compares in place without building a QString. Names are never decoded, so their offsets
    // always point into m_bytes.
    return QLatin1String(m_bytes.constData() + span.offset, span.size) == name;
}

// The pointer goes into m_attributes and holds only until the next parse or clear.
const QXmlCompactTree::Attribute *QXmlCompactTree::findAttribute(Node node, const QString &name) const
{
    if (!isElement(node))
        return nullptr;
    const Item &item = m_items[node];
    for (int i = item.firstAttribute; i < item.firstAttribute + item.attributeCount; ++i) {
        const Attribute &attribute = m_attributes[i];
        if (QLatin1String(m_bytes.constData() + attribute.name.offset, attribute.name.size) == name)
            return &attribute;
    }
    return nullptr;
}

bool QXmlCompactTree::hasAttribute(Node node, const QString &name) const
{
    return findAttribute(node, name) != nullptr;
}

// value is left as it was when the attribute is missing, so a caller can preset a default; an
// attribute that is present but empty returns true.
bool QXmlCompactTree::attribute(Node node, const QString &name, QString &value) const
{
    const Attribute *attribute = findAttribute(node, name);
    if (!attribute)
        return false;
    value = string(attribute->value);
    return true;
}

int QXmlCompactTree::attributeCount(Node node) const
{
    return isElement(node) ? m_items[node].attributeCount : 0;
}

QString QXmlCompactTree::attributeName(Node node, int index) const
{
    // attributeCount() is 0 for a text or an invalid node, so this test also guards the read of
    // m_items[node] below.
    if (index < 0 || index >= attributeCount(node))
        return QString();
    return string(m_attributes[m_items[node].firstAttribute + index].name);
}

QString QXmlCompactTree::attributeValue(Node node, int index) const
{
    if (index < 0 || index >= attributeCount(node))
        return QString();
    return string(m_attributes[m_items[node].firstAttribute + index].value);
}

// Gives a text node's own characters, blanks at its ends included. For an element the result is
// empty; its children's texts are not gathered.
QString QXmlCompactTree::text(Node node) const
{
    if (!valid(node) || m_items[node].element)
        return QString();
    return string(m_items[node].span);
}

// Cuts out what lies between the start and end tag of node and keeps both tags: for "<a>x<b/></a>"
// and the root, bytes 3 to 7 go and "<a></a>" remains. A node without a content range, such as a
// text or an element closed by "/>", gives the whole document unchanged.
QByteArray QXmlCompactTree::bytesWithoutContent(Node node) const
{
    if (!valid(node) || m_items[node].contentBegin < 0 || m_items[node].contentEnd < m_items[node].contentBegin)
        return m_bytes;
    const Item &item = m_items[node];
    QByteArray bytes;
    bytes.reserve(m_bytes.size() - (item.contentEnd - item.contentBegin));
    bytes.append(m_bytes.constData(), item.contentBegin);
    bytes.append(m_bytes.constData() + item.contentEnd, m_bytes.size() - item.contentEnd);
    return bytes;
}
