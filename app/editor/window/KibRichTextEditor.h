#pragma once

#include "Interfaces.h"
#include "JovArticleTaskIntf.h"
#include "JovForms.h"
#include "KibSearchTypes.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QBoxLayout;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTextEdit;
class QTimeEdit;
class QToolButton;
class TColorPickerController;
class TIniFile;
class TJebNavBar;
class TKibEditorPluginBars;
class IKibPublishing;
class TKibTableGrid;
class TJebRibbon;
class TJebRibbonStatusBar;
class TfrmKibDlgFindReplace;
class TframEmoticonGrid;
class TframSymbols;
struct TKibNoteViews;
struct IJebPluginManager;
struct IJovArticleTaskProperties;
struct IJovArticleTaskPictureItem;
struct TKibFindReplaceOptionsRec;
struct TVeyPublishBlogCompleteRec;

inline constexpr UINT WM_KIB_COMMENTS_SYNCED = 2329;
inline constexpr UINT WM_KIB_DEFAULT_PICTURE_ACTION_CHANGED = 2336;
inline constexpr UINT WM_KIB_COLOR_PICKED = 3341;
inline constexpr UINT WM_KIB_CLOSE_SEARCH_TAB = 3382;
inline constexpr UINT WM_KIB_REARM_GRID_POPUP = 3415;
inline constexpr UINT WM_KIB_ARTICLE_PUBLISHED = 4541;

// A frame of another area that the window hosts in a pane group or page:
// it takes the task when attached, fills itself from the article and
// writes back on saving, and reports the user's changes.
class IKibEditorPaneFrame {
public:
    virtual ~IKibEditorPaneFrame() = default;
    [[nodiscard]] virtual QWidget* Widget() = 0;
    virtual void AttachTask(IJovArticleTaskUI& task) = 0;
    virtual void LoadProperties(IJovArticleTaskProperties& properties) = 0;
    virtual void SaveProperties(IJovArticleTaskProperties& properties) = 0;
    // The task has stored the article (a new one now has its id).
    virtual void ArticleSaved() {}
    // Archive frame: the blogs the entry is on as it shows them now; 0 for
    // the others.
    [[nodiscard]] virtual int Count() { return 0; }
    // Archive frame: rebuilt from the article's post records.
    virtual void ReloadPosts() {}
    // The archive frame's own commands: "Browse", "Delete Post",
    // "&Copy link to clipboard", "Retry", "Cancel Task".
    virtual void RunArchiveAction(const QString& /*caption*/) {}
    // Tag view: filters by name (any case) and adds and ticks a tag.
    virtual void SetNameFilter(const QString& /*text*/) {}
    virtual int AddTag(const QString& /*name*/) { return -1; }
    // Attachment frame: add, open and delete its pictures.
    virtual void AttachPictures() {}
    virtual void BrowseAttachment() {}
    virtual void DeleteAttachments() {}
    [[nodiscard]] virtual bool HasSelectedAttachment() { return false; }
    // Title search box: the service it shows, and its search requests.
    virtual void SetSearchEngine(int16_t /*engine*/) {}
    [[nodiscard]] virtual int16_t SearchEngine() { return 0; }
    std::function<void(const QString& text, int16_t engine)> OnSearchRequest;
    std::function<void(const QPoint& globalAt)> OnEngineMenu;
    std::function<void()> OnChange;
    // The frame's selection moved (no change to the article).
    std::function<void()> OnSelect;
    // Archive frame: publish one row again (draftRow: the row is a draft).
    std::function<void(bool draftRow, int32_t blogId)> OnPublishRequest;
    // Archive frame: 0 archive, 1 in progress, 2 failed new post, 3 failed edit.
    std::function<void(int kind)> OnMenuRequest;
    // Archive frame: how many of the article's network tasks still run.
    std::function<void(int count)> OnRunningTasks;
};

// What the window hands over to publishing.
struct TKibEditorPublishRequest {
    int32_t ArticleId = 0;
    bool AnyBlog = true;  // no blog named: every blog the article is not yet posted to
    QList<int32_t> TargetBlogs;
    bool Publish = true;  // false publishes as draft
    uint8_t ArticleType = 0;
    QString Title;
};

