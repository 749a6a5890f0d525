/*
 * Defines how hosts drive one article task and how the task asks them back. Two interfaces are
 * composed alike: an opening part serves as Head, IJovArticleTaskEditingOf appends the shared
 * editing slots, and the derived struct ends with its own operations and events. Data goes in as
 * plain records, and answers come out as return values, through reference parameters or through
 * std::function handlers that the host has set. IJovArticleTaskBlog stands apart, with no editing
 * slots and no events. A change to the template therefore changes both composed interfaces at
 * once, and the modules that use either must be rebuilt together.
 */
#pragma once

// The article task as its hosts see it: the full interface (article library,
// main window, publishing, notes), the editor window's subset and the blog
// library's seven operations. One object answers all three; the slot order of
// each is a binary contract.

#include "DateTime.h"
#include "Interfaces.h"
#include "JovArticlePictureRecords.h"
#include "JovEditorIntf.h"
#include "LannixIntf.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// These types appear by pointer, by reference or as the element of a QList or IPtr passed by
// reference, which an incomplete type allows. Code that walks such a list or reads such a record
// needs the real definition.
class QIODevice;
class QWidget;
struct IJovArticleTaskProperties;
struct IJovArticleTaskItem;
struct TJovArticleInfoRec;
struct TJebIGVImagesRec;
struct TVeyTagInfoRec;
struct TVeyTagProviderRec;

// One tag of the tag picker: the host's tags, the article's marked.
struct TVeyTagListSelectionRec {
    QString TagName;
    uint8_t Selected = 0;
};

// The publishing files of an article, shared with the blog library.
struct TJovHTMLFilesRec {
    // The record stores the whole article beside its two parts and does nothing to keep them in
    // step; code that edits one text must update the others itself.
    uint8_t Kind = 0;   // the article type of the content
    QString IntroPart;  // the part before the intro marker
    QString MorePart;   // the part after it
    QString Whole;      // the whole article
    TJovArticlePictureArray Pictures;
};

// One view mode the article offers; the window fills the handles.
struct TJovEditorEditModeRec {
    // The three handles start null, so a reader must test them before use. They are raw pointers:
    // destroying or copying the record never touches the widgets, and a record kept after its
    // window is gone holds dangling handles.
    uint8_t Mode = 0;
    QString Caption;
    QWidget* ViewHandle = nullptr;
    QWidget* SecondHandle = nullptr;
    QWidget* ThirdHandle = nullptr;
    TKibEditorCommandSet HiddenCommands;
    TKibEditorCommandSet DisabledCommands;
};
using TJovEditorEditModeArray = QList<TJovEditorEditModeRec>;

// The host's panels; a panel's "Tag" property names the view mode it serves.
using TJovContainerListArray = QList<QWidget*>;

// The pictures to insert: PictureKind 0 store photos (ids), 1 web-album
// photos (ids and one address each), 2 a web address, 4 picture files.
struct TJovInsertPictureSelectionRec {
    // Which list counts depends on PictureKind. For kind 1 the two lists run side by side: three
    // ids need three entries in Files. For kind 0 the ids are enough.
    QList<int32_t> PictureIds;
    QStringList Files;
    // Not interchangeable with TJovPictureInfoRec::PictureKind. The values 2 and 4 agree, but 0
    // means store photos here and the video player there.
    uint8_t PictureKind = 0;
    int32_t Height = -1;  // -1 keeps the size the host gives
    int32_t Width = -1;
    uint8_t CustomizeBeforeInsert = 0;
};

// Result 0 done, 1 failed, 2 failed with the message.
struct TKibSaveContentToImageResultRec {
    // An untouched record reads as done, so code that fails must write 1 or 2 itself. With 1 there
    // is no message to show.
    uint8_t Result = 0;
    QString Message;
};

// Travels to the caret handler by non-const reference and is valid for that call; a handler that
// needs it later keeps a copy.
struct TJovTaskCaretPosRec {
    int32_t Line = 0;
    int32_t Column = 0;
    int32_t ListKind = 0;  // 0 none, 1 bulleted, 2 numbered
};

using TJovTaskOnCaretMoveEvent = std::function<void(TJovTaskCaretPosRec& position)>;
using TJovTaskOnFontChangeEvent = std::function<void(TJovFontInfoRec& font)>;
using TJovTaskOnAlignmentChangeEvent = std::function<void(uint8_t& alignment)>;
// Result 0 apply, 1 remove, 2 cancel.
using TJovTaskOnEditHyperlinkEvent =
    std::function<void(uint8_t& result, TJovHyperlinkInfoRec& link)>;
using TJovTaskOnEditPictureEvent =
    std::function<void(uint8_t kind, uint8_t& result, TJovPictureInfoRec& picture)>;
using TJovTaskOnWindowClosedEvent = std::function<void(int32_t managerKey)>;
using TJovTaskOnViewModeChangeEvent =
    std::function<void(uint8_t mode, QWidget* view, QWidget* second, QWidget* third)>;
using TJovTaskOnGetEmoticonImagesEvent =
    std::function<void(uint8_t kind, QList<TJebIGVImagesRec>& images)>;
