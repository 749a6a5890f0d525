#pragma once

// A recording article task: every operation notes its name, the few that the
// article manager relies on keep what they were given, and the events are
// kept as a task keeps them, so a test can fire what the manager connected.

#include "JovArticleManager.h"
#include "JovArticleTaskIntf.h"
#include "LannixArticleIntf.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class TFakeArticleTask final
    : public TInterfacedObjectOf<IJovArticleTask, IJovArticleTaskUI, IJovArticleTaskBlog> {
public:
    struct TDocument {
        uint8_t DocumentKind = 255;
        uint8_t ArticleType = 255;
        int32_t CollectionId = 0;
        TDateTime EntryDate = NoDateTime;
    };
    struct TPicture {
        QString Source;
        QString File;
        bool OnUIThread = false;
    };

    [[nodiscard]] std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    [[nodiscard]] bool Called(const std::string& name) const {
        const auto calls = Calls();
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    }
    [[nodiscard]] std::vector<TPicture> PicturesSeen() const {
        std::lock_guard lock(mutex_);
        return Pictures;
    }

    // Set when two threads were inside the task at once.
    static inline std::atomic<int> overlaps{0};

    void Initialize(const TJovDBAuthenticateToken& token, uint8_t mode) override {
        Record("Initialize");
        std::lock_guard lock(mutex_);
        InitializedWith = token;
    }
    void PrepareHTMLEditor() override { Record("PrepareHTMLEditor"); }
    void SetContainerList(const TJovContainerListArray& containers) override {
        Record("SetContainerList");
        Containers = containers;
    }
    void NotifyWindowClosed() override {
        Record("NotifyWindowClosed");
        if (OnWindowClosed)
            OnWindowClosed(ManagerKey);
    }
    void SetEditorColors(int32_t first, int32_t second, int32_t third) override {
        Record("SetEditorColors");
    }
    void Finalize() override { Record("Finalize"); }
    void NewDocument(uint8_t documentKind, uint8_t articleType, int32_t collectionId,
                     TDateTime entryDate) override {
        Record("NewDocument");
        std::lock_guard lock(mutex_);
        Document = {documentKind, articleType, collectionId, entryDate};
    }
    void LoadArticle(int32_t articleId) override {
        Record("LoadArticle");
        ArticleId = articleId;
    }
    void LoadContent(bool editable) override { Record("LoadContent"); }
    int32_t ReloadPostProperties() override {
        Record("ReloadPostProperties");
        return 0;
    }
    void CreateDefaultEditor() override { Record("CreateDefaultEditor"); }
    void ReleaseEditor(uint8_t kind) override { Record("ReleaseEditor"); }
    QWidget* GetViewHandle() override {
        Record("GetViewHandle");
        return nullptr;
    }
    int32_t GetEditorType() override {
        Record("GetEditorType");
        return {};
    }
    void GetSupportedEditModes(TJovEditorEditModeArray& modes) override {
        Record("GetSupportedEditModes");
    }
    bool IsFocused() override {
        Record("IsFocused");
        return false;
    }
    bool HasPictures() override {
        Record("HasPictures");
        return false;
    }
    void SetFocus() override { Record("SetFocus"); }
    void SwitchViewMode(uint8_t mode) override { Record("SwitchViewMode"); }
    void ClosePopups() override { Record("ClosePopups"); }
    void ClosePopups2() override { Record("ClosePopups2"); }
    void UpdateViewSize() override { Record("UpdateViewSize"); }
    void SetEditorFont(const TJovFontInfoRec& font) override {
        Record("SetEditorFont");
        std::lock_guard lock(mutex_);
        EditorFontName = font.Name;
    }
    void SetSourceWordWrap(bool value) override { Record("SetSourceWordWrap"); }
    void MoveCaret(uint8_t edge) override { Record("MoveCaret"); }
    bool CanUndo() override {
        Record("CanUndo");
        return false;
    }
    bool CanRedo() override {
        Record("CanRedo");
        return false;
    }
    void Undo() override { Record("Undo"); }
    void Redo() override { Record("Redo"); }
    int32_t LoadAndPrintDocument(const TKibPrintOptionRec& options) override {
        Record("LoadAndPrintDocument");
        return {};
    }
    int32_t PrintDocument() override {
        Record("PrintDocument");
        return {};
    }
    int32_t GetPreviewPageCount() override {
        Record("GetPreviewPageCount");
        return {};
    }
    int32_t PreviewGoToPage(uint8_t kind, int32_t page) override {
        Record("PreviewGoToPage");
        return {};
    }
    void CreatePrintPreview(QWidget* parent) override { Record("CreatePrintPreview"); }
    void Reserved37() override { Record("Reserved37"); }
    void ShowEditor() override { Record("ShowEditor"); }
    void CloseEditor(bool withoutAsking) override { Record("CloseEditor"); }
    int32_t PreparePrintPreview() override {
        Record("PreparePrintPreview");
        return {};
    }
    void ClosePrintPreview() override { Record("ClosePrintPreview"); }
    void SetPreviewSize(int32_t height, int32_t width) override { Record("SetPreviewSize"); }
    void SetPreviewZoom(uint8_t kind, int32_t percent) override { Record("SetPreviewZoom"); }
    void SetEmoticonAutoReplace(bool value) override {
        Record(value ? "SetEmoticonAutoReplace 1" : "SetEmoticonAutoReplace 0");
    }
    void SetCtrlClickLinks(bool value) override {
        Record(value ? "SetCtrlClickLinks 1" : "SetCtrlClickLinks 0");
    }
    void SetShowBookmarks(bool value) override {
        Record(value ? "SetShowBookmarks 1" : "SetShowBookmarks 0");
    }
    bool SaveArticle() override {
        Record("SaveArticle");
        return false;
    }
    void ExportHTML(bool plain, bool split, TJovHTMLFilesRec& files) override {
        Record("ExportHTML");
    }
    void SaveContentToStream(QIODevice* stream) override { Record("SaveContentToStream"); }
    void GetImportFilter(QString& filter) override { Record("GetImportFilter"); }
    bool ImportFile(const QString& fileName, bool clearFirst, QString& title,
                    TDateTime& date) override {
        Record("ImportFile");
        return false;
    }
    void GetExportFilter(QString& filter) override { Record("GetExportFilter"); }
    bool ExportToFile(const QString& fileName, int32_t filterIndex, bool selectionOnly) override {
        Record("ExportToFile");
        return false;
    }
    void SaveToHTMLFile(const QString& fileName, bool builtInPage) override {
        Record("SaveToHTMLFile");
    }
    void CutToClipboard() override { Record("CutToClipboard"); }
    void CopyToClipboard() override { Record("CopyToClipboard"); }
    void PasteFromClipboard() override { Record("PasteFromClipboard"); }
    void SetAllCaps(bool value) override { Record("SetAllCaps"); }
    void SetFontColor(int32_t color) override { Record("SetFontColor"); }
    void SetHighlightColor(int32_t color) override { Record("SetHighlightColor"); }
    void SetFontName(const QString& name) override { Record("SetFontName"); }
    void SetFontSize(int32_t size) override { Record("SetFontSize"); }
    void ClearFormatting() override { Record("ClearFormatting"); }
    void IncreaseFontSize() override { Record("IncreaseFontSize"); }
    void DecreaseFontSize() override { Record("DecreaseFontSize"); }
    void SetBold(bool value) override { Record("SetBold"); }
    void SetItalic(bool value) override { Record("SetItalic"); }
    void SetUnderline(bool value) override { Record("SetUnderline"); }
    void SetStrikeOut(bool value) override { Record("SetStrikeOut"); }
    void SetSuperScript(bool value) override { Record("SetSuperScript"); }
    void SetSubScript(bool value) override { Record("SetSubScript"); }
    void SetDefaultFont(const TJovDefaultFontRec& font) override {
        Record("SetDefaultFont");
        std::lock_guard lock(mutex_);
        DefaultFontName = font.ShownFont.Name;
    }
    void ShowFontDialog() override { Record("ShowFontDialog"); }
    void UpdateFontList() override { Record("UpdateFontList"); }
    void UpdateFontSizes() override { Record("UpdateFontSizes"); }
    void InsertDate() override { Record("InsertDate"); }
    void InsertTime() override { Record("InsertTime"); }
    void InsertDateTime() override { Record("InsertDateTime"); }
    void InsertHorizontalLine() override { Record("InsertHorizontalLine"); }
    void InsertPageBreak() override { Record("InsertPageBreak"); }
    void InsertSymbol() override { Record("InsertSymbol"); }
    void InsertLineBreak() override { Record("InsertLineBreak"); }
    void ShowTableDialog() override { Record("ShowTableDialog"); }
    void InsertTable(int32_t rows, int32_t columns) override { Record("InsertTable"); }
    void TableInsertColumnLeft() override { Record("TableInsertColumnLeft"); }
    void TableInsertColumnRight() override { Record("TableInsertColumnRight"); }
    void TableInsertRowAbove() override { Record("TableInsertRowAbove"); }
    void TableInsertRowBelow() override { Record("TableInsertRowBelow"); }
    void TableDeleteColumns() override { Record("TableDeleteColumns"); }
    void TableDeleteRows() override { Record("TableDeleteRows"); }
    void TableMergeCells() override { Record("TableMergeCells"); }
    void TableSplitCells() override { Record("TableSplitCells"); }
    void GetTableCellState(TJovTableCellState& state) override { Record("GetTableCellState"); }
    void SetCellVerticalAlignment(const TJovTableCellState& value) override {
        Record("SetCellVerticalAlignment");
    }
    void EditHyperlink(uint8_t linkKind) override { Record("EditHyperlink"); }
    void RemoveHyperlink() override { Record("RemoveHyperlink"); }
    bool IsOnHyperlink() override {
        Record("IsOnHyperlink");
        return false;
    }
    void InsertPictures(const TJovInsertPictureSelectionRec& selection, bool select) override {
        Record("InsertPictures");
    }
    void InsertPicture(const TJovArticlePictureRec& picture, bool select) override {
        Record("InsertPicture");
    }
    void UpdatePicture(const TJovArticlePictureRec& picture) override { Record("UpdatePicture"); }
    void EditPicture() override { Record("EditPicture"); }
    bool GetSelectedPicture(TJovArticlePictureRec& picture) override {
        Record("GetSelectedPicture");
        return false;
    }
    void GetSelectedPictureRec(TJovArticlePictureRec& picture) override {
        Record("GetSelectedPictureRec");
    }
    void InsertFlashMovie(const TJovFlashMovieRec& movie) override { Record("InsertFlashMovie"); }
    void GetEmoticonImages(uint8_t kind, QList<TJebIGVImagesRec>& images) override {
        Record("GetEmoticonImages");
    }
    void InsertEmoticon(int32_t id) override { Record("InsertEmoticon"); }
    void GetSelectedHTML(QString& html) override { Record("GetSelectedHTML"); }
    void InsertEmbeddedHTML(const QString& html, bool flag) override {
        Record("InsertEmbeddedHTML");
    }
    bool GetBookmarkAtCaret(QString& name) override {
        Record("GetBookmarkAtCaret");
        return false;
    }
    void InsertBookmark(const QString& name) override { Record("InsertBookmark"); }
    void RenameBookmark(const QString& oldName, const QString& newName) override {
        Record("RenameBookmark");
    }
    void DeleteBookmark(const QString& name) override { Record("DeleteBookmark"); }
    void GoToBookmark(const QString& name) override { Record("GoToBookmark"); }
    void GetBookmarks(QStringList& names) override { Record("GetBookmarks"); }
    void AlignLeft() override { Record("AlignLeft"); }
    void AlignCenter() override { Record("AlignCenter"); }
    void AlignRight() override { Record("AlignRight"); }
    void AlignJustify() override { Record("AlignJustify"); }
    void SetParagraphColor(int32_t color) override { Record("SetParagraphColor"); }
    void SetBlockColor(int32_t color) override { Record("SetBlockColor"); }
    void ApplyBlockQuote() override { Record("ApplyBlockQuote"); }
    void ShowParagraphDialog() override { Record("ShowParagraphDialog"); }
    void ShowParagraphBorderDialog() override { Record("ShowParagraphBorderDialog"); }
    void ToggleBullets() override { Record("ToggleBullets"); }
    void ToggleNumbering() override { Record("ToggleNumbering"); }
    void ShowListDialog() override { Record("ShowListDialog"); }
    void IncreaseIndent() override { Record("IncreaseIndent"); }
    void DecreaseIndent() override { Record("DecreaseIndent"); }
    void ShowWordCount(QWidget* owner) override { Record("ShowWordCount"); }
    void ShowSpellingDialog() override { Record("ShowSpellingDialog"); }
    bool ShowThesaurus() override {
        Record("ShowThesaurus");
        return false;
    }
    void GetMisspelledWord(QString& word, QStringList& suggestions) override {
        Record("GetMisspelledWord");
    }
    void AddToDictionary(const QString& word) override { Record("AddToDictionary"); }
    void IgnoreWord(const QString& word) override { Record("IgnoreWord"); }
    void FindText(const QString& text, TJovFindOptionsRec& options) override {
        Record("FindText");
        Found.push_back({text, options});
    }
    void ReplaceText(const QString& findText, const QString& replaceText,
                     TJovFindOptionsRec& options) override {
        Record("ReplaceText");
    }
    void SelectAll() override { Record("SelectAll"); }
    void UpdatePictureFile(const QString& oldSource, const QString& newFile) override {
        Record("UpdatePictureFile");
        std::lock_guard lock(mutex_);
        Pictures.push_back({oldSource, newFile,
                            QThread::currentThread() == QCoreApplication::instance()->thread()});
    }
    void GetSelectedText(QString& text) override {
        Record("GetSelectedText");
        text = SelectedText;
    }
    void InsertText(const QString& text, bool lineBreakFirst) override { Record("InsertText"); }
    void InsertFormattedText(const QString& text, const TJovFontInfoRec& font,
                             bool lineBreakFirst) override {
        Record("InsertFormattedText");
    }
    void ReplaceWordAtCaret(const QString& text, bool flag) override {
        Record("ReplaceWordAtCaret");
    }
    void SetReadOnly(bool value) override { Record("SetReadOnly"); }
    void InsertIntroMarker() override { Record("InsertIntroMarker"); }
    bool RemoveIntroMarker() override {
        Record("RemoveIntroMarker");
        return false;
    }
    bool ToggleIntroMarker() override {
        Record("ToggleIntroMarker");
        return false;
    }
    bool HasIntroMarker() override {
        Record("HasIntroMarker");
        return false;
    }
    void AddTag(const QString& name) override { Record("AddTag"); }
    void DeleteTag(const QString& name) override { Record("DeleteTag"); }
    void GetTagSelection(QList<TVeyTagListSelectionRec>& tags) override {
        Record("GetTagSelection");
    }
    void Reserved151() override { Record("Reserved151"); }
    int32_t GetManagerKey() override { return ManagerKey; }
    void SetManagerKey(int32_t key) override { ManagerKey = key; }
    void GetProperties(IPtr<IJovArticleTaskProperties>& properties) override {
        Record("GetProperties");
    }
    void GetArticleInfo(TJovArticleInfoRec& info) override { info.ArticleId = ArticleId; }
    void Reserved156() override { Record("Reserved156"); }
    void GetSelectedPictureItem(IPtr<IJovArticleTaskItem>& item) override {
        Record("GetSelectedPictureItem");
    }
    void GetOnCaretMove(TJovTaskOnCaretMoveEvent& handler) override { handler = OnCaretMove; }
    void SetOnCaretMove(TJovTaskOnCaretMoveEvent handler) override {
        OnCaretMove = std::move(handler);
    }
    void GetOnFontChange(TJovTaskOnFontChangeEvent& handler) override { handler = OnFontChange; }
    void SetOnFontChange(TJovTaskOnFontChangeEvent handler) override {
        OnFontChange = std::move(handler);
    }
    void GetOnAlignmentChange(TJovTaskOnAlignmentChangeEvent& handler) override {
        handler = OnAlignmentChange;
    }
    void SetOnAlignmentChange(TJovTaskOnAlignmentChangeEvent handler) override {
        OnAlignmentChange = std::move(handler);
    }
    void GetOnEditHyperlink(TJovTaskOnEditHyperlinkEvent& handler) override {
        handler = OnEditHyperlink;
    }
    void SetOnEditHyperlink(TJovTaskOnEditHyperlinkEvent handler) override {
        OnEditHyperlink = std::move(handler);
    }
    void GetOnEditPicture(TJovTaskOnEditPictureEvent& handler) override { handler = OnEditPicture; }
    void SetOnEditPicture(TJovTaskOnEditPictureEvent handler) override {
        OnEditPicture = std::move(handler);
    }
    void GetOnWindowClosed(TJovTaskOnWindowClosedEvent& handler) override {
        handler = OnWindowClosed;
    }
    void SetOnWindowClosed(TJovTaskOnWindowClosedEvent handler) override {
        OnWindowClosed = std::move(handler);
    }
    void GetOnViewModeChange(TJovTaskOnViewModeChangeEvent& handler) override {
        handler = OnViewModeChange;
    }
    void SetOnViewModeChange(TJovTaskOnViewModeChangeEvent handler) override {
        OnViewModeChange = std::move(handler);
    }
    void GetOnGetEmoticonImages(TJovTaskOnGetEmoticonImagesEvent& handler) override {
        handler = OnGetEmoticonImages;
    }
    void SetOnGetEmoticonImages(TJovTaskOnGetEmoticonImagesEvent handler) override {
        OnGetEmoticonImages = std::move(handler);
    }
    void GetOnReservedNotify(TJovTaskNotifyEvent& handler) override { handler = OnReservedNotify; }
    void SetOnReservedNotify(TJovTaskNotifyEvent handler) override {
        OnReservedNotify = std::move(handler);
    }
    void GetOnGetEmoticon(TJovTaskOnGetEmoticonEvent& handler) override { handler = OnGetEmoticon; }
    void SetOnGetEmoticon(TJovTaskOnGetEmoticonEvent handler) override {
        OnGetEmoticon = std::move(handler);
    }
    void GetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent& handler) override {
        handler = OnGetEmoticonByTag;
    }
    void SetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent handler) override {
        OnGetEmoticonByTag = std::move(handler);
    }
    void GetOnGetEmoticonByShortcut(TJovOnGetEmoticonByShortcutEvent& handler) override {
        handler = OnGetEmoticonByShortcut;
    }
    void SetOnGetEmoticonByShortcut(TJovOnGetEmoticonByShortcutEvent handler) override {
        OnGetEmoticonByShortcut = std::move(handler);
    }
    void GetOnIsEmoticonShortcut(TJovOnIsEmoticonShortcutEvent& handler) override {
        handler = OnIsEmoticonShortcut;
    }
    void SetOnIsEmoticonShortcut(TJovOnIsEmoticonShortcutEvent handler) override {
        OnIsEmoticonShortcut = std::move(handler);
    }
    void GetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent& handler) override {
        handler = OnGetEmoticonURL;
    }
    void SetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent handler) override {
        OnGetEmoticonURL = std::move(handler);
    }
    void GetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent& handler) override {
        handler = OnEmoticonReplaced;
    }
    void SetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent handler) override {
        OnEmoticonReplaced = std::move(handler);
    }
    void GetOnGetTagList(TJovTaskOnGetTagListEvent& handler) override { handler = OnGetTagList; }
    void SetOnGetTagList(TJovTaskOnGetTagListEvent handler) override {
        OnGetTagList = std::move(handler);
    }
    void GetOnAddTag(TJovTaskOnTagEvent& handler) override { handler = OnAddTag; }
    void SetOnAddTag(TJovTaskOnTagEvent handler) override { OnAddTag = std::move(handler); }
    void GetOnDeleteTag(TJovTaskOnTagEvent& handler) override { handler = OnDeleteTag; }
    void SetOnDeleteTag(TJovTaskOnTagEvent handler) override { OnDeleteTag = std::move(handler); }
    void GetOnGetTagProviders(TJovTaskOnGetTagProvidersEvent& handler) override {
        handler = OnGetTagProviders;
    }
    void SetOnGetTagProviders(TJovTaskOnGetTagProvidersEvent handler) override {
        OnGetTagProviders = std::move(handler);
    }
    void GetOnShowEditor(TJovTaskNotifyEvent& handler) override { handler = OnShowEditor; }
    void SetOnShowEditor(TJovTaskNotifyEvent handler) override {
        OnShowEditor = std::move(handler);
    }
    void GetOnCloseEditor(TJovTaskOnCloseEditorEvent& handler) override { handler = OnCloseEditor; }
    void SetOnCloseEditor(TJovTaskOnCloseEditorEvent handler) override {
        OnCloseEditor = std::move(handler);
    }
    void GetOnChange(TJovOnChangeEvent& handler) override { handler = OnChange; }
    void SetOnChange(TJovOnChangeEvent handler) override { OnChange = std::move(handler); }
    void GetOnViewFocus(TJovOnEnterEvent& handler) override { handler = OnViewFocus; }
    void SetOnViewFocus(TJovOnEnterEvent handler) override { OnViewFocus = std::move(handler); }
    void GetOnViewExit(TJovOnExitEvent& handler) override { handler = OnViewExit; }
    void SetOnViewExit(TJovOnExitEvent handler) override { OnViewExit = std::move(handler); }
    void GetOnContextPopup(TJovOnContextMenuEvent& handler) override { handler = OnContextPopup; }
    void SetOnContextPopup(TJovOnContextMenuEvent handler) override {
        OnContextPopup = std::move(handler);
    }
    void GetOnSelectionKindChange(TJovOnStateChangeEvent& handler) override {
        handler = OnSelectionKindChange;
    }
    void SetOnSelectionKindChange(TJovOnStateChangeEvent handler) override {
        OnSelectionKindChange = std::move(handler);
    }
    void GetOnSourceContextMenu(TJovOnSourceViewNotifyEvent& handler) override {
        handler = OnSourceContextMenu;
    }
    void SetOnSourceContextMenu(TJovOnSourceViewNotifyEvent handler) override {
        OnSourceContextMenu = std::move(handler);
    }
    void GetOnPreviewContextMenu(TJovTaskOnPreviewContextMenuEvent& handler) override {
        handler = OnPreviewContextMenu;
    }
    void SetOnPreviewContextMenu(TJovTaskOnPreviewContextMenuEvent handler) override {
        OnPreviewContextMenu = std::move(handler);
    }
    void GetOnPreviewSelectionChange(TJovTaskOnPreviewSelectionChangeEvent& handler) override {
        handler = OnPreviewSelectionChange;
    }
    void SetOnPreviewSelectionChange(TJovTaskOnPreviewSelectionChangeEvent handler) override {
        OnPreviewSelectionChange = std::move(handler);
    }
    void GetOnStatusText(TJovTaskOnStatusTextEvent& handler) override { handler = OnStatusText; }
    void SetOnStatusText(TJovTaskOnStatusTextEvent handler) override {
        OnStatusText = std::move(handler);
    }
    void GetOnStatusTextClear(TJovTaskNotifyEvent& handler) override {
        handler = OnStatusTextClear;
    }
    void SetOnStatusTextClear(TJovTaskNotifyEvent handler) override {
        OnStatusTextClear = std::move(handler);
    }
    void GetOnSelectionFontChange(TJovOnSelectionFontChangeEvent& handler) override {
        handler = OnSelectionFontChange;
    }
    void SetOnSelectionFontChange(TJovOnSelectionFontChangeEvent handler) override {
        OnSelectionFontChange = std::move(handler);
    }
    void GetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent& handler) override {
        handler = OnGetPlaceholderPicture;
    }
    void SetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent handler) override {
        OnGetPlaceholderPicture = std::move(handler);
    }
    void GetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent& handler) override {
        handler = OnGetNextPictureNumber;
    }
    void SetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent handler) override {
        OnGetNextPictureNumber = std::move(handler);
    }
    void GetOnGetPictureSize(TJovOnGetPictureSizeEvent& handler) override {
        handler = OnGetPictureSize;
    }
    void SetOnGetPictureSize(TJovOnGetPictureSizeEvent handler) override {
        OnGetPictureSize = std::move(handler);
    }
    void GetOnGetPictureFile(TJovTaskOnGetPictureFileEvent& handler) override {
        handler = OnGetPictureFile;
    }
    void SetOnGetPictureFile(TJovTaskOnGetPictureFileEvent handler) override {
        OnGetPictureFile = std::move(handler);
    }
    void GetOnGetAlbumPicture(TJovTaskOnGetAlbumPictureEvent& handler) override {
        handler = OnGetAlbumPicture;
    }
    void SetOnGetAlbumPicture(TJovTaskOnGetAlbumPictureEvent handler) override {
        OnGetAlbumPicture = std::move(handler);
    }
    void GetOnGetPictureById(TJovTaskOnGetPictureByIdEvent& handler) override {
        handler = OnGetPictureById;
    }
    void SetOnGetPictureById(TJovTaskOnGetPictureByIdEvent handler) override {
        OnGetPictureById = std::move(handler);
    }
    void GetOnGetArticleFile(TJovTaskOnGetArticleFileEvent& handler) override {
        handler = OnGetArticleFile;
    }
    void SetOnGetArticleFile(TJovTaskOnGetArticleFileEvent handler) override {
        OnGetArticleFile = std::move(handler);
    }
    void GetOnFindResult(TJovOnFindResultEvent& handler) override { handler = OnFindResult; }
    void SetOnFindResult(TJovOnFindResultEvent handler) override {
        OnFindResult = std::move(handler);
    }
    void GetOnReplaceResult(TJovOnReplaceResultEvent& handler) override {
        handler = OnReplaceResult;
    }
    void SetOnReplaceResult(TJovOnReplaceResultEvent handler) override {
        OnReplaceResult = std::move(handler);
    }
    void GetOnReloadPostProperties(TJovTaskOnReloadPostPropertiesEvent& handler) override {
        handler = OnReloadPostProperties;
    }
    void SetOnReloadPostProperties(TJovTaskOnReloadPostPropertiesEvent handler) override {
        OnReloadPostProperties = std::move(handler);
    }
    void GetOnPrepareEditorContent(TJovTaskOnPrepareEditorContentEvent& handler) override {
        handler = OnPrepareEditorContent;
    }
    void SetOnPrepareEditorContent(TJovTaskOnPrepareEditorContentEvent handler) override {
        OnPrepareEditorContent = std::move(handler);
    }
    void GetOnDefaultFontChange(TJovTaskOnDefaultFontChangeEvent& handler) override {
        handler = OnDefaultFontChange;
    }
    void SetOnDefaultFontChange(TJovTaskOnDefaultFontChangeEvent handler) override {
        OnDefaultFontChange = std::move(handler);
    }
    void GetOnPreviewPageChange(TJovOnPreviewPageChangeEvent& handler) override {
        handler = OnPreviewPageChange;
    }
    void SetOnPreviewPageChange(TJovOnPreviewPageChangeEvent handler) override {
        OnPreviewPageChange = std::move(handler);
    }
    void GetOnReservedNotify2(TJovTaskNotifyEvent& handler) override {
        handler = OnReservedNotify2;
    }
    void SetOnReservedNotify2(TJovTaskNotifyEvent handler) override {
        OnReservedNotify2 = std::move(handler);
    }
    void LoadForPublish(bool plain, TJovHTMLFilesRec& files) override { Record("LoadForPublish"); }
    void ImportHTMLFiles(const TJovHTMLFilesRec& files) override { Record("ImportHTMLFiles"); }
    void LoadHTMLFiles(const TJovHTMLFilesRec& files, QString& plainText,
                       QIODevice* stream) override {
        Record("LoadHTMLFiles");
    }
    void LoadHTMLText(const QString& html, QIODevice* stream) override { Record("LoadHTMLText"); }
    void SaveContentToImage(TKibSaveContentToImageResultRec& result, uint8_t format,
                            const QString& fileName) override {
        Record("SaveContentToImage");
        Use();
        result.Result = fileName.isEmpty() ? 1 : 0;
        std::lock_guard lock(mutex_);
        ImageFormat = format;
    }

    std::atomic<int32_t> ArticleId{0};
    std::atomic<int32_t> ManagerKey{0};
    TJovDBAuthenticateToken InitializedWith;
    TJovContainerListArray Containers;
    TDocument Document;
    QString DefaultFontName;
    QString EditorFontName;
    uint8_t ImageFormat = 255;
    std::vector<TPicture> Pictures;
    // What GetSelectedText answers, and each FindText asked.
    QString SelectedText;
    std::vector<std::pair<QString, TJovFindOptionsRec>> Found;

    // Event slots, as the task keeps them.
    TJovTaskOnCaretMoveEvent OnCaretMove;
    TJovTaskOnFontChangeEvent OnFontChange;
    TJovTaskOnAlignmentChangeEvent OnAlignmentChange;
    TJovTaskOnEditHyperlinkEvent OnEditHyperlink;
    TJovTaskOnEditPictureEvent OnEditPicture;
    TJovTaskOnWindowClosedEvent OnWindowClosed;
    TJovTaskOnViewModeChangeEvent OnViewModeChange;
    TJovTaskOnGetEmoticonImagesEvent OnGetEmoticonImages;
    TJovTaskNotifyEvent OnReservedNotify;
    TJovTaskOnGetEmoticonEvent OnGetEmoticon;
    TJovOnGetEmoticonByTagEvent OnGetEmoticonByTag;
    TJovOnGetEmoticonByShortcutEvent OnGetEmoticonByShortcut;
    TJovOnIsEmoticonShortcutEvent OnIsEmoticonShortcut;
    TJovOnGetEmoticonURLEvent OnGetEmoticonURL;
    TJovOnEmoticonReplacedEvent OnEmoticonReplaced;
    TJovTaskOnGetTagListEvent OnGetTagList;
    TJovTaskOnTagEvent OnAddTag;
    TJovTaskOnTagEvent OnDeleteTag;
    TJovTaskOnGetTagProvidersEvent OnGetTagProviders;
    TJovTaskNotifyEvent OnShowEditor;
    TJovTaskOnCloseEditorEvent OnCloseEditor;
    TJovOnChangeEvent OnChange;
    TJovOnEnterEvent OnViewFocus;
    TJovOnExitEvent OnViewExit;
    TJovOnContextMenuEvent OnContextPopup;
    TJovOnStateChangeEvent OnSelectionKindChange;
    TJovOnSourceViewNotifyEvent OnSourceContextMenu;
    TJovTaskOnPreviewContextMenuEvent OnPreviewContextMenu;
    TJovTaskOnPreviewSelectionChangeEvent OnPreviewSelectionChange;
    TJovTaskOnStatusTextEvent OnStatusText;
    TJovTaskNotifyEvent OnStatusTextClear;
    TJovOnSelectionFontChangeEvent OnSelectionFontChange;
    TJovOnGetPlaceholderPictureEvent OnGetPlaceholderPicture;
    TJovOnGetNextPictureNumberEvent OnGetNextPictureNumber;
    TJovOnGetPictureSizeEvent OnGetPictureSize;
    TJovTaskOnGetPictureFileEvent OnGetPictureFile;
    TJovTaskOnGetAlbumPictureEvent OnGetAlbumPicture;
    TJovTaskOnGetPictureByIdEvent OnGetPictureById;
    TJovTaskOnGetArticleFileEvent OnGetArticleFile;
    TJovOnFindResultEvent OnFindResult;
    TJovOnReplaceResultEvent OnReplaceResult;
    TJovTaskOnReloadPostPropertiesEvent OnReloadPostProperties;
    TJovTaskOnPrepareEditorContentEvent OnPrepareEditorContent;
    TJovTaskOnDefaultFontChangeEvent OnDefaultFontChange;
    TJovOnPreviewPageChangeEvent OnPreviewPageChange;
    TJovTaskNotifyEvent OnReservedNotify2;