enum class TKibEditorFrameKind : uint8_t {
    RecentArticles,
    WebSearch,
    TagView,
    Categories,
    MyComment,
    VisitorComment,
    Archive,
    WordPressPages,
    Attachment,
};

// The blog list under the template edit of the preview page.
class IKibTemplateBlogTree {
public:
    virtual ~IKibTemplateBlogTree() = default;
    [[nodiscard]] virtual QWidget* Widget() = 0;
    [[nodiscard]] virtual int32_t FocusedBlogId() = 0;
    [[nodiscard]] virtual QString FocusedBlogName() = 0;
    [[nodiscard]] virtual int32_t FocusedAccountId() = 0;
    virtual void FocusBlog(int32_t blogId) = 0;
    // The focused blog's downloaded template; false when it is not there yet.
    virtual bool LocalTemplate(QString& file, bool& builtInPage) = 0;
    std::function<void()> OnPick;  // the user picked a blog
};

// What the window takes from the areas around it. Every hook may stay
// empty: a frame that is not made leaves its group hidden and its values in
// the article untouched.
struct TKibEditorWindowHooks {
    std::function<std::unique_ptr<IKibEditorPaneFrame>(TKibEditorFrameKind, QWidget* parent)>
        MakeFrame;
    std::function<void(int32_t articleId)> OpenArticle;
    std::function<void()> NewArticle;
    std::function<void(const TJovArticleInfoRec&)> ReloadArticle;  // empty: the articles module
    std::function<TframEmoticonGrid*(bool weather)> EmoticonGrid;  // the shared mood grids
    // The hyperlink dialog: edits the link and answers 0 apply, 1 remove,
    // 2 cancel. Empty: links stay as they are.
    std::function<uint8_t(IJovArticleTaskUI& task, TJovHyperlinkInfoRec& link, QWidget* owner)>
        EditHyperlink;
    std::function<bool()> MainWindowVisible;  // the layout is kept only while it is
    std::function<void()> ShowMainWindow;
    // Empty: the article data module answers.
    std::function<bool()> HasWebDiaryAccount;
    // Empty: the article library's manager on the program's plug-in folder.
    std::function<IPtr<IJebPluginManager>()> MakePluginManager;
    // Prints one article (kind 0 rich text, 1 HTML). Empty: queued on the
    // print thread with the default options.
    std::function<void(QWidget* owner, int32_t articleId, const QString& title, bool quick,
                       uint8_t kind)>
        PrintArticles;
    // The insert-photo wizard in a mode (0 wizard, 1 file, 2 web, 4 web album,
    // 5 photo tag); true with a selection. Empty: "From File" only.
    std::function<bool(QWidget* owner, uint8_t mode, TJovInsertPictureSelectionRec& selection)>
        InsertPictureWizard;
    // Open (save false) or save dialog over a "Description|mask|..." filter;
    // true with the file and the filter's index. Empty: the file dialog.
    std::function<bool(QWidget* owner, const QString& title, const QString& filter, bool save,
                       QString& file, int& filterIndex)>
        ChooseFile;
    // The preview page's blog list. Empty: the preview has no template choice.
    std::function<std::unique_ptr<IKibTemplateBlogTree>(QWidget* parent)> MakeTemplateBlogTree;
    // The blog-account wizard downloading one blog's template; 1 when done.
    // Empty: nothing is downloaded.
    std::function<int(QWidget* owner, int32_t accountId, int32_t blogId)> DownloadTemplate;
    // The picture properties dialog on its properties (mode 0) or resize (1)
    // page; 1 on OK. Empty: the article library's dialog.
    std::function<int(QWidget* owner, IJovArticleTaskPictureItem& item, uint8_t mode)>
        EditPictureProperties;
    // The article library's shared symbol frame. Empty: each window has its own.
    std::function<TframSymbols*()> SymbolGrid;
    // Fresh views of the notes module for the insert-note wizard. Empty: no
    // Note command.
    std::function<TKibNoteViews(QWidget* parent)> MakeNoteViews;
};
// Returns the hooks that were set.
TKibEditorWindowHooks SetKibEditorWindowHooks(TKibEditorWindowHooks hooks);