using TJovTaskNotifyEvent = std::function<void()>;
using TJovTaskOnGetEmoticonEvent =
    std::function<void(int32_t id, IPtr<IJovEmoticonInfo>& emoticon)>;
using TJovTaskOnGetTagListEvent = std::function<void(QList<TVeyTagInfoRec>& tags)>;
using TJovTaskOnTagEvent = std::function<void(const QString& name)>;
using TJovTaskOnGetTagProvidersEvent = std::function<void(QList<TVeyTagProviderRec>& providers)>;
using TJovTaskOnCloseEditorEvent = std::function<void(bool withoutAsking)>;
using TJovTaskOnPreviewContextMenuEvent = std::function<void(int32_t x, int32_t y)>;
using TJovTaskOnPreviewSelectionChangeEvent =
    std::function<void(bool hasSelection, TJovFontInfoRec& font)>;
using TJovTaskOnStatusTextEvent = std::function<void(const QString& text, bool ctrlClick)>;
// Mode 0 inserting files, 1 the editor loading a picture (web pictures
// download then).
using TJovTaskOnGetPictureFileEvent =
    std::function<void(int32_t articleId, const QString& source, TJovArticlePictureRec& picture,
                       bool& ok, uint8_t mode)>;
using TJovTaskOnGetAlbumPictureEvent = std::function<void(
    int32_t articleId, int32_t pictureId, bool& ok, TJovArticlePictureRec& picture)>;
using TJovTaskOnGetPictureByIdEvent =
    std::function<void(int32_t articleId, int32_t key, bool& ok, TJovArticlePictureRec& picture)>;
// The answer is whether the file exists.
using TJovTaskOnGetArticleFileEvent =
    std::function<bool(const QString& fileId, QString& localFile)>;
using TJovTaskOnReloadPostPropertiesEvent = std::function<int32_t()>;
using TJovTaskOnPrepareEditorContentEvent = std::function<void(QIODevice* stream)>;
using TJovTaskOnDefaultFontChangeEvent = std::function<void(TJovDefaultFontRec& font)>;

