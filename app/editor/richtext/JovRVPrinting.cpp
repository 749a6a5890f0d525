/*
 * Keeps at most one print preview for each editor and prints through it, or through a temporary
 * one when none is open. The previews live in a static table keyed by the editor's address, which
 * CreatePreview fills and ClosePreview empties.
 */
#include "JovRVPrinting.h"

#include "JovPrintPreview.h"
#include "JovRVEditor.h"

#include <QHash>
#include <QPointer>

namespace JovRVPrinting {

namespace {

// One preview per editor; the editor's own state holds none.
QHash<const TJovRVEditor*, QPointer<TfrmJovPrintPreview>>& Previews() {
    // QPointer turns null when the container deletes the preview first, so a stale entry reads as
    // no preview.
    static QHash<const TJovRVEditor*, QPointer<TfrmJovPrintPreview>> previews;
    return previews;
}

}  // namespace

void CreatePreview(TJovRVEditor& editor, QWidget* container, const TJovDefaultFontRec& fonts) {
    ClosePreview(editor);
    auto* preview = new TfrmJovPrintPreview(fonts, container);
    TJovOnPreviewPageChangeEvent handler;
    editor.GetOnPreviewPageChange(handler);
    // The handler is fetched at each page change, so one set later takes effect too.
    preview->SetOnPageChange([&editor](int32_t page, int32_t count) {
        TJovOnPreviewPageChangeEvent current;
        editor.GetOnPreviewPageChange(current);
        if (current)
            current(page, count);
    });
    Previews().insert(&editor, preview);
}

void ClosePreview(TJovRVEditor& editor) {
    const QPointer<TfrmJovPrintPreview> preview = Previews().take(&editor);
    delete preview.data();
}

TfrmJovPrintPreview* Preview(TJovRVEditor& editor) {
    return Previews().value(&editor).data();
}

int32_t PrintDocument(TJovRVEditor& editor, const TKibPrintOptionRec& options, bool ask,
                      const TJovDefaultFontRec& fonts) {
    if (TfrmJovPrintPreview* preview = Preview(editor)) {
        preview->Print(options, ask);
        return 0;
    }
    TfrmJovPrintPreview temporary(fonts, nullptr);
    const int32_t pages = temporary.Prepare(*editor.Document(), options);
    if (pages > 0)
        temporary.Print(options, ask);
    return pages;
}

}  // namespace JovRVPrinting