// The window in which the user writes one article: it hosts the views of the
// article's task, forwards the commands to it and maps the article's
// properties onto its panes.
class TfrmKibRichTextEditor : public TfrmTask {
public:
    // Publishing: where the publish commands go; null: not available.
    explicit TfrmKibRichTextEditor(const IKibPublishing* publishing = nullptr);
    ~TfrmKibRichTextEditor() override;

    void SetTitleFontName(const QString& name);
    void ShowArticleTask(IJovArticleTaskUI* task, int32_t templateBlogId);
    void SetPublishing(const IKibPublishing* publishing) { publishing_ = publishing; }
    [[nodiscard]] bool QueryCloseEditor();
    void RestoreEditorFocus();
    bool SaveArticle();
    [[nodiscard]] bool CheckTitle();
    [[nodiscard]] bool CheckFieldLengths(const TJovArticleInfoRec& article);
    void SetModified(bool value);
    [[nodiscard]] bool IsModified() const { return modified_; }
    [[nodiscard]] bool IsTitleEmpty() const;
    void SetTitleText(const QString& text);
    bool UpdateCaption();
    void SetWebDiaryEnabled(bool enabled);
    void ShowInfoPane();
    void HideInfoPane();
    // Search tabs beside the article tab; an empty text opens none.
    void OpenSearchTab(const QString& text, int16_t engine);
    void CloseSearchTab(int index);
    void SetDefaultSearchEngine(int16_t engine);
    [[nodiscard]] uint16_t DefaultSearchEngine() const { return defaultSearchEngine_; }
    [[nodiscard]] QTabWidget* OuterTabs() const { return outerTabs_; }
    [[nodiscard]] QMenu* EngineMenu() const { return engineMenu_; }
    [[nodiscard]] QMenu* TabMenu() const { return tabMenu_; }
    void ActivateGroupByTag(int tag);
    void ActivateOtherGroup(int index);
    // The tag box of the "Tag/Keyword" tab: adds its trimmed text as a tag.
    void AddTagFromBox();
    [[nodiscard]] QLineEdit* TagBox() const { return edtTag_; }

    // Hands the article to publishing, saving it first where needed.
    void PublishArticle(bool specificBlog, int32_t blogId);
    void ShowPostStatus(const QString& text, bool busy, bool show);
    void PrintArticle(bool quick);
    // The entry in Qt's print preview, printable from there.
    void ShowPrintPreview();
    bool InsertPictureByWizard(uint8_t mode);
    void InsertVideo();
    // Properties (mode 0) or resize (mode 1) of the selected picture.
    void EditSelectedPicture(uint8_t mode);
    void ImportFileIntoArticle();
    void ExportArticle();
    void SetDefaultPictureAction(uint8_t mode);
    [[nodiscard]] uint8_t DefaultPictureAction() const { return defaultPictureAction_; }
    // Print preview: "Page Width", "Full Page" or a percentage from 10 to 500.
    void SetZoom(const QString& text);
    void GoToPreviewPage(int32_t page);
    void ShowPreviewPage(int32_t page, int32_t count);
    [[nodiscard]] uint8_t ZoomMode() const { return zoomMode_; }
    [[nodiscard]] int32_t ZoomPercent() const { return zoomPercent_; }
    [[nodiscard]] QComboBox* ZoomBox() const { return beZoom_; }
    [[nodiscard]] QLabel* PostStatusLabel() const { return postStatus_; }
    [[nodiscard]] bool IsPostStatusBusy() const { return postBusy_; }
    // Null for rich-text articles, which take no plug-ins.
    [[nodiscard]] TKibEditorPluginBars* PluginBars() const { return pluginBars_.get(); }
    [[nodiscard]] QMenu* TableMenu() const { return tableMenu_; }
    [[nodiscard]] QWidget* TitlePanel() const { return titlePanel_; }
    [[nodiscard]] QWidget* TemplateStrip() const { return templateStrip_; }
    [[nodiscard]] QToolButton* TemplateEdit() const { return beTemplate_; }
    [[nodiscard]] QTabBar* HeaderTabs() const { return headerTabs_; }
    [[nodiscard]] TKibTableGrid* TableGrid() const { return tableGrid_; }

