/*
 * Lays an article out as one tall text document cut into equal pages, and draws those pages to the
 * preview or a printer. Prepare builds the body, Layout fits it to a printer's print area, and the
 * preview widget then asks for its pages through Paint. Paint and PrintIntoBatch both end in
 * PaintPages, which picks page order and copies and leaves each page to PaintPage. The body, the
 * page count and the header height are shared by preview and printing, so a print changes them and
 * Print lays out again for the preview afterwards. Batch state and the PDF file name are global to
 * the process.
 */
#include "JovPrintPreview.h"

#include "Exception.h"
#include "JovRVRender.h"
#include "RichTextLog.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QMutex>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Guards gPrintToFile alone; the batch state below has no lock and stays on one thread.
QMutex gPrintToFileLock;
QString gPrintToFile;

// The open document of a print batch; the printer is made at the batch's
// first page so that it takes the first article's settings.
struct TPrintBatch {
    bool Open = false;
    // Stays true until the batch's first page is drawn. It outlives each article, so the second
    // article starts with a page break instead of drawing over the first one's last page.
    bool First = true;
    std::unique_ptr<QPrinter> Printer;
    // Declared after Printer so that it is destroyed before the device it paints on.
    std::unique_ptr<QPainter> Painter;
};
TPrintBatch gBatch;

// Windows keeps red in the lowest byte and blue in the third: 0xFF8000 gives red 0, green 128,
// blue 255.
QColor FromWindowsColour(int32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The page's own margins in device pixels; the numbers are measured from
// the print area.
QRectF PrintArea(QPrinter& printer) {
    // With the page margins in force the painter's origin is the corner of the print area, so the
    // rectangle starts at 0,0 and just the size is taken from the printer.
    return QRectF(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
}

}  // namespace

TfrmJovPrintPreview::TfrmJovPrintPreview(const TJovDefaultFontRec& fonts, QWidget* container)
    : QWidget(container),
      fonts_(fonts),
      printer_(std::make_unique<QPrinter>(QPrinter::ScreenResolution)),
      container_(container) {
    setObjectName(QStringLiteral("frmJovPrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    printer_->setPageSize(QPageSize(QPageSize::A4));
    // Room below the print area for the page numbers.
    printer_->setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The preview widget borrows the printer and does not own it, so printer_ has to exist before
    // this line.
    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    preview_->setObjectName(QStringLiteral("rvppPreview"));
    layout->addWidget(preview_);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { Paint(printer); });
    // Inside a container the form fills it and follows its size through the event filter. Without
    // one it remains a hidden top-level window until somebody shows it.
    if (container_) {
        container_->installEventFilter(this);
        setGeometry(0, 0, container_->width(), container_->height());
        show();
    }
}

TfrmJovPrintPreview::~TfrmJovPrintPreview() {
    if (container_)
        container_->removeEventFilter(this);
}

bool TfrmJovPrintPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == container_) {
        if (event->type() == QEvent::Resize)
            setGeometry(0, 0, container_->width(), container_->height());
        else if (event->type() == QEvent::WindowActivate || event->type() == QEvent::FocusIn) {
            // When the container's window is activated or the container gets the focus, the
            // preview comes to the front and takes the keyboard.
            raise();
            preview_->setFocus();
        }
    }
    // The event is passed on, so the container still handles its own resize and focus.
    return QWidget::eventFilter(watched, event);
}

void TfrmJovPrintPreview::SetPrintToFile(const QString& fileName) {
    QMutexLocker lock(&gPrintToFileLock);
    gPrintToFile = fileName;
}

QString TfrmJovPrintPreview::PrintToFile() {
    QMutexLocker lock(&gPrintToFileLock);
    return gPrintToFile;
}

QString TfrmJovPrintPreview::HeaderText(TDateTime value) {
    // An article without a date gets an empty header; the header's space on the page is reserved
    // all the same.
    if (IsNoDateTime(value))
        return {};
    return QLocale().toString(QDateTimeFromDateTime(value), QLocale::ShortFormat);
}

QString TfrmJovPrintPreview::PageNumberText(uint8_t format, int number) {
    switch (format) {
        case 0:
            return QString::number(number);
        case 1:
            return QStringLiteral("Page %1").arg(number);
        default:
            return {};
    }
}