private:
    void Record(const std::string& name) {
        std::lock_guard lock(mutex_);
        calls_.push_back(name);
    }
    // Holds the task for a moment, as a render would.
    void Use() {
        if (busy_.exchange(true))
            ++overlaps;
        for (int i = 0; i < 200; ++i)
            QThread::yieldCurrentThread();
        busy_ = false;
    }

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::atomic<bool> busy_{false};
};

// Makes recording tasks while it lives, and keeps them.
class TTaskMaker {
public:
    TTaskMaker() {
        previous_ = TJovArticleManager::SetTaskFactory([this] {
            auto task = MakeInterfaced<TFakeArticleTask>();
            std::lock_guard lock(mutex_);
            made_.push_back(task);
            return IPtr<IJovArticleTask>(task.get());
        });
    }
    ~TTaskMaker() { TJovArticleManager::SetTaskFactory(std::move(previous_)); }

    [[nodiscard]] std::vector<IPtr<TFakeArticleTask>> Made() const {
        std::lock_guard lock(mutex_);
        return made_;
    }
    [[nodiscard]] IPtr<TFakeArticleTask> Last() const { return Made().back(); }

private:
    TJovArticleTaskFactory previous_;
    mutable std::mutex mutex_;
    std::vector<IPtr<TFakeArticleTask>> made_;
};

inline TFakeArticleTask& Fake(const IPtr<IJovArticleTaskUI>& task) {
    return *static_cast<TFakeArticleTask*>(task.get());
}