    // Re-evaluates every command's enabled state (the action-list update).
    void UpdateActions();
    [[nodiscard]] bool IsCommandVisible(int code) const;
    [[nodiscard]] bool IsCommandEnabled(int code) const;

    [[nodiscard]] bool IsEditorWindow() const override { return true; }
    [[nodiscard]] bool CanCloseEditor() override { return QueryCloseEditor(); }

    [[nodiscard]] QAction* Action(const QString& objectName) const;
    [[nodiscard]] IJovArticleTaskUI* Task() const { return task_.get(); }
    [[nodiscard]] TJebRibbon* Ribbon() const { return ribbon_; }
    [[nodiscard]] TJebNavBar* NavBar() const { return navBar_; }
    [[nodiscard]] TJebRibbonStatusBar* StatusBar() const { return statusBar_; }
    [[nodiscard]] QLineEdit* TitleBox() const { return edtTitle_; }
    [[nodiscard]] QComboBox* FontNameBox() const { return beFontName_; }
    [[nodiscard]] QComboBox* FontSizeBox() const { return beFontSize_; }
    [[nodiscard]] TfrmKibDlgFindReplace* FindDialog() const { return findDialog_; }
    [[nodiscard]] TColorPickerController* ColorPicker(
        int which) const;  // 0 font, 1 highlight, 2 fill
    [[nodiscard]] QMenu* ContextMenu() const { return popup_; }
    [[nodiscard]] int TitleState() const { return titleState_; }
    [[nodiscard]] uint8_t SelectionKind() const { return selectionKind_; }
    // The drop-down of the mood (or weather) button; null until first opened.
    [[nodiscard]] QMenu* GridMenu(bool weather) const { return gridMenus_[weather ? 1 : 0]; }
    // 0 insert into the text, 1 choose the mood, 2 choose the weather.
    [[nodiscard]] uint8_t GridMode() const { return gridMode_; }
    [[nodiscard]] QMenu* EmoticonMenu() const { return emoticonMenu_; }
    [[nodiscard]] QMenu* SymbolMenu() const { return symbolMenu_; }
    // The insert-note wizard; the chosen notes go into the article.
    bool InsertNotes();

    // Key filter of the font size box; a test counts the beeps.
    std::function<void()> Beep;

protected:
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void GetStorageName(QString& name) const override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateActions();
    void CreateRibbon();
    void SetRibbonImages();
    void CreateWorkspace();
    void CreateInfoPane();
    QWidget* CreateTagPage();
    QWidget* CreateAttachmentPage();
    void CreateStatusBar();
    void CreateContextMenus();
    void CreateTableMenu();
    void CreatePictureMenu();
    void CreatePictureTab(int tab);
    [[nodiscard]] IPtr<IJovArticleTaskPictureItem> SelectedPictureItem() const;
    void MarkPictureAlignment();
    void FillResizeMenu();
    void MarkDefaultPictureAction();
    void CreateFindDialog();
    void CreateColorPickers();
    void CreateFrames();
    QAction* MakeCommand(const char* name, const QString& caption, int code = -1,
                         const QKeySequence& shortcut = {});

    void ConnectTaskEvents();
    void CreateSearchMenus();
    void OuterTabChanged();
    void SelectSearchEngine(int16_t engine);
    void PopupEngineMenu(const QPoint& globalAt);
    void PopupTabMenu(const QPoint& at);
    void CreateTemplateStrip(QWidget* page, QBoxLayout* column);
    void UpdateViewModeLayout();
    void PreviewTimerFired();
    void SelectInitialTemplateBlog(int32_t templateBlogId);
    void UpdateTemplateEdit();
    void ChooseTemplateBlog();
    bool ApplyTemplatePreview();
    void BuildEditorPages();
    void ApplyEditorKindToCommands();
    void FillFontBoxes();
    void LoadArticleProperties();
    void SaveArticleProperties(IJovArticleTaskProperties& properties);
    void RestoreLayout();
    void PersistLayout();
    [[nodiscard]] bool AskSaveChanges(int& answer) const;
    [[nodiscard]] const TJovEditorEditModeRec* CurrentMode() const;
    [[nodiscard]] uint8_t CurrentModeByte() const;
    [[nodiscard]] IPtr<IJovArticleTaskProperties> Properties() const;