int32_t TfrmJovPrintPreview::Prepare(const QTextDocument& source,
                                     const TKibPrintOptionRec& options) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    options_ = options;
    // The title goes into a copy, which leaves the caller's document as it was.
    body_ = JovRVRender::PaintableCopy(source);
    // The title, bold at 14 points, and an empty line open the first page.
    QTextCursor start(body_.get());
    start.movePosition(QTextCursor::Start);
    QTextCharFormat title;
    title.setFontWeight(QFont::Bold);
    title.setFontPointSize(14);
    // Two block breaks at the very start push the article down to the third block. The cursor then
    // goes back to the top, so the title fills the first block and the second stays empty.
    start.insertBlock(QTextBlockFormat(), title);
    start.insertBlock(QTextBlockFormat(), title);
    start.movePosition(QTextCursor::Start);
    start.insertText(options.ArticleTitle, title);
    start.block().setUserState(1);
    Layout(*printer_);
    QGuiApplication::restoreOverrideCursor();
    // Makes the preview emit paintRequested, which runs Paint and so needs body_ and options_ to
    // be set already.
    preview_->updatePreview();
    if (pageCount_ > 0)
        Show(1);
    return pageCount_;
}

// Fits the body to this printer. Whoever lays out for another printer must call this again with
// printer_ before the preview's page count is used.
void TfrmJovPrintPreview::Layout(QPrinter& printer) {
    if (!body_) {
        pageCount_ = 0;
        return;
    }
    const QRectF area = PrintArea(printer);
    QFont headerFont = body_->defaultFont();
    // Two text lines are set aside at the top: the date takes the upper one and the lower one
    // separates it from the text.
    headerHeight_ = QFontMetricsF(headerFont, &printer).height() * 2;
    // The layout must measure fonts for the device it will be drawn on, otherwise lines and pages
    // would break at other places than the drawing shows.
    body_->documentLayout()->setPaintDevice(&printer);
    body_->setPageSize(QSizeF(area.width(), area.height() - headerHeight_));
    pageCount_ = body_->pageCount();
}

void TfrmJovPrintPreview::ClearPages() {
    // The body goes first: the refresh below calls Paint, which returns at once when there is no
    // body.
    body_.reset();
    pageCount_ = 0;
    page_ = 0;
    preview_->updatePreview();
}

// Draws one page, counted from 0, at the painter's current sheet. The caller starts the new sheet.
void TfrmJovPrintPreview::PaintPage(QPainter& painter, const QRectF& area, int page) {
    painter.save();
    painter.setFont(body_->defaultFont());
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 0, area.width(), headerHeight_ / 2), Qt::AlignRight | Qt::AlignTop,
                     HeaderText(options_.ArticleDateTime));
    const qreal pageHeight = area.height() - headerHeight_;
    // Shifts the tall document so that this page's slice begins just under the header. With an
    // area 1000 high and a header of 30, a page holds 970; page index 2 moves by 30 - 1940 =
    // -1910, so document position 1940 lands at 30.
    painter.translate(0, headerHeight_ - page * pageHeight);
    const QRectF clip(0, page * pageHeight, area.width(), pageHeight);
    // Set after the shift, so the clip is in document coordinates. It keeps the neighbouring
    // pages' lines out of the header and the bottom margin.
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    // Text without a colour of its own takes this one; the application's palette could be light on
    // dark.
    context.palette.setColor(QPalette::Text, Qt::black);
    body_->documentLayout()->draw(&painter, context);
    // Drops the shift and the clip, since the page number is placed outside the text slice.
    painter.restore();
    if (!options_.IncludePageNumber)
        return;
    // The index counts from 0 and StartFromPage is the number of the first page: index 2 with
    // StartFromPage 5 shows 7.
    const QString number =
        PageNumberText(options_.PageNumberFormat, page + 1 + options_.StartFromPage - 1);
    if (number.isEmpty())
        return;
    // The configured font serves the page number; an empty name or a size of 0 or less falls back
    // to the body's family or Qt's default size.
    QFont font(fonts_.ShownFont.Name.isEmpty() ? body_->defaultFont().family()
                                               : fonts_.ShownFont.Name);
    if (fonts_.ShownFont.Size > 0)
        font.setPointSize(fonts_.ShownFont.Size);
    painter.save();
    painter.setFont(font);
    painter.setPen(FromWindowsColour(fonts_.ShownFont.Color));
    const QFontMetricsF metrics(font, painter.device());
    const qreal w = metrics.horizontalAdvance(number);
    const qreal h = metrics.height();
    const qreal left = area.left(), top = area.top(), right = area.right(), bottom = area.bottom();
    QPointF at(0, 0);
    switch (options_.PageNumberPosition) {
        case 1:
            // Above the print area by one line height, in the top margin.
            at = {qreal(int((left + right - w) / 2)), top - h};
            break;
        case 3:
            // The number's lower edge ends 50 device units below the print area. With the 20 mm
            // margin, about 75 units at 96 dpi, it still fits on the sheet. Positions 4 and 5 use
            // the same height, centred and right-aligned.
            at = {left, bottom - h + 50};
            break;
        case 4:
            at = {qreal(int((left + right - w) / 2)), bottom - h + 50};
            break;
        case 5:
            at = {right - w, bottom - h + 50};
            break;
        default:
            // Other positions keep the print area's upper left corner.
            break;
    }
    painter.drawText(QRectF(at, QSizeF(w + 1, h)), Qt::AlignLeft | Qt::AlignTop, number);
    painter.restore();
}

