/*
 * Finds the channel of a feed and wraps its direct "item" children.
 */
#include "JebRSS20Types.h"

#include <cstring>

namespace {

// Gives a null node when nothing matches, which leaves the channel with an empty item list.
pugi::xml_node FirstChannel(pugi::xml_node root) {
    return root.find_node([](pugi::xml_node node) {
        return node.type() == pugi::node_element && std::strcmp(node.name(), "channel") == 0;
    });
}

}  // namespace

TJebRSSChannel::TJebRSSChannel(pugi::xml_node node) : TJebRSSCommon(node) {
    for (const pugi::xml_node item : node.children("item"))
        items_.push_back(std::make_unique<TJebRSSItem>(item));
}

TJebRSS20Parser::TJebRSS20Parser(pugi::xml_document& document)
    : TJebRSSChannel(FirstChannel(document.document_element())), document_(document) {}
