/*
 * Puts one reference-counted object behind three task interfaces, so that a host can drive an open
 * article without handling its editors. Commands and queries go through the private Editor() to
 * the rich-text or the HTML editor, depending on the article type. Notifications travel the other
 * way: ConnectEditor hooks an editor up, and the host's handlers wait in the On fields until an
 * event needs them. The editors, the view mode, the preview pane and the properties belong to the
 * task and not to one call, so releasing an editor or changing the type affects the calls that
 * follow.
 */
#pragma once

// The object behind every open article: it owns the article's properties,
// keeps at most one editor of each kind, routes the hosts' commands to the
// editor of the article's type and passes the editor's notifications on.

#include "JovArticleTaskIntf.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "JovEditorIntf.h"

#include <functional>
#include <memory>

// Declarations are enough for the pointer members below and keep these types' own headers out of
// the files that include this one. In return, code that uses or destroys what those members point
// to belongs in the source file, where the types are complete.
struct ILannix;
struct IJebTidyProcess;
struct IDunmere;
struct IHolvane;
struct IVeyGraphics;
class TJovPreviewPane;

using TJovHTMLEditorFactory = std::function<IPtr<IJovEditor>(const TJovCreateInfoRec& info)>;

// The factory makes tasks with MakeInterfaced and hands them out as IPtr, so a task lives until
// its last holder lets go; do not delete one or put it on the stack. Being final, it has no
// subclass that could change how the internal steps call each other.
class TJovArticleTask final
    : public TInterfacedObjectOf<IJovArticleTask, IJovArticleTaskBlog, IJovArticleTaskUI> {
public:
    // Takes no arguments because the registered factory lambda has none to give; the token and the
    // mode follow through Initialize.
    TJovArticleTask();
    // Must be defined in the source file: preview_ is a unique_ptr to a type that is only declared
    // here, and its deleter needs the complete type. Members are destroyed in reverse order, so
    // the handler fields go before the editor pointers; an editor still connected at that point
    // could call a handler that no longer exists.
    ~TJovArticleTask() override;

    // Tests put their own HTML editors in; an empty factory puts back the
    // HTML editor library's.
    static TJovHTMLEditorFactory SetHTMLEditorFactory(TJovHTMLEditorFactory factory);

    // File kinds by extension: 1 native, 2 text, 3 RTF, 4 HTML, 0 other.
    [[nodiscard]] static uint8_t GetFileKind(const QString& fileName);
    // The editor's export kind of a 1-based export filter entry.
    [[nodiscard]] static uint8_t MapExportKind(uint8_t articleType, int32_t filterIndex);
    // The PNG beside the picture: the text from the last "." of the name on
    // becomes ".png".
    [[nodiscard]] static QString PngNameFor(const QString& fileName);

    // Belongs right after construction, before the first article is loaded, because token_ holds
    // only its initial value until then.
    void Initialize(const TJovDBAuthenticateToken& token, uint8_t mode) override;
    void PrepareHTMLEditor() override;
    // ContainerOf answers a view mode with one of the host's widgets, so the list has to be there
    // before a view needs its parent.
    void SetContainerList(const TJovContainerListArray& containers) override;
    void NotifyWindowClosed() override;
    void SetEditorColors(int32_t first, int32_t second, int32_t third) override;
    // Ending the work is a call of its own because the destructor waits for the last reference,
    // which another holder can delay.
    void Finalize() override;
    // Document kind and article type are both uint8_t and stand side by side, so a swapped call
    // still compiles. The article type is the one that decides which editor the document gets.
    void NewDocument(uint8_t documentKind, uint8_t articleType, int32_t collectionId,
                     TDateTime entryDate) override;
    // Loading has two steps in a fixed order: this one is told which article, while LoadContent
    // learns only whether the text may be edited and so depends on the article chosen here.
    void LoadArticle(int32_t articleId) override;
    void LoadContent(bool editable) override;
    int32_t ReloadPostProperties() override;
    void CreateDefaultEditor() override;
    // Gives up the task's own reference only. An editor that someone else still holds lives on,
    // which is why it has to be disconnected as well.
    void ReleaseEditor(uint8_t kind) override;
    // The pointer carries no ownership and the widget can go away with its editor, so ask again
    // after an editor is released or the view changes instead of keeping it.
    QWidget* GetViewHandle() override;
    int32_t GetEditorType() override;
    void GetSupportedEditModes(TJovEditorEditModeArray& modes) override;
    bool IsFocused() override;
    bool HasPictures() override;
    void SetFocus() override;
    void SwitchViewMode(uint8_t mode) override;
    void ClosePopups() override;
    void ClosePopups2() override;
    void UpdateViewSize() override;
    void SetEditorFont(const TJovFontInfoRec& font) override;
    void SetSourceWordWrap(bool value) override;
    void MoveCaret(uint8_t edge) override;
    bool CanUndo() override;
    bool CanRedo() override;
    void Undo() override;
    void Redo() override;
    // Brings its own print options and loads as part of the call; PrintDocument takes no arguments
    // and so depends on what the task already has.
    int32_t LoadAndPrintDocument(const TKibPrintOptionRec& options) override;
    int32_t PrintDocument() override;
    int32_t GetPreviewPageCount() override;
    int32_t PreviewGoToPage(uint8_t kind, int32_t page) override;
    // Begins the span that ClosePrintPreview ends. Page count, page moves, size and zoom refer to
    // a preview, so call them between the two.
    void CreatePrintPreview(QWidget* parent) override;
    // Overrides an interface method, so it cannot be dropped or given another signature here
    // alone.
    void Reserved37() override;
    void ShowEditor() override;
    void CloseEditor(bool withoutAsking) override;
    int32_t PreparePrintPreview() override;
    void ClosePrintPreview() override;
    // Height comes before width, the reverse of DoPictureConvertion and ConvertToPNG; both are
    // int32_t, so the compiler does not notice a swap.
    void SetPreviewSize(int32_t height, int32_t width) override;
    void SetPreviewZoom(uint8_t kind, int32_t percent) override;
    void SetEmoticonAutoReplace(bool value) override;
    void SetCtrlClickLinks(bool value) override;
    void SetShowBookmarks(bool value) override;
    // Look at the result before closing with CloseEditor(true), which no longer asks the user. New
    // photos for keyed pictures have to be stored before the article, see StoreKeyedPictures.
    bool SaveArticle() override;
    void ExportHTML(bool plain, bool split, TJovHTMLFilesRec& files) override;
    // The caller opens the device for writing and keeps ownership of it; the task gets a plain
    // pointer for the length of the call.
    void SaveContentToStream(QIODevice* stream) override;
    void GetImportFilter(QString& filter) override;
    // Title and date travel back through references beside the result. Give them usable values
    // first, since the signature does not promise that a failed import fills them.
    bool ImportFile(const QString& fileName, bool clearFirst, QString& title,
                    TDateTime& date) override;
    // The order of the entries matters: the chosen position comes back to ExportToFile as
    // filterIndex, and MapExportKind turns it into a kind for the article type. The first entry is
    // 1, not 0. Adding or moving an entry means changing MapExportKind with it.
    void GetExportFilter(QString& filter) override;
    bool ExportToFile(const QString& fileName, int32_t filterIndex, bool selectionOnly) override;
    void SaveToHTMLFile(const QString& fileName, bool builtInPage) override;
    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    // This setter and those from SetBold to SetSubScript take the wanted state, so repeating a
    // call with the same value asks for nothing new. ToggleBullets and ToggleNumbering take no
    // state, so their effect depends on what is there already.
    void SetAllCaps(bool value) override;
    void SetFontColor(int32_t color) override;
    void SetHighlightColor(int32_t color) override;
    void SetFontName(const QString& name) override;
    void SetFontSize(int32_t size) override;
    void ClearFormatting() override;
    void IncreaseFontSize() override;
    void DecreaseFontSize() override;
    void SetBold(bool value) override;
    void SetItalic(bool value) override;
    void SetUnderline(bool value) override;
    void SetStrikeOut(bool value) override;
    void SetSuperScript(bool value) override;
    void SetSubScript(bool value) override;
    void SetDefaultFont(const TJovDefaultFontRec& font) override;
    void ShowFontDialog() override;
    void UpdateFontList() override;
    void UpdateFontSizes() override;
    void InsertDate() override;
    void InsertTime() override;
    void InsertDateTime() override;
    void InsertHorizontalLine() override;
    void InsertPageBreak() override;
    void InsertSymbol() override;
    void InsertLineBreak() override;
    void ShowTableDialog() override;
    // Rows come first: InsertTable(2, 5) asks for two rows of five cells.
    void InsertTable(int32_t rows, int32_t columns) override;
    void TableInsertColumnLeft() override;
    void TableInsertColumnRight() override;
    void TableInsertRowAbove() override;
    void TableInsertRowBelow() override;
    void TableDeleteColumns() override;
    void TableDeleteRows() override;
    void TableMergeCells() override;
    void TableSplitCells() override;
    void GetTableCellState(TJovTableCellState& state) override;
    // Takes the record that GetTableCellState fills, so a caller can read the state, change the
    // alignment in it and pass it back.
    void SetCellVerticalAlignment(const TJovTableCellState& value) override;
    void EditHyperlink(uint8_t linkKind) override;
    void RemoveHyperlink() override;
    bool IsOnHyperlink() override;
    void InsertPictures(const TJovInsertPictureSelectionRec& selection, bool select) override;
    void InsertPicture(const TJovArticlePictureRec& picture, bool select) override;
    void UpdatePicture(const TJovArticlePictureRec& picture) override;
    void EditPicture() override;
    // The result tells whether there was a picture to report. GetSelectedPictureRec returns
    // nothing, so its caller has only the record to judge by.
    bool GetSelectedPicture(TJovArticlePictureRec& picture) override;
    void GetSelectedPictureRec(TJovArticlePictureRec& picture) override;
    void InsertFlashMovie(const TJovFlashMovieRec& movie) override;
    void GetEmoticonImages(uint8_t kind, QList<TJebIGVImagesRec>& images) override;
    void InsertEmoticon(int32_t id) override;
    void GetSelectedHTML(QString& html) override;
    void InsertEmbeddedHTML(const QString& html, bool flag) override;
    bool GetBookmarkAtCaret(QString& name) override;
    void InsertBookmark(const QString& name) override;
    // The old name comes first; both are strings, so a swapped call compiles.
    void RenameBookmark(const QString& oldName, const QString& newName) override;
    void DeleteBookmark(const QString& name) override;
    void GoToBookmark(const QString& name) override;
    void GetBookmarks(QStringList& names) override;
    void AlignLeft() override;
    void AlignCenter() override;
    void AlignRight() override;
    void AlignJustify() override;
    void SetParagraphColor(int32_t color) override;
    void SetBlockColor(int32_t color) override;
    void ApplyBlockQuote() override;
    void ShowParagraphDialog() override;
    void ShowParagraphBorderDialog() override;
    void ToggleBullets() override;
    void ToggleNumbering() override;
    void ShowListDialog() override;
    void IncreaseIndent() override;
    void DecreaseIndent() override;
    void ShowWordCount(QWidget* owner) override;
    void ShowSpellingDialog() override;
    bool ShowThesaurus() override;
    void GetMisspelledWord(QString& word, QStringList& suggestions) override;
    void AddToDictionary(const QString& word) override;
    void IgnoreWord(const QString& word) override;
    // The options are a non-const reference, so keep a copy if the original settings are needed
    // again. Nothing is returned: the outcome reaches the host through OnFindResult, and that of
    // ReplaceText through OnReplaceResult.
    void FindText(const QString& text, TJovFindOptionsRec& options) override;
    void ReplaceText(const QString& findText, const QString& replaceText,
                     TJovFindOptionsRec& options) override;
    void SelectAll() override;
    void UpdatePictureFile(const QString& oldSource, const QString& newFile) override;
    void GetSelectedText(QString& text) override;
    void InsertText(const QString& text, bool lineBreakFirst) override;
    void InsertFormattedText(const QString& text, const TJovFontInfoRec& font,
                             bool lineBreakFirst) override;
    void ReplaceWordAtCaret(const QString& text, bool flag) override;
    void SetReadOnly(bool value) override;
    void InsertIntroMarker() override;
    bool RemoveIntroMarker() override;
    bool ToggleIntroMarker() override;
    bool HasIntroMarker() override;
    void AddTag(const QString& name) override;
    void DeleteTag(const QString& name) override;
    void GetTagSelection(QList<TVeyTagListSelectionRec>& tags) override;
    void Reserved151() override;
    int32_t GetManagerKey() override;
    void SetManagerKey(int32_t key) override;
    // Gives out a counted pointer and not a copy, so the caller shares the object and keeps it
    // alive while holding the pointer.
    void GetProperties(IPtr<IJovArticleTaskProperties>& properties) override;
    void GetArticleInfo(TJovArticleInfoRec& info) override;
    void Reserved156() override;
    // A picture item edits its own copy of the picture record. Its SetPresetSize and SetAlignment
    // therefore finish with Apply, and an item kept for long can differ from what the document
    // shows by then.
    void GetSelectedPictureItem(IPtr<IJovArticleTaskItem>& item) override;

    // Each event from here to OnReservedNotify2 has a getter that fills a reference, a setter and
    // a single field. A host that wants to add to a handler already set has to fetch the old one
    // first and call it from its own.
    void GetOnCaretMove(TJovTaskOnCaretMoveEvent& handler) override;
    void SetOnCaretMove(TJovTaskOnCaretMoveEvent handler) override;
    void GetOnFontChange(TJovTaskOnFontChangeEvent& handler) override;
    void SetOnFontChange(TJovTaskOnFontChangeEvent handler) override;
    void GetOnAlignmentChange(TJovTaskOnAlignmentChangeEvent& handler) override;
    void SetOnAlignmentChange(TJovTaskOnAlignmentChangeEvent handler) override;
    void GetOnEditHyperlink(TJovTaskOnEditHyperlinkEvent& handler) override;
    void SetOnEditHyperlink(TJovTaskOnEditHyperlinkEvent handler) override;
    void GetOnEditPicture(TJovTaskOnEditPictureEvent& handler) override;
    void SetOnEditPicture(TJovTaskOnEditPictureEvent handler) override;
    void GetOnWindowClosed(TJovTaskOnWindowClosedEvent& handler) override;
    void SetOnWindowClosed(TJovTaskOnWindowClosedEvent handler) override;
    void GetOnViewModeChange(TJovTaskOnViewModeChangeEvent& handler) override;
    void SetOnViewModeChange(TJovTaskOnViewModeChangeEvent handler) override;
    void GetOnGetEmoticonImages(TJovTaskOnGetEmoticonImagesEvent& handler) override;
    void SetOnGetEmoticonImages(TJovTaskOnGetEmoticonImagesEvent handler) override;
    void GetOnReservedNotify(TJovTaskNotifyEvent& handler) override;
    void SetOnReservedNotify(TJovTaskNotifyEvent handler) override;
    void GetOnGetEmoticon(TJovTaskOnGetEmoticonEvent& handler) override;
    void SetOnGetEmoticon(TJovTaskOnGetEmoticonEvent handler) override;
    // Events named Get are questions: the host supplies data that the task does not hold itself,
    // and without a handler there is nobody to answer.
    void GetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent& handler) override;
    void SetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent handler) override;
    void GetOnGetEmoticonByShortcut(TJovOnGetEmoticonByShortcutEvent& handler) override;
    void SetOnGetEmoticonByShortcut(TJovOnGetEmoticonByShortcutEvent handler) override;
    void GetOnIsEmoticonShortcut(TJovOnIsEmoticonShortcutEvent& handler) override;
    void SetOnIsEmoticonShortcut(TJovOnIsEmoticonShortcutEvent handler) override;
    void GetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent& handler) override;
    void SetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent handler) override;
    void GetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent& handler) override;
    void SetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent handler) override;
    void GetOnGetTagList(TJovTaskOnGetTagListEvent& handler) override;
    void SetOnGetTagList(TJovTaskOnGetTagListEvent handler) override;
    void GetOnAddTag(TJovTaskOnTagEvent& handler) override;
    void SetOnAddTag(TJovTaskOnTagEvent handler) override;
    void GetOnDeleteTag(TJovTaskOnTagEvent& handler) override;
    void SetOnDeleteTag(TJovTaskOnTagEvent handler) override;
    void GetOnGetTagProviders(TJovTaskOnGetTagProvidersEvent& handler) override;
    void SetOnGetTagProviders(TJovTaskOnGetTagProvidersEvent handler) override;
    void GetOnShowEditor(TJovTaskNotifyEvent& handler) override;
    void SetOnShowEditor(TJovTaskNotifyEvent handler) override;
    void GetOnCloseEditor(TJovTaskOnCloseEditorEvent& handler) override;
    void SetOnCloseEditor(TJovTaskOnCloseEditorEvent handler) override;
    void GetOnChange(TJovOnChangeEvent& handler) override;
    void SetOnChange(TJovOnChangeEvent handler) override;
    void GetOnViewFocus(TJovOnEnterEvent& handler) override;
    void SetOnViewFocus(TJovOnEnterEvent handler) override;
    void GetOnViewExit(TJovOnExitEvent& handler) override;
    void SetOnViewExit(TJovOnExitEvent handler) override;
    void GetOnContextPopup(TJovOnContextMenuEvent& handler) override;
    void SetOnContextPopup(TJovOnContextMenuEvent handler) override;
    void GetOnSelectionKindChange(TJovOnStateChangeEvent& handler) override;
    void SetOnSelectionKindChange(TJovOnStateChangeEvent handler) override;
    void GetOnSourceContextMenu(TJovOnSourceViewNotifyEvent& handler) override;
    void SetOnSourceContextMenu(TJovOnSourceViewNotifyEvent handler) override;
    void GetOnPreviewContextMenu(TJovTaskOnPreviewContextMenuEvent& handler) override;
    void SetOnPreviewContextMenu(TJovTaskOnPreviewContextMenuEvent handler) override;
    void GetOnPreviewSelectionChange(TJovTaskOnPreviewSelectionChangeEvent& handler) override;
    void SetOnPreviewSelectionChange(TJovTaskOnPreviewSelectionChangeEvent handler) override;
    void GetOnStatusText(TJovTaskOnStatusTextEvent& handler) override;
    void SetOnStatusText(TJovTaskOnStatusTextEvent handler) override;
    void GetOnStatusTextClear(TJovTaskNotifyEvent& handler) override;
    void SetOnStatusTextClear(TJovTaskNotifyEvent handler) override;
    void GetOnSelectionFontChange(TJovOnSelectionFontChangeEvent& handler) override;
    void SetOnSelectionFontChange(TJovOnSelectionFontChangeEvent handler) override;
    void GetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent& handler) override;
    void SetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent handler) override;
    void GetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent& handler) override;
    void SetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent handler) override;
    void GetOnGetPictureSize(TJovOnGetPictureSizeEvent& handler) override;
    void SetOnGetPictureSize(TJovOnGetPictureSizeEvent handler) override;
    void GetOnGetPictureFile(TJovTaskOnGetPictureFileEvent& handler) override;
    void SetOnGetPictureFile(TJovTaskOnGetPictureFileEvent handler) override;
    void GetOnGetAlbumPicture(TJovTaskOnGetAlbumPictureEvent& handler) override;
    void SetOnGetAlbumPicture(TJovTaskOnGetAlbumPictureEvent handler) override;
    void GetOnGetPictureById(TJovTaskOnGetPictureByIdEvent& handler) override;
    void SetOnGetPictureById(TJovTaskOnGetPictureByIdEvent handler) override;
    void GetOnGetArticleFile(TJovTaskOnGetArticleFileEvent& handler) override;
    void SetOnGetArticleFile(TJovTaskOnGetArticleFileEvent handler) override;
    void GetOnFindResult(TJovOnFindResultEvent& handler) override;
    void SetOnFindResult(TJovOnFindResultEvent handler) override;
    void GetOnReplaceResult(TJovOnReplaceResultEvent& handler) override;
    void SetOnReplaceResult(TJovOnReplaceResultEvent handler) override;
    void GetOnReloadPostProperties(TJovTaskOnReloadPostPropertiesEvent& handler) override;
    void SetOnReloadPostProperties(TJovTaskOnReloadPostPropertiesEvent handler) override;
    void GetOnPrepareEditorContent(TJovTaskOnPrepareEditorContentEvent& handler) override;
    void SetOnPrepareEditorContent(TJovTaskOnPrepareEditorContentEvent handler) override;
    void GetOnDefaultFontChange(TJovTaskOnDefaultFontChangeEvent& handler) override;
    void SetOnDefaultFontChange(TJovTaskOnDefaultFontChangeEvent handler) override;
    void GetOnPreviewPageChange(TJovOnPreviewPageChangeEvent& handler) override;
    void SetOnPreviewPageChange(TJovOnPreviewPageChangeEvent handler) override;
    void GetOnReservedNotify2(TJovTaskNotifyEvent& handler) override;
    void SetOnReservedNotify2(TJovTaskNotifyEvent handler) override;

    void LoadForPublish(bool plain, TJovHTMLFilesRec& files) override;
    void ImportHTMLFiles(const TJovHTMLFilesRec& files) override;
    // Two results leave by different ways: the plain text through the reference, the content
    // through the caller's stream, which must be open for writing and stays the caller's.
    void LoadHTMLFiles(const TJovHTMLFilesRec& files, QString& plainText,
                       QIODevice* stream) override;
    void LoadHTMLText(const QString& html, QIODevice* stream) override;
    void SaveContentToImage(TKibSaveContentToImageResultRec& result, uint8_t format,
                            const QString& fileName) override;

    // Internal steps, public for the tests of this folder.
    void CreateEditor(uint8_t articleType);
    // Returns a counted pointer where Editor() returns a bare reference. Use this one when a call
    // in between may release the editor or change the article type.
    [[nodiscard]] IPtr<IJovEditor> GetCurrentEditor();
    // Reports nothing back; a caller that must know whether saving worked needs SaveArticle.
    void SaveContent();
    void SetViewMode(uint8_t mode);
    // The name goes in as the picture to convert and can come back as that of the result, so pass
    // a copy if the old one is still needed. Width stands before height.
    bool DoPictureConvertion(uint8_t kind, QString& fileName, int32_t width, int32_t height);
    // Leaves the caller's string alone and returns the new name. PngNameFor shows the naming rule:
    // "trip.day1.jpg" becomes "trip.day1.png", because only the text from the last dot is
    // replaced.
    QString ConvertToPNG(const QString& fileName, int32_t width, int32_t height);
    [[nodiscard]] uint8_t GetViewMode() const { return viewMode_; }
    // Does not create an editor: the result is null as long as there is none of this kind. A
    // caller that keeps the pointer also keeps the editor alive after the task has released it.
    [[nodiscard]] IPtr<IJovEditor> GetRichEditor() const { return richEditor_; }
    [[nodiscard]] IPtr<IJovEditor> GetHTMLEditor() const { return htmlEditor_; }
    [[nodiscard]] int32_t GetEditorKey() const { return editorKey_; }

