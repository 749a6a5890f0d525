#include "JebHTMLProcessor.h"

#include "JebLibUtils.h"

#include <gumbo.h>

#include <QByteArray>
#include <QSet>
#include <QStringEncoder>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

bool IsVoid(const QString& tag) {
    static const QSet<QString> names = {
        QStringLiteral("area"),  QStringLiteral("base"),     QStringLiteral("br"),
        QStringLiteral("col"),   QStringLiteral("embed"),    QStringLiteral("hr"),
        QStringLiteral("img"),   QStringLiteral("input"),    QStringLiteral("link"),
        QStringLiteral("meta"),  QStringLiteral("param"),    QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr"),      QStringLiteral("keygen"),
        QStringLiteral("frame"), QStringLiteral("basefont"), QStringLiteral("bgsound")};
    return names.contains(tag);
}

bool IsRawText(const QString& tag) {
    static const QSet<QString> names = {QStringLiteral("script"),   QStringLiteral("style"),
                                        QStringLiteral("xmp"),      QStringLiteral("iframe"),
                                        QStringLiteral("noembed"),  QStringLiteral("noframes"),
                                        QStringLiteral("plaintext")};
    return names.contains(tag);
}

bool IsBlock(const QString& tag) {
    static const QSet<QString> names = {
        QStringLiteral("address"),    QStringLiteral("article"), QStringLiteral("aside"),
        QStringLiteral("blockquote"), QStringLiteral("center"),  QStringLiteral("dd"),
        QStringLiteral("div"),        QStringLiteral("dl"),      QStringLiteral("dt"),
        QStringLiteral("fieldset"),   QStringLiteral("figure"),  QStringLiteral("figcaption"),
        QStringLiteral("footer"),     QStringLiteral("form"),    QStringLiteral("h1"),
        QStringLiteral("h2"),         QStringLiteral("h3"),      QStringLiteral("h4"),
        QStringLiteral("h5"),         QStringLiteral("h6"),      QStringLiteral("header"),
        QStringLiteral("hr"),         QStringLiteral("li"),      QStringLiteral("main"),
        QStringLiteral("nav"),        QStringLiteral("ol"),      QStringLiteral("p"),
        QStringLiteral("pre"),        QStringLiteral("section"), QStringLiteral("table"),
        QStringLiteral("tr"),         QStringLiteral("ul"),      QStringLiteral("caption"),
        QStringLiteral("listing")};
    return names.contains(tag);
}

void EscapeInto(const QString& text, bool attribute, QString& out) {
    const unsigned quotes = attribute ? TJebMarkupEscape::Quotes : 0u;
    TJebLibUtils::AppendEscapedMarkup(text, quotes | TJebMarkupEscape::NoBreakSpaces, out);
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
    return !IsVoid(node.TagName());
}

void CommentInto(const QString& text, QString& out) {
    out += QLatin1String("<!--");
    out += text;
    out += QLatin1String("-->");
}

bool KeepsLeadingLineBreak(const QString& tag) {
    return tag == u"pre" || tag == u"textarea" || tag == u"listing";
}

// The content of top, and with outer top itself. Pages nest as deep as they
// like, so the walk keeps a stack of its own.
void SerializeInto(const TJebHTMLNode& top, bool outer, QString& out) {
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
        size_t Next;
        bool Raw;
    };
    std::vector<TFrame> stack{{&top, 0, IsRawText(top.TagName())}};
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        const auto& children = frame.Node->Children();
        if (frame.Next == children.size()) {
            if (stack.size() > 1 || outer) {
                out += QLatin1String("</");
                out += frame.Node->TagName();
                out += QLatin1Char('>');
            }
            stack.pop_back();
            continue;
        }
        const bool first = frame.Next == 0;
        const TJebHTMLNode& child = *children[frame.Next++];
        switch (child.Kind()) {
            case TJebHTMLNode::TKind::Text:
                if (first && KeepsLeadingLineBreak(frame.Node->TagName()) &&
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
                    stack.push_back({&child, 0, IsRawText(child.TagName())});
                break;
        }
    }
}

bool EndsWithLineBreak(const QString& out) {
    return out.endsWith(QLatin1String("\r\n"));
}

void EndLine(QString& out) {
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    if (!out.isEmpty() && !EndsWithLineBreak(out))
        out += QLatin1String("\r\n");
}

