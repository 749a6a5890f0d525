#pragma once

// A thin object view over the elements of an Atom document: each wrapper
// reads and writes one element in place and never owns it. Values are kept
// escaped as they stand in the document (the holder parses without decoding
// and writes without encoding), so a text is decoded exactly once on read.
// Element names match without regard to case, with the prefix as written.

#include <QString>
#include <memory>
#include <mutex>
#include <pugixml.hpp>
#include <vector>

// Every Atom document of the process is parsed and written under this lock.
[[nodiscard]] std::mutex& AtomDocumentLock();

// Where the client and the entries it writes name Blogger and the program.
struct TJebAtomSettings {
    QString BloggerAPIHost = QStringLiteral("www.blogger.com");  // host[:port], over HTTPS
    QString BloggerDomain = QStringLiteral("blogger.com");
    QString BloggerHostingDomain = QStringLiteral("blogspot.com");
    QString BloggerLabelScheme = QStringLiteral("http://www.blogger.com/atom/ns#");
    QString GeneratorURI = QStringLiteral("http://www.tesmar.invalid/");
    QString GeneratorVersion = QStringLiteral("1.9.21.0");
    QString UserAgent = QStringLiteral("Tesmar Lumivo(compatible; MSIE 6.0; Windows NT 5.1)");
};
[[nodiscard]] TJebAtomSettings AtomSettings();
void SetAtomSettings(const TJebAtomSettings& settings);

extern const char* const AtomNamespace;
extern const char* const AtomPubNamespace;

class TJebAtomBase {
public:
    TJebAtomBase() = default;
    virtual ~TJebAtomBase() = default;
    TJebAtomBase(const TJebAtomBase&) = delete;
    TJebAtomBase& operator=(const TJebAtomBase&) = delete;

    // Release what was built over the old element, then wrap the new one.
    void Attach(pugi::xml_node node);
    template <class T>
    [[nodiscard]] static std::unique_ptr<T> Wrap(pugi::xml_node node) {
        auto wrapper = std::make_unique<T>();
        if (node)
            wrapper->Attach(node);
        return wrapper;
    }

    [[nodiscard]] bool HasNode() const { return hasNode_; }
    [[nodiscard]] pugi::xml_node Node() const { return node_; }

    [[nodiscard]] static pugi::xml_node ChildAt(pugi::xml_node node, int index);
    [[nodiscard]] static pugi::xml_node FirstChild(pugi::xml_node node) { return ChildAt(node, 0); }
    [[nodiscard]] static bool NameIs(pugi::xml_node node, const char* name);
    [[nodiscard]] static pugi::xml_node FindChild(pugi::xml_node node, const char* name);
    [[nodiscard]] std::vector<pugi::xml_node> ChildrenByName(const char* name) const;
    [[nodiscard]] static QString GetAttribute(pugi::xml_node node, const char* name);
    static void SetAttribute(pugi::xml_node node, const char* name, const QString& value);
    [[nodiscard]] static QString ReadText(pugi::xml_node node);
    [[nodiscard]] static QString ReadRawText(pugi::xml_node node);
    static void WriteText(pugi::xml_node node, const QString& text);
    static void WriteRawText(pugi::xml_node node, const QString& text);
    [[nodiscard]] static QString ChildText(pugi::xml_node node, const char* name);
    // One pass over the five XML entities and character references.
    [[nodiscard]] static QString Unescape(const char* text);

protected:
    virtual void Build() {}
    virtual void Release() {}

private:
    pugi::xml_node node_;
    bool hasNode_ = false;
};

class TJebAtomNode : public TJebAtomBase {
public:
    [[nodiscard]] QString Value() const { return ReadRawText(Node()); }
    [[nodiscard]] QString Text() const { return ReadText(Node()); }
    void SetValue(const QString& text) { WriteText(Node(), text); }
};

class TJebAtomAuthor : public TJebAtomBase {
public:
    [[nodiscard]] QString Name() const { return ChildText(Node(), "name"); }
};

