#pragma once

// A small RTF reader of our own: no Debian library reads RTF into a
// QTextDocument.

#include <QByteArray>
#include <QString>

class QTextDocument;
class TJovRVEditor;

namespace JovRVRtf {

// Fills document (emptied first) from RTF bytes; false for bytes that are
// not RTF.
bool Read(const QByteArray& rtf, QTextDocument& document);
// Inserts an RTF file at the editor's caret as one undo step.
bool InsertFile(TJovRVEditor& editor, const QString& fileName);

}  // namespace JovRVRtf
