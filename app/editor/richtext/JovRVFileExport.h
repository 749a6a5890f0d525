#pragma once

// The rich-text editor's file exports and its one-page picture.

#include <QString>
#include <cstdint>

class TJovRVEditor;

namespace JovRVFileExport {

// Result 0 when the file was written, else 2. ".emf" names get an enhanced
// metafile, any other name a PNG.
void SaveContentToImage(TJovRVEditor& editor, const QString& fileName, int32_t width,
                        uint8_t& result, bool otherOutput);

// Kinds: 1 document file, 2 UTF-16 text, 3 code-page text, 4 RTF, 5 HTML
// with its pictures in a folder beside, 6 the same with a style sheet there.
bool ExportToFile(TJovRVEditor& editor, const QString& fileName, uint8_t kind, bool selectionOnly,
                  const QString& title);

// Lines longer than width are broken at the last blank before it (or at
// width when there is none).
[[nodiscard]] QString WrapLines(const QString& text, int width);

// The picture's name in folder; a taken name gets a number before its
// extension.
[[nodiscard]] QString FreeFileName(const QString& folder, const QString& name);

}  // namespace JovRVFileExport
