#pragma once

// Articles printed in the background, one batch at a time: the queue keeps
// the batches, the thread loads each article on itself and prints it on the
// UI thread.

#include "DataSet.h"
#include "JovEditorIntf.h"
#include "SyncObjects.h"
#include "Thread.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

struct IJovArticleTaskUI;
class TMessageWindow;

struct TKibArticleTitleInfoRec;

// One batch's article as the queue gives it back.
struct TKibPrintArticle {
    int32_t SourceId = 0;
    QString Title;
    int16_t SourceType = 0;
};

class TdmPrintTask {
public:
    enum : int16_t { Printed = 0, Waiting = 1, Failed = 2 };

    TdmPrintTask();

    void AddBatch(const QList<TKibPrintArticle>& articles, const TKibPrintOptionRec& options);
    // The first batch's id (0 when none), its options and its articles.
    int32_t NextBatch(QList<TKibPrintArticle>& articles, TKibPrintOptionRec& options);
    void SetStatus(int32_t batchId, int32_t articleId, int16_t status);
    void DeleteBatch(int32_t batchId);
    [[nodiscard]] bool HasRows();
    [[nodiscard]] int WaitingCount();
    [[nodiscard]] int16_t Status(int32_t batchId, int32_t articleId);

private:
    void WriteOptions(const TKibPrintOptionRec& options);
    TKibPrintOptionRec ReadOptions();

    QMutex lock_;
    TClientDataSet cdsPrintTask_{QStringLiteral("cdsPrintTask")};
};

class TKibThreadPrint final : public TThread {
public:
    // What prints: load an article (print thread), print it (UI thread).
    struct TPrinter {
        std::function<void(int32_t articleId)> Load;
        std::function<int32_t(const TKibPrintOptionRec& options)> Print;
    };
    using TProgressEvent = std::function<void(int waiting)>;
    using TFailureEvent = std::function<void(const QString& title, const QString& message)>;

    TKibThreadPrint();
    ~TKibThreadPrint() override;

    void SetPrintTask(const IPtr<IJovArticleTaskUI>& task);
    void SetPrinter(TPrinter printer);
    void AddBatch(const QList<TKibPrintArticle>& articles, const TKibPrintOptionRec& options);
    void AddProgressListener(TProgressEvent listener);
    // Told once per article that could not be printed, on the UI thread.
    void SetOnFailure(TFailureEvent handler);
    void SetClosing(bool value) { closing_ = value; }
    [[nodiscard]] bool Busy() const { return busy_; }
    [[nodiscard]] TdmPrintTask& Queue() { return queue_; }
    // Stops after the current article and waits for the thread, bounded,
    // delivering its calls to the UI thread meanwhile.
    void Destroy();

protected:
    void Execute() override;

private:
    void RunBatch();
    void Synchronize(const std::function<void()>& call);
    void TellListeners();

    TdmPrintTask queue_;
    TEvent wake_{QStringLiteral("PrintThreadWake"), false, false};
    std::atomic<bool> busy_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> closing_{false};
    std::unique_ptr<TMessageWindow> window_;
    QMutex settingsLock_;
    IPtr<IJovArticleTaskUI> task_;
    TPrinter printer_;
    QList<TProgressEvent> listeners_;
    TFailureEvent onFailure_;
    bool destroyed_ = false;
};

// The program's one print thread, made at start-up and freed at shut-down;
// null outside that span. Setting a new one destroys the previous one.
[[nodiscard]] TKibThreadPrint* KibThreadPrint();
void SetKibThreadPrint(std::unique_ptr<TKibThreadPrint> thread);

// Puts the print thread into its place of the start-up creation list; the
// program calls it once before start-up.
void RegisterKibThreadPrint();
