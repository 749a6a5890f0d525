#pragma once

// The page layout of an article: title, a date header, page numbers; shown
// in a preview and printed.

#include "JovEditorIntf.h"

#include <QWidget>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QPrintPreviewWidget;
class QTextDocument;

class TfrmJovPrintPreview final : public QWidget {
public:
    using TPageEvent = std::function<void(int32_t page, int32_t pageCount)>;

    TfrmJovPrintPreview(const TJovDefaultFontRec& fonts, QWidget* container);
    ~TfrmJovPrintPreview() override;

    // Lays the source out into pages; the page count.
    int32_t Prepare(const QTextDocument& source, const TKibPrintOptionRec& options);
    [[nodiscard]] int32_t GetPageCount() const { return pageCount_; }
    void ClearPages();

    int32_t GoFirst();
    int32_t GoLast();
    int32_t GoNext();
    int32_t GoPrevious();
    int32_t GoToPage(int32_t page);
    [[nodiscard]] int32_t CurrentPage() const { return page_; }
    // 0 whole page, 1 page width, 2 the given percent.
    void SetZoom(uint8_t mode, int32_t percent);
    void SetSize(int32_t height, int32_t width);
    // Prints the laid-out pages; asking shows the print dialog first.
    void Print(const TKibPrintOptionRec& options, bool ask);
    // Between these (UI thread) the unasked prints of every preview go into
    // one document, one article after the other; ending closes it.
    static void BeginBatch();
    static void EndBatch();

    void SetOnPageChange(TPageEvent handler) { onPageChange_ = std::move(handler); }
    [[nodiscard]] QPrintPreviewWidget* PreviewWidget() const { return preview_; }

    // Printing goes to this PDF file in place of a printer while set (for
    // runs without printers); empty goes back to printers.
    static void SetPrintToFile(const QString& fileName);
    [[nodiscard]] static QString PrintToFile();
    // The page header: the article's date in the default date-time text.
    [[nodiscard]] static QString HeaderText(TDateTime value);
    // "%d" for format 0, "Page %d" for 1, nothing otherwise.
    [[nodiscard]] static QString PageNumberText(uint8_t format, int number);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paint(QPrinter* printer);
    void PaintPages(QPainter& painter, QPrinter& printer, int from, int to, int copies,
                    bool collate, bool& first);
    void PrintIntoBatch(const TKibPrintOptionRec& options);
    void SetUpPrinter(QPrinter& printer, const TKibPrintOptionRec& options) const;
    void PaintPage(QPainter& painter, const QRectF& area, int page);
    void Layout(QPrinter& printer);
    int32_t Show(int32_t page);

    TJovDefaultFontRec fonts_;
    TKibPrintOptionRec options_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QTextDocument> body_;
    QPrintPreviewWidget* preview_ = nullptr;
    QWidget* container_ = nullptr;
    int32_t pageCount_ = 0;
    int32_t page_ = 0;
    qreal headerHeight_ = 0;
    TPageEvent onPageChange_;
};
