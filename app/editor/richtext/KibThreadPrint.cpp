/*
 * Prints queued batches of articles in the background. AddBatch writes a batch row and its article
 * rows into a client dataset and sets the wake event; Execute then lets RunBatch take the first
 * batch, load its articles on the print thread and print them on the window's thread through
 * Synchronize. Article rows carry a status, so an interrupted batch can go on where it stopped,
 * and its rows are deleted after its document is closed. One mutex guards the dataset with its
 * cursor, another the printer and handlers, which are copied out before they are called. Destroy
 * stops the thread while still serving its messages.
 */
#include "KibThreadPrint.h"

#include "KibProgram.h"

#include "DateTime.h"
#include "Exception.h"
#include "JovArticleTaskIntf.h"
#include "JovPrintPreview.h"
#include "MessageWindow.h"
#include "RichTextLog.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// Numbers batch rows and article rows alike, so an article's Id cannot equal its batch's. It
// starts at 1 because 0 stands for "no batch" in NextBatch and for "no parent" in Pid.
std::atomic<int32_t> gNextRowId{1};

constexpr UINT SyncMessage = WM_USER + 1;

// Paired by index with the values in WriteOptions: the two lists must keep the same order and
// length.
const char* const OptionFields[] = {"OptionArticleTitle",
                                    "OptionArticleDateTime",
                                    "OptionIncludePageNumber",
                                    "OptionPageNumberPosition",
                                    "OptionPageNumberFormat",
                                    "OptionStartFromPage",
                                    "OptionContinuity",
                                    "OptionPrinterIndex",
                                    "OptionPrintRange",
                                    "OptionFromPage",
                                    "OptionToPage",
                                    "OptionNumberOfCopies",
                                    "OptionCollate"};

}  // namespace

// ------------------------------------------------------------------ queue

TdmPrintTask::TdmPrintTask() {
    TClientDataSet& t = cdsPrintTask_;
    // Two kinds of row share this table: a batch row has PrintType 0 and Pid 0, an article row has
    // PrintType 1 and its batch's Id in Pid.
    t.AddField(QStringLiteral("Id"), TFieldType::Integer);
    t.AddField(QStringLiteral("Pid"), TFieldType::Integer);
    t.AddField(QStringLiteral("Title"), TFieldType::String, 255);
    t.AddField(QStringLiteral("PrintType"), TFieldType::Integer);
    t.AddField(QStringLiteral("SourceId"), TFieldType::Integer);
    t.AddField(QStringLiteral("SourceType"), TFieldType::Integer);
    t.AddField(QStringLiteral("OptionArticleTitle"), TFieldType::String, 255);
    t.AddField(QStringLiteral("OptionArticleDateTime"), TFieldType::Float);
    t.AddField(QStringLiteral("OptionIncludePageNumber"), TFieldType::Boolean);
    for (const char* name : {"OptionPageNumberPosition", "OptionPageNumberFormat",
                             "OptionStartFromPage", "OptionContinuity", "OptionPrinterIndex"})
        t.AddField(QString::fromLatin1(name), TFieldType::Integer);
    t.AddField(QStringLiteral("OptionPrintRange"), TFieldType::Boolean);
    for (const char* name : {"OptionFromPage", "OptionToPage", "OptionNumberOfCopies"})
        t.AddField(QString::fromLatin1(name), TFieldType::Integer);
    t.AddField(QStringLiteral("OptionCollate"), TFieldType::Boolean);
    t.AddField(QStringLiteral("TaskStatus"), TFieldType::Integer);
    t.CreateDataSet();
}

// Fills the row being appended; the caller holds the lock and calls Append before and Post after.
// A new option needs a field in the constructor, a name in OptionFields, a value here, a higher
// loop count and a line in ReadOptions.
void TdmPrintTask::WriteOptions(const TKibPrintOptionRec& o) {
    const QVariant values[] = {o.ArticleTitle,
                               o.ArticleDateTime,
                               o.IncludePageNumber,
                               o.PageNumberPosition,
                               o.PageNumberFormat,
                               o.StartFromPage,
                               o.Continuity,
                               o.PrinterIndex,
                               o.PrintRange,
                               o.FromPage,
                               o.ToPage,
                               o.NumberOfCopies,
                               o.Collate};
    for (int i = 0; i < 13; ++i)
        cdsPrintTask_.SetFieldValue(QString::fromLatin1(OptionFields[i]), values[i]);
}

