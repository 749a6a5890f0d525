#pragma once

// The rich-text editor's print preview and printing.

#include "JovEditorIntf.h"

class QWidget;
class TJovRVEditor;
class TfrmJovPrintPreview;

namespace JovRVPrinting {

void CreatePreview(TJovRVEditor& editor, QWidget* container, const TJovDefaultFontRec& fonts);
void ClosePreview(TJovRVEditor& editor);
// The open preview, or null.
[[nodiscard]] TfrmJovPrintPreview* Preview(TJovRVEditor& editor);
// Prints through the open preview (0), or lays out a temporary one and
// prints it: the page count.
int32_t PrintDocument(TJovRVEditor& editor, const TKibPrintOptionRec& options, bool ask,
                      const TJovDefaultFontRec& fonts);

}  // namespace JovRVPrinting