void TextOfTextInto(const TJebHTMLNode& node, bool pre, QString& out) {
    if (pre) {
        QString t = node.Text();
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        out += t;
        return;
    }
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
        size_t Next;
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
        const QString& tag = node.TagName();
        if (tag == u"script" || tag == u"style" || tag == u"head" || tag == u"title")
            return;
        if (tag == u"br") {
            while (out.endsWith(QLatin1Char(' ')))
                out.chop(1);
            out += QLatin1String("\r\n");
            return;
        }
        const bool block = IsBlock(tag);
        if (block)
            EndLine(out);
        stack.push_back({&node, 0, pre || KeepsLeadingLineBreak(tag), block});
    };
    enter(top, false);
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        const auto& children = frame.Node->Children();
        if (frame.Next == children.size()) {
            if (frame.Block)
                EndLine(out);
            stack.pop_back();
            continue;
        }
        const TJebHTMLNode& child = *children[frame.Next++];
        enter(child, frame.Pre);
    }
}

QString FromPiece(const char* data, size_t length) {
    return QString::fromUtf8(data, static_cast<qsizetype>(length));
}

// Names repeat; one shared copy of each saves an allocation per node.
const QString& InternedName(std::string_view name) {
    thread_local std::unordered_map<std::string, QString> names;
    auto it = names.find(std::string(name));
    if (it == names.end())
        it = names
                 .emplace(std::string(name),
                          QString::fromUtf8(name.data(), qsizetype(name.size())).toLower())
                 .first;
    return it->second;
}

// Known tags by number, so that a node's name costs no lookup by text.
const QString& KnownTagName(GumboTag tag) {
    thread_local std::vector<QString> names(GUMBO_TAG_LAST);
    QString& name = names[size_t(tag)];
    if (name.isNull())
        name = InternedName(gumbo_normalized_tagname(tag));
    return name;
}

QString ElementName(const GumboElement& e) {
    if (e.tag != GUMBO_TAG_UNKNOWN && e.tag < GUMBO_TAG_LAST)
        return KnownTagName(e.tag);
    QString raw = FromPiece(e.original_tag.data, e.original_tag.length);
    if (raw.startsWith(QLatin1Char('<')))
        raw.remove(0, 1);
    // Only the parser's own white space ends the name: "<img\v>" is no img,
    // and an img here would have children.
    qsizetype end = 0;
    while (end < raw.size() && !QStringView(u"\t\n\f\r />").contains(raw.at(end)))
        ++end;
    return raw.left(end).toLower();
}

GumboTag ContextTag(const QString& name) {
    const QByteArray n = name.toLower().toLatin1();
    const GumboTag tag = gumbo_tag_enum(n.constData());
    return tag == GUMBO_TAG_UNKNOWN ? GUMBO_TAG_DIV : tag;
}

// The node without its children; null for the document.
std::unique_ptr<TJebHTMLNode> ConvertOne(const GumboNode* node) {
    switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            return std::make_unique<TJebHTMLNode>(TJebHTMLNode::TKind::Text,
                                                  QString::fromUtf8(node->v.text.text));
        case GUMBO_NODE_COMMENT:
            return std::make_unique<TJebHTMLNode>(TJebHTMLNode::TKind::Comment,
                                                  QString::fromUtf8(node->v.text.text));
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement& e = node->v.element;
            auto out = std::make_unique<TJebHTMLNode>(TJebHTMLNode::TKind::Element, ElementName(e));
            out->ReserveAttributes(e.attributes.length);
            for (unsigned i = 0; i < e.attributes.length; ++i) {
                const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
                out->AppendAttribute(InternedName(a->name), QString::fromUtf8(a->value));
            }
            out->ReserveChildren(e.children.length);
            return out;
        }
        case GUMBO_NODE_DOCUMENT:
            return nullptr;
    }
    return nullptr;
}

bool HasChildren(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

// gumbo's subtrees under into, in order, with a stack of our own: a page may
// nest deeper than the thread's stack allows.
void ConvertChildren(const GumboVector& children, TJebHTMLNode& into) {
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
        const auto* child = static_cast<const GumboNode*>(frame.Children->data[frame.Next++]);
        std::unique_ptr<TJebHTMLNode> made = ConvertOne(child);
        if (!made)
            continue;
        TJebHTMLNode* added = frame.Into->AppendChild(std::move(made));
        if (HasChildren(child))
            stack.push_back({&child->v.element.children, 0, added});
    }
}

std::unique_ptr<TJebHTMLNode> Convert(const GumboNode* node) {
    std::unique_ptr<TJebHTMLNode> out = ConvertOne(node);
    if (out && HasChildren(node))
        ConvertChildren(node->v.element.children, *out);
    return out;
}

