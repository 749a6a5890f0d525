/*
 * Reads HTML into a small tree of nodes, lets callers change the tree, and writes it back as HTML
 * or plain text. The processor first tries a one-pass reader for simple articles and, when that
 * gives up, runs gumbo and converts its result, so the tree has the same node type either way.
 * Nodes, names, attributes and texts live in one arena per document; replacing the document or its
 * body replaces the arena, and node pointers taken before are dead from then on. Parsing also uses
 * buffers kept per thread, so a parse result has to be converted before the next parse on that
 * thread starts. Walks over the tree keep their own stacks instead of recursing.
 */
#include "JebHTMLProcessor.h"

#include "JebLibUtils.h"

#include <gumbo.h>

#include <QByteArray>
#include <QStringEncoder>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

// ---------------------------------------------------------------- arena

// Blocks of memory handed out in order and given back all at once. A long
// article's tree is many thousand small pieces: one allocation each, and
// freeing them all again, cost more than building the tree itself.
class TJebHTMLArena {
public:
    // expected: the length of the text the tree is built from.
    explicit TJebHTMLArena(qsizetype expected)
        : firstBlock_(std::clamp(size_t(expected) * kBytesPerChar, kSmallBlock, kBlock)) {}
    // Full-size blocks go to the spare list of the thread that destroys the arena, up to
    // kKeptSpare of them; the rest are freed with blocks_. Destructors of the nodes inside are not
    // run.
    ~TJebHTMLArena() {
        auto& spare = SpareBlocks();
        for (TBlock& block : blocks_)
            if (block.Size == kBlock && spare.size() < kKeptSpare)
                spare.push_back(std::move(block.Data));
    }
    TJebHTMLArena(const TJebHTMLArena&) = delete;
    TJebHTMLArena& operator=(const TJebHTMLArena&) = delete;

    // The node is built in place and never destroyed singly, so it may not own anything that needs
    // a destructor; its texts and attributes are arena memory too.
    TJebHTMLNode* NewNode(TJebHTMLNode::TKind kind, uint16_t tag) {
        return new (Take(sizeof(TJebHTMLNode), alignof(TJebHTMLNode)))
            TJebHTMLNode(*this, kind, tag);
    }

    // The array is raw memory without constructed elements: callers fill it by copying and keep
    // count of how many entries are valid.
    TJebHTMLNode::TAttribute* NewAttributes(size_t count) {
        static_assert(std::is_trivially_copyable_v<TJebHTMLNode::TAttribute>);
        return static_cast<TJebHTMLNode::TAttribute*>(
            Take(count * sizeof(TJebHTMLNode::TAttribute), alignof(TJebHTMLNode::TAttribute)));
    }

    // The result stays valid as long as the arena. Since nothing in the arena is overwritten, text
    // may itself be a view into it, such as the old value of the node being changed.
    QStringView Copy(QStringView text) {
        if (text.isEmpty())
            return Empty();
        char16_t* out = TakeChars(size_t(text.size()));
        std::memcpy(out, text.utf16(), size_t(text.size()) * sizeof(char16_t));
        return {out, text.size()};
    }

    // Decoded as QString::fromUtf8 decodes it; plain ASCII without a detour.
    QStringView FromUtf8(const char* data, size_t size) { return Decode<false>(data, size); }
    // A name in lower case, as QString::toLower folds it.
    QStringView LowerFromUtf8(const char* data, size_t size) { return Decode<true>(data, size); }

private:
    // Takes one UTF-16 unit per byte up front and writes ASCII straight into it. The first byte
    // from 0x80 up ends that: the whole input is then decoded again by Qt over the same room, so
    // what the loop wrote so far is simply overwritten.
    template <bool Lower>
    QStringView Decode(const char* data, size_t size) {
        if (size == 0)
            return Empty();
        char16_t* out = TakeChars(size);
        for (size_t i = 0; i < size; ++i) {
            const auto c = static_cast<unsigned char>(data[i]);
            if (c >= 0x80) {
                QString text = QString::fromUtf8(data, qsizetype(size));
                return Decoded(Lower ? text.toLower() : std::move(text), out, size);
            }
            out[i] = Lower && c >= 'A' && c <= 'Z' ? char16_t(c + 32) : char16_t(c);
        }
        return {out, qsizetype(size)};
    }

    struct TBlock {
        std::unique_ptr<std::byte[]> Data;
        size_t Size = 0;
    };

    static constexpr size_t kBlock = size_t{1} << 20;
    // With 8 bytes per character a text of 100 characters gets the minimum of 4096 bytes, one of
    // 1000 gets 8000, and from 131072 characters on the first block is a full one of 1 MiB.
    static constexpr size_t kSmallBlock = size_t{4} << 10;
    // Text, nodes and attributes of a typical article per character of it.
    static constexpr size_t kBytesPerChar = 8;
    static constexpr size_t kKeptSpare = 4;

    // An empty view that still points at something, so that empty texts need no arena memory and
    // their data pointer is not null.
    static QStringView Empty() {
        static const char16_t empty[1] = {0};
        return {empty, 0};
    }

    // Whole blocks kept from documents that went, for the next one: fresh
    // memory of that size costs page faults each time.
    static std::vector<std::unique_ptr<std::byte[]>>& SpareBlocks() {
        thread_local std::vector<std::unique_ptr<std::byte[]>> spare;
        return spare;
    }

    // UTF-16 never takes more units than UTF-8 bytes: the text fits where
    // room was taken, and the rest goes back.
    QStringView Decoded(const QString& text, char16_t* out, size_t taken) {
        std::memcpy(out, text.utf16(), size_t(text.size()) * sizeof(char16_t));
        // Works only because out was the last piece taken: used_ still ends right behind it. For
        // "é", two bytes in UTF-8, two units (4 bytes) were taken and one is used, so used_ goes
        // back by 2.
        used_ -= (taken - size_t(text.size())) * sizeof(char16_t);
        return {out, text.size()};
    }

    char16_t* TakeChars(size_t count) {
        return static_cast<char16_t*>(Take(count * sizeof(char16_t), alignof(char16_t)));
    }

    // Hands out the next aligned piece of the last block. What is left at the end of a block is
    // given up when a request does not fit; earlier blocks are not looked at again.
    void* Take(size_t size, size_t align) {
        // Rounds up to the alignment, which must be a power of two: with used_ 10 and align 8, (10
        // + 7) & ~7 gives 16.
        size_t at = (used_ + align - 1) & ~(align - 1);
        if (blocks_.empty() || at + size > blocks_.back().Size) {
            AddBlock(size);
            at = 0;
        }
        used_ = at + size;
        return blocks_.back().Data.get() + at;
    }

    // The first block has the size estimated from the text, later ones are full blocks. A request
    // larger than that gets a block of exactly its own size, which is full at once, so the next
    // request opens another.
    void AddBlock(size_t atLeast) {
        const size_t size = std::max(blocks_.empty() ? firstBlock_ : kBlock, atLeast);
        auto& spare = SpareBlocks();
        // A spare is taken only for exactly kBlock, the one size the list holds. Its old content
        // is still in it, so memory from Take must not be expected to be zero.
        if (size == kBlock && !spare.empty()) {
            blocks_.push_back({std::move(spare.back()), kBlock});
            spare.pop_back();
        } else {
            blocks_.push_back({std::unique_ptr<std::byte[]>(new std::byte[size]), size});
        }
        used_ = 0;
    }

    size_t firstBlock_;
    std::vector<TBlock> blocks_;
    // Counts bytes in the last block only; AddBlock sets it back to 0.
    size_t used_ = 0;
};

// The tree's links, kept in one place.
struct TJebHTMLTree {
    // The child must not be linked anywhere: its own links are overwritten without telling a
    // former parent or its siblings.
    static void Append(TJebHTMLNode& parent, TJebHTMLNode* child) {
        child->parent_ = &parent;
        child->prev_ = parent.last_;
        child->next_ = nullptr;
        if (parent.last_)
            parent.last_->next_ = child;
        else
            parent.first_ = child;
        parent.last_ = child;
    }

