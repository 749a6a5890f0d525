/*
 * Walks pugixml nodes by position or by name and turns what they hold into trimmed strings. A null
 * node gives an empty result instead of a failure, so lookups of absent elements can be chained.
 */
#include "JebRSSCommon.h"

pugi::xml_node TJebRSSCommon::ChildAt(pugi::xml_node node, int index) {
    if (!node)
        return {};
    pugi::xml_node child = node.first_child();
    for (int i = 0; child && i < index; ++i)
        child = child.next_sibling();
    return child;
}

// Values lose the indentation around them, as feeds write
// "<title>\n\t\tBy: Ann\t\t</title>".
QString TJebRSSCommon::ReadValue(pugi::xml_node node) {
    if (!node)
        return {};
    const pugi::xml_node first = node.first_child();
    // A text node has no children and carries its own value; an empty element ends here too and
    // gives an empty string.
    if (!first)
        return QString::fromUtf8(node.value()).trimmed();
    // Only one level is opened: the inner element's first text is the result.
    if (first.type() == pugi::node_element)
        return QString::fromUtf8(first.child_value()).trimmed();
    return QString::fromUtf8(first.value()).trimmed();
}

QString TJebRSSCommon::ChildValue(const char* name) const {
    if (!node_)
        return {};
    return ReadValue(node_.child(name));
}

void TJebRSSCommon::WriteValue(const QString& text) {
    if (node_)
        node_.text().set(text.toUtf8().constData());
}

TJebRSSCategories RSSCategoriesOf(pugi::xml_node node) {
    TJebRSSCategories categories;
    for (const pugi::xml_node child : node.children("category"))
        categories.push_back(std::make_unique<TJebRSSCategory>(child));
    return categories;
}