// Draws a whole job on a printer that nobody is painting on yet: the preview's own or one made by
// Print.
void TfrmJovPrintPreview::Paint(QPrinter* printer) {
    if (!body_)
        return;
    // The given printer may have another resolution or page size than the last one laid out for,
    // so the page count is taken afresh before the range is worked out.
    Layout(*printer);
    QPainter painter(printer);
    int from = 1, to = pageCount_;
    // A first page of 0 means that no range was set, and the whole article is drawn.
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        from = printer->fromPage();
        to = printer->toPage();
    }
    // A PDF file cannot repeat pages itself: the copies are drawn.
    const int copies = printer->supportsMultipleCopies() ? 1 : qMax(1, printer->copyCount());
    bool first = true;
    PaintPages(painter, *printer, from, to, copies, printer->collateCopies(), first);
}

void TfrmJovPrintPreview::PaintPages(QPainter& painter, QPrinter& printer, int from, int to,
                                     int copies, bool collate, bool& first) {
    const QRectF area = PrintArea(printer);
    // Brings the range into the existing pages: with 5 pages, 2 to 9 becomes 2 to 5, and an end of
    // 0 means the last page. A start past the end draws nothing.
    from = qMax(1, from);
    to = qMin(pageCount_, to > 0 ? to : pageCount_);
    // The break comes before a page and not after it, which leaves no blank sheet at the end. The
    // page handler runs for preview drawing too, once for each copy of a page.
    const auto emitPage = [&](int page) {
        if (!first)
            printer.newPage();
        first = false;
        PaintPage(painter, area, page - 1);
        if (onPageChange_)
            onPageChange_(page, pageCount_);
    };
    // Two copies of three pages come out as 1 2 3 1 2 3 when collated, otherwise as 1 1 2 2 3 3.
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            for (int page = from; page <= to; ++page)
                emitPage(page);
    } else {
        for (int page = from; page <= to; ++page)
            for (int copy = 0; copy < copies; ++copy)
                emitPage(page);
    }
}

// Pages count from 1 here. Requests outside the range stop at the nearest end, so GoNext on the
// last page stays there; without pages the result is 0 and page_ is left alone.
int32_t TfrmJovPrintPreview::Show(int32_t page) {
    if (pageCount_ <= 0)
        return 0;
    page_ = qBound(1, page, pageCount_);
    preview_->setCurrentPage(page_);
    return page_;
}

int32_t TfrmJovPrintPreview::GoFirst() {
    return Show(1);
}
int32_t TfrmJovPrintPreview::GoLast() {
    return Show(pageCount_);
}
int32_t TfrmJovPrintPreview::GoNext() {
    return Show(page_ + 1);
}
int32_t TfrmJovPrintPreview::GoPrevious() {
    return Show(page_ - 1);
}
int32_t TfrmJovPrintPreview::GoToPage(int32_t page) {
    return Show(page);
}

