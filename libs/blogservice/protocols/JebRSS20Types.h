/*
 * Reads an RSS 0.9x or 2.0 document through thin wrappers around pugixml nodes. The parser is a
 * channel placed on the element it finds in the document, and the channel's constructor fills the
 * item list once. Other fields are looked up by element name at each call, so they follow the
 * document, while the list does not see items added later.
 */
#pragma once

// The RSS 0.9x/2.0 view: a channel of items.

#include "JebRSSCommon.h"

class TJebRSSItem : public TJebRSSCommon {
public:
    using TJebRSSCommon::TJebRSSCommon;
    // "author", else the Dublin Core creator that blog engines write instead.
    [[nodiscard]] std::unique_ptr<TJebRSSNode> Author() const {
        // The choice goes by the element's presence, not its text: an empty "author" still hides
        // "dc:creator".
        return ChildNode<TJebRSSNode>(node_.child("author") ? "author" : "dc:creator");
    }
    [[nodiscard]] std::unique_ptr<TJebRSSNode> Description() const {
        return ChildNode<TJebRSSNode>("description");
    }
    [[nodiscard]] std::unique_ptr<TJebRSSGuid> Guid() const {
        return ChildNode<TJebRSSGuid>("guid");
    }
    [[nodiscard]] std::unique_ptr<TJebRSSNode> Link() const {
        return ChildNode<TJebRSSNode>("link");
    }
    [[nodiscard]] std::unique_ptr<TJebRSSNode> PubDate() const {
        return ChildNode<TJebRSSNode>("pubDate");
    }
    [[nodiscard]] std::unique_ptr<TJebRSSNode> Title() const {
        return ChildNode<TJebRSSNode>("title");
    }
    [[nodiscard]] TJebRSSCategories Categories() const { return RSSCategoriesOf(node_); }
};
using TJebRSSItems = std::vector<std::unique_ptr<TJebRSSItem>>;

class TJebRSSImage : public TJebRSSCommon {
public:
    using TJebRSSCommon::TJebRSSCommon;
    [[nodiscard]] QString Description() const { return ChildValue("description"); }
    [[nodiscard]] QString Link() const { return ChildValue("link"); }
    [[nodiscard]] QString Title() const { return ChildValue("title"); }
    [[nodiscard]] QString URL() const { return ChildValue("url"); }
};

class TJebRSSChannel : public TJebRSSCommon {
public:
    // A null node is allowed and gives a channel without items, which is what the parser becomes
    // when the document has no channel.
    explicit TJebRSSChannel(pugi::xml_node node = {});

// Each use below expands to one accessor, pairing the method name with the element it reads. The
// macro is undefined after the last use, so it does not reach files that include this header.
#define RSS_CHANNEL_NODE(name, element)                       \
    [[nodiscard]] std::unique_ptr<TJebRSSNode> name() const { \
        return ChildNode<TJebRSSNode>(element);               \
    }
    RSS_CHANNEL_NODE(Copyright, "copyright")
    RSS_CHANNEL_NODE(Description, "description")
    RSS_CHANNEL_NODE(Generator, "generator")
    RSS_CHANNEL_NODE(Guid, "guid")
    RSS_CHANNEL_NODE(Language, "language")
    RSS_CHANNEL_NODE(Link, "link")
    RSS_CHANNEL_NODE(PubDate, "pubDate")
    RSS_CHANNEL_NODE(Title, "title")
    RSS_CHANNEL_NODE(TTL, "ttl")
#undef RSS_CHANNEL_NODE
    [[nodiscard]] std::unique_ptr<TJebRSSImage> Image() const {
        return ChildNode<TJebRSSImage>("image");
    }
    [[nodiscard]] TJebRSSCategories Categories() const {
        return RSSCategoriesOf(node_);
    }
    // The reference is valid only as long as the channel itself.
    [[nodiscard]] const TJebRSSItems& GetItems() const {
        return items_;
    }

private:
    TJebRSSItems items_;
};

class TJebRSS20Parser : public TJebRSSChannel {
public:
    // The first "channel" below the root, depth first; the document is not owned.
    explicit TJebRSS20Parser(pugi::xml_document& document);

private:
    // Not owned, and it must outlive the parser: the channel and its items hold handles into it.
    pugi::xml_document& document_;
};