// Reads from the row the cursor stands on, so the caller positions it first and holds the lock.
TKibPrintOptionRec TdmPrintTask::ReadOptions() {
    TClientDataSet& t = cdsPrintTask_;
    const auto value = [&t](const char* name) { return t.FieldValue(QString::fromLatin1(name)); };
    TKibPrintOptionRec o;
    o.ArticleTitle = value("OptionArticleTitle").toString();
    o.ArticleDateTime = value("OptionArticleDateTime").toDouble();
    o.IncludePageNumber = value("OptionIncludePageNumber").toBool();
    o.PageNumberPosition = static_cast<uint8_t>(value("OptionPageNumberPosition").toInt());
    o.PageNumberFormat = static_cast<uint8_t>(value("OptionPageNumberFormat").toInt());
    o.StartFromPage = value("OptionStartFromPage").toInt();
    o.Continuity = static_cast<uint8_t>(value("OptionContinuity").toInt());
    o.PrinterIndex = value("OptionPrinterIndex").toInt();
    o.PrintRange = value("OptionPrintRange").toBool();
    o.FromPage = value("OptionFromPage").toInt();
    o.ToPage = value("OptionToPage").toInt();
    o.NumberOfCopies = value("OptionNumberOfCopies").toInt();
    o.Collate = value("OptionCollate").toBool();
    return o;
}

// The lock is held over the whole batch, so the print thread cannot pick up a batch row whose
// articles are still being added. With the next id at 5, two articles give a batch row 5 and
// article rows 6 and 7, both with Pid 5.
void TdmPrintTask::AddBatch(const QList<TKibPrintArticle>& articles,
                            const TKibPrintOptionRec& options) {
    if (articles.isEmpty())
        return;  // nothing to print never waits in the queue
    QMutexLocker lock(&lock_);
    TClientDataSet& t = cdsPrintTask_;
    const int32_t batchId = gNextRowId++;
    t.Append();
    t.SetFieldValue(QStringLiteral("Id"), batchId);
    t.SetFieldValue(QStringLiteral("Pid"), 0);
    t.SetFieldValue(QStringLiteral("Title"), QDateTimeFromDateTime(Now()).toString(Qt::ISODate));
    t.SetFieldValue(QStringLiteral("PrintType"), 0);
    t.SetFieldValue(QStringLiteral("TaskStatus"), Waiting);
    WriteOptions(options);
    t.Post();
    for (const TKibPrintArticle& article : articles) {
        t.Append();
        t.SetFieldValue(QStringLiteral("Id"), int32_t(gNextRowId++));
        t.SetFieldValue(QStringLiteral("Pid"), batchId);
        t.SetFieldValue(QStringLiteral("Title"), article.Title);
        t.SetFieldValue(QStringLiteral("PrintType"), 1);
        t.SetFieldValue(QStringLiteral("SourceId"), article.SourceId);
        t.SetFieldValue(QStringLiteral("SourceType"), article.SourceType);
        t.SetFieldValue(QStringLiteral("TaskStatus"), Waiting);
        WriteOptions(options);
        t.Post();
    }
}

