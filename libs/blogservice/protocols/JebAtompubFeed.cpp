/*
 * Turns AtomPub XML into a tree of typed wrappers and writes it back as text. A load parses the
 * bytes into the one pugi document, names the kind from the root element, then attaches the root
 * so that Build can wrap it as feed, entry or service. A service unfolds further into workspaces,
 * collections and accepts. The wrappers point into the holder's document, so they are usable only
 * while that document stands.
 */
#include "JebAtompubFeed.h"

#include "Exception.h"

#include <sstream>

namespace {

// Values stay as they stand in the document; the wrappers decode them once.
constexpr unsigned kParseFlags =
    (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_declaration;
// Values go out exactly as the tree holds them, so they must already be escaped there. Escaping
// again here would turn "&amp;" into "&amp;amp;".
constexpr unsigned kWriteFlags = pugi::format_raw | pugi::format_no_escapes;

uint8_t KindOfName(const QString& name) {
    const QString lower = name.toLower();
    if (lower == QLatin1String("feed"))
        return TJebAtompubXML::KindFeed;
    if (lower == QLatin1String("entry"))
        return TJebAtompubXML::KindEntry;
    if (lower == QLatin1String("service"))
        return TJebAtompubXML::KindService;
    return TJebAtompubXML::KindNone;
}

}  // namespace

// Makes a new wrapper on each call and hands it to the caller; null when the collection itself has
// no node.
std::unique_ptr<TJebAtompubCategoryLink> TJebAtompubCollection::CategoriesLink() const {
    if (!HasNode())
        return nullptr;
    return Wrap<TJebAtompubCategoryLink>(FindChild(Node(), "categories"));
}

void TJebAtompubCollection::Build() {
    for (const pugi::xml_node node : ChildrenByName("accept"))
        accepts_.push_back(Wrap<TJebAtomNode>(node));
}

std::unique_ptr<TJebAtomNode> TJebAtompubWorkspace::Title() const {
    if (!HasNode())
        return nullptr;
    return Wrap<TJebAtomNode>(FindChild(Node(), "atom:title"));
}

void TJebAtompubWorkspace::Build() {
    for (const pugi::xml_node node : ChildrenByName("collection"))
        collections_.push_back(Wrap<TJebAtompubCollection>(node));
}

void TJebAtomService::Build() {
    if (!HasNode())
        return;
    for (const pugi::xml_node node : ChildrenByName("workspace"))
        workspaces_.push_back(Wrap<TJebAtompubWorkspace>(node));
}

// ------------------------------------------------------------------ holder

TJebAtompubXML::TJebAtompubXML() {
    Clear();
}

TJebAtompubXML::~TJebAtompubXML() = default;

void TJebAtompubXML::Clear() {
    document_.reset();
    if (UseUTF8) {
        pugi::xml_node declaration = document_.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
    }
}

// Appends to the document as it stands, so a holder that already has a root needs Clear first.
void TJebAtompubXML::CreateNew(const QString& rootName) {
    const uint8_t kind = KindOfName(rootName);
    if (kind == KindNone)
        return;
    // The kind has to be set before the root is attached, because Build chooses the wrapper type
    // by it.
    kind_ = kind;
    const pugi::xml_node root = document_.append_child(rootName.toUtf8().constData());
    Attach(root);
    SetAttribute(root, "xmlns", QString::fromLatin1(AtomNamespace));
}

void TJebAtompubXML::DetectKind(const QString& rootName) {
    kind_ = KindOfName(rootName);
}

void TJebAtompubXML::LoadFromString(const QString& text) {
    LoadFromUtf8(text.toUtf8());
}

void TJebAtompubXML::LoadFromUtf8(const QByteArray& text) {
    pugi::xml_node root;
    {
        std::lock_guard guard(AtomDocumentLock());
        document_.reset();
        const pugi::xml_parse_result parsed = document_.load_buffer(
            text.constData(), size_t(text.size()), kParseFlags, pugi::encoding_utf8);
        // The former content is already gone when this throws, so wrappers from an earlier load
        // are not usable afterwards.
        if (!parsed)
            throw Exception(QStringLiteral("Invalid XML at offset %1: %2")
                                .arg(parsed.offset)
                                .arg(QString::fromUtf8(parsed.description())),
                            QStringLiteral("EJebXmlError"));
        root = document_.document_element();
    }
    // A root of another name, such as "html", gives KindNone; Build then makes no wrapper.
    DetectKind(QString::fromUtf8(root.name()));
    Attach(root);
}

QString TJebAtompubXML::SaveToString() {
    std::ostringstream out;
    {
        std::lock_guard guard(AtomDocumentLock());
        // The bytes are UTF-8 whatever UseUTF8 says; that flag decides only whether Clear adds a
        // declaration.
        document_.save(out, "", kWriteFlags, pugi::encoding_utf8);
    }
    return QString::fromStdString(out.str());
}

void TJebAtompubXML::Build() {
    root_.reset();
    if (!HasNode())
        return;
    switch (kind_) {
        case KindFeed:
            root_ = Wrap<TJebAtomFeed>(Node());
            break;
        case KindEntry:
            root_ = Wrap<TJebAtomEntry>(Node());
            break;
        case KindService:
            root_ = Wrap<TJebAtomService>(Node());
            break;
        default:
            break;
    }
}

TJebAtomService* TJebAtompubXML::GetService() const {
    // The unchecked cast relies on kind_ still naming the type that Build created.
    return kind_ == KindService ? static_cast<TJebAtomService*>(root_.get()) : nullptr;
}

TJebAtomFeed* TJebAtompubXML::GetFeed() const {
    return kind_ == KindFeed ? static_cast<TJebAtomFeed*>(root_.get()) : nullptr;
}

TJebAtomEntry* TJebAtompubXML::GetEntry() const {
    return kind_ == KindEntry ? static_cast<TJebAtomEntry*>(root_.get()) : nullptr;
}
