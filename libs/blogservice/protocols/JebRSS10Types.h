/*
 * Reads an RSS 1.0 document through thin wrappers around pugixml nodes. The parser is itself the
 * channel, standing on the root element. Its constructor fills the item list once, while the other
 * accessors look up a child by name and hand the caller an object it owns.
 */
#pragma once

// The RSS 1.0 view: channel fields and items are direct children of the root.

#include "JebRSSCommon.h"

class TJebRSS10Item : public TJebRSSCommon {
public:
    using TJebRSSCommon::TJebRSSCommon;
    [[nodiscard]] std::unique_ptr<TJebRSSNode> Description() const {
        return ChildNode<TJebRSSNode>("description");
    }
    [[nodiscard]] std::unique_ptr<TJebRSSNode> Link() const {
        return ChildNode<TJebRSSNode>("link");
    }
    [[nodiscard]] std::unique_ptr<TJebRSSNode> Title() const {
        return ChildNode<TJebRSSNode>("title");
    }
};
using TJebRSS10ItemList = std::vector<std::unique_ptr<TJebRSS10Item>>;

class TJebRSS10Image : public TJebRSSCommon {
public:
    using TJebRSSCommon::TJebRSSCommon;
    [[nodiscard]] QString Link() const { return ChildValue("link"); }
    [[nodiscard]] QString Title() const { return ChildValue("title"); }
    [[nodiscard]] QString URL() const { return ChildValue("url"); }
};

class TJebRSS10Channel : public TJebRSSCommon {
public:
    using TJebRSSCommon::TJebRSSCommon;
};

class TJebRSS10Parser : public TJebRSS10Channel {
public:
    explicit TJebRSS10Parser(pugi::xml_document& document);

    [[nodiscard]] std::unique_ptr<TJebRSSNode> Description() const {
        return ChildNode<TJebRSSNode>("description");
    }
    [[nodiscard]] std::unique_ptr<TJebRSS10Image> Image() const {
        return ChildNode<TJebRSS10Image>("image");
    }
    [[nodiscard]] std::unique_ptr<TJebRSSNode> Link() const {
        return ChildNode<TJebRSSNode>("link");
    }
    [[nodiscard]] std::unique_ptr<TJebRSSNode> Title() const {
        return ChildNode<TJebRSSNode>("title");
    }
    // The reference points into the parser and ends with it.
    [[nodiscard]] const TJebRSS10ItemList& GetItems() const { return items_; }

private:
    // Not owned: pugixml nodes are mere handles into the document, so it must outlive the parser
    // and every node object taken from it.
    pugi::xml_document& document_;
    TJebRSS10ItemList items_;
};
