#pragma once

// RTF of our own for the document: fonts, colours, character and paragraph
// formats, lists as text, tables, pictures as PNG and links as fields.

#include <QByteArray>

class QTextDocument;

namespace JovRVRtf {

[[nodiscard]] QByteArray Write(const QTextDocument& document);

}  // namespace JovRVRtf
