/*
 * Declares the abstract interface through which a host drives a content editor, with the records
 * and callback types that cross it. Control goes down as method calls: the host passes in widgets,
 * loads a document, applies formatting, then saves or prints. Questions and news come back up
 * through std::function handlers that the host stores with the Set accessors. Those handlers
 * return void, so a host's answer travels in a reference parameter. Record layouts and the order
 * of the virtual methods are part of the agreement, so both sides must be built from the same
 * declarations.
 */
#pragma once

// The one contract between an article task and a content editor (the
// rich-text editor and the HTML editor). The order of the operations is the
// binary contract with the HTML editor library. Streams, widgets and arrays
// passed in belong to the caller; an editor copies what it keeps.

#include "JovEditorTypes.h"
#include "DateTime.h"
#include "Interfaces.h"
#include "JovArticlePictureRecords.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>

// Only pointers and references to these classes appear here, so declarations are enough. Code that
// destroys a std::unique_ptr<QIODevice> filled by GetIntroStreams must include the full class.
class QIODevice;
class QObject;
class QWidget;

using TJovArticlePictureArray = QList<TJovArticlePictureRec>;

// Colours cross this interface as stored colour values, 0x00BBGGRR (blue in
// the high byte), as the store and the options keep them.
// Colour value that stands for "no colour" or "several colours".
inline constexpr int32_t kJovNoColor = 0x1FFFFFFF;

struct TJovCreateInfoRec {
    TJovDefaultFontRec DefaultFont;
    QIODevice* IntroImageStream = nullptr;  // the intro marker's pictures; may be empty
};

// Font at the caret or of the selection, and the fonts of the source view.
struct TJovFontInfoRec {
    QString Name;  // empty: several names in the selection
    uint8_t IsDefaultName = 0;
    int32_t Size = 0;  // points; 0: several sizes
    uint8_t IsDefaultSize = 0;
    // kJovNoColor has a non-zero top byte, so it cannot equal a 0x00BBGGRR value. Test for it
    // before splitting a colour into channels: its low three bytes are FF FF FF and would read as
    // white.
    int32_t Color = kJovNoColor;
    uint8_t Script = 0;           // 0 normal, 1 superscript, 2 subscript
    // These are bits that add up, unlike Script, which holds one of its three values. Bold with
    // underline is 1 + 4 = 5, so test with a mask and not with equality.
    uint8_t Style = 0;            // 1 bold, 2 italic, 4 underline, 8 strike-out
};

// Color and BorderColor start at 0, which is black in the 0x00BBGGRR form, while the nested Font
// starts at kJovNoColor. A caller that fills only some fields gets both kinds of default.
struct TJovEditorGutterOptionsRec {
    uint8_t AutoSize = 0;
    int32_t Color = 0;
    int32_t BorderColor = 0;
    int32_t Width = 0;  // pixels
    uint8_t Visible = 0;
    TJovFontInfoRec Font;
};

struct TJovSourceEditorOptionRec {
    TJovFontInfoRec Font;
    TJovEditorGutterOptionsRec Gutter;
    uint8_t WordWrap = 0;
};

// SetEditorOptions takes the whole record, so a caller that wants to change one switch should
// first fill it with GetEditorOptions. A fresh record carries 0 in every switch and would turn the
// others off.
struct TJovEditorOptionsRec {
    uint8_t EmoticonAutoReplace = 0;
    uint8_t CtrlClickLinks = 0;
    uint8_t ShowBookmarks = 0;
    TJovSourceEditorOptionRec SourceOptions;  // HTML source view only
};

// SaveToStream takes this record by non-const reference, so Pictures can come back filled, while
// RestoreContent only reads it. Stream is a plain pointer that starts null; set it before the call
// and keep the device alive until the call returns.
struct TJovContentSaveInfoRec {
    QIODevice* Stream = nullptr;  // the editor writes the document into it
    TJovArticlePictureArray Pictures;
};

