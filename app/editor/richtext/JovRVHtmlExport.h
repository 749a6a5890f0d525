#pragma once

// The rich-text editor's HTML exports: the preview file with its pictures
// beside it, the two publish files split at the intro marker, and the
// article export with picture placeholders.

#include "JovEditorIntf.h"

#include <QString>
#include <cstdint>

class QTextDocument;
class TJovRVEditor;

namespace JovRVHtmlExport {

struct TExport {
    bool PictureFiles = false;  // pictures written next to the file
    bool Collect = true;        // local pictures listed once per key
    bool StyleSheet = false;    // the style-sheet form, else the plain one
    QString Title;
    // Where picture files go (the HTML file's folder when empty).
    QString PictureFolder;
    // A separate style sheet linked from the page, else it is embedded.
    QString StyleSheetFile;
    // The document to write, the editor's own when null.
    const QTextDocument* Source = nullptr;
    TJovArticlePictureArray Pictures;
};

// Writes the editor's document to the file as UTF-8 without a byte-order
// mark. Throws on a failed write.
void WriteFile(TJovRVEditor& editor, const QString& fileName, TExport& job);

bool GetHTML(TJovRVEditor& editor, const QString& fileName, uint32_t options);
bool GetPublishHTML(TJovRVEditor& editor, const QString& introFile, const QString& moreFile,
                    bool plain);
void SaveToHTMLFile(TJovRVEditor& editor, const QString& fileName, bool plain,
                    TJovArticlePictureArray& pictures);

// Puts the style block on a line of its own right after the first "<body>"
// line, or at the very top without one; no block for an empty sheet.
[[nodiscard]] QString EmbedStyle(const QString& html, const QString& css);

}  // namespace JovRVHtmlExport
