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
#include <functional>
#include <memory>
#include <vector>

class TJebHTMLNode {
public:
    enum class TKind { Element, Text, Comment };
    struct TAttribute {
        QString Name;  // lower case
        QString Value;
    };

    TJebHTMLNode(TKind kind, QString nameOrText);
    ~TJebHTMLNode();
    TJebHTMLNode(const TJebHTMLNode&) = delete;
    TJebHTMLNode& operator=(const TJebHTMLNode&) = delete;

    [[nodiscard]] TKind Kind() const { return kind_; }
    [[nodiscard]] bool IsElement() const { return kind_ == TKind::Element; }
    // Lower-case tag name of an element; empty for other nodes.
    [[nodiscard]] const QString& TagName() const { return name_; }
    // Text of a text or comment node.
    [[nodiscard]] const QString& Text() const { return text_; }
    void SetText(const QString& text) { text_ = text; }

    [[nodiscard]] bool HasAttribute(const QString& name) const;
    [[nodiscard]] QString Attribute(const QString& name) const;
    void SetAttribute(const QString& name, const QString& value);
    void RemoveAttribute(const QString& name);
    // For a parser: a lower-case name not given yet.
    void AppendAttribute(const QString& name, const QString& value);
    void ReserveAttributes(qsizetype count) { attributes_.reserve(count); }
    void ReserveChildren(size_t count) { children_.reserve(count); }
    [[nodiscard]] const QList<TAttribute>& Attributes() const { return attributes_; }

    [[nodiscard]] TJebHTMLNode* Parent() const { return parent_; }
    [[nodiscard]] const std::vector<std::unique_ptr<TJebHTMLNode>>& Children() const {
        return children_;
    }
    TJebHTMLNode* AppendChild(std::unique_ptr<TJebHTMLNode> child);
    void ClearChildren() { children_.clear(); }

    [[nodiscard]] QString InnerHTML() const;
    [[nodiscard]] QString OuterHTML() const;
    [[nodiscard]] QString OuterText() const;
    // The children become the nodes of the fragment, parsed as inside this
    // element; a lead is parsed as the fragment's start.
    void SetInnerHTML(QStringView html, QStringView lead = {});
    // This node is replaced by the nodes of the fragment; the node itself is
    // destroyed. Returns the first new element, or null.
    TJebHTMLNode* ReplaceWithHTML(const QString& html);
    // Detaches and destroys this node.
    void Remove();
    // The children take this node's place; the node is destroyed.
    void Unwrap();

    // Elements below this node in document order; an empty name lists all.
    void CollectElements(const QString& tagName, QList<TJebHTMLNode*>& into) const;
    // The elements below top in document order, without recursion.
    static void WalkElements(const TJebHTMLNode& top,
                             const std::function<void(TJebHTMLNode&)>& visit);

private:
    friend class TJebHTMLProcessor;

    TKind kind_;
    QString name_;
    QString text_;
    QList<TAttribute> attributes_;
    void CollectLowerCase(const QString& tagName, QList<TJebHTMLNode*>& into) const;

    TJebHTMLNode* parent_ = nullptr;
    std::vector<std::unique_ptr<TJebHTMLNode>> children_;
};

class TJebHTMLProcessor {
public:
    TJebHTMLProcessor();
    ~TJebHTMLProcessor();
    TJebHTMLProcessor(const TJebHTMLProcessor&) = delete;
    TJebHTMLProcessor& operator=(const TJebHTMLProcessor&) = delete;

    // Replaces the document by the parsed page (a whole HTML text).
    void Load(const QString& html);

    [[nodiscard]] QString GetBodyText() const;
    [[nodiscard]] QString GetBodyHTML() const;
    [[nodiscard]] QString GetBodyOuterHTML() const;
    [[nodiscard]] QString GetDocumentHTML() const;
    [[nodiscard]] QString GetDocumentText() const;
    void SetBodyHTML(QStringView html, QStringView lead = {});
    // The body holds the text; each line break becomes a <br>.
    void SetBodyText(const QString& text);

    [[nodiscard]] TJebHTMLNode* Body() const { return body_; }
    [[nodiscard]] TJebHTMLNode* DocumentElement() const { return html_.get(); }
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

    // Parses a fragment as the content of an element of the given tag.
    static std::vector<std::unique_ptr<TJebHTMLNode>> ParseFragment(QStringView html,
                                                                    const QString& contextTag,
                                                                    QStringView lead = {});

private:
    static void CollectApplets(const TJebHTMLNode& node, QList<TJebHTMLNode*>& into);

    std::unique_ptr<TJebHTMLNode> html_;
    TJebHTMLNode* body_ = nullptr;
    qsizetype loadedSize_ = 0;  // of the text last set, to size what is written
};

// "\r\n" cut from the start of a text of at least two characters, or "\n"
// (line breaks read by the parser come out as LF).
[[nodiscard]] QString CutLeadingLineBreak(const QString& text);