// The editing operations: the same slots in the same relative order in the
// full interface and in the editor window's part; Head holds the slots
// each puts before them.
template <class Head>
struct IJovArticleTaskEditingOf : Head {
    // The first shared slot. It comes after 12 opening slots in the full interface and after 9 in
    // the window's, so the same operation sits three places apart in the two tables. A pointer to
    // one interface must never be reinterpreted as the other: GetViewHandle called that way on the
    // window's table would land on IsFocused.
    [[nodiscard]] virtual QWidget* GetViewHandle() = 0;
    [[nodiscard]] virtual int32_t GetEditorType() = 0;
    // The array is an out parameter. The mode numbers in its records are the values that
    // SwitchViewMode takes and the view-mode event reports.
    virtual void GetSupportedEditModes(TJovEditorEditModeArray& modes) = 0;
    [[nodiscard]] virtual bool IsFocused() = 0;
    [[nodiscard]] virtual bool HasPictures() = 0;
    virtual void SetFocus() = 0;
    virtual void SwitchViewMode(uint8_t mode) = 0;
    virtual void ClosePopups() = 0;
    virtual void ClosePopups2() = 0;
    virtual void UpdateViewSize() = 0;
    // Takes TJovFontInfoRec, whereas SetDefaultFont takes TJovDefaultFontRec; the article manager
    // uses the same two types for its source-editor font and its default font.
    virtual void SetEditorFont(const TJovFontInfoRec& font) = 0;
    virtual void SetSourceWordWrap(bool value) = 0;
    virtual void MoveCaret(uint8_t edge) = 0;
    [[nodiscard]] virtual bool CanUndo() = 0;
    [[nodiscard]] virtual bool CanRedo() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual int32_t LoadAndPrintDocument(const TKibPrintOptionRec& options) = 0;
    virtual int32_t PrintDocument() = 0;
    [[nodiscard]] virtual int32_t GetPreviewPageCount() = 0;
    virtual int32_t PreviewGoToPage(uint8_t kind, int32_t page) = 0;
    virtual void CreatePrintPreview(QWidget* parent) = 0;
    // Must stay even without a visible use. After the base's own slots, 12 opening and 22 editing
    // slots precede it in the full interface, 9 and 22 in the window's; dropping it would move
    // each later operation up by one in both.
    virtual void Reserved37() = 0;
    virtual void ShowEditor() = 0;
    // The flag has the same name and type as the argument of the close-editor event, so a host's
    // handler can tell a forced close from one where the user may be asked.
    virtual void CloseEditor(bool withoutAsking) = 0;
    virtual int32_t PreparePrintPreview() = 0;
    virtual void ClosePrintPreview() = 0;
    // Height comes first, then width. Both are int32_t, so swapped arguments compile without a
    // warning.
    virtual void SetPreviewSize(int32_t height, int32_t width) = 0;
    virtual void SetPreviewZoom(uint8_t kind, int32_t percent) = 0;
    virtual void SetEmoticonAutoReplace(bool value) = 0;
    virtual void SetCtrlClickLinks(bool value) = 0;
    virtual void SetShowBookmarks(bool value) = 0;
    // Not marked [[nodiscard]], unlike query operations such as CanUndo, so the compiler stays
    // silent when a caller drops the answer. Test it before closing or replacing the article.
    virtual bool SaveArticle() = 0;
    // Fills the same record that the blog library gets from LoadForPublish, which has no split
    // flag. The two bools stand side by side, so a swapped pair compiles.
    virtual void ExportHTML(bool plain, bool split, TJovHTMLFilesRec& files) = 0;
    virtual void SaveContentToStream(QIODevice* stream) = 0;
    virtual void GetImportFilter(QString& filter) = 0;
    // Title and date come back through references. The interface promises nothing about them after
    // a false answer, so read them after true.
    virtual bool ImportFile(const QString& fileName, bool clearFirst, QString& title,
                            TDateTime& date) = 0;
    virtual void GetExportFilter(QString& filter) = 0;
    virtual bool ExportToFile(const QString& fileName, int32_t filterIndex, bool selectionOnly) = 0;
    // Gives no result, unlike ExportToFile; a caller that must know whether a file was written
    // cannot learn it from this call.
    virtual void SaveToHTMLFile(const QString& fileName, bool builtInPage) = 0;
    virtual void CutToClipboard() = 0;
    virtual void CopyToClipboard() = 0;
    virtual void PasteFromClipboard() = 0;
    virtual void SetAllCaps(bool value) = 0;
    virtual void SetFontColor(int32_t color) = 0;
    virtual void SetHighlightColor(int32_t color) = 0;
    virtual void SetFontName(const QString& name) = 0;
    virtual void SetFontSize(int32_t size) = 0;
    virtual void ClearFormatting() = 0;
    virtual void IncreaseFontSize() = 0;
    virtual void DecreaseFontSize() = 0;
    // The character formats from here to SetSubScript take the wanted state instead of flipping
    // it, so a toolbar button passes its new checked state.
    virtual void SetBold(bool value) = 0;
    virtual void SetItalic(bool value) = 0;
    virtual void SetUnderline(bool value) = 0;
    virtual void SetStrikeOut(bool value) = 0;
    virtual void SetSuperScript(bool value) = 0;
    virtual void SetSubScript(bool value) = 0;
    virtual void SetDefaultFont(const TJovDefaultFontRec& font) = 0;
    virtual void ShowFontDialog() = 0;
    virtual void UpdateFontList() = 0;
    virtual void UpdateFontSizes() = 0;
    virtual void InsertDate() = 0;
    virtual void InsertTime() = 0;
    virtual void InsertDateTime() = 0;
    virtual void InsertHorizontalLine() = 0;
    virtual void InsertPageBreak() = 0;
    virtual void InsertSymbol() = 0;
    virtual void InsertLineBreak() = 0;
    virtual void ShowTableDialog() = 0;
    virtual void InsertTable(int32_t rows, int32_t columns) = 0;
    virtual void TableInsertColumnLeft() = 0;
    virtual void TableInsertColumnRight() = 0;
    virtual void TableInsertRowAbove() = 0;
    virtual void TableInsertRowBelow() = 0;
    virtual void TableDeleteColumns() = 0;
    virtual void TableDeleteRows() = 0;
    virtual void TableMergeCells() = 0;
    virtual void TableSplitCells() = 0;
    // Table state travels in one record type: this call fills it and SetCellVerticalAlignment
    // accepts it, so a caller can read the state, change the alignment and pass the record back.
    virtual void GetTableCellState(TJovTableCellState& state) = 0;
    virtual void SetCellVerticalAlignment(const TJovTableCellState& value) = 0;
    // Carries the link kind alone. The link itself reaches the host through the edit-hyperlink
    // event, whose handler changes the record in place and answers with its result byte.
    virtual void EditHyperlink(uint8_t linkKind) = 0;
    virtual void RemoveHyperlink() = 0;
    [[nodiscard]] virtual bool IsOnHyperlink() = 0;
    // A selection names its pictures by id, address or file, while InsertPicture takes a finished
    // record. The host's picture events turn the one into the other; mode 0 of the picture-file
    // event marks this use.
    virtual void InsertPictures(const TJovInsertPictureSelectionRec& selection, bool select) = 0;
    virtual void InsertPicture(const TJovArticlePictureRec& picture, bool select) = 0;
    virtual void UpdatePicture(const TJovArticlePictureRec& picture) = 0;
    virtual void EditPicture() = 0;
    // The bool tells whether the record was filled. GetSelectedPictureRec takes the same record
    // but has no answer, so use this form where the absence of a selected picture matters.
    virtual bool GetSelectedPicture(TJovArticlePictureRec& picture) = 0;
    virtual void GetSelectedPictureRec(TJovArticlePictureRec& picture) = 0;
    virtual void InsertFlashMovie(const TJovFlashMovieRec& movie) = 0;
    virtual void GetEmoticonImages(uint8_t kind, QList<TJebIGVImagesRec>& images) = 0;
    virtual void InsertEmoticon(int32_t id) = 0;
    virtual void GetSelectedHTML(QString& html) = 0;
    virtual void InsertEmbeddedHTML(const QString& html, bool flag) = 0;
    virtual bool GetBookmarkAtCaret(QString& name) = 0;
    // Bookmarks are addressed by name in all these operations; there is no number behind them in
    // the contract. After RenameBookmark, a name that a caller kept from GetBookmarks no longer
    // fits and the list has to be fetched again.
    virtual void InsertBookmark(const QString& name) = 0;
    virtual void RenameBookmark(const QString& oldName, const QString& newName) = 0;
    virtual void DeleteBookmark(const QString& name) = 0;
    virtual void GoToBookmark(const QString& name) = 0;
    virtual void GetBookmarks(QStringList& names) = 0;
    virtual void AlignLeft() = 0;
    virtual void AlignCenter() = 0;
    virtual void AlignRight() = 0;
    virtual void AlignJustify() = 0;
    virtual void SetParagraphColor(int32_t color) = 0;
    virtual void SetBlockColor(int32_t color) = 0;
    virtual void ApplyBlockQuote() = 0;
    virtual void ShowParagraphDialog() = 0;
    virtual void ShowParagraphBorderDialog() = 0;
    // Takes no value, unlike SetBold, so a caller cannot ask for a definite state. To end up with
    // bullets, compare ListKind from the caret event first: 1 means they are already on.
    virtual void ToggleBullets() = 0;
    virtual void ToggleNumbering() = 0;
    virtual void ShowListDialog() = 0;
    virtual void IncreaseIndent() = 0;
    virtual void DecreaseIndent() = 0;
    virtual void ShowWordCount(QWidget* owner) = 0;
    virtual void ShowSpellingDialog() = 0;
    virtual bool ShowThesaurus() = 0;
    // Returns nothing; word and suggestions are both out parameters. AddToDictionary and
    // IgnoreWord take the word as text, so the caller passes back what it received here.
    virtual void GetMisspelledWord(QString& word, QStringList& suggestions) = 0;
    virtual void AddToDictionary(const QString& word) = 0;
    virtual void IgnoreWord(const QString& word) = 0;
    // The options are a non-const reference: the call may write to them, so a caller cannot pass a
    // temporary and should not assume they are unchanged. The call returns nothing; the outcome
    // has its own event, set with SetOnFindResult. ReplaceText follows the same pattern.
    virtual void FindText(const QString& text, TJovFindOptionsRec& options) = 0;
    virtual void ReplaceText(const QString& findText, const QString& replaceText,
                             TJovFindOptionsRec& options) = 0;
    virtual void SelectAll() = 0;
    // The source now in the article comes first, the replacing file second; as both are strings,
    // the compiler cannot catch a swap.
    virtual void UpdatePictureFile(const QString& oldSource, const QString& newFile) = 0;
    virtual void GetSelectedText(QString& text) = 0;
    virtual void InsertText(const QString& text, bool lineBreakFirst) = 0;
    virtual void InsertFormattedText(const QString& text, const TJovFontInfoRec& font,
                                     bool lineBreakFirst) = 0;
    virtual void ReplaceWordAtCaret(const QString& text, bool flag) = 0;
    // The sense is opposite to the argument of LoadContent: true here blocks editing, true there
    // allows it.
    virtual void SetReadOnly(bool value) = 0;
    // The marker is the point where TJovHTMLFilesRec divides an article into IntroPart and
    // MorePart, so moving or removing it changes what the two parts hold at the next export.
    // HasIntroMarker asks for the state without changing it.
    virtual void InsertIntroMarker() = 0;
    virtual bool RemoveIntroMarker() = 0;
    virtual bool ToggleIntroMarker() = 0;
    [[nodiscard]] virtual bool HasIntroMarker() = 0;
    virtual void AddTag(const QString& name) = 0;
    virtual void DeleteTag(const QString& name) = 0;
    virtual void GetTagSelection(QList<TVeyTagListSelectionRec>& tags) = 0;
    // The last shared slot. An operation appended after it in this template would push down the
    // first own operation of both interfaces: GetManagerKey in the full one, GetProperties in the
    // window's.
    virtual void Reserved151() = 0;

protected:
    // Protected and not virtual: a delete through such a pointer does not compile, and no
    // destructor slot enters the table. Holders keep the object through IPtr instead.
    ~IJovArticleTaskEditingOf() = default;
};

