/*
 * Imports a list of files one after another on a worker thread, while each use of the article task
 * and each notification runs on the thread that made the object. Start stores the request and the
 * steps and resumes the worker; Execute then walks the files, handing its work to Synchronize,
 * which sends it to the message window and blocks until it has run. Because the worker waits,
 * handlers can write results straight into its local variables. ArticleTaskImportSteps supplies
 * the steps that load and save one article, so the thread class knows nothing of the task.
 */
#include "KibThreadImportFile.h"

#include "CodePage.h"
#include "CoreLog.h"
#include "DateTime.h"
#include "Exception.h"
#include "JovArticleTaskIntf.h"
#include "JovArticleTaskPropertiesIntf.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <thread>

namespace {

constexpr UINT kRunSynchronized = WM_USER + 1;

// Reads the file again only to learn whether decoding had to replace bytes. A file that cannot be
// opened counts as having none.
bool HasUnreadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool replaced = false;
    (void)DecodeUndeclaredText(file.readAll(), &replaced);
    return replaced;
}

}  // namespace

uint8_t ImportFileTypeOf(const QString& path) {
    // Only the part after the last dot counts: "notes.old.TXT" gives "txt" and so 2, while
    // "readme" has no suffix and ends at 0.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"jebdoc")
        return kImportFileJebdoc;
    if (ext == u"txt")
        return kImportFileText;
    if (ext == u"rtf")
        return kImportFileRtf;
    if (ext == u"htm" || ext == u"html")
        return kImportFileHtml;
    return 0;
}

TKibImportSteps ArticleTaskImportSteps(IPtr<IJovArticleTaskUI> task) {
    TKibImportSteps steps;
    steps.NewDocument = [task](uint8_t editorKind) { task->NewDocument(0, editorKind, 0, Now()); };
    steps.ImportOne = [task](const TKibImportFileRec& file, const TVeyTagInfoArray& tags,
                             QString& error, TJovArticleInfoRec& saved) {
        QString title;
        TDateTime date = Now();
        if (!task->ImportFile(file.FilePath, true, title, date)) {
            error = QStringLiteral("Error occured when importing file.");
            return false;
        }
        IPtr<IJovArticleTaskProperties> properties;
        task->GetProperties(properties);
        if (!properties)
            throw Exception(QStringLiteral("The article has no properties."));
        // Execute calls NewDocument once, before the first file, so the id goes back to 0 here for
        // each file to be saved as an article of its own.
        properties->SetArticleId(0);
        properties->SetTitle(title);
        // The whole part of the value is the day, the fraction the time of day: 45000.75 splits
        // into 45000 and 0.75, which is 18:00.
        const double day = std::floor(date);
        properties->SetEntryDate(day);
        properties->SetEntryTime(date - day);
        properties->SetModifiedTime(date);
        properties->SetExtraDateTime(NoDateTime);
        properties->SetTags(tags);
        if (!task->SaveArticle()) {
            error = QStringLiteral("The article could not be saved.");
            return false;
        }
        saved = properties->GetArticleInfo();
        // Imported all the same; the file's status says what was replaced.
        if (ImportFileTypeOf(file.FilePath) == kImportFileText && HasUnreadBytes(file.FilePath))
            error = QStringLiteral(
                "some bytes are neither UTF-8 nor the system code page and "
                "were replaced with \uFFFD");
        return true;
    };
    return steps;
}

TKibThreadImportFile::TKibThreadImportFile()
    : window_([](UINT msg, WPARAM wParam, LPARAM) {
          // wParam points to a function on the sender's stack. It stays valid because SendMessage
          // returns only after this handler has finished.
          if (msg == kRunSynchronized && wParam != 0)
              (*reinterpret_cast<const std::function<void()>*>(wParam))();
          return LRESULT(0);
      }) {}

TKibThreadImportFile::~TKibThreadImportFile() {
    // Execute reads the members; the wait delivers its synchronised calls.
    WaitFor();
}

void TKibThreadImportFile::Start(const TKibImportFileInfoRec& request, TKibImportSteps steps) {
    request_ = request;
    steps_ = std::move(steps);
    counts_ = TKibImportCountsRec{};
    Resume();
}

void TKibThreadImportFile::Synchronize(const std::function<void()>& work) {
    // An exception is carried back to the worker, as the caller expects.
    std::exception_ptr failure;
    const std::function<void()> guarded = [&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    };
    (void)SendMessage(window_.Handle(), kRunSynchronized, reinterpret_cast<WPARAM>(&guarded), 0);
    if (failure)
        std::rethrow_exception(failure);
}

// With three files, the second failing and no cancel, the counts end at 2 succeeded, 1 failed, 0
// aborted.
void TKibThreadImportFile::Execute() {
    NameCurrentThread(QStringLiteral("ImportFileThread"));
    try {
        counts_ = TKibImportCountsRec{};
        Synchronize([&] {
            if (OnImportStart)
                OnImportStart(static_cast<int>(request_.Files.size()));
        });
        Synchronize([&] {
            if (steps_.NewDocument)
                steps_.NewDocument(request_.EditorKind);
        });
        for (const TKibImportFileRec& file : request_.Files) {
            // A cancel is noticed only between files, so a file under way is completed first. The
            // loop is left by break, so OnImportFinish still runs and receives the aborted count.
            if (cancelled_) {
                Synchronize([&] {
                    int32_t aborted = 0;
                    if (OnCancelled)
                        OnCancelled(aborted);
                    counts_.Aborted = aborted;
                });
                break;
            }
            Synchronize([&] {
                if (OnFileStart)
                    OnFileStart(file.FileId);
            });
            TJovImportFileCompleteRec result;
            result.FileId = file.FileId;
            Synchronize([&] {
                // Caught here, inside the loop, an exception fails one file and the next still
                // gets its turn; in the outer handler it would end the whole import.
                try {
                    result.Success =
                        steps_.ImportOne &&
                        steps_.ImportOne(file, request_.Tags, result.ErrorText, result.ArticleInfo);
                    if (!result.Success && result.ErrorText.isEmpty())
                        result.ErrorText = QStringLiteral("Error occured when importing file.");
                } catch (const std::exception& e) {
                    result.Success = false;
                    result.ErrorText = ExceptionMessage(e);
                }
            });
            if (result.Success)
                ++counts_.Succeeded;
            else
                ++counts_.Failed;
            Synchronize([&] {
                if (OnFileComplete)
                    OnFileComplete(result);
            });
            // Leaves the UI thread a stretch without synchronised work, in which it can handle
            // input such as a click on Cancel.
            std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
        }
        Synchronize([&] {
            if (OnImportFinish)
                OnImportFinish(0, counts_);
        });
    } catch (const std::exception& e) {
        const QString error = ExceptionMessage(e);
        qCWarning(lcCore) << "Import stopped:" << error;
        // The error handler may itself throw, and Synchronize would bring that back here, so it is
        // logged rather than let out of the thread.
        try {
            Synchronize([&] {
                if (OnImportError)
                    OnImportError(error);
            });
        } catch (const std::exception& again) {
            qCWarning(lcCore) << "Import error not shown:" << again.what();
        }
    }
}
