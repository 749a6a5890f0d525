#pragma once

// A small RTF reader of our own: no Debian library reads RTF into a
// QTextDocument. Groups and ignorable destinations, font and colour tables,
// code pages, Unicode, breaks, character and paragraph formatting, tables,
// pictures, hyperlink fields and list text.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class QTextDocument;
class TJovRVEditor;

namespace JovRVRtf {

// Turns a metafile ("emf" or "wmf") into a picture of the given size (0:
// its own); null when it cannot.
using TMetafileConverter =
    std::function<QImage(const QByteArray& data, const QByteArray& format, QSize size)>;

struct TReadOptions {
    TMetafileConverter Metafiles;
};

// Fills document (emptied first) from RTF bytes; false for bytes that are
// not RTF. A damaged file gives what could be read; leftOut then names, one
// line each, what was left out or cut short.
bool Read(const QByteArray& rtf, QTextDocument& document, const TReadOptions& options = {},
          QStringList* leftOut = nullptr);
// Inserts an RTF file at the editor's caret as one undo step.
bool InsertFile(TJovRVEditor& editor, const QString& fileName, QStringList* leftOut = nullptr);

}  // namespace JovRVRtf