// The full interface's opening part, used as Head. A slot added or removed here moves all the
// editing operations of IJovArticleTask but none of the window's, which has its own opening part.
struct IJovArticleTaskOpening : IInterface {
    // Stands first in all three task interfaces with the same parameters, a token and a mode.
    virtual void Initialize(const TJovDBAuthenticateToken& token, uint8_t mode) = 0;
    virtual void PrepareHTMLEditor() = 0;
    // The panels are passed as raw pointers, and the call transfers no ownership. The host must
    // keep them alive for as long as the task may use them.
    virtual void SetContainerList(const TJovContainerListArray& containers) = 0;
    virtual void NotifyWindowClosed() = 0;
    virtual void SetEditorColors(int32_t first, int32_t second, int32_t third) = 0;
    virtual void Finalize() = 0;
    virtual void NewDocument(uint8_t documentKind, uint8_t articleType, int32_t collectionId,
                             TDateTime entryDate) = 0;
    // Takes the id and returns nothing, so a failure cannot be read from the call itself.
    virtual void LoadArticle(int32_t articleId) = 0;
    // Has no article id, so the article must be settled before, by LoadArticle or NewDocument.
    virtual void LoadContent(bool editable) = 0;
    // Returns an int32_t, the type that the reload event's handler also returns. The window's
    // interface leaves this operation out but offers the event.
    virtual int32_t ReloadPostProperties() = 0;
    virtual void CreateDefaultEditor() = 0;
    virtual void ReleaseEditor(uint8_t kind) = 0;

protected:
    ~IJovArticleTaskOpening() = default;
};

