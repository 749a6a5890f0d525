#pragma once

// A document without a window: HTML is parsed into a tree of our own, the
// tree is changed in place, and read back as text.
//
// Serialised form (the only one this library writes): element and attribute
// names in lower case; attributes in source order, each value in double
// quotes with &, <, > and " escaped once; text with &, <, > and U+00A0
// escaped once; void elements without an end tag and without " /"; the
// content of script, style, xmp, iframe, noembed, noframes and plaintext as
// it stands; a pre, textarea or listing whose text starts with a line break
// gets one more, which the parser drops again; comments as <!--text-->;
// line breaks as LF, which is how the parser reads CR LF.
//
// Outer text: text content with entities decoded, runs of white space
// collapsed outside pre; every <br> and the end of every block ends a line
// with CR LF, no line break at the very end; script, style and comments give
// nothing.

#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

class TJebHTMLArena;

// Nodes, their names, texts and attributes live in their document's arena
// and go with it at once: a node is never freed on its own, and one that
// was removed stays readable until its document is replaced.
class TJebHTMLNode {
public:
    enum class TKind : uint8_t { Element, Text, Comment };
    struct TAttribute {
        QStringView Name;  // lower case
        QStringView Value;
    };

    class TChildren {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = TJebHTMLNode*;
            using difference_type = std::ptrdiff_t;
            using pointer = TJebHTMLNode* const*;
            using reference = TJebHTMLNode* const&;

            iterator() = default;
            explicit iterator(TJebHTMLNode* node) : node_(node) {}
            reference operator*() const { return node_; }
            iterator& operator++() {
                node_ = node_->next_;
                return *this;
            }
            iterator operator++(int) {
                iterator was = *this;
                ++*this;
                return was;
            }
            bool operator==(const iterator&) const = default;

        private:
            TJebHTMLNode* node_ = nullptr;
        };

        explicit TChildren(TJebHTMLNode* first) : first_(first) {}
        [[nodiscard]] iterator begin() const { return iterator(first_); }
        [[nodiscard]] iterator end() const { return iterator(); }
        [[nodiscard]] bool empty() const { return !first_; }
        [[nodiscard]] size_t size() const;

    private:
        TJebHTMLNode* first_;
    };

    TJebHTMLNode(const TJebHTMLNode&) = delete;
    TJebHTMLNode& operator=(const TJebHTMLNode&) = delete;

    [[nodiscard]] TKind Kind() const { return kind_; }
    [[nodiscard]] bool IsElement() const { return kind_ == TKind::Element; }
    // Lower-case tag name of an element; empty for other nodes.
    [[nodiscard]] QStringView TagName() const { return name_; }
    // Text of a text or comment node.
    [[nodiscard]] QStringView Text() const { return text_; }
    void SetText(QStringView text);

    [[nodiscard]] bool HasAttribute(QStringView name) const;
    [[nodiscard]] QString Attribute(QStringView name) const;
    void SetAttribute(QStringView name, QStringView value);
    void RemoveAttribute(QStringView name);
    [[nodiscard]] std::span<const TAttribute> Attributes() const {
        return {attributes_, attributeCount_};
    }

    [[nodiscard]] TJebHTMLNode* Parent() const { return parent_; }
    [[nodiscard]] TChildren Children() const { return TChildren(first_); }
    [[nodiscard]] TJebHTMLNode* FirstChild() const { return first_; }
    [[nodiscard]] TJebHTMLNode* NextSibling() const { return next_; }

    [[nodiscard]] QString InnerHTML() const;
    [[nodiscard]] QString OuterHTML() const;
    [[nodiscard]] QString OuterText() const;
    // The children become the nodes of the fragment, parsed as inside this
    // element; a lead is parsed as the fragment's start.
    void SetInnerHTML(QStringView html, QStringView lead = {});
    // This node is replaced by the nodes of the fragment. Returns the first
    // new element, or null.
    TJebHTMLNode* ReplaceWithHTML(QStringView html);
    // Detaches this node from its parent.
    void Remove();
    // The children take this node's place, which leaves the tree.
    void Unwrap();

    // Elements below this node in document order; an empty name lists all.
    void CollectElements(const QString& tagName, QList<TJebHTMLNode*>& into) const;
    // The elements below top in document order, without recursion.
    static void WalkElements(const TJebHTMLNode& top,
                             const std::function<void(TJebHTMLNode&)>& visit);