// The parser allocates and frees a great many small blocks; it gets them
// from an arena of the thread that is emptied after each parse and keeps a
// few of its blocks for the next one.
class TGumboArena {
public:
    static void* Allocate(void* self, size_t size) {
        return static_cast<TGumboArena*>(self)->Take(size);
    }
    static void Free(void*, void*) {}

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
        size = (size + 15) & ~size_t{15};
        while (current_ < blocks_.size() && used_ + size > blocks_[current_].Size) {
            ++current_;
            used_ = 0;
        }
        if (current_ == blocks_.size()) {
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

struct TGumboOutput {
    explicit TGumboOutput(GumboTag context = GUMBO_TAG_LAST) {
        Options.allocator = &TGumboArena::Allocate;
        Options.deallocator = &TGumboArena::Free;
        Options.userdata = &Arena();
        Options.fragment_context = context;
        Options.max_errors = 0;  // never read
    }
    ~TGumboOutput() {
        Arena().Reset();
        TrimUtf8();
    }
    TGumboOutput(const TGumboOutput&) = delete;
    TGumboOutput& operator=(const TGumboOutput&) = delete;

    // The lead and the text parsed as one text.
    void Parse(QStringView lead, QStringView text) {
        std::vector<char>& utf8 = Utf8();
        QStringEncoder encoder(QStringEncoder::Utf8);
        const qsizetype space = encoder.requiredSpace(lead.size() + text.size());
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
    struct TFrame {
        const TJebHTMLNode* Node;
        size_t Next;
    };
    std::vector<TFrame> stack{{&top, 0}};
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        const auto& children = frame.Node->Children();
        if (frame.Next == children.size()) {
            stack.pop_back();
            continue;
        }
        TJebHTMLNode& child = *children[frame.Next++];
        if (!child.IsElement())
            continue;
        visit(child);
        if (!child.Children().empty())
            stack.push_back({&child, 0});
    }
}

TJebHTMLNode* FindChild(const TJebHTMLNode& parent, const char* tag) {
    for (const auto& c : parent.Children())
        if (c->IsElement() && c->TagName() == QLatin1String(tag))
            return c.get();
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- node

TJebHTMLNode::TJebHTMLNode(TKind kind, QString nameOrText) : kind_(kind) {
    if (kind == TKind::Element)
        name_ = std::move(nameOrText);
    else
        text_ = std::move(nameOrText);
}

bool TJebHTMLNode::HasAttribute(const QString& name) const {
    for (const auto& a : attributes_)
        if (a.Name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TJebHTMLNode::Attribute(const QString& name) const {
    for (const auto& a : attributes_)
        if (a.Name.compare(name, Qt::CaseInsensitive) == 0)
            return a.Value;
    return {};
}

void TJebHTMLNode::SetAttribute(const QString& name, const QString& value) {
    for (auto& a : attributes_) {
        if (a.Name.compare(name, Qt::CaseInsensitive) == 0) {
            a.Value = value;
            return;
        }
    }
    attributes_.append({name.toLower(), value});
}

void TJebHTMLNode::AppendAttribute(const QString& name, const QString& value) {
    attributes_.append({name, value});
}

void TJebHTMLNode::RemoveAttribute(const QString& name) {
    attributes_.removeIf(
        [&](const TAttribute& a) { return a.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

// The subtree goes node by node: a destructor per level would recurse as
// deep as the page nests.
TJebHTMLNode::~TJebHTMLNode() {
    std::vector<std::unique_ptr<TJebHTMLNode>> doomed = std::move(children_);
    while (!doomed.empty()) {
        std::unique_ptr<TJebHTMLNode> last = std::move(doomed.back());
        doomed.pop_back();
        for (auto& child : last->children_)
            doomed.push_back(std::move(child));
        last->children_.clear();
    }
}

TJebHTMLNode* TJebHTMLNode::AppendChild(std::unique_ptr<TJebHTMLNode> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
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
    while (out.endsWith(QLatin1Char(' ')) || out.endsWith(QLatin1Char('\n')) ||
           out.endsWith(QLatin1Char('\r')))
        out.chop(1);
    return out;
}

void TJebHTMLNode::SetInnerHTML(QStringView html, QStringView lead) {
    children_.clear();
    for (auto& child :
         TJebHTMLProcessor::ParseFragment(html, IsElement() ? name_ : QString(), lead))
        AppendChild(std::move(child));
}

TJebHTMLNode* TJebHTMLNode::ReplaceWithHTML(const QString& html) {
    TJebHTMLNode* parent = parent_;
    if (!parent)
        return nullptr;
    auto nodes = TJebHTMLProcessor::ParseFragment(html, parent->name_);
    auto& siblings = parent->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& c) { return c.get() == this; });
    if (it == siblings.end())
        return nullptr;
    TJebHTMLNode* firstElement = nullptr;
    for (auto& n : nodes) {
        n->parent_ = parent;
        if (!firstElement && n->IsElement())
            firstElement = n.get();
    }
    it = siblings.erase(it);  // destroys this
    siblings.insert(it, std::make_move_iterator(nodes.begin()),
                    std::make_move_iterator(nodes.end()));
    return firstElement;
}

void TJebHTMLNode::Remove() {
    TJebHTMLNode* parent = parent_;
    if (!parent)
        return;
    auto& siblings = parent->children_;
    std::erase_if(siblings, [this](const auto& c) { return c.get() == this; });
}

void TJebHTMLNode::Unwrap() {
    TJebHTMLNode* parent = parent_;
    if (!parent)
        return;
    auto& siblings = parent->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& c) { return c.get() == this; });
    if (it == siblings.end())
        return;
    auto moved = std::move(children_);
    for (auto& c : moved)
        c->parent_ = parent;
    it = siblings.erase(it);
    siblings.insert(it, std::make_move_iterator(moved.begin()),
                    std::make_move_iterator(moved.end()));
}

void TJebHTMLNode::CollectElements(const QString& tagName, QList<TJebHTMLNode*>& into) const {
    const QString lower = tagName.toLower();
    CollectLowerCase(lower, into);
}

// Tag names are stored in lower case, so a plain comparison does.
void TJebHTMLNode::CollectLowerCase(const QString& tagName, QList<TJebHTMLNode*>& into) const {
    WalkElementsOf(*this, [&](TJebHTMLNode& element) {
        if (tagName.isEmpty() || element.name_ == tagName)
            into.append(&element);
    });
}

void TJebHTMLNode::WalkElements(const TJebHTMLNode& top,
                                const std::function<void(TJebHTMLNode&)>& visit) {
    WalkElementsOf(top, visit);
}

// ---------------------------------------------------------------- processor

TJebHTMLProcessor::TJebHTMLProcessor() {
    Load(QString());
}

TJebHTMLProcessor::~TJebHTMLProcessor() = default;

void TJebHTMLProcessor::Load(const QString& html) {
    TGumboOutput parsed;
    parsed.Parse({}, html);
    html_ = Convert(parsed.Output->root);
    if (!html_)
        html_ =
            std::make_unique<TJebHTMLNode>(TJebHTMLNode::TKind::Element, QStringLiteral("html"));
    body_ = FindChild(*html_, "body");
    if (!body_)
        body_ = html_->AppendChild(
            std::make_unique<TJebHTMLNode>(TJebHTMLNode::TKind::Element, QStringLiteral("body")));
}

std::vector<std::unique_ptr<TJebHTMLNode>> TJebHTMLProcessor::ParseFragment(
    QStringView html, const QString& contextTag, QStringView lead) {
    std::vector<std::unique_ptr<TJebHTMLNode>> nodes;
    if (html.isEmpty() && lead.isEmpty())
        return nodes;
    TGumboOutput parsed(contextTag.isEmpty() ? GUMBO_TAG_BODY : ContextTag(contextTag));
    parsed.Parse(lead, html);
    const GumboNode* root = parsed.Output->root;
    if (root->type != GUMBO_NODE_ELEMENT)
        return nodes;
    const GumboVector& children = root->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        if (auto child = Convert(static_cast<const GumboNode*>(children.data[i])))
            nodes.push_back(std::move(child));
    }
    return nodes;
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
    body_->SetInnerHTML(html, lead);
}

void TJebHTMLProcessor::SetBodyText(const QString& text) {
    body_->ClearChildren();
    QString line;
    auto flush = [&] {
        if (!line.isEmpty())
            body_->AppendChild(std::make_unique<TJebHTMLNode>(TJebHTMLNode::TKind::Text, line));
        line.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            flush();
            body_->AppendChild(
                std::make_unique<TJebHTMLNode>(TJebHTMLNode::TKind::Element, QStringLiteral("br")));
        } else {
            line += c;
        }
    }
    flush();
}

QList<TJebHTMLNode*> TJebHTMLProcessor::GetElementsByTag(const QString& tagName) const {
    QList<TJebHTMLNode*> out;
    html_->CollectElements(tagName, out);
    return out;
}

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

QString CutLeadingLineBreak(const QString& text) {
    if (text.size() >= 2 && text.startsWith(QLatin1String("\r\n")))
        return text.mid(2);
    // The parser writes every line break it read as LF.
    if (text.startsWith(QLatin1Char('\n')))
        return text.mid(1);
    return text;
}