    // The node at must have a parent, which callers check before. Repeated calls with the same at
    // keep the order of the children put in, as each new one lands directly in front of it.
    static void InsertBefore(TJebHTMLNode& at, TJebHTMLNode* child) {
        TJebHTMLNode& parent = *at.parent_;
        child->parent_ = &parent;
        child->next_ = &at;
        child->prev_ = at.prev_;
        if (at.prev_)
            at.prev_->next_ = child;
        else
            parent.first_ = child;
        at.prev_ = child;
    }

    // Takes the node out with its content still below it. Its memory stays in the arena, so the
    // pointer can be linked in again. A node without a parent is left as it is.
    static void Detach(TJebHTMLNode& node) {
        TJebHTMLNode* parent = node.parent_;
        if (!parent)
            return;
        if (node.prev_)
            node.prev_->next_ = node.next_;
        else
            parent->first_ = node.next_;
        if (node.next_)
            node.next_->prev_ = node.prev_;
        else
            parent->last_ = node.prev_;
        node.parent_ = node.prev_ = node.next_ = nullptr;
    }

    // Clears the parent of each child, so that Remove, Unwrap or ReplaceWithHTML on an old child
    // does nothing instead of changing a tree it has left. The siblings stay linked to each other,
    // which the loop itself relies on.
    static void ClearChildren(TJebHTMLNode& node) {
        for (TJebHTMLNode* c = node.first_; c; c = c->next_)
            c->parent_ = nullptr;
        node.first_ = node.last_ = nullptr;
    }

    // Stores the two views without copying them: they must point into the node's arena or at
    // memory that lasts as long. Nor does it look for an attribute of the same name; that is up to
    // the caller.
    static void AddAttribute(TJebHTMLNode& node, QStringView name, QStringView value) {
        if (node.attributeCount_ == node.attributeRoom_) {
            // Room grows 4, 8, 16 and so on. The outgrown array stays in the arena unused until
            // the arena goes, hence ReserveAttributes where the count is known beforehand.
            const uint32_t room = std::max<uint32_t>(4, node.attributeRoom_ * 2);
            TJebHTMLNode::TAttribute* grown = node.arena_->NewAttributes(room);
            std::copy_n(node.attributes_, node.attributeCount_, grown);
            node.attributes_ = grown;
            node.attributeRoom_ = room;
        }
        node.attributes_[node.attributeCount_++] = {name, value};
    }

    // Makes room for exactly count attributes, so that adding that many afterwards needs no second
    // array.
    static void ReserveAttributes(TJebHTMLNode& node, uint32_t count) {
        if (count <= node.attributeRoom_)
            return;
        TJebHTMLNode::TAttribute* room = node.arena_->NewAttributes(count);
        std::copy_n(node.attributes_, node.attributeCount_, room);
        node.attributes_ = room;
        node.attributeRoom_ = count;
    }

    static uint16_t Tag(const TJebHTMLNode& node) { return node.tag_; }
    static void SetName(TJebHTMLNode& node, QStringView name) { node.name_ = name; }
    static void SetTextView(TJebHTMLNode& node, QStringView text) { node.text_ = text; }
};

namespace {

using TTree = TJebHTMLTree;

// Elements that are written as a start tag alone: SerializeInto writes neither an end tag nor
// children for them.
bool IsVoid(uint16_t tag) {
    switch (tag) {
        case GUMBO_TAG_AREA:
        case GUMBO_TAG_BASE:
        case GUMBO_TAG_BR:
        case GUMBO_TAG_COL:
        case GUMBO_TAG_EMBED:
        case GUMBO_TAG_HR:
        case GUMBO_TAG_IMG:
        case GUMBO_TAG_INPUT:
        case GUMBO_TAG_LINK:
        case GUMBO_TAG_META:
        case GUMBO_TAG_PARAM:
        case GUMBO_TAG_SOURCE:
        case GUMBO_TAG_TRACK:
        case GUMBO_TAG_WBR:
        case GUMBO_TAG_KEYGEN:
        case GUMBO_TAG_FRAME:
        case GUMBO_TAG_BASEFONT:
        case GUMBO_TAG_BGSOUND:
            return true;
        default:
            return false;
    }
}

// In these elements the parser does not decode character references, so their text has to be
// written unescaped. Escaped, a script's "a < b" would come back from the next parse as "a &lt;
// b".
bool IsRawText(uint16_t tag) {
    switch (tag) {
        case GUMBO_TAG_SCRIPT:
        case GUMBO_TAG_STYLE:
        case GUMBO_TAG_XMP:
        case GUMBO_TAG_IFRAME:
        case GUMBO_TAG_NOEMBED:
        case GUMBO_TAG_NOFRAMES:
        case GUMBO_TAG_PLAINTEXT:
            return true;
        default:
            return false;
    }
}

// Elements that stand on lines of their own in the plain text. It has no effect on the HTML
// written. Table rows are in the list but cells are not, so the cells of a row share a line.
bool IsBlock(uint16_t tag) {
    switch (tag) {
        case GUMBO_TAG_ADDRESS:
        case GUMBO_TAG_ARTICLE:
        case GUMBO_TAG_ASIDE:
        case GUMBO_TAG_BLOCKQUOTE:
        case GUMBO_TAG_CENTER:
        case GUMBO_TAG_DD:
        case GUMBO_TAG_DIV:
        case GUMBO_TAG_DL:
        case GUMBO_TAG_DT:
        case GUMBO_TAG_FIELDSET:
        case GUMBO_TAG_FIGURE:
        case GUMBO_TAG_FIGCAPTION:
        case GUMBO_TAG_FOOTER:
        case GUMBO_TAG_FORM:
        case GUMBO_TAG_H1:
        case GUMBO_TAG_H2:
        case GUMBO_TAG_H3:
        case GUMBO_TAG_H4:
        case GUMBO_TAG_H5:
        case GUMBO_TAG_H6:
        case GUMBO_TAG_HEADER:
        case GUMBO_TAG_HR:
        case GUMBO_TAG_LI:
        case GUMBO_TAG_MAIN:
        case GUMBO_TAG_NAV:
        case GUMBO_TAG_OL:
        case GUMBO_TAG_P:
        case GUMBO_TAG_PRE:
        case GUMBO_TAG_SECTION:
        case GUMBO_TAG_TABLE:
        case GUMBO_TAG_TR:
        case GUMBO_TAG_UL:
        case GUMBO_TAG_CAPTION:
        case GUMBO_TAG_LISTING:
            return true;
        default:
            return false;
    }
}

// The parser drops one line break directly after these start tags, which the writer makes up for.
// TextInto uses the same test to decide where white space is kept as it stands.
bool KeepsLeadingLineBreak(uint16_t tag) {
    return tag == GUMBO_TAG_PRE || tag == GUMBO_TAG_TEXTAREA || tag == GUMBO_TAG_LISTING;
}

// Known tags by number; the names live as long as the process, so nodes of
// any document and thread can point at them.
QStringView KnownTagName(GumboTag tag) {
    // Filled once on first use, which C++ guards against several threads arriving together, and
    // not changed later. Views into the strings therefore stay valid. Entries from
    // GUMBO_TAG_UNKNOWN on stay empty.
    static const std::vector<QString> names = [] {
        std::vector<QString> all(GUMBO_TAG_LAST);
        for (int t = 0; t < GUMBO_TAG_UNKNOWN; ++t)
            all[size_t(t)] = QString::fromUtf8(gumbo_normalized_tagname(GumboTag(t))).toLower();
        return all;
    }();
    return names[size_t(tag)];
}

// Quotes are escaped only in attribute values, where they would end the value. No-break spaces are
// escaped in both cases.
void EscapeInto(QStringView text, bool attribute, QString& out) {
    const unsigned quotes = attribute ? TJebMarkupEscape::Quotes : 0u;
    // The text is only read during the call: no copy of it is made.
    TJebLibUtils::AppendEscapedMarkup(QString::fromRawData(text.data(), text.size()),
                                      quotes | TJebMarkupEscape::NoBreakSpaces, out);
}

// Writes the start tag; false for a void element, which has no content.
bool OpenTagInto(const TJebHTMLNode& node, QString& out) {
    out += QLatin1Char('<');
    out += node.TagName();
    for (const auto& a : node.Attributes()) {
        out += QLatin1Char(' ');
        out += a.Name;
        out += QLatin1String("=\"");
        EscapeInto(a.Value, true, out);
        out += QLatin1Char('"');
    }
    out += QLatin1Char('>');
    return !IsVoid(TTree::Tag(node));
}

void CommentInto(QStringView text, QString& out) {
    out += QLatin1String("<!--");
    out += text;
    out += QLatin1String("-->");
}

// The content of top, and with outer top itself. Pages nest as deep as they
// like, so the walk keeps a stack of its own.
void SerializeInto(const TJebHTMLNode& top, bool outer, QString& out) {
    // Text, comments and void elements are complete after this switch. For other elements the
    // start tag is now written and the loop below adds the content and the end tag.
    if (outer) {
        switch (top.Kind()) {
            case TJebHTMLNode::TKind::Text:
                EscapeInto(top.Text(), false, out);
                return;
            case TJebHTMLNode::TKind::Comment:
                CommentInto(top.Text(), out);
                return;
            case TJebHTMLNode::TKind::Element:
                if (!OpenTagInto(top, out))
                    return;
                break;
        }
    }
    struct TFrame {
        const TJebHTMLNode* Node;
        const TJebHTMLNode* Next;
        bool Raw;
    };
    // The frame of top comes first, so its Raw flag counts as well: the inner HTML of a script is
    // written unescaped.
    std::vector<TFrame> stack{{&top, top.FirstChild(), IsRawText(TTree::Tag(top))}};
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        if (!frame.Next) {
            // The end tag belongs to an element whose start tag was written. The bottom frame is
            // top, which has one only with outer.
            if (stack.size() > 1 || outer) {
                out += QLatin1String("</");
                out += frame.Node->TagName();
                out += QLatin1Char('>');
            }
            stack.pop_back();
            continue;
        }
        const TJebHTMLNode& child = *frame.Next;
        const bool first = &child == frame.Node->FirstChild();
        // Moved on before the child is handled, because push_back below may move the frames and
        // leave the reference frame invalid.
        frame.Next = child.NextSibling();
        switch (child.Kind()) {
            case TJebHTMLNode::TKind::Text:
                // One extra line break makes up for the one the parser drops. A pre holding
                // "\nabc" is written with two line breaks before abc; the next parse removes the
                // first and gets "\nabc" again. Without it each round trip would lose a line.
                if (first && KeepsLeadingLineBreak(TTree::Tag(*frame.Node)) &&
                    child.Text().startsWith(QLatin1Char('\n')))
                    out += QLatin1Char('\n');
                if (frame.Raw)
                    out += child.Text();
                else
                    EscapeInto(child.Text(), false, out);
                break;
            case TJebHTMLNode::TKind::Comment:
                CommentInto(child.Text(), out);
                break;
            case TJebHTMLNode::TKind::Element:
                if (OpenTagInto(child, out))
                    stack.push_back({&child, child.FirstChild(), IsRawText(TTree::Tag(child))});
                break;
        }
    }
}

