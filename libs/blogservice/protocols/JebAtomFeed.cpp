#include "JebAtomFeed.h"

#include "JebGuardedValue.h"
#include "JebLibUtils.h"
#include "JebRSSCommon.h"

#include <strings.h>
#include <cstring>

const char* const AtomNamespace = "http://www.w3.org/2005/Atom";
// The published protocol's namespace: a server ignores a control element in
// the draft's namespace and would publish a draft.
const char* const AtomPubNamespace = "http://www.w3.org/2007/app";

namespace {

TJebGuardedValue<TJebAtomSettings>& Stored() {
    static TJebGuardedValue<TJebAtomSettings> settings;
    return settings;
}

QByteArray Utf8(const QString& text) {
    return text.toUtf8();
}

void AppendCodePoint(QString& out, uint code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        out += QChar::ReplacementCharacter;
        return;
    }
    const char32_t c = char32_t(code);
    out += QString::fromUcs4(&c, 1);
}

}  // namespace

std::mutex& AtomDocumentLock() {
    static std::mutex lock;
    return lock;
}

TJebAtomSettings AtomSettings() {
    return Stored().Get();
}

void SetAtomSettings(const TJebAtomSettings& settings) {
    Stored().Set(settings);
}

// ------------------------------------------------------------------ base

void TJebAtomBase::Attach(pugi::xml_node node) {
    if (hasNode_)
        Release();
    node_ = node;
    hasNode_ = bool(node);
    Build();
}

pugi::xml_node TJebAtomBase::ChildAt(pugi::xml_node node, int index) {
    return TJebRSSCommon::ChildAt(node, index);
}

bool TJebAtomBase::NameIs(pugi::xml_node node, const char* name) {
    return node.type() == pugi::node_element && strcasecmp(node.name(), name) == 0;
}

pugi::xml_node TJebAtomBase::FindChild(pugi::xml_node node, const char* name) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (NameIs(child, name))
            return child;
    return {};
}

std::vector<pugi::xml_node> TJebAtomBase::ChildrenByName(const char* name) const {
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling())
        if (NameIs(child, name))
            found.push_back(child);
    return found;
}

QString TJebAtomBase::GetAttribute(pugi::xml_node node, const char* name) {
    if (!node)
        return {};
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (strcasecmp(a.name(), name) == 0)
            return Unescape(a.value());
    return {};
}

void TJebAtomBase::SetAttribute(pugi::xml_node node, const char* name, const QString& value) {
    if (!node)
        return;
    // Stored escaped, as the document is written without further escaping.
    QString escaped = TJebLibUtils::EscapeXMLText(value);
    escaped.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(Utf8(escaped).constData());
}

QString TJebAtomBase::ReadText(pugi::xml_node node) {
    if (!node)
        return {};
    const pugi::xml_node first = node.first_child();
    if (!first)
        return Unescape(node.child_value());
    if (first.type() == pugi::node_cdata)
        return QString::fromUtf8(first.value());
    if (first.type() == pugi::node_element)
        return Unescape(first.child_value());
    return Unescape(first.value());
}

QString TJebAtomBase::ReadRawText(pugi::xml_node node) {
    if (!node)
        return {};
    const pugi::xml_node first = node.first_child();
    if (!first)
        return QString::fromUtf8(node.child_value());
    if (first.type() == pugi::node_cdata)
        return TJebLibUtils::EscapeXMLText(QString::fromUtf8(first.value()));
    if (first.type() == pugi::node_element)
        return QString::fromUtf8(first.child_value());
    return QString::fromUtf8(first.value());
}

void TJebAtomBase::WriteText(pugi::xml_node node, const QString& text) {
    WriteRawText(node, TJebLibUtils::EscapeXMLText(text));
}

void TJebAtomBase::WriteRawText(pugi::xml_node node, const QString& text) {
    if (node)
        node.text().set(Utf8(text).constData());
}

QString TJebAtomBase::ChildText(pugi::xml_node node, const char* name) {
    return ReadText(FindChild(node, name));
}

