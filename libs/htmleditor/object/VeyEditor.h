/*
 * Declares the class that carries the editing interface, from loading and saving through
 * formatting, tables, search and printing to the host's event handlers. View work goes through a
 * counted interface pointer that starts empty, and HasView tells whether it is set. Settings,
 * content strings and handlers are fields of the editor itself, so they last from one view to the
 * next and exist before the first. The converter, the adapter, the find/replace object and the
 * photo queue are owned through unique pointers, so an editor cannot be copied. Nothing here holds
 * a lock: the thread rules above are what keep the shared fields consistent.
 */
#pragma once

// The HTML editor object behind IJovEditor: an article edited as HTML in the
// WYSIWYG view or the source view, with the content converter, the photo
// queue, the find/replace object and a working folder on disk.
//
// Threads: the loads and the publish, export and plain-text reads make no
// widget while no view is shown and run on any one thread at a time. View
// operations belong to the UI thread; ShowEditView without a container,
// the loads into a shown view and SaveContentToImage are carried there from
// other threads, with a bound on the wait.

#include "Interfaces.h"
#include "JebHTMLAnalysis.h"
#include "JebPhotoQueue.h"
#include "JovEditorIntf.h"
#include "KibSpellCheckIntf.h"
#include "VeyEditorAdapterIntf.h"

#include <QBuffer>
#include <functional>
#include <memory>

// Forward declarations are enough for the unique_ptr fields below, but only while the constructor
// and destructor are defined where both types are complete. Code that includes this header and
// wants to call into the adapter needs the adapter's own header as well.
class TJebEditorFindReplace;
class TVeyEditorAdapter;

// Runs the job on the application's thread: at once when called there,
// otherwise queued there and waited for up to timeoutMs. False when the
// wait ran out; the job then never runs.
bool VeyRunOnUIThread(const std::function<void()>& job, int timeoutMs);

// Text of an HTML file: by its byte-order mark; without one UTF-16LE only
// when the bytes look so, otherwise UTF-8.
[[nodiscard]] QString VeyReadHTMLFileText(const QString& fileName);

// Every interface method is marked override, so a signature that changes in IJovEditor stops the
// compile here instead of leaving a method that is no longer called.
class TVeyEditor : public TInterfacedObjectOf<IJovEditor> {
public:
    // The spell checker is optional: with no argument the pointer is empty, so code that uses it
    // has to cope with having none. The explicit keyword keeps a spell-check pointer from turning
    // into an editor by implicit conversion.
    explicit TVeyEditor(IPtr<IKibHTMLSpellCheck> spellCheck = {});
    // Must stay out of line. Defaulted here, it would have to delete the adapter and the
    // find/replace object while they are still incomplete types, and unique_ptr refuses that at
    // compile time.
    ~TVeyEditor() override;

    // For the library's own tests.
    [[nodiscard]] const TJebTempInfoRec& TempInfo() const { return temp_; }
    // Lends the adapter without giving it away. The pointer is null while adapter_ is empty, must
    // not be deleted by the caller and dies with the editor at the latest.
    [[nodiscard]] TVeyEditorAdapter* Adapter() const { return adapter_.get(); }
    [[nodiscard]] bool Headless() const { return headless_; }

