#pragma once

#include "Interfaces.h"
#include "LannixArticleIntf.h"
#include "MessageWindow.h"
#include "Thread.h"

#include <atomic>
#include <functional>
#include <memory>

struct IJovArticleTaskUI;

// File types of the import list.
inline constexpr uint8_t kImportFileJebdoc = 1;
inline constexpr uint8_t kImportFileText = 2;
inline constexpr uint8_t kImportFileRtf = 3;
inline constexpr uint8_t kImportFileHtml = 4;

// The type of a path by its extension, any case; 0 when not importable.
[[nodiscard]] uint8_t ImportFileTypeOf(const QString& path);

struct TKibImportFileRec {
    int32_t FileId = 0;
    uint8_t FileType = 0;
    QString FilePath;
};
using TKibImportFileArray = QList<TKibImportFileRec>;

struct TKibImportFileInfoRec {
    uint8_t EditorKind = 0;  // 0 rich text, 1 HTML
    TVeyTagInfoArray Tags;
    TKibImportFileArray Files;
};

struct TJovImportFileCompleteRec {
    int32_t FileId = 0;
    bool Success = false;
    QString ErrorText;
    TJovArticleInfoRec ArticleInfo;
};

struct TKibImportCountsRec {
    int32_t Succeeded = 0;
    int32_t Failed = 0;
    int32_t Aborted = 0;
};

// What the import does with one article task, step by step; every step runs
// on the UI thread, where the task's editor lives.
struct TKibImportSteps {
    std::function<void(uint8_t editorKind)> NewDocument;
    // Loads, sets the properties and saves; false with the reason on failure.
    std::function<bool(const TKibImportFileRec& file, const TVeyTagInfoArray& tags, QString& error,
                       TJovArticleInfoRec& saved)>
        ImportOne;
};
// The steps through an article task.
[[nodiscard]] TKibImportSteps ArticleTaskImportSteps(IPtr<IJovArticleTaskUI> task);

// Imports the files one by one into new articles. The notifications run on
// the UI thread while the worker waits.
class TKibThreadImportFile final : public TThread {
public:
    TKibThreadImportFile();
    ~TKibThreadImportFile() override;

    std::function<void(int fileCount)> OnImportStart;
    std::function<void(int32_t fileId)> OnFileStart;
    std::function<void(TJovImportFileCompleteRec& result)> OnFileComplete;
    std::function<void(int32_t& aborted)> OnCancelled;
    std::function<void(uint8_t kind, TKibImportCountsRec& counts)> OnImportFinish;
    std::function<void(const QString& error)> OnImportError;

    void Start(const TKibImportFileInfoRec& request, TKibImportSteps steps);
    void Cancel() { cancelled_ = true; }
    [[nodiscard]] const TKibImportCountsRec& Counts() const { return counts_; }

    static constexpr int kPauseMs = 10;

protected:
    void Execute() override;

private:
    // Runs work on the thread that made this object and waits for it.
    void Synchronize(const std::function<void()>& work);

    TMessageWindow window_;
    TKibImportFileInfoRec request_;
    TKibImportSteps steps_;
    TKibImportCountsRec counts_;
    std::atomic<bool> cancelled_{false};
};