// Looks without removing: the same batch comes back until DeleteBatch takes its rows out. With an
// empty queue the articles are cleared, the options stay as passed and the answer is 0.
int32_t TdmPrintTask::NextBatch(QList<TKibPrintArticle>& articles, TKibPrintOptionRec& options) {
    QMutexLocker lock(&lock_);
    TClientDataSet& t = cdsPrintTask_;
    articles.clear();
    int32_t batchId = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        // The test for 0 keeps the first batch found; later batch rows are passed over.
        if (batchId == 0 && t.FieldValue(QStringLiteral("PrintType")).toInt() == 0) {
            batchId = t.FieldValue(QStringLiteral("Id")).toInt();
            options = ReadOptions();
        }
    }
    if (batchId == 0)
        return 0;
    // Article rows come back whatever their status; RunBatch skips those no longer waiting.
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldValue(QStringLiteral("Pid")).toInt() == batchId)
            articles.append(
                {t.FieldValue(QStringLiteral("SourceId")).toInt(),
                 t.FieldValue(QStringLiteral("Title")).toString(),
                 static_cast<int16_t>(t.FieldValue(QStringLiteral("SourceType")).toInt())});
    return batchId;
}

// Marks the first row with this batch and article; without a match nothing is written.
void TdmPrintTask::SetStatus(int32_t batchId, int32_t articleId, int16_t status) {
    QMutexLocker lock(&lock_);
    TClientDataSet& t = cdsPrintTask_;
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldValue(QStringLiteral("Pid")).toInt() == batchId &&
            t.FieldValue(QStringLiteral("SourceId")).toInt() == articleId) {
            t.Edit();
            t.SetFieldValue(QStringLiteral("TaskStatus"), status);
            t.Post();
            return;
        }
}

// Answers -1 when no row matches, which RunBatch treats like a finished article and skips.
int16_t TdmPrintTask::Status(int32_t batchId, int32_t articleId) {
    QMutexLocker lock(&lock_);
    TClientDataSet& t = cdsPrintTask_;
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldValue(QStringLiteral("Pid")).toInt() == batchId &&
            t.FieldValue(QStringLiteral("SourceId")).toInt() == articleId)
            return static_cast<int16_t>(t.FieldValue(QStringLiteral("TaskStatus")).toInt());
    return -1;
}

void TdmPrintTask::DeleteBatch(int32_t batchId) {
    QMutexLocker lock(&lock_);
    TClientDataSet& t = cdsPrintTask_;
    t.First();
    while (!t.Eof()) {
        // Delete leaves the cursor on the row that follows, so Next is called only for a row that
        // stays; calling it after a delete as well would jump over a row.
        if (t.FieldValue(QStringLiteral("Id")).toInt() == batchId ||
            t.FieldValue(QStringLiteral("Pid")).toInt() == batchId)
            t.Delete();
        else
            t.Next();
    }
}

// Counts batch rows and finished articles too, so this stays true until DeleteBatch has run for
// the last batch.
bool TdmPrintTask::HasRows() {
    QMutexLocker lock(&lock_);
    return !cdsPrintTask_.IsEmpty();
}

int TdmPrintTask::WaitingCount() {
    // Read under the lock too: the print thread moves the cursor.
    QMutexLocker lock(&lock_);
    TClientDataSet& t = cdsPrintTask_;
    int count = 0;
    // Batch rows also hold the status Waiting, hence the test for PrintType 1. A batch of three
    // with one article printed adds 2.
    for (t.First(); !t.Eof(); t.Next())
        count += t.FieldValue(QStringLiteral("PrintType")).toInt() == 1 &&
                 t.FieldValue(QStringLiteral("TaskStatus")).toInt() == Waiting;
    return count;
}

// ----------------------------------------------------------------- thread

TKibThreadPrint::TKibThreadPrint()
    : window_(std::make_unique<TMessageWindow>([](UINT msg, WPARAM, LPARAM lParam) -> LRESULT {
          // The window belongs to the thread that constructs this object, so the call runs there.
          // lParam points to a function on the sender's stack, which stays valid because
          // SendMessage blocks until this returns.
          if (msg != SyncMessage)
              return 0;
          (*reinterpret_cast<const std::function<void()>*>(lParam))();
          return 1;
      })) {
    // Started from the constructor's body, when the queue, event, window and locks that Execute
    // uses are built.
    Resume();
}

// The thread has to end while the members it works with still exist.
TKibThreadPrint::~TKibThreadPrint() {
    Destroy();
}