    void Initialize(const TJovCreateInfoRec& info) override;
    void Prepare() override;
    bool IsAvailable(uint8_t kind) override;
    // A null container is the form that may be called from another thread; such a call can block
    // for as long as the bounded wait lasts. With a container the caller must already be on the UI
    // thread, because Qt widgets may only be used there.
    QWidget* ShowEditView(QWidget* container) override;
    TJovEditViewHandlesRec ShowEditViewEx(const TJovEditViewContainerRec& container) override;
    void UpdateViewSize() override;
    QWidget* GetViewHandle() override;
    bool IsFocused() override;
    bool HasPictures() override;
    void SetFocus() override;
    void ClosePopups() override;
    void ClosePopups2() override;
    void SetEditMode(bool value) override;
    void ClearSelection() override;
    void MoveCaret(uint8_t edge) override;
    void SetHostContainer(QWidget* host) override;
    int32_t GetEditorType() override;
    TKibSupportedEditModeInfoArray GetSupportedEditModes() override;
    void SetViewMode(uint8_t mode) override;
    bool GetHTML(const QString& fileName, uint32_t options) override;
    bool GetPublishHTML(const QString& introFile, const QString& moreFile,
                        bool plainExport) override;
    // Both streams come back through unique_ptr references, so the caller owns whatever they hold
    // on return. A stream already held on entry is destroyed as soon as a new one is assigned over
    // it.
    bool GetIntroStreams(std::unique_ptr<QIODevice>& intro,
                         std::unique_ptr<QIODevice>& more) override;
    // The record is writable here and const in RestoreContent: saving fills in or changes the
    // caller's record, and restoring only reads it.
    void SaveToStream(TJovContentSaveInfoRec& info) override;
    void RestoreContent(bool apply, const TJovContentSaveInfoRec& info) override;
    // The picture array is a non-const reference, unlike in the loads, so the caller's own list
    // can be different after the save.
    void SaveToHTMLFile(const QString& fileName, bool plain,
                        TJovArticlePictureArray& pictures) override;
    void SaveContentToStream(QIODevice* stream) override;
    void GetPlainText(QString& text) override;
    // The outcome travels through the result reference, as there is no return value. That suits a
    // job handed to VeyRunOnUIThread: since a job whose wait ran out never runs, it cannot write
    // to a result variable that has already gone out of scope.
    void SaveContentToImage(const QString& fileName, int32_t width, uint8_t& result,
                            bool flag) override;
    void SaveTextToStream(QIODevice* stream) override;
    void GetDocumentText(QString& text) override;
    void LoadFromStream(QIODevice* stream, bool editable) override;
    void LoadFromHTMLParts(const QString& introFile, const QString& moreFile,
                           const TJovArticlePictureArray& pictures) override;
    void LoadFromHTML(const QString& html) override;
    void Clear() override;
    void LoadFromHTMLWithPictures(const QString& fileName,
                                  const TJovArticlePictureArray& pictures) override;
    bool ImportFile(const QString& fileName, uint8_t kind, bool clearFirst) override;
    bool ExportToFile(const QString& fileName, uint8_t kind, bool selectionOnly,
                      const QString& title) override;
    bool CanUndo() override;
    bool CanRedo() override;
    void Undo() override;
    void Redo() override;
    int32_t PrintDocument(const TKibPrintOptionRec& options, bool showDialog) override;
    int32_t GetPreviewPageCount() override;
    int32_t PreviewGoToPage(uint8_t kind, int32_t page) override;
    void CreatePrintPreview(QWidget* parent) override;
    void ClosePrintPreview() override;
    int32_t PreparePrintPreview(const TKibPrintOptionRec& options) override;
    // Height comes before width, the reverse of QSize and QWidget::resize. Both are int32_t, so
    // swapped arguments compile without a warning: a page 600 wide and 800 high is passed as (800,
    // 600).
    void SetPreviewSize(int32_t height, int32_t width) override;
    void SetPreviewZoom(uint8_t kind, int32_t percent) override;
    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    void SetAllCaps(bool value) override;
    // Colours cross this interface as plain 32-bit numbers, here and in the highlight, paragraph
    // and block calls. The compiler cannot notice a value built with another channel order, so
    // convert a QColor deliberately before passing it.
    void SetFontColor(int32_t color) override;
    void SetHighlightColor(int32_t color) override;
    void SetFontName(const QString& name) override;
    void SetFontSize(int32_t size) override;
    void ClearFormatting() override;
    void UpdateFontList() override;
    void UpdateFontSizes() override;
    void IncreaseFontSize() override;
    void DecreaseFontSize() override;
    void SetBold(bool value) override;
    void SetItalic(bool value) override;
    void SetUnderline(bool value) override;
    void SetStrikeOut(bool value) override;
    void SetSuperScript(bool value) override;
    void SetSubScript(bool value) override;
    void ShowFontDialog() override;
    void InsertDate() override;
    void InsertTime() override;
    void InsertDateTime() override;
    void InsertHorizontalLine() override;
    void InsertPageBreak() override;
    void InsertSymbol() override;
    void InsertLineBreak() override;
    void ShowTableDialog() override;
    // Rows come first: InsertTable(2, 5) asks for 2 rows of 5 columns. Both are the same type, so
    // a swap goes unnoticed by the compiler.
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
    void SetCellVerticalAlignment(const TJovTableCellState& value) override;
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
    void DecreaseIndent() override;
    void IncreaseIndent() override;
    int32_t GetParagraphCount() override;
    void ShowSpellingDialog() override;
    bool ShowThesaurus() override;
    // There is no return value to signal that nothing was found; a caller can only tell from the
    // word and the suggestions it gets back.
    void GetMisspelledWord(QString& word, QStringList& suggestions) override;
    void AddToDictionary(const QString& word) override;
    void IgnoreWord(const QString& word) override;
    // The options are a non-const reference, so the caller's record may be changed by the search;
    // pass a copy if the original settings matter. ReplaceText takes its options the same way.
    void FindText(const QString& text, TJovFindOptionsRec& options) override;
    // Has no parameters, so what it searches for has to be remembered from an earlier search
    // rather than supplied again by the caller.
    void FindNext() override;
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
    void SelectIntro() override;
    void InsertIntroMarker() override;
    bool RemoveIntroMarker() override;
    bool ToggleIntroMarker() override;
    bool HasIntroMarker() override;
    bool GetHyperlinkAtCaret(TJovHyperlinkInfoRec& link) override;
    void InsertHyperlink(const TJovHyperlinkInfoRec& link) override;
    void RemoveHyperlink() override;
    bool GetPictureAtCaret(TJovArticlePictureRec& picture) override;
    void Reserved130() override;
    void InsertPicture(const TJovArticlePictureRec& picture, bool select) override;
    void ReplacePicture(const TJovArticlePictureRec& picture) override;
    void InsertEmoticon(const IPtr<IJovEmoticonInfo>& emoticon) override;
    void InsertFlashMovie(const TJovFlashMovieRec& movie) override;
    void GetSelectedHTML(QString& html) override;
    void InsertEmbeddedHTML(const QString& html, bool flag) override;
    bool GetBookmarkAtCaret(QString& name) override;
    void InsertBookmark(const QString& name) override;
    void RenameBookmark(const QString& oldName, const QString& newName) override;
    void DeleteBookmark(const QString& name) override;
    void GoToBookmark(const QString& name) override;
    void GetBookmarks(QStringList& names) override;
    void GetEditorOptions(TJovEditorOptionsRec& options) override;
    void SetEditorOptions(const TJovEditorOptionsRec& options) override;
    void GetDefaultFont(TJovDefaultFontRec& font) override;
    void SetDefaultFont(const TJovDefaultFontRec& font) override;
    QIODevice* GetIntroImageStream() override;
    void SetIntroImageStream(QIODevice* stream) override;
    void SetEmoticonAutoReplace(bool value) override;
    void SetCtrlClickLinks(bool value) override;
    void SetShowBookmarks(bool value) override;