// Adds the manager's operations and the complete set of events to the shared editing slots. It is
// not related by inheritance to IJovArticleTaskUI, because the two Heads make two distinct
// template bases; get from one to the other by asking the object for the IID, not by a cast.
struct IJovArticleTask : IJovArticleTaskEditingOf<IJovArticleTaskOpening> {
    static constexpr TGUID IID = TGUID::Literal("{A88FAD9B-B241-4480-8DEA-74C23BC0101A}");

    [[nodiscard]] virtual int32_t GetManagerKey() = 0;
    // The key is a plain int32_t that comes from outside. The window-closed event hands a manager
    // key to its handler, so one handler can serve several tasks and still tell which one closed.
    virtual void SetManagerKey(int32_t key) = 0;
    virtual void GetProperties(IPtr<IJovArticleTaskProperties>& properties) = 0;
    virtual void GetArticleInfo(TJovArticleInfoRec& info) = 0;
    virtual void Reserved156() = 0;
    // Gives an interface to the picture item, where GetSelectedPicture and GetSelectedPictureRec
    // fill a record in the caller's hands.
    virtual void GetSelectedPictureItem(IPtr<IJovArticleTaskItem>& item) = 0;

    // Event accessors: the getter hands back what the setter stored; an
    // empty handler switches the event off.
    virtual void GetOnCaretMove(TJovTaskOnCaretMoveEvent& handler) = 0;
    // There is one handler per event, so setting a new one drops the old. To add a listener, fetch
    // the present handler with the getter and set a wrapper that calls both. Calling an empty
    // std::function throws std::bad_function_call, so a handler must be tested before it is fired,
    // by the task and by such a wrapper.
    virtual void SetOnCaretMove(TJovTaskOnCaretMoveEvent handler) = 0;
    virtual void GetOnFontChange(TJovTaskOnFontChangeEvent& handler) = 0;
    virtual void SetOnFontChange(TJovTaskOnFontChangeEvent handler) = 0;
    virtual void GetOnAlignmentChange(TJovTaskOnAlignmentChangeEvent& handler) = 0;
    virtual void SetOnAlignmentChange(TJovTaskOnAlignmentChangeEvent handler) = 0;
    virtual void GetOnEditHyperlink(TJovTaskOnEditHyperlinkEvent& handler) = 0;
    // The handler returns nothing; it answers through its two references, the result byte and the
    // link. A handler that removes the link writes 1 and needs no valid link text.
    virtual void SetOnEditHyperlink(TJovTaskOnEditHyperlinkEvent handler) = 0;
    virtual void GetOnEditPicture(TJovTaskOnEditPictureEvent& handler) = 0;
    virtual void SetOnEditPicture(TJovTaskOnEditPictureEvent handler) = 0;
    virtual void GetOnWindowClosed(TJovTaskOnWindowClosedEvent& handler) = 0;
    virtual void SetOnWindowClosed(TJovTaskOnWindowClosedEvent handler) = 0;
    virtual void GetOnViewModeChange(TJovTaskOnViewModeChangeEvent& handler) = 0;
    // Passes the mode and three widgets, matching the three handles in TJovEditorEditModeRec.
    virtual void SetOnViewModeChange(TJovTaskOnViewModeChangeEvent handler) = 0;
    virtual void GetOnGetEmoticonImages(TJovTaskOnGetEmoticonImagesEvent& handler) = 0;
    virtual void SetOnGetEmoticonImages(TJovTaskOnGetEmoticonImagesEvent handler) = 0;
    virtual void GetOnReservedNotify(TJovTaskNotifyEvent& handler) = 0;
    virtual void SetOnReservedNotify(TJovTaskNotifyEvent handler) = 0;
    virtual void GetOnGetEmoticon(TJovTaskOnGetEmoticonEvent& handler) = 0;
    // The handler answers by filling the IPtr. It has no ok flag, unlike the handlers that look up
    // pictures.
    virtual void SetOnGetEmoticon(TJovTaskOnGetEmoticonEvent handler) = 0;
    virtual void GetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent& handler) = 0;
    virtual void SetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent handler) = 0;
    virtual void GetOnGetEmoticonByShortcut(TJovOnGetEmoticonByShortcutEvent& handler) = 0;
    virtual void SetOnGetEmoticonByShortcut(TJovOnGetEmoticonByShortcutEvent handler) = 0;
    virtual void GetOnIsEmoticonShortcut(TJovOnIsEmoticonShortcutEvent& handler) = 0;
    virtual void SetOnIsEmoticonShortcut(TJovOnIsEmoticonShortcutEvent handler) = 0;
    virtual void GetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent& handler) = 0;
    virtual void SetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent handler) = 0;
    virtual void GetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent& handler) = 0;
    virtual void SetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent handler) = 0;
    virtual void GetOnGetTagList(TJovTaskOnGetTagListEvent& handler) = 0;
    virtual void SetOnGetTagList(TJovTaskOnGetTagListEvent handler) = 0;
    virtual void GetOnAddTag(TJovTaskOnTagEvent& handler) = 0;
    // Shares its handler type with SetOnDeleteTag, so a handler set on the wrong one of the two
    // compiles and is noticed at run time.
    virtual void SetOnAddTag(TJovTaskOnTagEvent handler) = 0;
    virtual void GetOnDeleteTag(TJovTaskOnTagEvent& handler) = 0;
    virtual void SetOnDeleteTag(TJovTaskOnTagEvent handler) = 0;
    virtual void GetOnGetTagProviders(TJovTaskOnGetTagProvidersEvent& handler) = 0;
    virtual void SetOnGetTagProviders(TJovTaskOnGetTagProvidersEvent handler) = 0;
    virtual void GetOnShowEditor(TJovTaskNotifyEvent& handler) = 0;
    virtual void SetOnShowEditor(TJovTaskNotifyEvent handler) = 0;
    virtual void GetOnCloseEditor(TJovTaskOnCloseEditorEvent& handler) = 0;
    virtual void SetOnCloseEditor(TJovTaskOnCloseEditorEvent handler) = 0;
    virtual void GetOnChange(TJovOnChangeEvent& handler) = 0;
    // Handler types that start with TJovOn are not declared in this header but come in through its
    // includes, so changing such a signature reaches beyond the task.
    virtual void SetOnChange(TJovOnChangeEvent handler) = 0;
    virtual void GetOnViewFocus(TJovOnEnterEvent& handler) = 0;
    virtual void SetOnViewFocus(TJovOnEnterEvent handler) = 0;
    virtual void GetOnViewExit(TJovOnExitEvent& handler) = 0;
    virtual void SetOnViewExit(TJovOnExitEvent handler) = 0;
    virtual void GetOnContextPopup(TJovOnContextMenuEvent& handler) = 0;
    virtual void SetOnContextPopup(TJovOnContextMenuEvent handler) = 0;
    virtual void GetOnSelectionKindChange(TJovOnStateChangeEvent& handler) = 0;
    virtual void SetOnSelectionKindChange(TJovOnStateChangeEvent handler) = 0;
    virtual void GetOnSourceContextMenu(TJovOnSourceViewNotifyEvent& handler) = 0;
    virtual void SetOnSourceContextMenu(TJovOnSourceViewNotifyEvent handler) = 0;
    virtual void GetOnPreviewContextMenu(TJovTaskOnPreviewContextMenuEvent& handler) = 0;
    virtual void SetOnPreviewContextMenu(TJovTaskOnPreviewContextMenuEvent handler) = 0;
    virtual void GetOnPreviewSelectionChange(TJovTaskOnPreviewSelectionChangeEvent& handler) = 0;
    virtual void SetOnPreviewSelectionChange(TJovTaskOnPreviewSelectionChangeEvent handler) = 0;
    virtual void GetOnStatusText(TJovTaskOnStatusTextEvent& handler) = 0;
    virtual void SetOnStatusText(TJovTaskOnStatusTextEvent handler) = 0;
    virtual void GetOnStatusTextClear(TJovTaskNotifyEvent& handler) = 0;
    // Clearing the status has an event of its own. A host that sets the text handler alone is not
    // told through this event when the text should go.
    virtual void SetOnStatusTextClear(TJovTaskNotifyEvent handler) = 0;
    virtual void GetOnSelectionFontChange(TJovOnSelectionFontChangeEvent& handler) = 0;
    virtual void SetOnSelectionFontChange(TJovOnSelectionFontChangeEvent handler) = 0;
    virtual void GetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent& handler) = 0;
    virtual void SetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent handler) = 0;
    virtual void GetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent& handler) = 0;
    virtual void SetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent handler) = 0;
    virtual void GetOnGetPictureSize(TJovOnGetPictureSizeEvent& handler) = 0;
    virtual void SetOnGetPictureSize(TJovOnGetPictureSizeEvent handler) = 0;
    virtual void GetOnGetPictureFile(TJovTaskOnGetPictureFileEvent& handler) = 0;
    // The handler finds a picture by its source text and answers through two references, with the
    // record before the ok flag. The album and by-id handlers find it by number and have the flag
    // before the record.
    virtual void SetOnGetPictureFile(TJovTaskOnGetPictureFileEvent handler) = 0;
    virtual void GetOnGetAlbumPicture(TJovTaskOnGetAlbumPictureEvent& handler) = 0;
    // The handler has exactly the same signature as the one for SetOnGetPictureById, so the
    // compiler accepts either in the other's place. The second number is a photo id here and a key
    // there.
    virtual void SetOnGetAlbumPicture(TJovTaskOnGetAlbumPictureEvent handler) = 0;
    virtual void GetOnGetPictureById(TJovTaskOnGetPictureByIdEvent& handler) = 0;
    virtual void SetOnGetPictureById(TJovTaskOnGetPictureByIdEvent handler) = 0;
    virtual void GetOnGetArticleFile(TJovTaskOnGetArticleFileEvent& handler) = 0;
    // Of the handler types declared in this header, this one and the reload handler return a
    // value; the others answer through references or not at all.
    virtual void SetOnGetArticleFile(TJovTaskOnGetArticleFileEvent handler) = 0;
    virtual void GetOnFindResult(TJovOnFindResultEvent& handler) = 0;
    virtual void SetOnFindResult(TJovOnFindResultEvent handler) = 0;
    virtual void GetOnReplaceResult(TJovOnReplaceResultEvent& handler) = 0;
    virtual void SetOnReplaceResult(TJovOnReplaceResultEvent handler) = 0;
    virtual void GetOnReloadPostProperties(TJovTaskOnReloadPostPropertiesEvent& handler) = 0;
    virtual void SetOnReloadPostProperties(TJovTaskOnReloadPostPropertiesEvent handler) = 0;
    virtual void GetOnPrepareEditorContent(TJovTaskOnPrepareEditorContentEvent& handler) = 0;
    virtual void SetOnPrepareEditorContent(TJovTaskOnPrepareEditorContentEvent handler) = 0;
    virtual void GetOnDefaultFontChange(TJovTaskOnDefaultFontChangeEvent& handler) = 0;
    virtual void SetOnDefaultFontChange(TJovTaskOnDefaultFontChangeEvent handler) = 0;
    virtual void GetOnPreviewPageChange(TJovOnPreviewPageChangeEvent& handler) = 0;
    virtual void SetOnPreviewPageChange(TJovOnPreviewPageChangeEvent handler) = 0;
    // Keep both accessors: later events would go after them, and callers count on the positions
    // before.
    virtual void GetOnReservedNotify2(TJovTaskNotifyEvent& handler) = 0;
    virtual void SetOnReservedNotify2(TJovTaskNotifyEvent handler) = 0;