bool EndsWithLineBreak(const QString& out) {
    return out.endsWith(QLatin1String("\r\n"));
}

// Ends the current line unless nothing is written yet or a line has just ended. Nested blocks that
// close together therefore give one line break: a p inside a div yields "a\r\n", not two breaks.
void EndLine(QString& out) {
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    if (!out.isEmpty() && !EndsWithLineBreak(out))
        out += QLatin1String("\r\n");
}

void TextOfTextInto(const TJebHTMLNode& node, bool pre, QString& out) {
    if (pre) {
        QString t = node.Text().toString();
        // First down to LF, then up to CRLF: replacing LF directly would turn an existing "\r\n"
        // into "\r\r\n".
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        out += t;
        return;
    }
    // A run of white space becomes one space, and none at the start of the text or of a line. The
    // test looks at what was already written, not at this node, so the run also collapses across
    // nodes: "a " followed by " b" in the next element gives "a b". A no-break space is not in the
    // list and stays.
    for (const QChar c : node.Text()) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            if (!out.isEmpty() && !out.endsWith(QLatin1Char(' ')) && !EndsWithLineBreak(out))
                out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
}

// The outer text of top, with a stack of its own like the writer above.
void TextInto(const TJebHTMLNode& top, QString& out) {
    struct TFrame {
        const TJebHTMLNode* Node;
        const TJebHTMLNode* Next;
        bool Pre;
        bool Block;
    };
    std::vector<TFrame> stack;
    // Text and comments are written at once; an element with content gets a frame.
    const auto enter = [&](const TJebHTMLNode& node, bool pre) {
        if (node.Kind() == TJebHTMLNode::TKind::Comment)
            return;
        if (node.Kind() == TJebHTMLNode::TKind::Text) {
            TextOfTextInto(node, pre, out);
            return;
        }
        const uint16_t tag = TTree::Tag(node);
        // The content of these is not visible text, so the whole subtree is left out by not
        // pushing a frame.
        if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_HEAD ||
            tag == GUMBO_TAG_TITLE)
            return;
        // Unlike EndLine this adds a break even right after another one, so two br in a row leave
        // an empty line.
        if (tag == GUMBO_TAG_BR) {
            while (out.endsWith(QLatin1Char(' ')))
                out.chop(1);
            out += QLatin1String("\r\n");
            return;
        }
        const bool block = IsBlock(tag);
        if (block)
            EndLine(out);
        // Once inside a pre, everything below keeps its white space too.
        stack.push_back({&node, node.FirstChild(), pre || KeepsLeadingLineBreak(tag), block});
    };
    enter(top, false);
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        if (!frame.Next) {
            if (frame.Block)
                EndLine(out);
            stack.pop_back();
            continue;
        }
        const TJebHTMLNode& child = *frame.Next;
        // Has to come before enter, which may push a frame and so invalidate the reference; Pre is
        // passed by value for the same reason.
        frame.Next = child.NextSibling();
        enter(child, frame.Pre);
    }
}

// The lower-case name of an element. For tags gumbo has no number for it is cut out of the source
// text of the start tag: "<My-Box class=x>" gives "my-box". That source is the parser's input
// buffer, so this must run while the parse result is alive.
QStringView ElementName(const GumboElement& e, TJebHTMLArena& arena) {
    if (e.tag != GUMBO_TAG_UNKNOWN && e.tag < GUMBO_TAG_LAST)
        return KnownTagName(e.tag);
    QString raw = QString::fromUtf8(e.original_tag.data, qsizetype(e.original_tag.length));
    if (raw.startsWith(QLatin1Char('<')))
        raw.remove(0, 1);
    // Only the parser's own white space ends the name: "<img\v>" is no img,
    // and an img here would have children.
    qsizetype end = 0;
    while (end < raw.size() && !QStringView(u"\t\n\f\r />").contains(raw.at(end)))
        ++end;
    return arena.Copy(raw.left(end).toLower());
}

// The context a fragment is parsed in for the children of node.
GumboTag ContextTag(const TJebHTMLNode& node) {
    if (!node.IsElement() || node.TagName().isEmpty())
        return GUMBO_TAG_BODY;
    const auto tag = GumboTag(TTree::Tag(node));
    return tag == GUMBO_TAG_UNKNOWN ? GUMBO_TAG_DIV : tag;
}

// The name is a view of the process-wide table and needs no copy.
TJebHTMLNode* NewElement(TJebHTMLArena& arena, GumboTag tag) {
    TJebHTMLNode* node = arena.NewNode(TJebHTMLNode::TKind::Element, uint16_t(tag));
    TTree::SetName(*node, KnownTagName(tag));
    return node;
}

// Makes a text or comment node with its own copy of the text, which may therefore come from a
// buffer about to be reused.
TJebHTMLNode* NewText(TJebHTMLArena& arena, TJebHTMLNode::TKind kind, QStringView text) {
    TJebHTMLNode* node = arena.NewNode(kind, GUMBO_TAG_UNKNOWN);
    TTree::SetTextView(*node, arena.Copy(text));
    return node;
}