    // The events follow one pattern: Get writes the current handler into the caller's variable,
    // Set takes the new one by value, and one field at the end of the class has the same name and
    // type. A new event needs all three, and the fields are kept in the order of the methods.
    void GetOnCaretMove(TJovOnCaretMoveEvent& handler) override;
    void SetOnCaretMove(TJovOnCaretMoveEvent handler) override;
    void GetOnFontChange(TJovOnFontChangeEvent& handler) override;
    void SetOnFontChange(TJovOnFontChangeEvent handler) override;
    void GetOnParagraphChange(TJovOnParagraphChangeEvent& handler) override;
    void SetOnParagraphChange(TJovOnParagraphChangeEvent handler) override;
    void GetOnGetPictureById(TJovOnGetPictureByIdEvent& handler) override;
    void SetOnGetPictureById(TJovOnGetPictureByIdEvent handler) override;
    void GetOnGetPictureBySource(TJovOnGetPictureBySourceEvent& handler) override;
    void SetOnGetPictureBySource(TJovOnGetPictureBySourceEvent handler) override;
    void GetOnGetPictureByStoreId(TJovOnGetPictureByStoreIdEvent& handler) override;
    void SetOnGetPictureByStoreId(TJovOnGetPictureByStoreIdEvent handler) override;
    void GetOnGetPictureByFile(TJovOnGetPictureByFileEvent& handler) override;
    void SetOnGetPictureByFile(TJovOnGetPictureByFileEvent handler) override;
    void GetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent& handler) override;
    void SetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent handler) override;
    void GetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent& handler) override;
    void SetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent handler) override;
    void GetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent& handler) override;
    void SetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent handler) override;
    void GetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent& handler) override;
    void SetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent handler) override;
    void GetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent& handler) override;
    void SetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent handler) override;
    void GetOnIsEmoticonShortcut(TJovOnIsEmoticonShortcutEvent& handler) override;
    void SetOnIsEmoticonShortcut(TJovOnIsEmoticonShortcutEvent handler) override;
    void GetOnGetEmoticonByShortcut(TJovOnGetEmoticonByShortcutEvent& handler) override;
    void SetOnGetEmoticonByShortcut(TJovOnGetEmoticonByShortcutEvent handler) override;
    void GetOnChange(TJovOnChangeEvent& handler) override;
    void SetOnChange(TJovOnChangeEvent handler) override;
    void GetOnEnter(TJovOnEnterEvent& handler) override;
    void SetOnEnter(TJovOnEnterEvent handler) override;
    void GetOnExit(TJovOnExitEvent& handler) override;
    void SetOnExit(TJovOnExitEvent handler) override;
    void GetOnContextMenu(TJovOnContextMenuEvent& handler) override;
    void SetOnContextMenu(TJovOnContextMenuEvent handler) override;
    void GetOnStateChange(TJovOnStateChangeEvent& handler) override;
    void SetOnStateChange(TJovOnStateChangeEvent handler) override;
    void GetOnSourceViewNotify(TJovOnSourceViewNotifyEvent& handler) override;
    void SetOnSourceViewNotify(TJovOnSourceViewNotifyEvent handler) override;
    void GetOnLinkHint(TJovOnLinkHintEvent& handler) override;
    void SetOnLinkHint(TJovOnLinkHintEvent handler) override;
    void GetOnLinkLeave(TJovOnLinkLeaveEvent& handler) override;
    void SetOnLinkLeave(TJovOnLinkLeaveEvent handler) override;
    void GetOnSelectionFontChange(TJovOnSelectionFontChangeEvent& handler) override;
    void SetOnSelectionFontChange(TJovOnSelectionFontChangeEvent handler) override;
    void GetOnGetPictureSize(TJovOnGetPictureSizeEvent& handler) override;
    void SetOnGetPictureSize(TJovOnGetPictureSizeEvent handler) override;
    void GetOnReservedEvent(TJovOnReservedEventEvent& handler) override;
    void SetOnReservedEvent(TJovOnReservedEventEvent handler) override;
    void GetOnFindResult(TJovOnFindResultEvent& handler) override;
    void SetOnFindResult(TJovOnFindResultEvent handler) override;
    void GetOnReplaceResult(TJovOnReplaceResultEvent& handler) override;
    void SetOnReplaceResult(TJovOnReplaceResultEvent handler) override;
    void GetOnProcessHTML(TJovOnProcessHTMLEvent& handler) override;
    void SetOnProcessHTML(TJovOnProcessHTMLEvent handler) override;
    void GetOnDropFiles(TJovOnDropFilesEvent& handler) override;
    void SetOnDropFiles(TJovOnDropFilesEvent handler) override;
    void GetOnPastePictureFile(TJovOnPastePictureFileEvent& handler) override;
    void SetOnPastePictureFile(TJovOnPastePictureFileEvent handler) override;
    void GetOnGetPictureFileName(TJovOnGetPictureFileNameEvent& handler) override;
    void SetOnGetPictureFileName(TJovOnGetPictureFileNameEvent handler) override;
    void GetOnPreviewPageChange(TJovOnPreviewPageChangeEvent& handler) override;
    void SetOnPreviewPageChange(TJovOnPreviewPageChangeEvent handler) override;
    void GetOnGetVideoHTML(TJovOnGetVideoHTMLEvent& handler) override;
    void SetOnGetVideoHTML(TJovOnGetVideoHTMLEvent handler) override;