protected:
    ~IJovArticleTask() = default;
};

// Nine of the full interface's twelve opening slots, in the same relative order.
// PrepareHTMLEditor, ReloadPostProperties and ReleaseEditor are missing, which is why the shared
// editing slots lie three places earlier here. Keep this part in step by hand when a common
// operation changes.
struct IJovArticleTaskUIOpening : IInterface {
    virtual void Initialize(const TJovDBAuthenticateToken& token, uint8_t mode) = 0;
    virtual void SetContainerList(const TJovContainerListArray& containers) = 0;
    virtual void NotifyWindowClosed() = 0;
    virtual void SetEditorColors(int32_t first, int32_t second, int32_t third) = 0;
    virtual void Finalize() = 0;
    virtual void NewDocument(uint8_t documentKind, uint8_t articleType, int32_t collectionId,
                             TDateTime entryDate) = 0;
    virtual void LoadArticle(int32_t articleId) = 0;
    virtual void LoadContent(bool editable) = 0;
    virtual void CreateDefaultEditor() = 0;

protected:
    ~IJovArticleTaskUIOpening() = default;
};

// The editor window's part: the same operations in the same relative order,
// without the manager's.
struct IJovArticleTaskUI : IJovArticleTaskEditingOf<IJovArticleTaskUIOpening> {
    static constexpr TGUID IID = TGUID::Literal("{4A43E7F2-15E2-4A25-8F8F-77DF62411227}");