// View modes: 1 edit, 2 print preview, 3 browser preview, 4 HTML source.
// The command sets range over the command codes 0 to 55.
using TKibEditorCommandSet = std::bitset<56>;
// The initial Mode 0 is none of the four view modes, so each entry has to be given one. The
// highest valid bit is 55: bitset::set(56) throws and operator[] with 56 is undefined. Widening
// the set changes the type, and with it the record that both sides share.
struct TKibSupportedEditModeInfoRec {
    uint8_t Mode = 0;
    TKibEditorCommandSet HiddenCommands;
    TKibEditorCommandSet DisabledCommands;
};
using TKibSupportedEditModeInfoArray = QList<TKibSupportedEditModeInfoRec>;

// OnDropFiles passes the array by reference, which is how the marks in Taken get back to the
// editor. A handler must therefore change the entries in place and not a copy of them.
struct TJovDragDropFilesRec {
    QString FileName;
    uint8_t Taken = 0;  // the host sets 1 for every file it handled itself
};
using TJovDragDropFilesArray = QList<TJovDragDropFilesRec>;

// A fresh editor searches anew, downward, from the caret.
struct TJovFindOptionsRec {
    // FindText and ReplaceText take this record by non-const reference, so a caller that reuses
    // one should set the fields again and not rely on their old values.
    uint8_t NewSearch = 1;
    uint8_t Direction = 1;  // 0 up, 1 down, 2 within the current range
    // Origin and Direction are independent. The defaults, 1 and 1, search down from the caret;
    // Origin 0 with Direction 1 searches down through the whole document.
    uint8_t Origin = 1;     // 0 the whole document, 1 from the caret or selection
    uint8_t WholeWord = 0;
    uint8_t MatchCase = 0;
    uint8_t ReplaceAll = 0;
};

// Find results of OnFindResult.
inline constexpr int32_t kJovFindFound = 0;
// FindText and FindNext return nothing, so these codes reach the host only through OnFindResult.
// Success is 0, so a result must be compared with kJovFindFound and not tested as a truth value.
inline constexpr int32_t kJovFindNotFound = 1;
inline constexpr int32_t kJovFindStartReached = 2;
inline constexpr int32_t kJovFindEndReached = 3;

struct TKibPrintOptionRec {
    uint8_t Layout = 0;
    QString ArticleTitle;
    TDateTime ArticleDateTime = NoDateTime;
    bool IncludePageNumber = false;
    int32_t StartFromPage = 0;
    // Take two articles of three and two pages, numbered from 1. With 0 the second article's pages
    // are 4 and 5; with 1 they are 1 and 2.
    uint8_t Continuity = 0;  // 0 numbers continue across articles, 1 they restart
    uint8_t PageNumberPosition = 0;
    uint8_t PageNumberFormat = 0;  // 0 the number alone, 1 the word Page and the number
    int32_t PrinterIndex = 0;
    // The range has a flag of its own, which starts false. Filling in FromPage and ToPage without
    // setting it leaves the record saying that no range is wanted.
    bool PrintRange = false;
    int32_t FromPage = 0;
    int32_t ToPage = 0;
    int32_t NumberOfCopies = 0;
    bool Collate = false;
};

// The HTML editor answers its source view too.
struct TJovEditViewContainerRec {
    QWidget* EditContainer = nullptr;
    QWidget* SourceContainer = nullptr;
    QWidget* HostContainer = nullptr;
};
// Answers TJovEditViewContainerRec field by field: edit, source, host. The pointers are plain and
// start null, so check each one before using it.
struct TJovEditViewHandlesRec {
    QWidget* EditView = nullptr;
    QWidget* SourceView = nullptr;
    QWidget* HostView = nullptr;
};

// First byte: 0 not in a table, 1 in a table, 15 in a cell; second byte the
// vertical alignment, third byte the horizontal one (HTML editor only).
using TJovTableCellState = std::array<uint8_t, 3>;

// Height stands before Width, so a positional initialiser reads { address, 300, 400 } for a movie
// 400 wide and 300 high. Both are int32_t, and the compiler cannot notice a swap.
struct TJovFlashMovieRec {
    QString Address;
    int32_t Height = 0;
    int32_t Width = 0;
};

struct TJovCaretPosRec {
    int32_t Line = 0;
    int32_t Column = 0;
    // With ListKind 0 the caret is in no list, and ListStyle then has nothing to describe.
    int32_t ListKind = 0;  // 0 none, 1 bulleted, 2 numbered
    int32_t ListStyle = 0;
};