private:
    // Test this before calling through view_, which is empty in a newly made editor and wherever
    // the editor works without a view.
    [[nodiscard]] bool HasView() const { return static_cast<bool>(view_); }
    // False does not mean that the WYSIWYG view is current. This flag and designCurrent_ both
    // start false, so before any view is taken neither is set; ask designCurrent_ when that
    // difference matters.
    [[nodiscard]] bool SourceCurrent() const { return sourceCurrent_; }
    // Takes the same container as ShowEditView but does no thread switching by contract of its
    // callers: be on the UI thread before calling it, since it deals in widgets.
    QWidget* ShowEditViewHere(QWidget* container);
    void PrepareWorkingFolder();
    // Goes with madeFolder_. A path found in any other field, temp_ included, is not by itself
    // proof that this editor may delete the folder.
    void RemoveWorkingFolder();
    void WriteIntroImage();
    void TakeCurrentView();
    void TakeViewKind();
    void TellFindWhichView();
    void HandSettingsToViews();
    // The content is a reference and not a copy. If a caller passes one of the string fields, a
    // change to that field during the load changes the content being loaded too.
    void LoadIntoView(const QString& content);
    [[nodiscard]] QString SourceWithIntroMark(const QString& html) const;
    [[nodiscard]] QString ViewHTML(bool selectionOnly);
    // The picture list is a pointer here, where SaveToHTMLFile has a reference, so null is a
    // possible argument and must be checked before anything is added.
    [[nodiscard]] QString ViewContent(TJovArticlePictureArray* pictures);
    // Separates producing the parts from storing them: the callback receives a part number with
    // its text, and the caller chooses whether that ends in a file or a stream. The callback
    // returns nothing, so a failed write has to be noted in a variable it captures and combined
    // with the bool returned here.
    bool WritePublishParts(const std::function<void(int part, const QString& text)>& write);
    // The result is still a QString, which is UTF-16 in memory. Turning it into the bytes of a
    // file or stream is a separate step, and the charset used there has to agree with any that the
    // text declares.
    [[nodiscard]] QString WrapAndEncode(const QString& body) const;
    void FireChange();

    // The editor's own handlers that the views always get.
    void FindEmoticon(const QString& text, bool& found, IPtr<IJovEmoticonInfo>& emoticon);
    // The bool says whether the picture was found; the record should be read only when it is true.
    bool FindPictureBySource(const QString& source, TJebPhotoInfo& info);
    void EmoticonInserted(const IPtr<IJovEmoticonInfo>& emoticon);
    // Height precedes width here as well, as in SetPreviewSize. The two references are the only
    // way the answer gets back.
    void PictureSize(const QString& address, int32_t& height, int32_t& width);
    void KeyDown(int32_t key);
    void QueueEmoticon(const IPtr<IJovEmoticonInfo>& emoticon, bool giveDisplayAddress);

    // Empty when the constructor got no spell checker.
    IPtr<IKibHTMLSpellCheck> spellCheck_;
    std::unique_ptr<TJebHTMLAnalysis> converter_;
    // Declaration order matters from here on, as members are destroyed in reverse: first queue_,
    // then findReplace_, view_, adapter_, converter_ and last spellCheck_. A member may therefore
    // still use what is declared above it while it is being destroyed, but not what is declared
    // below. Moving a field changes that.
    std::unique_ptr<TVeyEditorAdapter> adapter_;
    // A second route to the view side, by interface instead of by concrete class. It has to be let
    // go before the adapter is, which the order of these two fields provides at destruction.
    IPtr<IVeyEditorAdapter> view_;
    std::unique_ptr<TJebEditorFindReplace> findReplace_;
    std::unique_ptr<TJebPhotoQueue> queue_;
    // These two flags are separate fields that nothing in their types keeps exclusive. Code that
    // changes the current view must update both together, or SourceCurrent will describe the
    // previous view.
    bool designCurrent_ = false;
    bool sourceCurrent_ = false;
    uint8_t mode_ = 0;
    bool shown_ = false;
    bool headless_ = false;
    bool fileLoaded_ = false;

    // These strings are plain members without a mutex. QString shares its data between copies
    // across threads, but one QString object must not be written by one thread while another uses
    // it, hence the rule of one thread at a time.
    QString lastContent_;
    QString headlessCopy_;
    QString joinedContent_;
    QString joinedPlainText_;
    QString fileHTML_;
    QString filePlainText_;

    // TempInfo returns a reference to this record and not a snapshot, so a caller that keeps the
    // reference sees later changes and must not use it after the editor is gone.
    TJebTempInfoRec temp_;
    QString madeFolder_;  // the folder this editor made, the only one it deletes
    // Held by value, so a QIODevice pointer to it must not be deleted and is valid only as long as
    // the editor. Reads and writes share one position, so rewind before reading back what was just
    // written.
    QBuffer introImage_;
    // Options and default font are kept as the editor's own copies, which lets them be set before
    // any view exists and given to each view made later.
    TJovEditorOptionsRec options_;
    TJovDefaultFontRec font_;
    TJovHyperlinkInfoRec lastLink_;
    TJovArticlePictureRec lastPicture_;

    // The handlers are declared last and so are destroyed first, before the adapter and the view
    // pointer. Nothing that runs during the destruction of those members may call a handler.
    TJovOnCaretMoveEvent onCaretMove_;
    TJovOnFontChangeEvent onFontChange_;
    TJovOnParagraphChangeEvent onParagraphChange_;
    TJovOnGetPictureByIdEvent onGetPictureById_;
    TJovOnGetPictureBySourceEvent onGetPictureBySource_;
    TJovOnGetPictureByStoreIdEvent onGetPictureByStoreId_;
    TJovOnGetPictureByFileEvent onGetPictureByFile_;
    TJovOnGetNextPictureNumberEvent onGetNextPictureNumber_;
    TJovOnGetPlaceholderPictureEvent onGetPlaceholderPicture_;
    TJovOnEmoticonReplacedEvent onEmoticonReplaced_;
    TJovOnGetEmoticonByTagEvent onGetEmoticonByTag_;
    TJovOnGetEmoticonURLEvent onGetEmoticonURL_;
    TJovOnIsEmoticonShortcutEvent onIsEmoticonShortcut_;
    TJovOnGetEmoticonByShortcutEvent onGetEmoticonByShortcut_;
    TJovOnChangeEvent onChange_;
    TJovOnEnterEvent onEnter_;
    TJovOnExitEvent onExit_;
    TJovOnContextMenuEvent onContextMenu_;
    TJovOnStateChangeEvent onStateChange_;
    TJovOnSourceViewNotifyEvent onSourceViewNotify_;
    TJovOnLinkHintEvent onLinkHint_;
    TJovOnLinkLeaveEvent onLinkLeave_;
    TJovOnSelectionFontChangeEvent onSelectionFontChange_;
    TJovOnGetPictureSizeEvent onGetPictureSize_;
    TJovOnReservedEventEvent onReservedEvent_;
    TJovOnFindResultEvent onFindResult_;
    TJovOnReplaceResultEvent onReplaceResult_;
    TJovOnProcessHTMLEvent onProcessHTML_;
    TJovOnDropFilesEvent onDropFiles_;
    TJovOnPastePictureFileEvent onPastePictureFile_;
    TJovOnGetPictureFileNameEvent onGetPictureFileName_;
    TJovOnPreviewPageChangeEvent onPreviewPageChange_;
    TJovOnGetVideoHTMLEvent onGetVideoHTML_;
};