    // Task events.
    void ViewModeChange(uint8_t mode, QWidget* view, QWidget* second, QWidget* third);
    void ShowCaretFont(const TJovFontInfoRec& font);
    void SelectionKindChange(uint8_t kind);
    void ContextPopup(uint8_t kind, int32_t x, int32_t y);
    void FindResult(int32_t code);
    void ReplaceResult(int32_t count);

    // Title box.
    void SetTitleState(int state);
    void TitleChanged();
    bool TitleKey(QKeyEvent* event);
    bool TableCellKey(QKeyEvent* event);

    // Font boxes.
    void FontNameChanged(int index);
    void FontSizeCommitted();
    bool FontSizeKey(QKeyEvent* event);

    // Find dialog events.
    void DialogFind(const QString& text, const TKibFindReplaceOptionsRec& options, bool newSearch);
    void DialogReplace(const QString& text, const QString& replacement, bool newSearch,
                       const TKibFindReplaceOptionsRec& options, bool all);

    void ColorPicked(int which);
    void UpdateRibbonCommand();
    void UpdateInfoPaneCommand();
    void ToggleMaximizeWorkspace();
    void SetMoodGlyph(QToolButton* button, int32_t code, bool weather);
    void TimeBoxChanged();
    void CorrectPostDate();
    void UpdateAttachmentActions();
    void DeleteAttachments();
    void OpenGridMenu(bool weather);
    void GridPicked(bool weather, int32_t code);
    void CreateEmoticonMenu(QAction* command);
    void FillEmoticonMenu();
    void CreateSymbolMenu(QAction* command);
    void FillSymbolMenu();
    void ReleaseGrids();

    uint8_t EditHyperlink(TJovHyperlinkInfoRec& link);
    void StartPlugins();
    void ShowBookmarks();
    // Saves an unsaved or modified article, asking first unless the option says not to.
    bool SaveFirst(const QString& noAskOption, const QString& question, const QString& checkText);
    bool HandOverToPublishing(bool specificBlog, int32_t blogId);
    void ShowArchiveGroup();
    void ShowPublishedCount();
    void ArchivePublishRequest(bool draftRow, int32_t blogId);
    void ArchiveMenuRequest(int kind);
    void ArchiveRunningTasks(int count);
    void ArticlePublished(const TVeyPublishBlogCompleteRec& record, int32_t articleId);
    void CommentsSynced(int32_t articleId, int32_t newComments);