QString TJebAtomBase::Unescape(const char* text) {
    if (!std::strchr(text, '&'))
        return QString::fromUtf8(text);
    static const struct {
        const char* name;
        char value;
    } named[] = {{"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}, {"amp;", '&'}};
    QString out;
    const char* p = text;
    const char* plain = p;
    const auto flush = [&](const char* end) { out += QString::fromUtf8(plain, int(end - plain)); };
    while ((p = std::strchr(p, '&'))) {
        const char* after = p + 1;
        bool done = false;
        for (const auto& n : named) {
            const size_t length = std::strlen(n.name);
            if (std::strncmp(after, n.name, length) == 0) {
                flush(p);
                out += QLatin1Char(n.value);
                p = plain = after + length;
                done = true;
                break;
            }
        }
        if (!done && *after == '#') {
            const bool hex = after[1] == 'x' || after[1] == 'X';
            const char* digits = after + (hex ? 2 : 1);
            char* end = nullptr;
            const unsigned long code = std::strtoul(digits, &end, hex ? 16 : 10);
            if (end != digits && *end == ';') {
                flush(p);
                AppendCodePoint(out, uint(std::min<unsigned long>(code, 0x110000)));
                p = plain = end + 1;
                done = true;
            }
        }
        if (!done)
            ++p;
    }
    flush(plain + std::strlen(plain));
    return out;
}

// ------------------------------------------------------------------ draft

bool TJebDraft::IsDraft() const {
    const pugi::xml_node draft = FindChild(Node(), "app:draft");
    return draft && std::strcmp(draft.child_value(), "yes") == 0;
}

void TJebDraft::SetDraft(bool draft) {
    if (!draft || !HasNode())
        return;
    Node().append_child("app:draft").text().set("yes");
}

// ------------------------------------------------------------------ entry

void TJebAtomEntry::Build() {
    for (const pugi::xml_node link : ChildrenByName("link"))
        links_.push_back(Wrap<TJebAtomLink>(link));
}

void TJebAtomEntry::Release() {
    links_.clear();
}

#define ATOM_GETTER(Type, name, element)                \
    std::unique_ptr<Type> TJebAtomEntry::name() const { \
        if (!HasNode())                                 \
            return nullptr;                             \
        return Wrap<Type>(FindChild(Node(), element));  \
    }
ATOM_GETTER(TJebAtomAuthor, Author, "author")
ATOM_GETTER(TJebAtomText, Content, "content")
ATOM_GETTER(TJebDraft, Control, "app:control")
ATOM_GETTER(TJebAtomNode, Id, "id")
ATOM_GETTER(TJebAtomNode, Published, "published")
ATOM_GETTER(TJebAtomNode, Updated, "updated")
ATOM_GETTER(TJebAtomText, Summary, "summary")
ATOM_GETTER(TJebAtomText, Title, "title")
#undef ATOM_GETTER

std::unique_ptr<TJebAtomText> TJebAtomEntry::Element(const char* name) const {
    if (!HasNode())
        return nullptr;
    return Wrap<TJebAtomText>(FindChild(Node(), name));
}

TJebCategories TJebAtomEntry::Categories() const {
    TJebCategories categories;
    for (const pugi::xml_node node : ChildrenByName("category"))
        categories.push_back(Wrap<TJebCategory>(node));
    return categories;
}

TJebAtomTextList TJebAtomEntry::Elements(const char* name) const {
    TJebAtomTextList texts;
    for (const pugi::xml_node node : ChildrenByName(name))
        texts.push_back(Wrap<TJebAtomText>(node));
    return texts;
}

pugi::xml_node TJebAtomEntry::AddChild(const char* name) {
    return HasNode() ? Node().append_child(name) : pugi::xml_node();
}

void TJebAtomEntry::AddTitle(TJebAtomText& text) {
    if (const pugi::xml_node node = AddChild("title")) {
        text.Attach(node);
        text.SetType(QStringLiteral("text"));
    }
}

void TJebAtomEntry::AddContent(TJebAtomText& text) {
    if (const pugi::xml_node node = AddChild("content")) {
        text.Attach(node);
        text.SetType(QStringLiteral("html"));
    }
}

void TJebAtomEntry::AddSummary(TJebAtomText& text) {
    if (const pugi::xml_node node = AddChild("summary")) {
        text.Attach(node);
        text.SetType(QStringLiteral("html"));
    }
}

void TJebAtomEntry::AddPublished(TJebAtomNode& node) {
    if (const pugi::xml_node child = AddChild("published"))
        node.Attach(child);
}

void TJebAtomEntry::AddCategories(TJebCategories& categories) {
    for (const auto& category : categories)
        if (const pugi::xml_node child = AddChild("category"))
            category->Attach(child);
}

void TJebAtomEntry::AddControl(TJebDraft& draft) {
    const pugi::xml_node child = AddChild("app:control");
    if (!child)
        return;
    SetAttribute(Node(), "xmlns:app", QString::fromLatin1(AtomPubNamespace));
    draft.Attach(child);
    draft.SetDraft(true);
}

void TJebAtomEntry::AddGenerator(TJebAtomGenerator& generator) {
    const pugi::xml_node child = AddChild("generator");
    if (!child)
        return;
    const TJebAtomSettings settings = AtomSettings();
    generator.Attach(child);
    generator.SetURI(settings.GeneratorURI);
    generator.SetName(QStringLiteral("Tesmar Lumivo"));
    generator.SetVersion(settings.GeneratorVersion);
}

// ------------------------------------------------------------------ feed

void TJebAtomFeed::Build() {
    TJebAtomEntry::Build();
    for (const pugi::xml_node entry : ChildrenByName("entry"))
        entries_.push_back(Wrap<TJebAtomEntry>(entry));
}

void TJebAtomFeed::Release() {
    entries_.clear();
    TJebAtomEntry::Release();
}
