#pragma once

#include "DateTime.h"
#include "Interfaces.h"
#include "JovArticleManagerIntf.h"
#include "JovEditorTypes.h"
#include "KibDataArticle.h"

#include <functional>
#include <memory>

class QWidget;
class IKibPublishing;
struct IJovArticleTaskUI;
struct TKibPrintOptionRec;

// The editor area's windows as the article library opens them. The program
// hands one to the article manager utilities and the library pane; without
// one, editors are not opened and the collection change is not offered.
// UI thread only.
class IKibEditorWindows {
public:
    // A new editor window showing the task; blog key 0 lets it choose.
    virtual void OpenEditor(IJovArticleTaskUI* Task, int32_t BlogKey, const QString& TitleFont) = 0;
    // The change-collection dialog over the collections; 1 and the chosen
    // collection when the user chose one.
    virtual int ChangeCollection(TClientDataSet& Collections, int32_t Current, int32_t& Chosen,
                                 QWidget* Owner) = 0;

protected:
    ~IKibEditorWindows() = default;
};

// The main program's door to the one article manager: new and stored
// articles into editor windows, articles into the browser, printing.
class TdmArticleManagerUtils {
public:
    // Publishing goes on to the article browsers it opens; Windows is where
    // articles open. Either may be null (tests).
    explicit TdmArticleManagerUtils(const IKibPublishing* Publishing = nullptr,
                                    IKibEditorWindows* Windows = nullptr);
    ~TdmArticleManagerUtils();
    TdmArticleManagerUtils(const TdmArticleManagerUtils&) = delete;
    TdmArticleManagerUtils& operator=(const TdmArticleManagerUtils&) = delete;

    [[nodiscard]] bool CanOpenEditors() const { return editorWindows_ != nullptr; }
    [[nodiscard]] bool CanPrint() const;

    void OpenInBrowser(const TKibArticleTitleInfoArray& Titles, int32_t FocusId,
                       const QString& Text);
    void CloseOpenArticle(int32_t ArticleId);
    // EditorKind: 0 the word processor, 1 the HTML editor.
    void NewArticleInCollection(int32_t CollectionId, uint8_t EditorKind = 0);
    void NewArticleOnDate(TDateTime Date, uint8_t EditorKind = 0);
    void NewArticle(uint8_t EditorKind = 0);
    void OpenArticle(int32_t ArticleId);
    void PrintArticle(int32_t ArticleId, const QString& Title, uint8_t Format, bool SkipWizard);
    // The print preview of a word-processor entry, laid out as the editor
    // shows it.
    void PreviewArticle(const TKibArticleTitleInfoRec& Title, QWidget* Owner);
    void PrintArticles(const TKibArticleTitleInfoArray& Titles, bool SkipWizard);
    // Runs the file import wizard modally over the active window; returns
    // when it has closed.
    void ImportFiles(bool ContinueMode);
    void SetAuthenticateToken(const TJovDBAuthenticateToken& Token);
    void ApplyDefaultFont();
    void SetEmoticonAutoChange(bool Value);
    void SetCtrlClickLink(bool Value);
    void SetShowBookmark(bool Value);
    void ReloadOpenArticlesPublishInfo();
    [[nodiscard]] uint8_t GetDefaultEditor();

    [[nodiscard]] IJovArticleManager* Manager() const { return manager_.get(); }
    [[nodiscard]] const TJovDefaultFontRec& DefaultFont() const { return defaultFont_; }
    // The format of an article as the store keeps it: 0 rich text, 1 HTML.
    [[nodiscard]] static uint8_t ArticleFormat(int32_t ArticleId);
    // The print options; shown to the user unless skipped. False: cancelled.
    // Tests replace the wizard.
    using TPrintSetup = std::function<bool(bool SkipWizard, TKibPrintOptionRec& Options)>;
    static TPrintSetup SetPrintSetup(TPrintSetup Setup);
    [[nodiscard]] bool HasPrintTask() const { return bool(printTask_); }

private:
    void ShowInEditor(IPtr<IJovArticleTaskUI> Task, int32_t BlogKey);
    void ReadDefaultFont();

    IPtr<IJovArticleManager> manager_;
    IPtr<IJovArticleTaskUI> printTask_;
    TJovDefaultFontRec defaultFont_;
    const IKibPublishing* publishing_ = nullptr;
    IKibEditorWindows* editorWindows_ = nullptr;
};

[[nodiscard]] TdmArticleManagerUtils* dmArticleManagerUtils();
void SetdmArticleManagerUtils(std::unique_ptr<TdmArticleManagerUtils> Module);