void TKibThreadPrint::SetPrintTask(const IPtr<IJovArticleTaskUI>& task) {
    QMutexLocker lock(&settingsLock_);
    task_ = task;
    if (!task)
        return;
    IJovArticleTaskUI* raw = task.get();
    printer_.Load = [raw](int32_t id) { raw->LoadArticle(id); };
    printer_.Print = [raw](const TKibPrintOptionRec& options) {
        return raw->LoadAndPrintDocument(options);
    };
}

// A batch already running keeps the copy it took at its start; the new printer serves from the
// next batch on.
void TKibThreadPrint::SetPrinter(TPrinter printer) {
    QMutexLocker lock(&settingsLock_);
    printer_ = std::move(printer);
}

void TKibThreadPrint::AddProgressListener(TProgressEvent listener) {
    QMutexLocker lock(&settingsLock_);
    listeners_.append(std::move(listener));
}

void TKibThreadPrint::SetOnFailure(TFailureEvent handler) {
    QMutexLocker lock(&settingsLock_);
    onFailure_ = std::move(handler);
}

void TKibThreadPrint::AddBatch(const QList<TKibPrintArticle>& articles,
                               const TKibPrintOptionRec& options) {
    queue_.AddBatch(articles, options);
    TellListeners();
    // Always: a thread that is just leaving its loop must not miss this batch.
    wake_.SetEvent();
}

// Called without the lock held, so a listener may itself add a listener or set a handler. AddBatch
// runs it on the caller's thread, RunBatch on the window's.
void TKibThreadPrint::TellListeners() {
    QList<TProgressEvent> listeners;
    {
        QMutexLocker lock(&settingsLock_);
        listeners = listeners_;
    }
    if (listeners.isEmpty())
        return;
    const int waiting = queue_.WaitingCount();
    for (const TProgressEvent& listener : listeners)
        listener(waiting);
}

// Runs the call on the window's thread and returns when it is done; on that thread already, it
// simply calls. References captured by the caller therefore stay valid.
void TKibThreadPrint::Synchronize(const std::function<void()>& call) {
    if (!window_ || QThread::currentThread() == window_->thread()) {
        call();
        return;
    }
    std::exception_ptr failure;
    // An exception must not travel through the window procedure; it is kept here and thrown again
    // on the calling thread.
    const std::function<void()> guarded = [&call, &failure] {
        try {
            call();
        } catch (...) {
            failure = std::current_exception();
        }
    };
    SendMessage(window_->Handle(), SyncMessage, 0, reinterpret_cast<LPARAM>(&guarded));
    if (failure)
        std::rethrow_exception(failure);
}

// The event resets itself when a wait succeeds, and several batches may share one signal, so the
// inner loop goes on until the queue has no rows.
void TKibThreadPrint::Execute() {
    NameCurrentThread(QStringLiteral("PrintThread"));
    while (!Terminated()) {
        if (!wake_.WaitFor(INFINITE) || Terminated())
            break;
        if (stop_)
            continue;
        busy_ = true;
        // What escapes a batch ends this round: it is logged, the rows stay, and the thread waits
        // for the next wake.
        try {
            while (!stop_ && queue_.HasRows())
                RunBatch();
        } catch (const std::exception& error) {
            qCWarning(lcRichText) << "A print batch stopped:" << error.what();
        }
        busy_ = false;
    }
}