private:
    friend class TJebHTMLArena;
    friend class TJebHTMLProcessor;
    friend struct TJebHTMLTree;

    TJebHTMLNode(TJebHTMLArena& arena, TKind kind, uint16_t tag)
        : kind_(kind), tag_(tag), arena_(&arena) {}
    void CollectLowerCase(QStringView tagName, QList<TJebHTMLNode*>& into) const;

    TKind kind_;
    uint16_t tag_;  // the parser's number of the tag
    uint32_t attributeCount_ = 0;
    uint32_t attributeRoom_ = 0;
    QStringView name_;
    QStringView text_;
    TAttribute* attributes_ = nullptr;
    TJebHTMLArena* arena_;
    TJebHTMLNode* parent_ = nullptr;
    TJebHTMLNode* first_ = nullptr;
    TJebHTMLNode* last_ = nullptr;
    TJebHTMLNode* next_ = nullptr;
    TJebHTMLNode* prev_ = nullptr;
};

class TJebHTMLProcessor {
public:
    TJebHTMLProcessor();
    ~TJebHTMLProcessor();
    TJebHTMLProcessor(const TJebHTMLProcessor&) = delete;
    TJebHTMLProcessor& operator=(const TJebHTMLProcessor&) = delete;

    // Replaces the document by the parsed page (a whole HTML text). Load,
    // SetBodyHTML and SetBodyText each make a new document: nodes of the one
    // before, the html and body elements among them, are no longer valid.
    void Load(const QString& html);
    // The same through the full parser, even where a plain article would be
    // read without it: for comparing the two.
    void LoadWithParser(const QString& html);

    [[nodiscard]] QString GetBodyText() const;
    [[nodiscard]] QString GetBodyHTML() const;
    [[nodiscard]] QString GetBodyOuterHTML() const;
    [[nodiscard]] QString GetDocumentHTML() const;
    [[nodiscard]] QString GetDocumentText() const;
    void SetBodyHTML(QStringView html, QStringView lead = {});
    // The body holds the text; each line break becomes a <br>.
    void SetBodyText(const QString& text);

    [[nodiscard]] TJebHTMLNode* Body() const { return body_; }
    [[nodiscard]] TJebHTMLNode* DocumentElement() const { return html_; }
    // Elements of a tag name (any letter case) in document order.
    [[nodiscard]] QList<TJebHTMLNode*> GetElementsByTag(const QString& tagName) const;
    // For each tag name (lower case) its elements in document order, all
    // found in one walk.
    [[nodiscard]] std::vector<QList<TJebHTMLNode*>> GetElementsByTags(
        const QList<QString>& tagNames) const;
    // The object and applet elements in document order.
    [[nodiscard]] QList<TJebHTMLNode*> GetApplets() const;
    // The first element whose id or name is the text (letter case ignored).
    [[nodiscard]] TJebHTMLNode* FindElement(const QString& nameOrId) const;

private:
    void LoadThroughParser(const QString& html, std::unique_ptr<TJebHTMLArena> arena);
    static void CollectApplets(const TJebHTMLNode& node, QList<TJebHTMLNode*>& into);
    // A fresh arena holding a copy of the document without the body's
    // content: the next body is built there and the old arena goes whole.
    void StartNewBody(qsizetype expected);

    std::unique_ptr<TJebHTMLArena> arena_;
    TJebHTMLNode* html_ = nullptr;
    TJebHTMLNode* body_ = nullptr;
    qsizetype loadedSize_ = 0;  // of the text last set, to size what is written
};

// "\r\n" cut from the start of a text of at least two characters, or "\n"
// (line breaks read by the parser come out as LF).
[[nodiscard]] QString CutLeadingLineBreak(const QString& text);
