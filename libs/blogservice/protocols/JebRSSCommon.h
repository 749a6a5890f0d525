#pragma once

// A thin object view over the elements of an RSS document, read in place.
// Values come with the XML library's decoding of entities.

#include <QString>
#include <memory>
#include <pugixml.hpp>
#include <vector>

class TJebRSSCommon {
public:
    explicit TJebRSSCommon(pugi::xml_node node = {}) : node_(node) {}
    virtual ~TJebRSSCommon() = default;
    TJebRSSCommon(const TJebRSSCommon&) = delete;
    TJebRSSCommon& operator=(const TJebRSSCommon&) = delete;

    [[nodiscard]] bool HasNode() const { return bool(node_); }
    [[nodiscard]] pugi::xml_node Node() const { return node_; }

    [[nodiscard]] static pugi::xml_node ChildAt(pugi::xml_node node, int index);
    [[nodiscard]] static pugi::xml_node FirstChild(pugi::xml_node node) { return ChildAt(node, 0); }
    [[nodiscard]] static QString ReadValue(pugi::xml_node node);
    [[nodiscard]] QString ChildValue(const char* name) const;
    void WriteValue(const QString& text);

    template <class T>
    [[nodiscard]] std::unique_ptr<T> ChildNode(const char* name) const {
        return std::make_unique<T>(node_.child(name));
    }

protected:
    pugi::xml_node node_;
};

class TJebRSSNode : public TJebRSSCommon {
public:
    using TJebRSSCommon::TJebRSSCommon;
    [[nodiscard]] virtual QString GetValue() const { return ReadValue(node_); }
    virtual void SetValue(const QString& text) { WriteValue(text); }
};

class TJebRSSCategory : public TJebRSSNode {
public:
    using TJebRSSNode::TJebRSSNode;
};

class TJebRSSGuid : public TJebRSSNode {
public:
    using TJebRSSNode::TJebRSSNode;
};

using TJebRSSCategories = std::vector<std::unique_ptr<TJebRSSCategory>>;

// One category wrapper per "category" child of the node, in order.
[[nodiscard]] TJebRSSCategories RSSCategoriesOf(pugi::xml_node node);