// The node without its children; null for the document.
TJebHTMLNode* ConvertOne(const GumboNode* node, TJebHTMLArena& arena) {
    switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_COMMENT: {
            const auto kind = node->type == GUMBO_NODE_COMMENT ? TJebHTMLNode::TKind::Comment
                                                               : TJebHTMLNode::TKind::Text;
            TJebHTMLNode* out = arena.NewNode(kind, GUMBO_TAG_UNKNOWN);
            // gumbo's strings end with a zero, so the length is measured here; a null text becomes
            // an empty one.
            const char* text = node->v.text.text;
            TTree::SetTextView(*out, arena.FromUtf8(text, text ? std::strlen(text) : 0));
            return out;
        }
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement& e = node->v.element;
            TJebHTMLNode* out = arena.NewNode(TJebHTMLNode::TKind::Element, uint16_t(e.tag));
            TTree::SetName(*out, ElementName(e, arena));
            TTree::ReserveAttributes(*out, e.attributes.length);
            for (unsigned i = 0; i < e.attributes.length; ++i) {
                const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
                const QStringView name = arena.LowerFromUtf8(a->name, std::strlen(a->name));
                TTree::AddAttribute(*out, name, arena.FromUtf8(a->value, std::strlen(a->value)));
            }
            return out;
        }
        case GUMBO_NODE_DOCUMENT:
            return nullptr;
    }
    return nullptr;
}

// Tells whether the node is of a kind that has a child list, not whether the list holds anything.
// Only for these kinds may v.element be read.
bool HasChildren(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

// gumbo's subtrees under into, in order, with a stack of our own: a page may
// nest deeper than the thread's stack allows.
void ConvertChildren(const GumboVector& children, TJebHTMLNode& into, TJebHTMLArena& arena) {
    struct TFrame {
        const GumboVector* Children;
        unsigned Next;
        TJebHTMLNode* Into;
    };
    std::vector<TFrame> stack{{&children, 0, &into}};
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        if (frame.Next == frame.Children->length) {
            stack.pop_back();
            continue;
        }
        // The index is raised before the child is converted, as the push below may move the frame.
        // Nodes in one list are handled in order, each with its subtree before the next, so Append
        // keeps document order.
        const auto* child = static_cast<const GumboNode*>(frame.Children->data[frame.Next++]);
        TJebHTMLNode* made = ConvertOne(child, arena);
        if (!made)
            continue;
        TTree::Append(*frame.Into, made);
        if (HasChildren(child))
            stack.push_back({&child->v.element.children, 0, made});
    }
}

TJebHTMLNode* Convert(const GumboNode* node, TJebHTMLArena& arena) {
    TJebHTMLNode* out = ConvertOne(node, arena);
    if (out && HasChildren(node))
        ConvertChildren(node->v.element.children, *out, arena);
    return out;
}

// The parser allocates and frees a great many small blocks; it gets them
// from an arena of the thread that is emptied after each parse and keeps a
// few of its blocks for the next one.
class TGumboArena {
public:
    // The signatures are those gumbo asks for; self is the userdata pointer set in TGumboOutput.
    static void* Allocate(void* self, size_t size) {
        return static_cast<TGumboArena*>(self)->Take(size);
    }
    // Single pieces are not given back. The memory is used again only after Reset.
    static void Free(void*, void*) {}

    // Makes all memory handed out available again, so no gumbo tree from this arena may be in use
    // any more. At most kKeptBlocks blocks are kept.
    void Reset() {
        if (blocks_.size() > kKeptBlocks)
            blocks_.resize(kKeptBlocks);
        current_ = 0;
        used_ = 0;
    }

private:
    struct TBlock {
        std::unique_ptr<std::byte[]> Data;
        size_t Size = 0;
    };

    void* Take(size_t size) {
        // Sizes are rounded up to a multiple of 16, which keeps each piece aligned for gumbo's
        // structures: 20 bytes take 32.
        size = (size + 15) & ~size_t{15};
        // Passes over kept blocks whose remaining room is too small. Once passed, a block is not
        // tried again before the next Reset.
        while (current_ < blocks_.size() && used_ + size > blocks_[current_].Size) {
            ++current_;
            used_ = 0;
        }
        if (current_ == blocks_.size()) {
            // A single request above 1 MiB gets a block of its own size.
            const size_t blockSize = std::max(kBlock, size);
            blocks_.push_back({std::unique_ptr<std::byte[]>(new std::byte[blockSize]), blockSize});
            used_ = 0;
        }
        void* at = blocks_[current_].Data.get() + used_;
        used_ += size;
        return at;
    }

    static constexpr size_t kBlock = size_t{1} << 20;
    static constexpr size_t kKeptBlocks = 16;
    std::vector<TBlock> blocks_;
    size_t current_ = 0;
    size_t used_ = 0;
};

// One parse and the lifetime of its result. The arena and the text buffer are shared by the whole
// thread, and the destructor empties the arena, so two of these must not be alive on one thread at
// the same time.
struct TGumboOutput {
    explicit TGumboOutput(GumboTag context = GUMBO_TAG_LAST) {
        Options.allocator = &TGumboArena::Allocate;
        Options.deallocator = &TGumboArena::Free;
        Options.userdata = &Arena();
        // GUMBO_TAG_LAST is gumbo's value for parsing a whole document; any other tag makes it
        // parse a fragment as the content of that element.
        Options.fragment_context = context;
        Options.max_errors = 0;  // never read
    }
    ~TGumboOutput() {
        // Takes the place of gumbo's own destroy call: the output and its nodes all came from the
        // arena.
        Arena().Reset();
        TrimUtf8();
    }
    TGumboOutput(const TGumboOutput&) = delete;
    TGumboOutput& operator=(const TGumboOutput&) = delete;

    // The lead and the text parsed as one text.
    void Parse(QStringView lead, QStringView text) {
        // gumbo's nodes keep pointers into this buffer for the source of their tags, so it must
        // stay unchanged until the tree is converted.
        std::vector<char>& utf8 = Utf8();
        QStringEncoder encoder(QStringEncoder::Utf8);
        const qsizetype space = encoder.requiredSpace(lead.size() + text.size());
        // Only ever grown here, so size() is the largest need so far, and TrimUtf8 judges by it.
        // How much of the buffer counts for this parse is given by end.
        if (utf8.size() < size_t(space))
            utf8.resize(size_t(space));
        char* end = encoder.appendToBuffer(utf8.data(), lead);
        end = encoder.appendToBuffer(end, text);
        Output = gumbo_parse_with_options(&Options, utf8.data(), size_t(end - utf8.data()));
    }
    static TGumboArena& Arena() {
        thread_local TGumboArena arena;
        return arena;
    }
    // Kept from parse to parse like the arena: a fresh buffer of a long
    // article's size is a large allocation each time, which costs more than
    // the encoding.
    static std::vector<char>& Utf8() {
        thread_local std::vector<char> utf8;
        return utf8;
    }
    static void TrimUtf8() {
        std::vector<char>& utf8 = Utf8();
        if (utf8.size() > kKeptUtf8)
            std::vector<char>().swap(utf8);
    }
    static constexpr size_t kKeptUtf8 = size_t{16} << 20;

    GumboOptions Options = kGumboDefaultOptions;
    GumboOutput* Output = nullptr;
};

// The elements below top in document order, with a stack of its own.
template <typename Visit>
void WalkElementsOf(const TJebHTMLNode& top, const Visit& visit) {
    // One entry per level: the next node to visit there.
    std::vector<const TJebHTMLNode*> stack{top.FirstChild()};
    while (!stack.empty()) {
        const TJebHTMLNode*& next = stack.back();
        if (!next) {
            stack.pop_back();
            continue;
        }
        TJebHTMLNode& child = const_cast<TJebHTMLNode&>(*next);
        // The sibling is chosen before visit is called, so visit may detach or replace the child
        // it is given, but must not detach the sibling after it.
        next = child.NextSibling();
        if (!child.IsElement())
            continue;
        visit(child);
        // Read after visit, so content that visit put into the child is walked as well.
        if (child.FirstChild())
            stack.push_back(child.FirstChild());
    }
}