void TfrmJovPrintPreview::SetZoom(uint8_t mode, int32_t percent) {
    switch (mode) {
        case 0:
            preview_->fitInView();
            break;
        case 1:
            preview_->fitToWidth();
            break;
        case 2:
            // 150 percent becomes a factor of 1.5; zero or a negative percent leaves the zoom as
            // it is.
            if (percent > 0) {
                preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
                preview_->setZoomFactor(percent / 100.0);
            }
            break;
        default:
            break;
    }
}

// Height comes before width here, the reverse of setGeometry.
void TfrmJovPrintPreview::SetSize(int32_t height, int32_t width) {
    setGeometry(0, 0, width, height);
}

void TfrmJovPrintPreview::SetUpPrinter(QPrinter& printer, const TKibPrintOptionRec& options) const {
    // Paper and margins start out the same as the preview's.
    printer.setPageLayout(printer_->pageLayout());
    const QString file = PrintToFile();
    // A PDF file name wins over the printer index. An index outside the list keeps the default
    // printer.
    if (!file.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    } else {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (options.PrinterIndex >= 0 && options.PrinterIndex < printers.size())
            printer.setPrinterName(printers.at(options.PrinterIndex).printerName());
    }
    printer.setDocName(options.ArticleTitle);
}

void TfrmJovPrintPreview::Print(const TKibPrintOptionRec& options, bool ask) {
    const TKibPrintOptionRec layout = options_;
    options_ = options;
    // The numbering set at preparation decides what the pages show.
    options_.ArticleTitle =
        options.ArticleTitle.isEmpty() ? layout.ArticleTitle : options.ArticleTitle;
    // A print with a dialog gets a printer of its own even while a batch is open.
    if (!ask && gBatch.Open) {
        PrintIntoBatch(options);
        Layout(*printer_);
        return;
    }
    QPrinter printer(QPrinter::ScreenResolution);
    SetUpPrinter(printer, options);
    if (ask) {
        // Offers the full range in the dialog; qMax keeps it valid when there are no pages.
        printer.setFromTo(1, qMax(1, pageCount_));
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        dialog.setOption(QAbstractPrintDialog::PrintSelection);
        dialog.setMinMax(1, qMax(1, pageCount_));
        if (dialog.exec() != QDialog::Accepted || printer.printRange() == QPrinter::Selection)
            return;
    } else {
        if (options.PrintRange) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(options.FromPage, options.ToPage);
        }
        printer.setCopyCount(qMax(1, options.NumberOfCopies));
        printer.setCollateCopies(options.Collate);
    }
    Paint(&printer);
    // Printing has left the body laid out for the other printer; this brings back the preview's
    // page count and breaks.
    Layout(*printer_);
}

// A printer that is printing takes no new copy count: every copy is drawn.
void TfrmJovPrintPreview::PrintIntoBatch(const TKibPrintOptionRec& options) {
    if (!body_)
        return;
    // Made once for the batch, so the printer, paper and document name of later articles are not
    // applied.
    if (!gBatch.Printer) {
        gBatch.Printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        SetUpPrinter(*gBatch.Printer, options);
    }
    QPrinter& printer = *gBatch.Printer;
    // Every article is laid out for the shared printer before its pages are counted below.
    Layout(printer);
    if (!gBatch.Painter) {
        gBatch.Painter = std::make_unique<QPainter>();
        // Starting the painter opens the print job. On failure both objects are dropped, painter
        // first, and the batch stays open, so the next article tries again with a new printer.
        if (!gBatch.Painter->begin(&printer)) {
            gBatch.Painter.reset();
            gBatch.Printer.reset();
            throw Exception(QStringLiteral("The printer could not be opened."));
        }
    }
    const bool range = options.PrintRange;
    PaintPages(*gBatch.Painter, printer, range ? options.FromPage : 1,
               range ? options.ToPage : pageCount_, qMax(1, options.NumberOfCopies),
               options.Collate, gBatch.First);
}

void TfrmJovPrintPreview::BeginBatch() {
    // Closes a batch that was left open, so its pages do not run into the new one.
    EndBatch();
    gBatch.Open = true;
}

void TfrmJovPrintPreview::EndBatch() {
    // Ending the painter finishes the document. It has to happen before the assignment below,
    // which replaces the printer before the painter and would otherwise destroy the device while
    // it is being painted on.
    if (gBatch.Painter)
        gBatch.Painter->end();
    gBatch = TPrintBatch{};
}