// Takes one batch through loading, printing and status, and removes it at the end. An article that
// fails is marked and reported without holding up the rest.
void TKibThreadPrint::RunBatch() {
    QList<TKibPrintArticle> articles;
    TKibPrintOptionRec options;
    const int32_t batchId = queue_.NextBatch(articles, options);
    if (batchId == 0)
        return;
    TPrinter printer;
    TFailureEvent onFailure;
    {
        QMutexLocker lock(&settingsLock_);
        printer = printer_;
        onFailure = onFailure_;
    }
    // One batch is one document: the articles' pages follow each other. It
    // opens with the first print, on the UI thread.
    struct TBatch {
        // Closes the preview's batch on every way out, an early return or an exception included.
        // End clears Open, so the destructor does nothing after an explicit End.
        TKibThreadPrint* Thread;
        bool Open = false;
        void End() {
            if (Open)
                Thread->Synchronize([] { TfrmJovPrintPreview::EndBatch(); });
            Open = false;
        }
        ~TBatch() { End(); }
    } batch{this};
    int32_t lastPages = 0;
    for (const TKibPrintArticle& article : articles) {
        if (stop_)
            return;  // the rest of the batch stays queued
        if (queue_.Status(batchId, article.SourceId) != TdmPrintTask::Waiting)
            continue;
        // Continuity 0 numbers pages through the batch. From page 1 with articles of 3 and 2
        // pages, the starts are 1, 4 and 6; if the second fails, the third also starts at 4, since
        // a failure sets lastPages to 0.
        if (options.Continuity == 0)
            options.StartFromPage += lastPages;
        QString failure;
        try {
            if (!printer.Load || !printer.Print)
                throw Exception(QStringLiteral("No article task prints here."));
            printer.Load(article.SourceId);
            int32_t pages = lastPages;
            Synchronize([&] {
                // Opened by the first article that loads, so a batch where loading fails
                // throughout opens no document.
                if (!batch.Open) {
                    TfrmJovPrintPreview::BeginBatch();
                    batch.Open = true;
                }
                pages = printer.Print(options);
            });
            lastPages = pages;
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
            lastPages = 0;
        }
        // Recorded before the failure handler and listeners run: if one of them throws, the
        // article is not taken up again.
        queue_.SetStatus(batchId, article.SourceId,
                         failure.isEmpty() ? TdmPrintTask::Printed : TdmPrintTask::Failed);
        if (!failure.isEmpty()) {
            qCWarning(lcRichText) << "Article" << article.SourceId << "was not printed:" << failure;
            if (onFailure)
                Synchronize([&] { onFailure(article.Title, failure); });
        }
        Synchronize([this] { TellListeners(); });
    }
    // The document is complete before the batch leaves the queue.
    batch.End();
    queue_.DeleteBatch(batchId);
}

// Must be able to run twice, by hand and from the destructor, hence the flag. The order matters:
// stop_ ends the batch loop, Terminate the outer one, and the event wakes a thread that is
// waiting.
void TKibThreadPrint::Destroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    stop_ = true;
    Terminate();
    wake_.SetEvent();
    // The thread may be waiting for a call on this thread: keep delivering.
    constexpr int limitMs = 120000;
    // A plain wait could lock both sides, the print thread sitting in SendMessage while this
    // thread waits for it. The limit is 120000 ms, two minutes.
    if (!WaitWithMessages([this](int sliceMs) { return WaitForEnd(sliceMs); }, limitMs))
        qCWarning(lcRichText) << "The print thread did not end in time";
    QMutexLocker lock(&settingsLock_);
    task_ = nullptr;
}

namespace {
std::unique_ptr<TKibThreadPrint> gThreadPrint;
}  // namespace

TKibThreadPrint* KibThreadPrint() {
    return gThreadPrint.get();
}

// The old thread is destroyed last, after the swap: while its destructor delivers messages,
// KibThreadPrint already answers with the new thread or null.
void SetKibThreadPrint(std::unique_ptr<TKibThreadPrint> thread) {
    std::unique_ptr<TKibThreadPrint> previous = std::move(gThreadPrint);
    gThreadPrint = std::move(thread);
    previous.reset();
}

// Create also starts the thread, as the constructor resumes it; Free waits for its end.
void RegisterKibThreadPrint() {
    TKibCreationEntry entry;
    entry.ClassName = QStringLiteral("TKibThreadPrint");
    entry.Exists = [] { return KibThreadPrint() != nullptr; };
    entry.Create = [] { SetKibThreadPrint(std::make_unique<TKibThreadPrint>()); };
    entry.Free = [] { SetKibThreadPrint(nullptr); };
    RegisterKibGlobalObject(std::move(entry));
}