// Looks at direct children only, not deeper.
TJebHTMLNode* FindChild(const TJebHTMLNode& parent, GumboTag tag) {
    for (TJebHTMLNode* c : parent.Children())
        if (c->IsElement() && TTree::Tag(*c) == tag)
            return c;
    return nullptr;
}

// The fragment's nodes, parsed into the arena; not linked anywhere yet.
std::vector<TJebHTMLNode*> ParseFragment(QStringView html, GumboTag context, QStringView lead,
                                         TJebHTMLArena& arena) {
    std::vector<TJebHTMLNode*> nodes;
    if (html.isEmpty() && lead.isEmpty())
        return nodes;
    TGumboOutput parsed(context);
    // Lead and html reach gumbo as a single text, so an element opened in the lead can go on in
    // the html.
    parsed.Parse(lead, html);
    const GumboNode* root = parsed.Output->root;
    if (root->type != GUMBO_NODE_ELEMENT)
        return nodes;
    // For a fragment gumbo's root is an html element made for the purpose; its children are the
    // fragment itself. They are copied into the arena before parsed goes and takes gumbo's memory
    // with it.
    const GumboVector& children = root->v.element.children;
    nodes.reserve(children.length);
    for (unsigned i = 0; i < children.length; ++i) {
        if (TJebHTMLNode* child = Convert(static_cast<const GumboNode*>(children.data[i]), arena))
            nodes.push_back(child);
    }
    return nodes;
}

// A copy of top in another arena, without the content of skip, whose copy
// is returned through skipCopy.
TJebHTMLNode* CloneInto(TJebHTMLArena& arena, const TJebHTMLNode& top, const TJebHTMLNode* skip,
                        TJebHTMLNode*& skipCopy) {
    // Names, texts and attributes are all copied, since views left pointing into the old arena
    // would dangle once it goes. Only the children are left to the loop below.
    const auto copyOne = [&](const TJebHTMLNode& node) {
        TJebHTMLNode* out = arena.NewNode(node.Kind(), TTree::Tag(node));
        TTree::SetName(*out, arena.Copy(node.TagName()));
        TTree::SetTextView(*out, arena.Copy(node.Text()));
        TTree::ReserveAttributes(*out, uint32_t(node.Attributes().size()));
        for (const auto& a : node.Attributes())
            TTree::AddAttribute(*out, arena.Copy(a.Name), arena.Copy(a.Value));
        if (&node == skip)
            skipCopy = out;
        return out;
    };
    struct TFrame {
        const TJebHTMLNode* Next;
        TJebHTMLNode* Into;
    };
    TJebHTMLNode* root = copyOne(top);
    std::vector<TFrame> stack;
    // The content of skip is left out by never pushing a frame for it; here that is the case where
    // skip is top itself.
    if (&top != skip)
        stack.push_back({top.FirstChild(), root});
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        if (!frame.Next) {
            stack.pop_back();
            continue;
        }
        const TJebHTMLNode& child = *frame.Next;
        frame.Next = child.NextSibling();
        TJebHTMLNode* made = copyOne(child);
        TJebHTMLNode* into = frame.Into;
        TTree::Append(*into, made);
        if (&child != skip && child.FirstChild())
            stack.push_back({child.FirstChild(), made});
    }
    return root;
}

}  // namespace

// ---------------------------------------------------------------- node

size_t TJebHTMLNode::TChildren::size() const {
    // Walks the whole list on each call, so it should not be the condition of a loop.
    size_t count = 0;
    for (const TJebHTMLNode* c = first_; c; c = c->next_)
        ++count;
    return count;
}

// The previous text stays in the arena until the document is replaced.
void TJebHTMLNode::SetText(QStringView text) {
    text_ = arena_->Copy(text);
}