using TJovOnCaretMoveEvent = std::function<void(TJovCaretPosRec& position)>;
using TJovOnFontChangeEvent = std::function<void(TJovFontInfoRec& font)>;
using TJovOnParagraphChangeEvent = std::function<void(uint8_t& alignment)>;
using TJovOnGetPictureByIdEvent =
    std::function<void(int32_t key, bool& found, TJovArticlePictureRec& picture)>;
using TJovOnGetPictureBySourceEvent = std::function<void(
    const QString& source, int32_t kind, TJovArticlePictureRec& picture, bool& found)>;
using TJovOnGetPictureByStoreIdEvent =
    std::function<void(int32_t storeId, bool& found, TJovArticlePictureRec& picture)>;
using TJovOnGetPictureByFileEvent = std::function<void(
    const QString& fileName, int32_t& result, int32_t kind, TJovArticlePictureRec& picture)>;
using TJovOnGetNextPictureNumberEvent = std::function<void(int32_t& number)>;
using TJovOnGetPlaceholderPictureEvent = std::function<void(int32_t kind, QString& fileName)>;
using TJovOnEmoticonReplacedEvent = std::function<void(const QString& shortcut, int32_t kind)>;
using TJovOnGetEmoticonByTagEvent =
    std::function<void(const QString& id, IPtr<IJovEmoticonInfo>& emoticon)>;
using TJovOnGetEmoticonURLEvent = std::function<void(const QString& id, QString& address)>;
using TJovOnIsEmoticonShortcutEvent = std::function<void(QChar lastTyped, bool& isShortcut)>;
using TJovOnGetEmoticonByShortcutEvent =
    std::function<void(const QString& text, bool& found, IPtr<IJovEmoticonInfo>& emoticon)>;
using TJovOnChangeEvent = std::function<void(QObject* sender, int32_t reserved)>;
using TJovOnEnterEvent = std::function<void()>;
using TJovOnExitEvent = std::function<void(QObject* sender)>;
using TJovOnContextMenuEvent = std::function<void(uint8_t contextKind, int32_t x, int32_t y)>;
using TJovOnStateChangeEvent = std::function<void(uint8_t contextKind)>;
using TJovOnSourceViewNotifyEvent = std::function<void(int32_t first, int32_t second)>;
using TJovOnLinkHintEvent =
    std::function<void(const QString& address, uint8_t linkKind, bool ctrlClick)>;
using TJovOnLinkLeaveEvent = std::function<void()>;
using TJovOnSelectionFontChangeEvent =
    std::function<void(bool hasSelection, TJovFontInfoRec& font)>;
using TJovOnGetPictureSizeEvent =
    std::function<void(const QString& fileName, int32_t& width, int32_t& height)>;
using TJovOnReservedEventEvent = std::function<void()>;
using TJovOnFindResultEvent = std::function<void(int32_t result)>;
using TJovOnReplaceResultEvent = std::function<void(int32_t count)>;
using TJovOnProcessHTMLEvent = std::function<void(int32_t mode, QString& html, int32_t third)>;
using TJovOnDropFilesEvent = std::function<void(TJovDragDropFilesArray& files)>;
using TJovOnPastePictureFileEvent = std::function<void(const QString& fileName, QString& result)>;
using TJovOnGetPictureFileNameEvent = std::function<void(const QString& source, QString& fileName)>;
using TJovOnPreviewPageChangeEvent = std::function<void(int32_t page, int32_t pageCount)>;
using TJovOnGetVideoHTMLEvent =
    std::function<void(const QString& address, int32_t height, QString& html, int32_t width)>;

// UI thread only (both editors are widgets); its events fire on the UI thread. An operation an
// editor cannot perform does nothing and answers neutrally; stream and file failures are reported
// by the operation's result, nothing raises across the library boundary.
struct IJovEditor : IInterface {
    // The id stands for exactly this list of methods. Inserting, moving or retyping one shifts or
    // changes the entries that an already built library is called through, so a changed list needs
    // a new id.
    static constexpr TGUID IID = TGUID::Literal("{AC4B17F5-B82D-4D4F-BB47-7448F24398DB}");

