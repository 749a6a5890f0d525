#pragma once

// Content from outside into the rich-text document: HTML (text or file,
// with the article's picture list), plain text and native files. Every
// import is inserted at the caret as one undo step.

#include "JovEditorIntf.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>

class TJovRVEditor;
class QTextCursor;
class QTextDocumentFragment;

namespace JovRVImport {

// Reads HTML through Qt's reader and brings its pictures and links to the
// editor's item form. Pictures whose address equals a record's source
// address take that record's tag; relative addresses are read from folder.
void InsertHtml(TJovRVEditor& editor, const QString& html, const QString& folder,
                const TJovArticlePictureArray& pictures = {});
bool InsertHtmlFile(TJovRVEditor& editor, const QString& fileName,
                    const TJovArticlePictureArray& pictures = {});

// Qt's HTML reader slows down with the square of the nesting depth: tags
// that would nest deeper than maxDepth are left out, their text kept.
// flattened tells whether any were.
[[nodiscard]] QString FlattenDeepNesting(const QString& html, int maxDepth, bool& flattened);
inline constexpr int MaxHtmlNesting = 200;

// A byte-order mark, UTF-16 by its look in the first 500 bytes, then the
// order of DecodeUndeclaredText; replaced tells whether bytes became U+FFFD.
[[nodiscard]] QString DecodeText(const QByteArray& bytes, bool* replaced = nullptr);
// An HTML file: a mark, else the set its page declares, else as DecodeText.
[[nodiscard]] QString DecodeHtmlFile(const QByteArray& bytes, bool* replaced = nullptr);
// What an import says of a file whose bytes were replaced.
[[nodiscard]] QString ReplacedBytesNote(const QString& fileName);

// Inserts at the cursor; with paragraphs the text around the cursor is
// split off before and after, never joined to the fragment's first or last
// paragraph (a file of several paragraphs; a one-line file goes in as
// words). Returns where the fragment went.
std::pair<int, int> InsertFragment(QTextCursor& cursor, const QTextDocumentFragment& fragment,
                                   bool paragraphs);

// Kinds: 1 native file, 2 plain text, 3 RTF, 4 HTML. Never throws. What a
// damaged RTF file left out, or the note that a text file's undecodable
// bytes were replaced, goes to leftOut, one line each, and is shown in a
// message over the editor's window when that is on screen.
bool ImportFile(TJovRVEditor& editor, const QString& fileName, uint8_t kind, bool clearFirst,
                QStringList* leftOut = nullptr);

}  // namespace JovRVImport
