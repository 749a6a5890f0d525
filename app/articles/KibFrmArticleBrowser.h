#pragma once

#include "DataSet.h"
#include "Interfaces.h"
#include "JovForms.h"
#include "KibDataArticle.h"

class QLabel;
class QLineEdit;
class QStackedWidget;
class TframArticleList;
class TJebNavBar;
class TJebRibbon;
class TJebRibbonStatusBar;
class TfrmKibDlgFindReplace;
class IKibPublishing;
struct TKibFindReplaceOptionsRec;
struct IJovArticleTaskUI;

// Reads a list of articles one after the other, read-only: the list on the
// left, the focused article (or the whole list) on the right.
class TfrmKibArticleBrowser : public TfrmTask {
public:
    // Publishing: where Share and Delete go; null: not available.
    explicit TfrmKibArticleBrowser(QWidget* parent = nullptr,
                                   const IKibPublishing* publishing = nullptr);
    ~TfrmKibArticleBrowser() override;

    void ShowTask(IPtr<IJovArticleTaskUI> Task);
    void SetPublishing(const IKibPublishing* Publishing) { publishing_ = Publishing; }
    // False (and the window closes) when no article is listed.
    bool ShowArticles(const TKibArticleTitleInfoArray& Titles, int32_t FocusId,
                      const QString& Text);

    // The caption of an entry: its title cut to 30 characters and "..."
    // from 31 on, and the application's title.
    [[nodiscard]] static QString EntryCaption(const QString& Title);
    void UpdateActions();
    void UpdatePaneButtons();
    void PrintCurrent();
    // The shown rich-text entry in Qt's print preview, printable from there.
    void ShowPrintPreview();
    void PrintAll();
    void Publish();
    void DeleteArticle();
    // The find dialog over the shown entry.
    void Find();

    [[nodiscard]] QAction* Action(const QString& name) const;
    [[nodiscard]] TframArticleList* TreeList() const { return tree_; }
    [[nodiscard]] TframArticleList* FlatList() const { return flat_; }
    [[nodiscard]] QStackedWidget* cxpcArticleEditor() const { return pages_; }
    [[nodiscard]] TJebRibbon* dxribArticleBrowser() const { return ribbon_; }
    [[nodiscard]] const QString& StatusText() const { return statusText_; }
    [[nodiscard]] QLineEdit* edTitle() const { return title_; }
    [[nodiscard]] TfrmKibDlgFindReplace* FindDialog() const { return findDialog_; }
    std::function<HWND()> MainMessageWindow;

protected:
    void GetStorageName(QString& name) const override;

private:
    bool FillList(const TKibArticleTitleInfoArray& Titles);
    void ArticleFocused(int32_t ArticleId, uint8_t Kind);
    void ShowEntry(int32_t ArticleId);
    void ShowEntryList();
    [[nodiscard]] TKibArticleTitleInfoRec FocusedArticle() const;
    void StoreLayout() const;
    void RestoreLayout();
    QAction* AddAction(const char* name, const QString& caption, std::function<void()> run);
    void FindNext(const QString& Text, const TKibFindReplaceOptionsRec& Options, bool NewSearch);

    TClientDataSet cdsArticleList{QStringLiteral("cdsArticleList")};
    TKibArticleTitleInfoArray titles_;
    int count_ = 0;
    IPtr<IJovArticleTaskUI> task_;
    TJebRibbon* ribbon_ = nullptr;
    TJebNavBar* navBar_ = nullptr;
    TframArticleList* tree_ = nullptr;
    TframArticleList* flat_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QWidget* htmlBrowser_ = nullptr;
    QWidget* editor_ = nullptr;
    QWidget* browseStrip_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLabel* status_ = nullptr;
    QString statusText_;
    std::map<QString, QAction*> actions_;
    TfrmKibDlgFindReplace* findDialog_ = nullptr;
    bool folderFocused_ = true;
    const IKibPublishing* publishing_ = nullptr;
};