    virtual void Initialize(const TJovCreateInfoRec& info) = 0;
    virtual void Prepare() = 0;
    // Since nothing raises across the boundary, a returned value is often the only sign that an
    // operation failed; [[nodiscard]] makes the compiler warn when a caller drops it.
    [[nodiscard]] virtual bool IsAvailable(uint8_t kind) = 0;
    [[nodiscard]] virtual QWidget* ShowEditView(QWidget* container) = 0;
    // Takes a separate container for each view, where ShowEditView takes a single one and returns
    // a single widget.
    [[nodiscard]] virtual TJovEditViewHandlesRec ShowEditViewEx(
        const TJovEditViewContainerRec& container) = 0;
    virtual void UpdateViewSize() = 0;
    [[nodiscard]] virtual QWidget* GetViewHandle() = 0;
    [[nodiscard]] virtual bool IsFocused() = 0;
    [[nodiscard]] virtual bool HasPictures() = 0;
    virtual void SetFocus() = 0;
    virtual void ClosePopups() = 0;
    // A separate entry in the method order from ClosePopups. Folding the two into one would move
    // each later method up by one place.
    virtual void ClosePopups2() = 0;
    virtual void SetEditMode(bool value) = 0;
    virtual void ClearSelection() = 0;
    virtual void MoveCaret(uint8_t edge) = 0;
    virtual void SetHostContainer(QWidget* host) = 0;
    [[nodiscard]] virtual int32_t GetEditorType() = 0;
    [[nodiscard]] virtual TKibSupportedEditModeInfoArray GetSupportedEditModes() = 0;
    // The type admits any byte, so the host should choose from the modes that
    // GetSupportedEditModes lists. By the rule above, a mode the editor cannot show does nothing,
    // and this call has no result to tell so.
    virtual void SetViewMode(uint8_t mode) = 0;
    // The markup does not come back to the caller as text: the arguments are read-only and the
    // result is only success or failure. For text in memory there is GetSelectedHTML.
    [[nodiscard]] virtual bool GetHTML(const QString& fileName, uint32_t options) = 0;
    [[nodiscard]] virtual bool GetPublishHTML(const QString& introFile, const QString& moreFile,
                                              bool plainExport) = 0;
    // The editor makes both streams; the caller owns them. False without an
    // intro marker, and then the streams are left as they were.
    [[nodiscard]] virtual bool GetIntroStreams(std::unique_ptr<QIODevice>& intro,
                                               std::unique_ptr<QIODevice>& more) = 0;
    virtual void SaveToStream(TJovContentSaveInfoRec& info) = 0;
    virtual void RestoreContent(bool apply, const TJovContentSaveInfoRec& info) = 0;
    // The picture list is a non-const reference, so the editor can change it. Pass a copy if the
    // original list is still needed as it was.
    virtual void SaveToHTMLFile(const QString& fileName, bool plain,
                                TJovArticlePictureArray& pictures) = 0;
    virtual void SaveContentToStream(QIODevice* stream) = 0;
    virtual void GetPlainText(QString& text) = 0;
    // The outcome arrives in the third argument, not as a return value, so [[nodiscard]] cannot
    // remind the caller to look at it. Initialise the variable before the call.
    virtual void SaveContentToImage(const QString& fileName, int32_t width, uint8_t& result,
                                    bool flag) = 0;
    virtual void SaveTextToStream(QIODevice* stream) = 0;
    virtual void GetDocumentText(QString& text) = 0;
    virtual void LoadFromStream(QIODevice* stream, bool editable) = 0;
    virtual void LoadFromHTMLParts(const QString& introFile, const QString& moreFile,
                                   const TJovArticlePictureArray& pictures) = 0;
    // Takes the markup itself, while LoadFromHTMLWithPictures takes the name of a file. Both
    // parameters are QString, so passing one for the other compiles without complaint.
    virtual void LoadFromHTML(const QString& html) = 0;
    virtual void Clear() = 0;
    virtual void LoadFromHTMLWithPictures(const QString& fileName,
                                          const TJovArticlePictureArray& pictures) = 0;
    [[nodiscard]] virtual bool ImportFile(const QString& fileName, uint8_t kind,
                                          bool clearFirst) = 0;
    [[nodiscard]] virtual bool ExportToFile(const QString& fileName, uint8_t kind,
                                            bool selectionOnly, const QString& title) = 0;
    [[nodiscard]] virtual bool CanUndo() = 0;
    [[nodiscard]] virtual bool CanRedo() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    [[nodiscard]] virtual int32_t PrintDocument(const TKibPrintOptionRec& options,
                                                bool showDialog) = 0;
    [[nodiscard]] virtual int32_t GetPreviewPageCount() = 0;
    [[nodiscard]] virtual int32_t PreviewGoToPage(uint8_t kind, int32_t page) = 0;
    // First of the preview calls that ClosePrintPreview ends. The parent widget stays the caller's
    // and has to outlive the preview shown in it.
    virtual void CreatePrintPreview(QWidget* parent) = 0;
    virtual void ClosePrintPreview() = 0;
    [[nodiscard]] virtual int32_t PreparePrintPreview(const TKibPrintOptionRec& options) = 0;
    // Height comes first: an area 800 wide and 600 high is SetPreviewSize(600, 800).
    virtual void SetPreviewSize(int32_t height, int32_t width) = 0;
    virtual void SetPreviewZoom(uint8_t kind, int32_t percent) = 0;
    virtual void CutToClipboard() = 0;
    virtual void CopyToClipboard() = 0;
    virtual void PasteFromClipboard() = 0;
    virtual void SetAllCaps(bool value) = 0;
    // Red sits in the lowest byte. Red 255, green 128, blue 0 gives 0x000080FF. Qt's QRgb has red
    // and blue the other way round, so a QRgb value must be converted and not passed as it is.
    virtual void SetFontColor(int32_t color) = 0;
    virtual void SetHighlightColor(int32_t color) = 0;
    virtual void SetFontName(const QString& name) = 0;
    // Whole points only: a size such as 10.5 cannot be passed, and TJovFontInfoRec::Size cannot
    // report it either.
    virtual void SetFontSize(int32_t size) = 0;
    virtual void ClearFormatting() = 0;
    virtual void UpdateFontList() = 0;
    virtual void UpdateFontSizes() = 0;
    virtual void IncreaseFontSize() = 0;
    virtual void DecreaseFontSize() = 0;
    // Sets a state and does not toggle it, so a toolbar button has to know the current one. With
    // Style 5 from OnFontChange, 5 & 1 is non-zero, the text is bold, and the button calls
    // SetBold(false).
    virtual void SetBold(bool value) = 0;
    virtual void SetItalic(bool value) = 0;
    virtual void SetUnderline(bool value) = 0;
    virtual void SetStrikeOut(bool value) = 0;
    // TJovFontInfoRec::Script holds a single value, so superscript and subscript cannot both be
    // reported for the same text.
    virtual void SetSuperScript(bool value) = 0;
    virtual void SetSubScript(bool value) = 0;
    virtual void ShowFontDialog() = 0;
    virtual void InsertDate() = 0;
    virtual void InsertTime() = 0;
    virtual void InsertDateTime() = 0;
    virtual void InsertHorizontalLine() = 0;
    virtual void InsertPageBreak() = 0;
    virtual void InsertSymbol() = 0;
    virtual void InsertLineBreak() = 0;
    virtual void ShowTableDialog() = 0;
    // Rows come first: InsertTable(2, 3) asks for two rows of three columns.
    virtual void InsertTable(int32_t rows, int32_t columns) = 0;
    virtual void TableInsertColumnLeft() = 0;
    virtual void TableInsertColumnRight() = 0;
    virtual void TableInsertRowAbove() = 0;
    virtual void TableInsertRowBelow() = 0;
    virtual void TableDeleteColumns() = 0;
    virtual void TableDeleteRows() = 0;
    virtual void TableMergeCells() = 0;
    virtual void TableSplitCells() = 0;
    // Test the first byte against 0 to learn whether the caret is in a table. Comparing it with 1
    // would miss the caret in a cell, where the byte is 15.
    virtual void GetTableCellState(TJovTableCellState& state) = 0;
    // Takes the full three-byte state although it concerns one part of it; the vertical alignment
    // is at index 1. Filling the array with GetTableCellState first and changing that byte keeps
    // the other two meaningful.
    virtual void SetCellVerticalAlignment(const TJovTableCellState& value) = 0;
    virtual void AlignLeft() = 0;
    virtual void AlignCenter() = 0;
    virtual void AlignRight() = 0;
    virtual void AlignJustify() = 0;
    virtual void SetParagraphColor(int32_t color) = 0;
    virtual void SetBlockColor(int32_t color) = 0;
    virtual void ApplyBlockQuote() = 0;
    virtual void ShowParagraphDialog() = 0;
    virtual void ShowParagraphBorderDialog() = 0;
    virtual void ToggleBullets() = 0;
    virtual void ToggleNumbering() = 0;
    virtual void ShowListDialog() = 0;
    virtual void DecreaseIndent() = 0;
    virtual void IncreaseIndent() = 0;
    [[nodiscard]] virtual int32_t GetParagraphCount() = 0;
    virtual void ShowSpellingDialog() = 0;
    [[nodiscard]] virtual bool ShowThesaurus() = 0;
    virtual void GetMisspelledWord(QString& word, QStringList& suggestions) = 0;
    virtual void AddToDictionary(const QString& word) = 0;
    virtual void IgnoreWord(const QString& word) = 0;
    virtual void FindText(const QString& text, TJovFindOptionsRec& options) = 0;
    // Has no parameters, so it depends on the search that FindText set up; call FindText first.
    // The outcome comes through OnFindResult, so that handler must be stored before either call.
    virtual void FindNext() = 0;
    // Returns no count; the number of replacements is what OnReplaceResult carries. The text to
    // find comes before its replacement, and both are QString.
    virtual void ReplaceText(const QString& findText, const QString& replaceText,
                             TJovFindOptionsRec& options) = 0;
    virtual void SelectAll() = 0;
    virtual void UpdatePictureFile(const QString& oldSource, const QString& newFile) = 0;
    virtual void GetSelectedText(QString& text) = 0;
    virtual void InsertText(const QString& text, bool lineBreakFirst) = 0;
    virtual void InsertFormattedText(const QString& text, const TJovFontInfoRec& font,
                                     bool lineBreakFirst) = 0;
    virtual void ReplaceWordAtCaret(const QString& text, bool flag) = 0;
    virtual void SetReadOnly(bool value) = 0;
    virtual void SelectIntro() = 0;
    virtual void InsertIntroMarker() = 0;
    [[nodiscard]] virtual bool RemoveIntroMarker() = 0;
    [[nodiscard]] virtual bool ToggleIntroMarker() = 0;
    // Lets the host ask before calling GetIntroStreams, which fails when there is no marker.
    [[nodiscard]] virtual bool HasIntroMarker() = 0;
    // Read the record only when the result is true. GetPictureAtCaret and GetBookmarkAtCaret
    // follow the same pattern.
    [[nodiscard]] virtual bool GetHyperlinkAtCaret(TJovHyperlinkInfoRec& link) = 0;
    virtual void InsertHyperlink(const TJovHyperlinkInfoRec& link) = 0;
    virtual void RemoveHyperlink() = 0;
    [[nodiscard]] virtual bool GetPictureAtCaret(TJovArticlePictureRec& picture) = 0;
    // Holds a place in the method order. Removing it would make callers reach the wrong entry for
    // InsertPicture and everything after it.
    virtual void Reserved130() = 0;
    virtual void InsertPicture(const TJovArticlePictureRec& picture, bool select) = 0;
    virtual void ReplacePicture(const TJovArticlePictureRec& picture) = 0;
    virtual void InsertEmoticon(const IPtr<IJovEmoticonInfo>& emoticon) = 0;
    virtual void InsertFlashMovie(const TJovFlashMovieRec& movie) = 0;
    virtual void GetSelectedHTML(QString& html) = 0;
    virtual void InsertEmbeddedHTML(const QString& html, bool flag) = 0;
    [[nodiscard]] virtual bool GetBookmarkAtCaret(QString& name) = 0;
    virtual void InsertBookmark(const QString& name) = 0;
    // Bookmarks are known by name alone, with no other handle. After a rename, a host that still
    // holds the old name must replace it before calling GoToBookmark or DeleteBookmark.
    virtual void RenameBookmark(const QString& oldName, const QString& newName) = 0;
    virtual void DeleteBookmark(const QString& name) = 0;
    virtual void GoToBookmark(const QString& name) = 0;
    virtual void GetBookmarks(QStringList& names) = 0;
    virtual void GetEditorOptions(TJovEditorOptionsRec& options) = 0;
    virtual void SetEditorOptions(const TJovEditorOptionsRec& options) = 0;
    virtual void GetDefaultFont(TJovDefaultFontRec& font) = 0;
    virtual void SetDefaultFont(const TJovDefaultFontRec& font) = 0;
    // The editor keeps the stream.
    [[nodiscard]] virtual QIODevice* GetIntroImageStream() = 0;
    // The plain pointer transfers no ownership by its type, unlike the unique_ptr pair of
    // GetIntroStreams. Whoever gets it back from GetIntroImageStream must not delete it.
    virtual void SetIntroImageStream(QIODevice* stream) = 0;
    // This and the next two setters each change one switch that TJovEditorOptionsRec also carries,
    // without the need to read and write the whole record.
    virtual void SetEmoticonAutoReplace(bool value) = 0;
    virtual void SetCtrlClickLinks(bool value) = 0;
    virtual void SetShowBookmarks(bool value) = 0;