bool TJebHTMLNode::HasAttribute(QStringView name) const {
    for (const auto& a : Attributes())
        if (a.Name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Gives an empty string both for a missing attribute and for an empty value; HasAttribute tells
// the two apart.
QString TJebHTMLNode::Attribute(QStringView name) const {
    for (const auto& a : Attributes())
        if (a.Name.compare(name, Qt::CaseInsensitive) == 0)
            return a.Value.toString();
    return {};
}

void TJebHTMLNode::SetAttribute(QStringView name, QStringView value) {
    for (uint32_t i = 0; i < attributeCount_; ++i) {
        if (attributes_[i].Name.compare(name, Qt::CaseInsensitive) == 0) {
            // An existing attribute keeps its place and its name; only the value changes.
            attributes_[i].Value = arena_->Copy(value);
            return;
        }
    }
    TTree::AddAttribute(*this, arena_->Copy(name.toString().toLower()), arena_->Copy(value));
}

void TJebHTMLNode::RemoveAttribute(QStringView name) {
    // Removes every attribute of that name and closes the gaps, with the order of the others kept.
    // The room stays for later ones.
    TAttribute* end = std::remove_if(
        attributes_, attributes_ + attributeCount_,
        [&](const TAttribute& a) { return a.Name.compare(name, Qt::CaseInsensitive) == 0; });
    attributeCount_ = uint32_t(end - attributes_);
}

QString TJebHTMLNode::InnerHTML() const {
    QString out;
    SerializeInto(*this, false, out);
    return out;
}

QString TJebHTMLNode::OuterHTML() const {
    QString out;
    SerializeInto(*this, true, out);
    return out;
}

QString TJebHTMLNode::OuterText() const {
    QString out;
    TextInto(*this, out);
    // Blocks end with a line break of their own, so the last one would always leave one behind
    // without this.
    while (out.endsWith(QLatin1Char(' ')) || out.endsWith(QLatin1Char('\n')) ||
           out.endsWith(QLatin1Char('\r')))
        out.chop(1);
    return out;
}

void TJebHTMLNode::SetInnerHTML(QStringView html, QStringView lead) {
    // Only unlinks the old children. Their memory stays, so html may still be a view of text
    // inside them while it is parsed.
    TTree::ClearChildren(*this);
    for (TJebHTMLNode* child : ParseFragment(html, ContextTag(*this), lead, *arena_))
        TTree::Append(*this, child);
}

// Returns the first element among the new nodes, or null when they are only text or comments, or
// when this node has no parent. With empty html the node is just removed.
TJebHTMLNode* TJebHTMLNode::ReplaceWithHTML(QStringView html) {
    if (!parent_)
        return nullptr;
    TJebHTMLNode* firstElement = nullptr;
    // Parsed as content of the parent, because that is where the nodes end up.
    for (TJebHTMLNode* n : ParseFragment(html, ContextTag(*parent_), {}, *arena_)) {
        TTree::InsertBefore(*this, n);
        if (!firstElement && n->IsElement())
            firstElement = n;
    }
    TTree::Detach(*this);
    return firstElement;
}

void TJebHTMLNode::Remove() {
    TTree::Detach(*this);
}

void TJebHTMLNode::Unwrap() {
    if (!parent_)
        return;
    // Each Detach moves first_ on to the next child, which ends the loop. The children land in
    // front of this node in their old order and take its place when it is detached.
    while (TJebHTMLNode* child = first_) {
        TTree::Detach(*child);
        TTree::InsertBefore(*this, child);
    }
    TTree::Detach(*this);
}

// Adds the elements below this node in document order, without the node itself, and does not empty
// the list first. An empty name matches all elements.
void TJebHTMLNode::CollectElements(const QString& tagName, QList<TJebHTMLNode*>& into) const {
    const QString lower = tagName.toLower();
    CollectLowerCase(lower, into);
}

// Tag names are stored in lower case, so a plain comparison does.
void TJebHTMLNode::CollectLowerCase(QStringView tagName, QList<TJebHTMLNode*>& into) const {
    WalkElementsOf(*this, [&](TJebHTMLNode& element) {
        if (tagName.isEmpty() || element.name_ == tagName)
            into.append(&element);
    });
}

// The same walk for callers that cannot see the template above.
void TJebHTMLNode::WalkElements(const TJebHTMLNode& top,
                                const std::function<void(TJebHTMLNode&)>& visit) {
    WalkElementsOf(top, visit);
}

// ---------------------------------------------------------------- processor

namespace {

// ------------------------------------------------------ plain articles

// Most articles are paragraphs of text with inline markup, well nested. For
// them the tree the full parser builds is built here in one pass over the
// text, without its UTF-8 copy and its tokenizer: implied html, head and
// body, leading white space dropped, text and elements in body as they come.
// Anything else (other elements, comments, implied end tags, misnesting,
// rarer references, control characters) gives up, and the full parser reads
// the document.
class TPlainArticleReader {
public:
    TPlainArticleReader(QStringView html, TJebHTMLArena& arena)
        : p_(html.utf16()), n_(html.size()), arena_(arena) {}

    // The html element; null when the document is not a plain article.
    TJebHTMLNode* Read() {
        // White space before the first content is dropped by the full parser as well. A text that
        // is empty or has nothing else is left to that parser.
        qsizetype i = 0;
        while (i < n_ && IsSpace(p_[i]))
            ++i;
        if (i == n_)
            return nullptr;
        // From here on nodes are made in the arena even if the reading fails later, so after a
        // null result the arena should be thrown away, as Load does.
        html_ = NewElement(arena_, GUMBO_TAG_HTML);
        TTree::Append(*html_, NewElement(arena_, GUMBO_TAG_HEAD));
        body_ = NewElement(arena_, GUMBO_TAG_BODY);
        TTree::Append(*html_, body_);
        // The body is the bottom entry and is never popped; new nodes go into the last entry.
        stack_.assign(1, body_);
        first_ = true;
        i_ = i;
        while (i_ < n_) {
            const char16_t c = p_[i_];
            if (c == u'<') {
                // Pending text has to be appended before the tag is read, as it belongs in front
                // of a new element or inside the one being closed.
                Flush();
                if (!Tag())
                    return nullptr;
                first_ = false;
            } else if (c == u'&') {
                // Goes into the same buffer as the text around it, so "a&amp;b" becomes one text
                // node "a&b", as with the full parser.
                if (!Reference(text_))
                    return nullptr;
                first_ = false;
            } else {
                const qsizetype start = i_;
                while (i_ < n_ && p_[i_] != u'<' && p_[i_] != u'&' && IsPlain(p_[i_]))
                    ++i_;
                // No progress means a character that is not plain; without this check the outer
                // loop would never end.
                if (i_ == start)
                    return nullptr;
                text_.append(p_ + start, size_t(i_ - start));
                first_ = false;
            }
        }
        // Elements may still be open here. The end of the text closes them, so nothing is left to
        // do but store the last text.
        Flush();
        return html_;
    }

private:
    // Only Void and Script are treated differently by kind below; the special rule for p goes by
    // its tag.
    enum class TKind : uint8_t { Formatting, Phrasing, Paragraph, Void, Script };
    struct TKnown {
        const char16_t* Name;
        GumboTag Tag;
        TKind Kind;
    };

    static bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }
    // Characters the full parser takes as they stand.
    static bool IsPlain(char16_t c) {
        // A carriage return is not accepted, so a text with CRLF line ends goes to the full
        // parser, which turns them into LF.
        if (c < 0x7F)
            return c >= 0x20 || c == u'\t' || c == u'\n';
        // Surrogates are refused too: one emoji is enough to send the document to the full parser.
        if (c < 0xA0 || (c >= 0xD800 && c < 0xE000) || (c >= 0xFDD0 && c <= 0xFDEF))
            return false;
        return c < 0xFFFE;
    }
    // Setting bit 0x20 maps capital letters to small ones, so one range test covers both cases.
    static bool IsAsciiLetter(char16_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; }
    static bool IsAsciiAlnum(char16_t c) { return IsAsciiLetter(c) || (c >= u'0' && c <= u'9'); }
    static bool IsNameChar(char16_t c) {
        return IsAsciiAlnum(c) || c == u'-' || c == u'_' || c == u':' || c == u'.';
    }
    static char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

    // Compares exactly; Name has already put the letters in lower case. Any element not in this
    // table makes the reader give up.
    static const TKnown* Known(QStringView name) {
        static constexpr TKnown known[] = {
            {u"a", GUMBO_TAG_A, TKind::Formatting},
            {u"b", GUMBO_TAG_B, TKind::Formatting},
            {u"big", GUMBO_TAG_BIG, TKind::Formatting},
            {u"code", GUMBO_TAG_CODE, TKind::Formatting},
            {u"em", GUMBO_TAG_EM, TKind::Formatting},
            {u"font", GUMBO_TAG_FONT, TKind::Formatting},
            {u"i", GUMBO_TAG_I, TKind::Formatting},
            {u"s", GUMBO_TAG_S, TKind::Formatting},
            {u"small", GUMBO_TAG_SMALL, TKind::Formatting},
            {u"strike", GUMBO_TAG_STRIKE, TKind::Formatting},
            {u"strong", GUMBO_TAG_STRONG, TKind::Formatting},
            {u"tt", GUMBO_TAG_TT, TKind::Formatting},
            {u"u", GUMBO_TAG_U, TKind::Formatting},
            {u"span", GUMBO_TAG_SPAN, TKind::Phrasing},
            {u"sub", GUMBO_TAG_SUB, TKind::Phrasing},
            {u"sup", GUMBO_TAG_SUP, TKind::Phrasing},
            {u"abbr", GUMBO_TAG_ABBR, TKind::Phrasing},
            {u"cite", GUMBO_TAG_CITE, TKind::Phrasing},
            {u"q", GUMBO_TAG_Q, TKind::Phrasing},
            {u"kbd", GUMBO_TAG_KBD, TKind::Phrasing},
            {u"var", GUMBO_TAG_VAR, TKind::Phrasing},
            {u"samp", GUMBO_TAG_SAMP, TKind::Phrasing},
            {u"mark", GUMBO_TAG_MARK, TKind::Phrasing},
            {u"dfn", GUMBO_TAG_DFN, TKind::Phrasing},
            {u"ins", GUMBO_TAG_INS, TKind::Phrasing},
            {u"del", GUMBO_TAG_DEL, TKind::Phrasing},
            {u"p", GUMBO_TAG_P, TKind::Paragraph},
            {u"br", GUMBO_TAG_BR, TKind::Void},
            {u"img", GUMBO_TAG_IMG, TKind::Void},
            {u"script", GUMBO_TAG_SCRIPT, TKind::Script},
        };
        for (const TKnown& k : known) {
            if (name == QStringView(k.Name))
                return &k;
        }
        return nullptr;
    }

    bool Open(GumboTag tag) const {
        for (const TJebHTMLNode* node : stack_) {
            if (TTree::Tag(*node) == tag)
                return true;
        }
        return false;
    }

    void Flush() {
        if (text_.empty())
            return;
        TJebHTMLNode* node = NewText(arena_, TJebHTMLNode::TKind::Text,
                                     QStringView(text_.data(), qsizetype(text_.size())));
        TTree::Append(*stack_.back(), node);
        text_.clear();
    }

    // A tag name at i_, lower case; false when it is no plain name.
    bool Name(std::u16string& into) {
        // Reading stops after 16 characters. If the name goes on there, the last check fails, as
        // it does when the text ends inside the tag.
        into.clear();
        while (i_ < n_ && IsAsciiAlnum(p_[i_]) && into.size() < 16)
            into.push_back(Lower(p_[i_++]));
        return !into.empty() && i_ < n_ && !IsAsciiAlnum(p_[i_]);
    }

    void SkipSpaces() {
        while (i_ < n_ && IsSpace(p_[i_]))
            ++i_;
    }

    bool Tag() {
        if (i_ + 1 >= n_)
            return false;
        if (p_[i_ + 1] == u'/') {
            i_ += 2;
            return EndTag();
        }
        // Comments, declarations and a single "<" in the text all end here and are left to the
        // full parser.
        if (!IsAsciiLetter(p_[i_ + 1]))
            return false;
        ++i_;
        return StartTag();
    }

    bool EndTag() {
        if (!Name(name_))
            return false;
        SkipSpaces();
        if (i_ >= n_ || p_[i_] != u'>')
            return false;
        ++i_;
        // The end tag must close the innermost open element. In "<b><i>x</b>" the top is i, so the
        // reader gives up and the full parser sorts out the nesting.
        const TKnown* known = Known(QStringView(name_.data(), qsizetype(name_.size())));
        if (!known || known->Kind == TKind::Void || known->Kind == TKind::Script ||
            stack_.size() < 2 || TTree::Tag(*stack_.back()) != known->Tag)
            return false;
        stack_.pop_back();
        return true;
    }

    bool StartTag() {
        if (!Name(name_))
            return false;
        const TKnown* known = Known(QStringView(name_.data(), qsizetype(name_.size())));
        if (!known)
            return false;
        // The full parser closes an open p or a for these, or puts a first
        // script in the head.
        if ((known->Tag == GUMBO_TAG_P || known->Tag == GUMBO_TAG_A) && Open(known->Tag))
            return false;
        if (known->Kind == TKind::Script && first_)
            return false;
        // Linked into the tree only after its attributes were read.
        TJebHTMLNode* node = NewElement(arena_, known->Tag);
        if (!Attributes(*node, known->Kind == TKind::Void))
            return false;
        TTree::Append(*stack_.back(), node);
        // A script is not pushed on the stack, since ScriptText reads past its end tag.
        if (known->Kind == TKind::Script)
            return ScriptText(*node);
        if (known->Kind != TKind::Void)
            stack_.push_back(node);
        return true;
    }

    // Reads up to and including the ">" of the start tag.
    bool Attributes(TJebHTMLNode& node, bool isVoid) {
        while (true) {
            SkipSpaces();
            if (i_ >= n_)
                return false;
            if (p_[i_] == u'>') {
                ++i_;
                return true;
            }
            if (p_[i_] == u'/') {
                // "/>" is accepted for void elements such as br only. On others the full parser
                // ignores the slash and keeps the element open, so those are left to it.
                if (!isVoid || i_ + 1 >= n_ || p_[i_ + 1] != u'>')
                    return false;
                i_ += 2;
                return true;
            }
            attributeName_.clear();
            // Stops after 64 characters; a longer name then fails the test for a character that
            // may follow a name.
            while (i_ < n_ && IsNameChar(p_[i_]) && attributeName_.size() < 64)
                attributeName_.push_back(Lower(p_[i_++]));
            if (attributeName_.empty() || i_ >= n_ ||
                !(IsSpace(p_[i_]) || p_[i_] == u'=' || p_[i_] == u'>' || p_[i_] == u'/'))
                return false;
            const QStringView name(attributeName_.data(), qsizetype(attributeName_.size()));
            if (node.HasAttribute(name))
                return false;  // the parser keeps the first: rare enough to leave to it
            SkipSpaces();
            // Cleared before the "=" is looked for, so an attribute without a value gets an empty
            // one and not that of the attribute before.
            value_.clear();
            if (i_ < n_ && p_[i_] == u'=') {
                ++i_;
                SkipSpaces();
                if (!Value())
                    return false;
            }
            TTree::AddAttribute(node, arena_.Copy(name),
                                arena_.Copy(QStringView(value_.data(), qsizetype(value_.size()))));
        }
    }

    // Reads a value into value_ and leaves i_ behind it, past the closing quote if there is one.
    // References are decoded in quoted values only; an unquoted one with "&" gives up.
    bool Value() {
        if (i_ >= n_)
            return false;
        const char16_t quote = p_[i_];
        if (quote == u'"' || quote == u'\'') {
            ++i_;
            while (i_ < n_ && p_[i_] != quote) {
                if (p_[i_] == u'&') {
                    if (!Reference(value_))
                        return false;
                } else if (IsPlain(p_[i_])) {
                    value_.push_back(p_[i_++]);
                } else {
                    return false;
                }
            }
            if (i_ >= n_)
                return false;
            ++i_;
            return true;
        }
        // A slash counts as part of an unquoted value, as the HTML rules have it: in "<br
        // class=x/>" the value is "x/".
        while (i_ < n_ && !IsSpace(p_[i_]) && p_[i_] != u'>') {
            const char16_t c = p_[i_];
            if (c == u'"' || c == u'\'' || c == u'<' || c == u'=' || c == u'`' || c == u'&' ||
                !IsPlain(c))
                return false;
            value_.push_back(c);
            ++i_;
        }
        return !value_.empty();
    }

    // Script text as it stands, up to its end tag.
    bool ScriptText(TJebHTMLNode& script) {
        const qsizetype start = i_;
        while (true) {
            while (i_ < n_ && p_[i_] != u'<') {
                if (!IsPlain(p_[i_]))
                    return false;
                ++i_;
            }
            if (i_ + 1 >= n_)
                return false;
            if (p_[i_ + 1] == u'!')
                return false;  // a comment in a script changes where it ends
            // The length is cut to what is left, so a text ending in "</scr" is not read past its
            // end.
            if (p_[i_ + 1] == u'/' && QStringView(p_ + i_ + 2, std::min<qsizetype>(6, n_ - i_ - 2))
                                              .compare(u"script", Qt::CaseInsensitive) == 0)
                break;
            ++i_;
        }
        const qsizetype end = i_;
        // Eight characters, the length of "</script". If more letters follow, as in "</scripts>",
        // the test for ">" below gives up.
        i_ += 8;
        SkipSpaces();
        if (i_ >= n_ || p_[i_] != u'>')
            return false;
        ++i_;
        if (end > start)
            TTree::Append(script, NewText(arena_, TJebHTMLNode::TKind::Text,
                                          QStringView(p_ + start, end - start)));
        return true;
    }

    // A character reference at i_ into out: the common named ones and
    // numeric ones of ordinary characters, or an "&" that starts none. With
    // the ";" each is read alike in text and in attribute values.
    bool Reference(std::u16string& out) {
        const qsizetype at = i_;
        // In "a & b" or at the end of the text the "&" stands for itself.
        if (at + 1 >= n_ || !(IsAsciiAlnum(p_[at + 1]) || p_[at + 1] == u'#')) {
            out.push_back(u'&');
            ++i_;
            return true;
        }
        if (p_[at + 1] == u'#')
            return NumericReference(out);
        struct TNamed {
            const char16_t* Text;
            char16_t Unit;
        };
        static constexpr TNamed named[] = {{u"amp;", u'&'},   {u"lt;", u'<'},
                                           {u"gt;", u'>'},    {u"quot;", u'"'},
                                           {u"apos;", u'\''}, {u"nbsp;", char16_t(0xA0)}};
        // Names are matched with their case and their ";", so "&AMP;", "&copy;" and "&lt" without
        // the semicolon are left to the full parser. For "&lt;" at position 10, i_ becomes 10 + 1
        // + 3 = 14.
        const QStringView rest(p_ + at + 1, n_ - at - 1);
        for (const TNamed& r : named) {
            const QStringView text(r.Text);
            if (rest.startsWith(text)) {
                out.push_back(r.Unit);
                i_ = at + 1 + text.size();
                return true;
            }
        }
        return false;
    }

    bool NumericReference(std::u16string& out) {
        // Starts behind "&#". Thus "&#160;" and "&#xA0;" both give the no-break space.
        qsizetype j = i_ + 2;
        const bool hex = j < n_ && (p_[j] == u'x' || p_[j] == u'X');
        if (hex)
            ++j;
        const qsizetype digits = j;
        uint32_t value = 0;
        // Six digits at most keep value far below the limit of 32 bits. A longer number leaves a
        // digit where the ";" is expected and is refused.
        while (j < n_ && j - digits < 6) {
            const char16_t c = p_[j];
            uint32_t d = 0;
            if (c >= u'0' && c <= u'9')
                d = c - u'0';
            else if (hex && (c | 0x20) >= u'a' && (c | 0x20) <= u'f')
                d = (c | 0x20) - u'a' + 10;
            else
                break;
            value = value * (hex ? 16 : 10) + d;
            ++j;
        }
        if (j == digits || j >= n_ || p_[j] != u';')
            return false;
        // Checked before the cast could cut anything off: values above 0xFFFF would need two
        // units. Zero and other control characters fail IsPlain.
        if (value > 0xFFFF || !IsPlain(char16_t(value)) || value == u'\n' || value == u'\t')
            return false;
        out.push_back(char16_t(value));
        i_ = j + 1;
        return true;
    }

    // The reader only looks at the caller's text, which has to outlive it; what goes into the tree
    // is copied.
    const char16_t* p_;
    qsizetype n_;
    qsizetype i_ = 0;
    TJebHTMLArena& arena_;
    TJebHTMLNode* html_ = nullptr;
    TJebHTMLNode* body_ = nullptr;
    std::vector<TJebHTMLNode*> stack_;
    // True until the first tag, reference or text has been read; a script at that point would
    // belong in the head.
    bool first_ = true;
    // These four buffers are members so that their memory is used again from one tag or text to
    // the next.
    std::u16string text_;
    std::u16string name_;
    std::u16string attributeName_;
    std::u16string value_;
};

}  // namespace

TJebHTMLProcessor::TJebHTMLProcessor() {
    // Loads an empty document, so that html_, body_ and arena_ are set from the start; the other
    // methods use them without a check.
    Load(QString());
}

// Defined here because deleting the arena needs its full type, which only this file has.
TJebHTMLProcessor::~TJebHTMLProcessor() = default;

void TJebHTMLProcessor::Load(const QString& html) {
    auto arena = std::make_unique<TJebHTMLArena>(html.size());
    if (TJebHTMLNode* plain = TPlainArticleReader(html, *arena).Read()) {
        html_ = plain;
        body_ = FindChild(*html_, GUMBO_TAG_BODY);
        // Frees the previous tree, so it comes last: node pointers into the old document are dead
        // from here on.
        arena_ = std::move(arena);
        return;
    }
    // A fresh arena drops the nodes the plain reader made before it gave up.
    arena = std::make_unique<TJebHTMLArena>(html.size());
    LoadThroughParser(html, std::move(arena));
}

// Skips the plain reader, so the tree comes from gumbo whatever the text is.
void TJebHTMLProcessor::LoadWithParser(const QString& html) {
    LoadThroughParser(html, std::make_unique<TJebHTMLArena>(html.size()));
}

void TJebHTMLProcessor::LoadThroughParser(const QString& html,
                                          std::unique_ptr<TJebHTMLArena> arena) {
    TGumboOutput parsed;
    parsed.Parse({}, html);
    html_ = Convert(parsed.Output->root, *arena);
    if (!html_)
        html_ = NewElement(*arena, GUMBO_TAG_HTML);
    body_ = FindChild(*html_, GUMBO_TAG_BODY);
    // A document with a frameset has no body. One is added, since the other methods count on
    // body_.
    if (!body_) {
        body_ = NewElement(*arena, GUMBO_TAG_BODY);
        TTree::Append(*html_, body_);
    }
    arena_ = std::move(arena);
}

// Copies the document with its head and the attributes of its elements into a new arena, but
// leaves the body empty. Replaced content would otherwise pile up in the old arena, which frees
// nothing singly.
void TJebHTMLProcessor::StartNewBody(qsizetype expected) {
    auto arena = std::make_unique<TJebHTMLArena>(expected);
    TJebHTMLNode* body = nullptr;
    html_ = CloneInto(*arena, *html_, body_, body);
    // Happens when body_ was taken out of the tree, for example by Remove, so that the copy did
    // not come across it.
    if (!body) {
        body = NewElement(*arena, GUMBO_TAG_BODY);
        TTree::Append(*html_, body);
    }
    body_ = body;
    arena_ = std::move(arena);
}

QString TJebHTMLProcessor::GetBodyText() const {
    return body_->OuterText();
}

QString TJebHTMLProcessor::GetBodyHTML() const {
    return CutLeadingLineBreak(body_->InnerHTML());
}

QString TJebHTMLProcessor::GetBodyOuterHTML() const {
    // One buffer of about the text's size, not a doubling per megabyte.
    QString out;
    // An eighth more than was loaded, for escaping and tags: 80000 characters reserve 90064. The
    // size is that of the last SetBodyHTML and only a hint; the string still grows if it is too
    // small.
    out.reserve(loadedSize_ + loadedSize_ / 8 + 64);
    SerializeInto(*body_, true, out);
    // A body that lost most of its text does not keep the room for it.
    if (out.capacity() > 2 * out.size() + 1024)
        out.squeeze();
    return CutLeadingLineBreak(out);
}

QString TJebHTMLProcessor::GetDocumentHTML() const {
    return CutLeadingLineBreak(html_->OuterHTML());
}

QString TJebHTMLProcessor::GetDocumentText() const {
    return html_->OuterText();
}

void TJebHTMLProcessor::SetBodyHTML(QStringView html, QStringView lead) {
    loadedSize_ = lead.size() + html.size();
    // The old arena goes here, before html is parsed, so neither html nor lead may be a view into
    // the current tree.
    StartNewBody(loadedSize_);
    body_->SetInnerHTML(html, lead);
}

// Takes the text literally: nothing in it is read as markup, and special characters are escaped
// when the tree is written. Line ends become br elements.
void TJebHTMLProcessor::SetBodyText(const QString& text) {
    StartNewBody(text.size());
    TJebHTMLArena& arena = *arena_;
    qsizetype lineStart = 0;
    auto flush = [&](qsizetype end) {
        if (end > lineStart)
            TTree::Append(*body_, NewText(arena, TJebHTMLNode::TKind::Text,
                                          QStringView(text).mid(lineStart, end - lineStart)));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        flush(i);
        // CRLF counts as one break, a single CR or LF as one each. "a\r\n\nb" gives a, br, br, b;
        // the empty line adds no text node.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        lineStart = i + 1;
        TTree::Append(*body_, NewElement(arena, GUMBO_TAG_BR));
    }
    flush(text.size());
}

QList<TJebHTMLNode*> TJebHTMLProcessor::GetElementsByTag(const QString& tagName) const {
    QList<TJebHTMLNode*> out;
    html_->CollectElements(tagName, out);
    return out;
}

// One walk for several names. They must be given in lower case, as they are compared directly with
// the stored names. The lists come in the order of the names; if a name is given twice, only its
// first list is filled.
std::vector<QList<TJebHTMLNode*>> TJebHTMLProcessor::GetElementsByTags(
    const QList<QString>& tagNames) const {
    std::vector<QList<TJebHTMLNode*>> lists(size_t(tagNames.size()));
    WalkElementsOf(*html_, [&](TJebHTMLNode& element) {
        for (qsizetype i = 0; i < tagNames.size(); ++i) {
            if (element.TagName() == tagNames[i]) {
                lists[size_t(i)].append(&element);
                return;
            }
        }
    });
    return lists;
}

QList<TJebHTMLNode*> TJebHTMLProcessor::GetApplets() const {
    QList<TJebHTMLNode*> out;
    CollectApplets(*html_, out);
    return out;
}

void TJebHTMLProcessor::CollectApplets(const TJebHTMLNode& node, QList<TJebHTMLNode*>& into) {
    TJebHTMLNode::WalkElements(node, [&into](TJebHTMLNode& element) {
        if (element.TagName() == u"object" || element.TagName() == u"applet")
            into.append(&element);
    });
}

// Returns the first match in document order. Id and name are tested together on each element, so
// an earlier element with that name wins over a later one with that id.
TJebHTMLNode* TJebHTMLProcessor::FindElement(const QString& nameOrId) const {
    QList<TJebHTMLNode*> all;
    html_->CollectElements(QString(), all);
    for (auto* e : all) {
        if (e->Attribute(QStringLiteral("id")).compare(nameOrId, Qt::CaseInsensitive) == 0 ||
            e->Attribute(QStringLiteral("name")).compare(nameOrId, Qt::CaseInsensitive) == 0)
            return e;
    }
    return nullptr;
}

// Removes one line break at most: "\n\nabc" becomes "\nabc".
QString CutLeadingLineBreak(const QString& text) {
    if (text.size() >= 2 && text.startsWith(QLatin1String("\r\n")))
        return text.mid(2);
    // The parser writes every line break it read as LF.
    if (text.startsWith(QLatin1Char('\n')))
        return text.mid(1);
    return text;
}