    // Follows the shared slots directly, since the two manager-key operations are absent. With the
    // three missing opening slots, it lies five places earlier than in the full interface.
    virtual void GetProperties(IPtr<IJovArticleTaskProperties>& properties) = 0;
    virtual void GetArticleInfo(TJovArticleInfoRec& info) = 0;
    virtual void Reserved156() = 0;
    virtual void GetSelectedPictureItem(IPtr<IJovArticleTaskItem>& item) = 0;
    virtual void GetOnCaretMove(TJovTaskOnCaretMoveEvent& handler) = 0;
    // The window can set a part of the events, in the full interface's relative order. The
    // handlers that supply tag lists, emoticon data, picture files and article files are absent,
    // so whoever holds the full interface must set those.
    virtual void SetOnCaretMove(TJovTaskOnCaretMoveEvent handler) = 0;
    virtual void GetOnFontChange(TJovTaskOnFontChangeEvent& handler) = 0;
    virtual void SetOnFontChange(TJovTaskOnFontChangeEvent handler) = 0;
    virtual void GetOnAlignmentChange(TJovTaskOnAlignmentChangeEvent& handler) = 0;
    virtual void SetOnAlignmentChange(TJovTaskOnAlignmentChangeEvent handler) = 0;
    virtual void GetOnEditHyperlink(TJovTaskOnEditHyperlinkEvent& handler) = 0;
    virtual void SetOnEditHyperlink(TJovTaskOnEditHyperlinkEvent handler) = 0;
    virtual void GetOnEditPicture(TJovTaskOnEditPictureEvent& handler) = 0;
    virtual void SetOnEditPicture(TJovTaskOnEditPictureEvent handler) = 0;
    virtual void GetOnViewModeChange(TJovTaskOnViewModeChangeEvent& handler) = 0;
    virtual void SetOnViewModeChange(TJovTaskOnViewModeChangeEvent handler) = 0;
    virtual void GetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent& handler) = 0;
    // The one emoticon event in the window's part: it reports a replacement, while the questions
    // about emoticons stay with the full interface.
    virtual void SetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent handler) = 0;
    virtual void GetOnShowEditor(TJovTaskNotifyEvent& handler) = 0;
    virtual void SetOnShowEditor(TJovTaskNotifyEvent handler) = 0;
    virtual void GetOnCloseEditor(TJovTaskOnCloseEditorEvent& handler) = 0;
    virtual void SetOnCloseEditor(TJovTaskOnCloseEditorEvent handler) = 0;
    virtual void GetOnChange(TJovOnChangeEvent& handler) = 0;
    virtual void SetOnChange(TJovOnChangeEvent handler) = 0;
    virtual void GetOnViewFocus(TJovOnEnterEvent& handler) = 0;
    virtual void SetOnViewFocus(TJovOnEnterEvent handler) = 0;
    virtual void GetOnViewExit(TJovOnExitEvent& handler) = 0;
    virtual void SetOnViewExit(TJovOnExitEvent handler) = 0;
    virtual void GetOnContextPopup(TJovOnContextMenuEvent& handler) = 0;
    virtual void SetOnContextPopup(TJovOnContextMenuEvent handler) = 0;
    virtual void GetOnSelectionKindChange(TJovOnStateChangeEvent& handler) = 0;
    virtual void SetOnSelectionKindChange(TJovOnStateChangeEvent handler) = 0;
    virtual void GetOnSourceContextMenu(TJovOnSourceViewNotifyEvent& handler) = 0;
    virtual void SetOnSourceContextMenu(TJovOnSourceViewNotifyEvent handler) = 0;
    virtual void GetOnPreviewContextMenu(TJovTaskOnPreviewContextMenuEvent& handler) = 0;
    virtual void SetOnPreviewContextMenu(TJovTaskOnPreviewContextMenuEvent handler) = 0;
    virtual void GetOnPreviewSelectionChange(TJovTaskOnPreviewSelectionChangeEvent& handler) = 0;
    virtual void SetOnPreviewSelectionChange(TJovTaskOnPreviewSelectionChangeEvent handler) = 0;
    virtual void GetOnStatusText(TJovTaskOnStatusTextEvent& handler) = 0;
    virtual void SetOnStatusText(TJovTaskOnStatusTextEvent handler) = 0;
    virtual void GetOnStatusTextClear(TJovTaskNotifyEvent& handler) = 0;
    virtual void SetOnStatusTextClear(TJovTaskNotifyEvent handler) = 0;
    virtual void GetOnSelectionFontChange(TJovOnSelectionFontChangeEvent& handler) = 0;
    virtual void SetOnSelectionFontChange(TJovOnSelectionFontChangeEvent handler) = 0;
    virtual void GetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent& handler) = 0;
    virtual void SetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent handler) = 0;
    virtual void GetOnFindResult(TJovOnFindResultEvent& handler) = 0;
    virtual void SetOnFindResult(TJovOnFindResultEvent handler) = 0;
    virtual void GetOnReplaceResult(TJovOnReplaceResultEvent& handler) = 0;
    virtual void SetOnReplaceResult(TJovOnReplaceResultEvent handler) = 0;
    virtual void GetOnReloadPostProperties(TJovTaskOnReloadPostPropertiesEvent& handler) = 0;
    virtual void SetOnReloadPostProperties(TJovTaskOnReloadPostPropertiesEvent handler) = 0;
    virtual void GetOnDefaultFontChange(TJovTaskOnDefaultFontChangeEvent& handler) = 0;
    virtual void SetOnDefaultFontChange(TJovTaskOnDefaultFontChangeEvent handler) = 0;
    virtual void GetOnPreviewPageChange(TJovOnPreviewPageChangeEvent& handler) = 0;
    virtual void SetOnPreviewPageChange(TJovOnPreviewPageChangeEvent handler) = 0;