    IPtr<IJovArticleTaskUI> task_;
    bool modified_ = false;
    bool postBusy_ = false;
    int runningPostTasks_ = 0;
    QMenu* archiveMenus_[4] = {nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<TKibEditorPluginBars> pluginBars_;
    QMenu* tableMenu_ = nullptr;
    QMenu* pictureDefaults_ = nullptr;
    QMenu* resizeMenu_ = nullptr;
    QActionGroup* alignments_ = nullptr;
    QWidget* paneHolders_[2] = {nullptr, nullptr};  // archive, comment
    QWidget* recentPage_ = nullptr;                 // the backstage "Recent" page
    QWidget* wordPressPage_ = nullptr;              // the WordPress group, for its pages
    QPointer<QTextEdit> richText_;                  // the rich-text view, for Tab in tables
    QComboBox* beZoom_ = nullptr;
    QSpinBox* sePage_ = nullptr;
    TKibTableGrid* tableGrid_ = nullptr;
    bool loading_ = false;
    bool askOnClose_ = true;
    bool editorHasFocus_ = false;
    bool destroying_ = false;
    bool inTitleChange_ = false;
    int titleState_ = 255;
    TJovEditorEditModeArray editModes_;
    int32_t fontColor_ = 0;
    int32_t highlightColor_ = 0xFFFF;
    int32_t fillColor_ = 0x1FFFFFFF;
    std::unique_ptr<TIniFile> settingsFile_;
    uint16_t defaultSearchEngine_ = 0;
    uint8_t defaultPictureAction_ = 0;
    uint8_t selectionKind_ = 0;
    bool selectionAllowsCopy_ = false;
    IPtr<IJovArticleTaskItem> selectedPicture_;
    uint8_t zoomMode_ = 1;
    int32_t zoomPercent_ = 100;
    int32_t previewPage_ = 0;
    int32_t previewPageCount_ = 0;
    int lastFontIndex_ = 0;
    bool fontBoxesEnabled_ = true;
    bool fontBoxesFilled_ = false;
    bool webDiaryEnabled_ = true;
    bool diaryConnected_ = false;

    QHash<QString, QAction*> actions_;
    TJebRibbon* ribbon_ = nullptr;
    TJebNavBar* navBar_ = nullptr;
    TJebRibbonStatusBar* statusBar_ = nullptr;
    QLineEdit* edtTitle_ = nullptr;
    QWidget* titlePanel_ = nullptr;
    QWidget* templateStrip_ = nullptr;
    QTabWidget* outerTabs_ = nullptr;
    QMenu* engineMenu_ = nullptr;
    QMenu* defaultEngineMenu_ = nullptr;
    QMenu* tabMenu_ = nullptr;
    QMenu* searchMenu_ = nullptr;
    QToolButton* beTemplate_ = nullptr;
    QTimer* previewTimer_ = nullptr;
    std::unique_ptr<IKibTemplateBlogTree> templateTree_;
    QTabBar* headerTabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    std::vector<QWidget*> hostPanels_;
    QLabel* postStatus_ = nullptr;
    QComboBox* beFontName_ = nullptr;
    QComboBox* beFontSize_ = nullptr;
    QDateEdit* deEntryDate_ = nullptr;
    QCheckBox* chkTime_ = nullptr;
    QTimeEdit* teEntryTime_ = nullptr;
    QToolButton* btnMood_ = nullptr;
    QToolButton* btnWeather_ = nullptr;
    QSpinBox* seTemperature_ = nullptr;
    QComboBox* cbUnit_ = nullptr;
    QPlainTextEdit* memExcerpt_ = nullptr;
    const IKibPublishing* publishing_ = nullptr;
    QCheckBox* chkPublishTime_ = nullptr;
    QDateEdit* dePostDate_ = nullptr;
    QTimeEdit* tePostTime_ = nullptr;
    QLineEdit* edtSlug_ = nullptr;
    QLineEdit* edtPassword_ = nullptr;
    QLineEdit* edtTag_ = nullptr;
    QWidget* frameHolders_[2] = {nullptr, nullptr};  // tag view, attachments
    QMenu* popup_ = nullptr;
    QMenu* sourcePopup_ = nullptr;
    QMenu* tableInsertMenu_ = nullptr;
    QMenu* tableDeleteMenu_ = nullptr;
    QMenu* tableCellMenu_ = nullptr;
    QMenu* colorMenus_[3] = {nullptr, nullptr, nullptr};
    std::unique_ptr<TColorPickerController> pickers_[3];
    TfrmKibDlgFindReplace* findDialog_ = nullptr;
    QMenu* gridMenus_[2] = {nullptr, nullptr};
    QWidget* gridHolders_[2] = {nullptr, nullptr};
    QMenu* emoticonMenu_ = nullptr;
    QWidget* emoticonHolders_[2] = {nullptr, nullptr};
    QMenu* symbolMenu_ = nullptr;
    QWidget* symbolHolder_ = nullptr;
    TframSymbols* ownSymbols_ = nullptr;
    uint8_t gridMode_ = 0;
    bool gridPopupArmed_ = true;

    struct TFrame {
        TKibEditorFrameKind Kind;
        std::unique_ptr<IKibEditorPaneFrame> Frame;
    };
    std::vector<TFrame> frames_;
    [[nodiscard]] IKibEditorPaneFrame* Frame(TKibEditorFrameKind kind) const;
};
