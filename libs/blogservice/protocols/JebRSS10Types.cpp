/*
 * Wraps each direct "item" child of the document's root, in document order.
 */
#include "JebRSS10Types.h"

TJebRSS10Parser::TJebRSS10Parser(pugi::xml_document& document)
    : TJebRSS10Channel(document.document_element()), document_(document) {
    for (const pugi::xml_node item : node_.children("item"))
        items_.push_back(std::make_unique<TJebRSS10Item>(item));
}