protected:
    ~IJovArticleTaskUI() = default;
};

// The blog library's part; it may call it from its worker threads.
struct IJovArticleTaskBlog : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{BD8F6C99-4713-4436-9C2A-C64B7081D02B}");

    virtual void Initialize(const TJovDBAuthenticateToken& token, uint8_t mode) = 0;
    // The plain flag has the same name as the one in ExportHTML, and the result is the same
    // record, so publishing code can treat both alike.
    virtual void LoadForPublish(bool plain, TJovHTMLFilesRec& files) = 0;
    virtual void ImportHTMLFiles(const TJovHTMLFilesRec& files) = 0;
    // Gives two results from one set of files: the plain text by reference and the content into
    // the stream. The caller supplies the device and keeps it; the raw pointer transfers no
    // ownership.
    virtual void LoadHTMLFiles(const TJovHTMLFilesRec& files, QString& plainText,
                               QIODevice* stream) = 0;
    // For HTML that comes as bare text, without the picture list that TJovHTMLFilesRec carries;
    // there is no plain-text result here.
    virtual void LoadHTMLText(const QString& html, QIODevice* stream) = 0;
    // Format 0 a vector picture (rich text), 1 PNG (HTML).
    virtual void SaveContentToImage(TKibSaveContentToImageResultRec& result, uint8_t format,
                                    const QString& fileName) = 0;
    virtual void GetProperties(IPtr<IJovArticleTaskProperties>& properties) = 0;

protected:
    ~IJovArticleTaskBlog() = default;
};