class TJebAtomGenerator : public TJebAtomBase {
public:
    void SetURI(const QString& text) { SetAttribute(Node(), "uri", text); }
    void SetName(const QString& text) { WriteText(Node(), text); }
    void SetVersion(const QString& text) { SetAttribute(Node(), "version", text); }
};

class TJebAtomText : public TJebAtomBase {
public:
    [[nodiscard]] QString RawText() const { return ReadRawText(Node()); }
    [[nodiscard]] QString Text() const { return ReadText(Node()); }
    [[nodiscard]] QString Src() const { return GetAttribute(Node(), "src"); }
    [[nodiscard]] QString Attribute(const char* name) const { return GetAttribute(Node(), name); }
    void SetType(const QString& text) { SetAttribute(Node(), "type", text); }
    void SetRawText(const QString& text) { WriteRawText(Node(), text); }
    void SetText(const QString& text) { WriteText(Node(), text); }
};

class TJebAtomLink : public TJebAtomBase {
public:
    [[nodiscard]] QString Href() const { return GetAttribute(Node(), "href"); }
    [[nodiscard]] QString Rel() const { return GetAttribute(Node(), "rel"); }
    [[nodiscard]] QString Title() const { return GetAttribute(Node(), "title"); }
};

class TJebCategory : public TJebAtomBase {
public:
    [[nodiscard]] QString Term() const { return GetAttribute(Node(), "term"); }
    void SetTerm(const QString& text) { SetAttribute(Node(), "term", text); }
    void SetScheme(const QString& text) { SetAttribute(Node(), "scheme", text); }
};

class TJebDraft : public TJebAtomBase {
public:
    [[nodiscard]] bool IsDraft() const;
    void SetDraft(bool draft);
};

using TJebAtomNodeArray = std::vector<std::unique_ptr<TJebAtomNode>>;
using TJebAtomTextList = std::vector<std::unique_ptr<TJebAtomText>>;
using TJebAtomLinkList = std::vector<std::unique_ptr<TJebAtomLink>>;
using TJebCategories = std::vector<std::unique_ptr<TJebCategory>>;

class TJebAtomEntry : public TJebAtomBase {
public:
    [[nodiscard]] std::unique_ptr<TJebAtomAuthor> Author() const;
    [[nodiscard]] std::unique_ptr<TJebAtomText> Content() const;
    [[nodiscard]] std::unique_ptr<TJebDraft> Control() const;
    [[nodiscard]] std::unique_ptr<TJebAtomNode> Id() const;
    [[nodiscard]] std::unique_ptr<TJebAtomNode> Published() const;
    [[nodiscard]] std::unique_ptr<TJebAtomNode> Updated() const;
    [[nodiscard]] std::unique_ptr<TJebAtomText> Summary() const;
    [[nodiscard]] std::unique_ptr<TJebAtomText> Title() const;
    [[nodiscard]] std::unique_ptr<TJebAtomText> Element(const char* name) const;
    [[nodiscard]] TJebCategories Categories() const;
    [[nodiscard]] TJebAtomTextList Elements(const char* name) const;
    [[nodiscard]] const TJebAtomLinkList& GetLinks() const { return links_; }

    void AddTitle(TJebAtomText& text);
    void AddContent(TJebAtomText& text);
    void AddSummary(TJebAtomText& text);
    void AddPublished(TJebAtomNode& node);
    void AddCategories(TJebCategories& categories);
    void AddControl(TJebDraft& draft);
    void AddGenerator(TJebAtomGenerator& generator);

protected:
    void Build() override;
    void Release() override;

private:
    pugi::xml_node AddChild(const char* name);

    TJebAtomLinkList links_;
};

using TJebAtomEntryList = std::vector<std::unique_ptr<TJebAtomEntry>>;

class TJebAtomFeed : public TJebAtomEntry {
public:
    [[nodiscard]] const TJebAtomEntryList& GetEntries() const { return entries_; }

protected:
    void Build() override;
    void Release() override;

private:
    TJebAtomEntryList entries_;
};