private:
    // A reference cannot be null, so an editor has to exist by the time this returns. It adds no
    // count, so do not keep it across ReleaseEditor or a change of type.
    IJovEditor& Editor();
    IJovArticleTaskProperties& Properties();
    [[nodiscard]] uint8_t ArticleType();
    // The type as a worker thread may read it: on the UI thread.
    [[nodiscard]] uint8_t BlogArticleType();
    // Needs the task itself, as the editor's notifications have to find their way back to it;
    // DisconnectEditor needs only the editor and is static. A hook added here must also be cleared
    // there, or an editor that outlives the task calls into freed memory.
    void ConnectEditor(IJovEditor& editor);
    // An editor that another holder keeps must not call a task that is gone.
    static void DisconnectEditor(IJovEditor& editor);
    void ReleaseRichEditor();
    // Takes the editor as an argument, so the export is not tied to the one that Editor() would
    // pick; the flags are those of ExportHTML.
    void ExportHTMLOf(IJovEditor& editor, bool plain, bool split, TJovHTMLFilesRec& files);
    // Pictures kept by key (the HTML editor's) are photos of the library:
    // files not there yet are stored as new photos before the article.
    void StoreKeyedPictures();
    // An exported picture that the task's list does not know is looked up
    // by its key in the store; its photo is written into the folder.
    void CompleteFromStore(TJovArticlePictureRec& record, const QString& folder);
    void LoadPartsInto(IJovEditor& editor, const TJovHTMLFilesRec& files);
    // Follows the type it is given, while Editor() follows the article's own type.
    IJovEditor& EditorOfKind(uint8_t articleType);
    QWidget* ContainerOf(uint8_t mode) const;
    // Is const, so the only thing it changes is the font record passed in.
    void MarkDefaultFont(TJovFontInfoRec& font) const;
    // Rewrites the string in place; keep a copy if the unprocessed HTML is still needed.
    void CleanHTML(int32_t mode, QString& html, int32_t third);
    void InsertDroppedFiles(TJovDragDropFilesArray& files);
    void InsertPastedFile(const QString& fileName);
    // Returns void, so the caller reads the answer from result and picture.
    void RegisterPictureFile(const QString& fileName, int32_t& result, int32_t kind,
                             TJovArticlePictureRec& picture);
    // Picture items change only their own copy of the record, so a new size or alignment needs
    // this step to reach the document.
    void OnItemApply(IJovArticleTaskItem& item);
    void OnItemRefresh(IJovArticleTaskItem& item);
    [[nodiscard]] int32_t ArticleId();

    // Both editors can exist at once, so the article type, and not a null check, tells which one
    // is current.
    IPtr<IJovEditor> richEditor_;
    IPtr<IJovEditor> htmlEditor_;
    int32_t editorKey_ = 0;
    IPtr<ILannix> dbTask_;
    IPtr<IJebTidyProcess> tidy_;
    IPtr<IDunmere> htmlTask_;
    int32_t managerKey_ = 0;
    uint8_t viewMode_ = 0;
    // Has a single owner, unlike the counted pointers around it: resetting it destroys the pane at
    // once. As it is declared after the editors, it is destroyed before them.
    std::unique_ptr<TJovPreviewPane> preview_;
    IPtr<IJovArticleTaskProperties> properties_;
    IPtr<IHolvane> systemService_;
    TJovDefaultFontRec defaultFont_;
    IPtr<IVeyGraphics> graphics_;
    TJovContainerListArray containers_;
    // The first two colours start out equal and the third at zero; SetEditorColors takes all three
    // together.
    int32_t color1_ = 0xFDE9DA;
    int32_t color2_ = 0xFDE9DA;
    int32_t color3_ = 0;
    // The braces give the token a defined value even before Initialize supplies the real one.
    TJovDBAuthenticateToken token_{};

    // A handler stays unset until the host assigns it, so check each field before calling it.
    TJovTaskOnCaretMoveEvent OnCaretMove_;
    TJovTaskOnFontChangeEvent OnFontChange_;
    TJovTaskOnAlignmentChangeEvent OnAlignmentChange_;
    TJovTaskOnEditHyperlinkEvent OnEditHyperlink_;
    TJovTaskOnEditPictureEvent OnEditPicture_;
    TJovTaskOnWindowClosedEvent OnWindowClosed_;
    TJovTaskOnViewModeChangeEvent OnViewModeChange_;
    TJovTaskOnGetEmoticonImagesEvent OnGetEmoticonImages_;
    TJovTaskNotifyEvent OnReservedNotify_;
    TJovTaskOnGetEmoticonEvent OnGetEmoticon_;
    TJovOnGetEmoticonByTagEvent OnGetEmoticonByTag_;
    TJovOnGetEmoticonByShortcutEvent OnGetEmoticonByShortcut_;
    TJovOnIsEmoticonShortcutEvent OnIsEmoticonShortcut_;
    TJovOnGetEmoticonURLEvent OnGetEmoticonURL_;
    TJovOnEmoticonReplacedEvent OnEmoticonReplaced_;
    TJovTaskOnGetTagListEvent OnGetTagList_;
    TJovTaskOnTagEvent OnAddTag_;
    TJovTaskOnTagEvent OnDeleteTag_;
    TJovTaskOnGetTagProvidersEvent OnGetTagProviders_;
    TJovTaskNotifyEvent OnShowEditor_;
    TJovTaskOnCloseEditorEvent OnCloseEditor_;
    TJovOnChangeEvent OnChange_;
    TJovOnEnterEvent OnViewFocus_;
    TJovOnExitEvent OnViewExit_;
    TJovOnContextMenuEvent OnContextPopup_;
    TJovOnStateChangeEvent OnSelectionKindChange_;
    TJovOnSourceViewNotifyEvent OnSourceContextMenu_;
    TJovTaskOnPreviewContextMenuEvent OnPreviewContextMenu_;
    TJovTaskOnPreviewSelectionChangeEvent OnPreviewSelectionChange_;
    TJovTaskOnStatusTextEvent OnStatusText_;
    TJovTaskNotifyEvent OnStatusTextClear_;
    TJovOnSelectionFontChangeEvent OnSelectionFontChange_;
    TJovOnGetPlaceholderPictureEvent OnGetPlaceholderPicture_;
    TJovOnGetNextPictureNumberEvent OnGetNextPictureNumber_;
    TJovOnGetPictureSizeEvent OnGetPictureSize_;
    TJovTaskOnGetPictureFileEvent OnGetPictureFile_;
    TJovTaskOnGetAlbumPictureEvent OnGetAlbumPicture_;
    TJovTaskOnGetPictureByIdEvent OnGetPictureById_;
    TJovTaskOnGetArticleFileEvent OnGetArticleFile_;
    TJovOnFindResultEvent OnFindResult_;
    TJovOnReplaceResultEvent OnReplaceResult_;
    TJovTaskOnReloadPostPropertiesEvent OnReloadPostProperties_;
    TJovTaskOnPrepareEditorContentEvent OnPrepareEditorContent_;
    TJovTaskOnDefaultFontChangeEvent OnDefaultFontChange_;
    TJovOnPreviewPageChangeEvent OnPreviewPageChange_;
    TJovTaskNotifyEvent OnReservedNotify2_;
};