    // Event accessors: the getter hands back exactly what the setter stored;
    // an empty handler switches the event off.
    virtual void GetOnCaretMove(TJovOnCaretMoveEvent& handler) = 0;
    // There is one handler for each event, so a second call replaces the first. To add to a
    // handler, fetch the old one with the getter and call it from the new one. Whatever a handler
    // captures must stay alive until the handler is replaced or emptied.
    virtual void SetOnCaretMove(TJovOnCaretMoveEvent handler) = 0;
    virtual void GetOnFontChange(TJovOnFontChangeEvent& handler) = 0;
    virtual void SetOnFontChange(TJovOnFontChangeEvent handler) = 0;
    virtual void GetOnParagraphChange(TJovOnParagraphChangeEvent& handler) = 0;
    virtual void SetOnParagraphChange(TJovOnParagraphChangeEvent handler) = 0;
    virtual void GetOnGetPictureById(TJovOnGetPictureByIdEvent& handler) = 0;
    // With this event switched off, nobody writes to found or picture, so the editor must give
    // such reference arguments a defined value before it raises a question.
    virtual void SetOnGetPictureById(TJovOnGetPictureByIdEvent handler) = 0;
    virtual void GetOnGetPictureBySource(TJovOnGetPictureBySourceEvent& handler) = 0;
    virtual void SetOnGetPictureBySource(TJovOnGetPictureBySourceEvent handler) = 0;
    virtual void GetOnGetPictureByStoreId(TJovOnGetPictureByStoreIdEvent& handler) = 0;
    virtual void SetOnGetPictureByStoreId(TJovOnGetPictureByStoreIdEvent handler) = 0;
    virtual void GetOnGetPictureByFile(TJovOnGetPictureByFileEvent& handler) = 0;
    // Differs from the other picture lookups: the outcome is an int32_t and not a bool, and it
    // stands before kind. In the lookup by source, found comes last. Check the parameter order
    // when sharing code between these handlers.
    virtual void SetOnGetPictureByFile(TJovOnGetPictureByFileEvent handler) = 0;
    virtual void GetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent& handler) = 0;
    virtual void SetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent handler) = 0;
    virtual void GetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent& handler) = 0;
    virtual void SetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent handler) = 0;
    virtual void GetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent& handler) = 0;
    virtual void SetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent handler) = 0;
    virtual void GetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent& handler) = 0;
    virtual void SetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent handler) = 0;
    virtual void GetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent& handler) = 0;
    virtual void SetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent handler) = 0;
    virtual void GetOnIsEmoticonShortcut(TJovOnIsEmoticonShortcutEvent& handler) = 0;
    // Receives only the last character typed; the lookup by shortcut is the event that receives
    // the text and can return an emoticon.
    virtual void SetOnIsEmoticonShortcut(TJovOnIsEmoticonShortcutEvent handler) = 0;
    virtual void GetOnGetEmoticonByShortcut(TJovOnGetEmoticonByShortcutEvent& handler) = 0;
    virtual void SetOnGetEmoticonByShortcut(TJovOnGetEmoticonByShortcutEvent handler) = 0;
    virtual void GetOnChange(TJovOnChangeEvent& handler) = 0;
    virtual void SetOnChange(TJovOnChangeEvent handler) = 0;
    virtual void GetOnEnter(TJovOnEnterEvent& handler) = 0;
    virtual void SetOnEnter(TJovOnEnterEvent handler) = 0;
    virtual void GetOnExit(TJovOnExitEvent& handler) = 0;
    virtual void SetOnExit(TJovOnExitEvent handler) = 0;
    virtual void GetOnContextMenu(TJovOnContextMenuEvent& handler) = 0;
    virtual void SetOnContextMenu(TJovOnContextMenuEvent handler) = 0;
    virtual void GetOnStateChange(TJovOnStateChangeEvent& handler) = 0;
    virtual void SetOnStateChange(TJovOnStateChangeEvent handler) = 0;
    virtual void GetOnSourceViewNotify(TJovOnSourceViewNotifyEvent& handler) = 0;
    virtual void SetOnSourceViewNotify(TJovOnSourceViewNotifyEvent handler) = 0;
    virtual void GetOnLinkHint(TJovOnLinkHintEvent& handler) = 0;
    virtual void SetOnLinkHint(TJovOnLinkHintEvent handler) = 0;
    virtual void GetOnLinkLeave(TJovOnLinkLeaveEvent& handler) = 0;
    virtual void SetOnLinkLeave(TJovOnLinkLeaveEvent handler) = 0;
    virtual void GetOnSelectionFontChange(TJovOnSelectionFontChangeEvent& handler) = 0;
    virtual void SetOnSelectionFontChange(TJovOnSelectionFontChangeEvent handler) = 0;
    virtual void GetOnGetPictureSize(TJovOnGetPictureSizeEvent& handler) = 0;
    // Width comes before height here, the reverse of SetPreviewSize and TJovFlashMovieRec.
    virtual void SetOnGetPictureSize(TJovOnGetPictureSizeEvent handler) = 0;
    virtual void GetOnReservedEvent(TJovOnReservedEventEvent& handler) = 0;
    virtual void SetOnReservedEvent(TJovOnReservedEventEvent handler) = 0;
    virtual void GetOnFindResult(TJovOnFindResultEvent& handler) = 0;
    virtual void SetOnFindResult(TJovOnFindResultEvent handler) = 0;
    virtual void GetOnReplaceResult(TJovOnReplaceResultEvent& handler) = 0;
    virtual void SetOnReplaceResult(TJovOnReplaceResultEvent handler) = 0;
    virtual void GetOnProcessHTML(TJovOnProcessHTMLEvent& handler) = 0;
    // The markup is passed by reference, so a handler can rewrite it in place, and what it leaves
    // there is what the editor gets back.
    virtual void SetOnProcessHTML(TJovOnProcessHTMLEvent handler) = 0;
    virtual void GetOnDropFiles(TJovOnDropFilesEvent& handler) = 0;
    virtual void SetOnDropFiles(TJovOnDropFilesEvent handler) = 0;
    virtual void GetOnPastePictureFile(TJovOnPastePictureFileEvent& handler) = 0;
    virtual void SetOnPastePictureFile(TJovOnPastePictureFileEvent handler) = 0;
    virtual void GetOnGetPictureFileName(TJovOnGetPictureFileNameEvent& handler) = 0;
    virtual void SetOnGetPictureFileName(TJovOnGetPictureFileNameEvent handler) = 0;
    virtual void GetOnPreviewPageChange(TJovOnPreviewPageChangeEvent& handler) = 0;
    virtual void SetOnPreviewPageChange(TJovOnPreviewPageChangeEvent handler) = 0;
    virtual void GetOnGetVideoHTML(TJovOnGetVideoHTMLEvent& handler) = 0;
    // The html result stands between height and width, so a handler written with the two sizes
    // side by side does not match the type.
    virtual void SetOnGetVideoHTML(TJovOnGetVideoHTMLEvent handler) = 0;

protected:
    // Protected, so delete on an IJovEditor pointer does not compile and a holder cannot destroy
    // the editor that way. It is also not virtual: a virtual destructor declared here could add
    // entries to the method table and break the agreed order.
    ~IJovEditor() = default;
};
