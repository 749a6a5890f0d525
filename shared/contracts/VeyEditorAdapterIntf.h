/*
 * Lets the HTML editor drive a view without knowing its concrete class, and lets the view report
 * back. Commands and queries go through IVeyEditorAdapter, while events travel the other way
 * through std::function handlers that the editor installs with the SetOn methods. Small records
 * carry the data in both directions, such as the caret state in an event or the working folder
 * given to SetTempInfo. Some handlers are questions from the view: the emoticon and picture
 * lookups answer through reference parameters or a bool, so control returns to the view together
 * with the data it needs.
 */
#pragma once

// The contract between the HTML editor and each of its two views, the
// WYSIWYG view and the source view. Every view implements every operation;
// one it cannot perform does nothing and answers neutrally. The order of
// the operations is fixed.

#include "Interfaces.h"
#include "JovEditorIntf.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Forward declarations are enough because the interface passes both classes only as pointers. Code
// that calls into either object has to include its full header itself.
class QWidget;
class TJebEditorFindReplace;

// The working folder of an editor and the files in it.
struct TJebTempInfoRec {
    // These are plain strings that start empty. Filling or destroying the record neither creates
    // nor deletes a folder or file, so whoever sets up the folder also has to manage its lifetime.
    QString WorkFolder;
    QString PageFile;
    QString StyleFile;
    QString IntroImageFile;
    QString IntroElement;
};

// A local picture or emoticon known to the editor's photo queue.
struct TJebPhotoInfo {
    // These two numbers belong to Kind alone. They differ from the selection kinds further down,
    // where a picture is 4 and an emoticon 5, so the two sets must not be compared with each
    // other.
    static constexpr uint8_t KindEmoticon = 0;
    static constexpr uint8_t KindPicture = 1;

    // Zero is the start value, so Id does not show by itself whether a lookup filled the record;
    // the bool returned by TVeyOnFindPictureBySourceEvent does.
    int32_t Id = 0;  // store id; an emoticon's id
    int32_t ContentNumber = 0;
    QString Text;
    QString LocalFile;
    QString Name;
    QString EditAddress;
    QString SourceAddress;
    // Starts as a picture, so code that describes an emoticon must set KindEmoticon. The emoticon
    // is the zero value, which means that zeroing the record is not the same as default
    // construction.
    uint8_t Kind = KindPicture;
    uint8_t SourceKind = 0;
    // Height is declared before Width, so filling by position takes 480, 640 for a picture 640
    // wide and 480 high. Both are int32_t, and a swapped pair compiles without complaint.
    int32_t Height = 0;
    int32_t Width = 0;
    QString Shortcut;
    QString Extra;
};

// Handed to the caret handler by const reference, so a handler that needs the state later must
// copy it. The vertical position comes first: a caret 120 pixels across and 40 down, outside a
// list, is {40, 120, 0}.
struct TJebCaretInfoRec {
    int32_t CaretY = 0;
    int32_t CaretX = 0;    // client pixels
    uint8_t ListType = 0;  // 0 none, 1 bullets, 2 numbers
};

// The codes run in the same order as AlignLeft, AlignCenter, AlignRight and AlignJustify, so 3
// corresponds to AlignJustify. A default record reads as left aligned and cannot be told from one
// that was filled with left.
struct TJebParagraphInfoRec {
    uint8_t Alignment = 0;  // 0 left, 1 centre, 2 right, 3 justify
};

// Selection kinds: 0 none, 1 blocks, pictures or tables, 2 text, 3 a caret or
// a selection without text, 4 a picture, 5 an emoticon, 6 a table, 7 an
// embedded object.
using TVeyOnCaretMoveEvent = std::function<void(const TJebCaretInfoRec& caret)>;
using TVeyOnFontChangeEvent = std::function<void(const TJovFontInfoRec& font)>;
using TVeyOnParagraphChangeEvent = std::function<void(const TJebParagraphInfoRec& paragraph)>;
using TVeyOnEmoticonKeyEvent = std::function<void(QChar typed, bool& mayEndShortcut)>;
using TVeyOnFindEmoticonEvent = std::function<void(const QString& textBeforeCaret, bool& found,
                                                   IPtr<IJovEmoticonInfo>& emoticon)>;
using TVeyOnNotifyEvent = std::function<void()>;
using TVeyOnContextMenuEvent = std::function<void(uint8_t selectionKind, int32_t x, int32_t y)>;
using TVeyOnStateChangeEvent = std::function<void(uint8_t selectionKind)>;
using TVeyOnLinkHoverEvent =
    std::function<void(const QString& address, uint8_t linkKind, bool ctrlDown)>;
using TVeyOnLeaveLinkEvent = std::function<void(int32_t, int32_t)>;
using TVeyOnSelectionFontEvent =
    std::function<void(bool hasSelection, const TJovFontInfoRec& font)>;
using TVeyOnDropFilesEvent = std::function<void(TJovDragDropFilesArray& files)>;
using TVeyOnPastePictureFileEvent = std::function<void(const QString& fileName, int32_t)>;
using TVeyOnKeyDownEvent = std::function<void(int32_t key, int32_t)>;
using TVeyOnConvertPictureEvent = std::function<void(const QString& fileName, int32_t kind)>;
using TVeyOnFindPictureBySourceEvent =
    std::function<bool(const QString& source, TJebPhotoInfo& info)>;
using TVeyOnEmoticonInsertedEvent = std::function<void(const IPtr<IJovEmoticonInfo>& emoticon)>;
using TVeyOnFindPictureByIdEvent =
    std::function<void(int32_t id, bool& found, TJovArticlePictureRec& picture)>;
using TVeyOnGetPictureSizeEvent =
    std::function<void(const QString& fileName, int32_t& height, int32_t& width)>;

// UI thread only (the views are widgets); the views' events fire on the UI thread. Nothing raises.
struct IVeyEditorAdapter : IInterface {
    // Goes with the exact order and signatures below. Calls are made through the virtual table, so
    // a change to either needs the editor and both views rebuilt together.
    static constexpr TGUID IID = TGUID::Literal("{6385FC6F-6C95-4878-A979-28BF54AFA8E4}");

    // Text answers come back through a reference parameter here and in the other text getters.
    // Pass an empty string, so that text from an earlier call cannot be mistaken for the answer.
    virtual void GetViewName(QString& name) = 0;                             // 1
    virtual void SetTempInfo(const TJebTempInfoRec& info) = 0;               // 2
    // The type of the pointer transfers no ownership, so the object has to stay alive for as long
    // as the view may use it.
    virtual void AttachFindReplace(TJebEditorFindReplace* findReplace) = 0;  // 3
    // A raw pointer does not keep the widget alive; a stored copy must be dropped once the view is
    // destroyed.
    [[nodiscard]] virtual QWidget* GetViewHandle() = 0;                      // 4
    [[nodiscard]] virtual bool IsFocused() = 0;                              // 5
    [[nodiscard]] virtual bool HasPictures() = 0;                            // 6
    // Height first, then width: a view 800 wide and 600 high is SetBounds(600, 800).
    // SetPreviewSize and the picture size handler use the same order.
    virtual void SetBounds(int32_t height, int32_t width) = 0;               // 7
    virtual void SetFocus() = 0;                                             // 8
    virtual void ClosePopups() = 0;                                          // 9
    virtual void ClosePopups2() = 0;                                         // 10
    virtual void ClearSelection() = 0;                                       // 11
    virtual void MoveCaret(int32_t where) = 0;                               // 12
    // With selectionOnly set, an empty text need not mean an empty document; there may simply be
    // nothing selected.
    virtual void GetHTML(QString& text, bool selectionOnly) = 0;             // 13
    virtual void GetPlainText(QString& text, bool selectionOnly) = 0;        // 14
    // The outcome arrives in result, so the compiler gives no warning when a caller ignores it.
    // Initialise the variable before the call, and note that it stands between two int32_t inputs,
    // pageWidth and kind.
    virtual void SaveContentToImage(const QString& fileName, int32_t pageWidth, int32_t& result,
                                    int32_t kind) = 0;  // 15
    virtual void GetDocumentText(QString& text) = 0;    // 16
    virtual void LoadHTML(const QString& html) = 0;     // 17
    virtual void NewDocument() = 0;                     // 18
    virtual void GetOpenFilter(QString& filter) = 0;    // 19
    // The answer must be looked at: false may also be the neutral reply of a view that does not
    // import files, so it does not prove that the file itself was bad.
    [[nodiscard]] virtual bool ImportFile(const QString& fileName, int32_t kind,
                                          bool replaceWhole) = 0;                       // 20
    [[nodiscard]] virtual bool InsertHTML(const QString& html, bool replaceWhole) = 0;  // 21
    virtual void GetSaveFilter(QString& filter) = 0;                                    // 22
    [[nodiscard]] virtual bool ExportFile(const QString& fileName, int32_t kind, bool selectionOnly,
                                          const QString& title) = 0;                // 23
    // Undo and Redo return nothing, so these two queries are the way to learn beforehand whether a
    // step is available, for instance to enable a button.
    [[nodiscard]] virtual bool CanUndo() = 0;                                       // 24
    [[nodiscard]] virtual bool CanRedo() = 0;                                       // 25
    virtual void Undo() = 0;                                                        // 26
    virtual void Redo() = 0;                                                        // 27
    virtual void Print() = 0;                                                       // 28
    [[nodiscard]] virtual int32_t PreviewGoToPage(int32_t kind, int32_t page) = 0;  // 29
    virtual void PrintPreview(QWidget* parent) = 0;                                 // 30
    virtual void ClosePrintPreview() = 0;                                           // 31
    virtual void PreparePrintPreview() = 0;                                         // 32
    virtual void SetPreviewSize(int32_t height, int32_t width) = 0;                 // 33
    // The percentage is a whole number: one and a half times the size is 150. Passing 1.5 would
    // compile and be cut to 1.
    virtual void SetPreviewZoom(int32_t kind, int32_t percent) = 0;                 // 34
    virtual void CutToClipboard() = 0;                                              // 35
    virtual void CopyToClipboard() = 0;                                             // 36
    virtual void PasteFromClipboard() = 0;                                          // 37
    virtual void ReloadDocument() = 0;                                              // 38
    virtual void SetAllCaps(bool on) = 0;                                           // 39
    virtual void SetFontColor(int32_t color) = 0;                                   // 40
    virtual void SetHighlightColor(int32_t color) = 0;                              // 41
    virtual void SetFontName(const QString& name) = 0;                              // 42
    // Whole points only; a size of 10.5 is silently cut to 10 by the conversion to int32_t.
    virtual void SetFontSize(int32_t points) = 0;                                   // 43
    virtual void ClearFormatting() = 0;                                             // 44
    // Returns nothing itself. What the editor learns about the font at the caret reaches it
    // through handlers such as those for font change and selection font, so these should be
    // installed first.
    virtual void RefreshFontState() = 0;                                            // 45
    virtual void RefreshParagraphState() = 0;                                       // 46
    virtual void IncreaseFontSize() = 0;                                            // 47
    virtual void DecreaseFontSize() = 0;                                            // 48
    // The bool is the wanted state and not a request to flip, so calling with true twice still
    // asks for bold. A button that toggles has to work out the new state from the last reported
    // font.
    virtual void SetBold(bool on) = 0;                                              // 49
    virtual void SetItalic(bool on) = 0;                                            // 50
    virtual void SetUnderline(bool on) = 0;                                         // 51
    virtual void SetStrikeOut(bool on) = 0;                                         // 52
    virtual void SetSuperScript(bool on) = 0;                                       // 53
    virtual void SetSubScript(bool on) = 0;                                         // 54
    virtual void ShowFontDialog() = 0;                                              // 55
    virtual void InsertDate() = 0;                                                  // 56
    virtual void InsertTime() = 0;                                                  // 57
    virtual void InsertDateTime() = 0;                                              // 58
    virtual void InsertHorizontalLine() = 0;                                        // 59
    virtual void InsertParagraph() = 0;                                             // 60
    virtual void InsertSymbol() = 0;                                                // 61
    virtual void InsertLineBreak() = 0;                                             // 62
    virtual void ShowTableDialog() = 0;                                             // 63
    // Rows come before columns: InsertTable(2, 5) asks for two rows of five cells.
    virtual void InsertTable(int32_t rows, int32_t columns) = 0;                    // 64
    virtual void TableInsertColumnLeft() = 0;                                       // 65
    virtual void TableInsertColumnRight() = 0;                                      // 66
    virtual void TableInsertRowAbove() = 0;                                         // 67
    virtual void TableInsertRowBelow() = 0;                                         // 68
    virtual void TableDeleteColumns() = 0;                                          // 69
    virtual void TableDeleteRows() = 0;                                             // 70
    virtual void TableMergeCells() = 0;                                             // 71
    virtual void TableSplitCells() = 0;                                             // 72
    virtual void GetTableState(TJovTableCellState& state) = 0;                      // 73
    // The alignment is packed into one number, unlike the paragraph codes 0 to 3, so a value from
    // TJebParagraphInfoRec must not be passed here.
    virtual void SetTableCellAlignment(int32_t packedAlignment) = 0;                // 74
    virtual void AlignLeft() = 0;                                                   // 75
    virtual void AlignCenter() = 0;                                                 // 76
    virtual void AlignRight() = 0;                                                  // 77
    virtual void AlignJustify() = 0;                                                // 78
    virtual void SetParagraphColor(int32_t color) = 0;                              // 79
    virtual void SetBlockColor(int32_t color) = 0;                                  // 80
    virtual void ToggleBlockQuote() = 0;                                            // 81
    virtual void ShowParagraphDialog() = 0;                                         // 82
    virtual void ShowBorderDialog() = 0;                                            // 83
    // Has no parameter for the wanted state, unlike SetBold, so the caller cannot insist on
    // bullets being on. ListType in the caret event tells what applies at the moment: 1 for
    // bullets, 2 for numbers, 0 for neither.
    virtual void ToggleBullets() = 0;                                               // 84
    virtual void ToggleNumbering() = 0;                                             // 85
    virtual void ShowListDialog() = 0;                                              // 86
    virtual void DecreaseIndent() = 0;                                              // 87
    virtual void IncreaseIndent() = 0;                                              // 88
    [[nodiscard]] virtual int32_t GetParagraphCount() = 0;                          // 89
    [[nodiscard]] virtual bool CheckSpelling() = 0;                                 // 90
    [[nodiscard]] virtual bool ShowThesaurus() = 0;                                 // 91
    // Use word and suggestions only when the result is true. A misspelled word may have no
    // suggestions, so an empty list is not a sign that the word is correct.
    [[nodiscard]] virtual bool GetMisspelledWordAtCaret(QString& word,
                                                        QStringList& suggestions) = 0;    // 92
    // This and the next two operations receive the word as text. A word fetched earlier with
    // GetMisspelledWordAtCaret therefore stays the right one even if the caret has moved while a
    // menu was open.
    virtual void AddWordToDictionary(const QString& word) = 0;                            // 93
    virtual void AddAutoCorrection(const QString& word, const QString& replacement) = 0;  // 94
    virtual void IgnoreWord(const QString& word) = 0;                                     // 95
    virtual void GetSelectedText(QString& text) = 0;                                      // 96
    virtual void ShowFindDialog() = 0;                                                    // 97
    virtual void ShowReplaceDialog() = 0;                                                 // 98
    virtual void SelectAll() = 0;                                                         // 99
    virtual void InsertText(const QString& text, bool newListItem) = 0;                   // 100
    // Two bools stand side by side and are easily swapped: InsertTextLine(text, true, false) asks
    // for a break but not for the end of the document.
    virtual void InsertTextLine(const QString& text, bool withBreak, bool atEnd) = 0;     // 101
    virtual void InsertFormattedText(const QString& text, const TJovFontInfoRec& font,
                                     bool newListItem) = 0;                  // 102
    // The interface has no query for this state, so an editor that needs to know it must remember
    // what it last set.
    virtual void SetReadOnly(bool on) = 0;                                   // 103
    virtual void SelectIntro() = 0;                                          // 104
    virtual void InsertIntroFlag() = 0;                                      // 105
    virtual void RemoveIntroFlag() = 0;                                      // 106
    // Changes the document as well as answering. Use HasIntroFlag when only the present state is
    // wanted.
    [[nodiscard]] virtual bool ToggleIntroFlag() = 0;                        // 107
    [[nodiscard]] virtual bool HasIntroFlag() = 0;                           // 108
    // Fill a record here, change the fields in question and pass it to ApplyLink, which takes the
    // same type. That way the fields the user did not touch keep their values; use the record only
    // after a true result.
    [[nodiscard]] virtual bool GetLinkInfo(TJovHyperlinkInfoRec& link) = 0;  // 109
    virtual void ApplyLink(const TJovHyperlinkInfoRec& link) = 0;            // 110
    virtual void RemoveLink() = 0;                                           // 111
    // The local file is returned beside the record because InsertPicture and SetPictureProperties
    // take the record alone. A caller that needs the file later has to keep it separately.
    [[nodiscard]] virtual bool GetPictureInfo(QString& localFile,
                                              TJovArticlePictureRec& picture) = 0;       // 112
    virtual void InsertPicture(const TJovArticlePictureRec& picture, bool select) = 0;   // 113
    virtual void SetPictureProperties(const TJovArticlePictureRec& picture) = 0;         // 114
    // Passed by const reference, so a view that wants the emoticon after the call must store its
    // own copy of the IPtr and not a reference to the parameter.
    virtual void InsertEmoticon(const IPtr<IJovEmoticonInfo>& emoticon) = 0;             // 115
    virtual void InsertFlashMovie(const TJovFlashMovieRec& movie) = 0;                   // 116
    // Gives a bool besides the text, which GetHTML with selectionOnly does not. Check it before
    // using html.
    [[nodiscard]] virtual bool GetSelectedHTML(QString& html) = 0;                       // 117
    virtual void InsertEmbeddedMedia(const QString& html, bool clearSelection) = 0;      // 118
    [[nodiscard]] virtual bool GetBookmarkAtCaret(QString& name) = 0;                    // 119
    virtual void InsertBookmark(const QString& name) = 0;                                // 120
    // Old name first, new name second; both are strings, so the reverse order compiles too.
    virtual void RenameBookmark(const QString& oldName, const QString& newName) = 0;     // 121
    virtual void DeleteBookmark(const QString& name) = 0;                                // 122
    virtual void GoToBookmark(const QString& name) = 0;                                  // 123
    virtual void GetBookmarks(QStringList& names) = 0;                                   // 124
    virtual void GetEditorOptions(TJovEditorOptionsRec& options) = 0;                    // 125
    // Takes the complete record. To change one option, read the present ones with GetEditorOptions
    // first, otherwise the remaining fields are sent with whatever the new record holds.
    virtual void SetEditorOptions(const TJovEditorOptionsRec& options) = 0;              // 126
    virtual void GetDefaultFont(TJovDefaultFontRec& font) = 0;                           // 127
    virtual void SetDefaultFont(const TJovDefaultFontRec& font) = 0;                     // 128
    // The getter copies the installed function into handler, so a caller can keep it, install its
    // own and put the old one back afterwards.
    virtual void GetOnCaretMove(TVeyOnCaretMoveEvent& handler) = 0;                      // 129
    // Calling an empty std::function throws std::bad_function_call, so a view has to test each
    // handler before using it to keep the promise that nothing raises. Whatever a handler captures
    // by pointer or reference must stay alive until the handler is replaced.
    virtual void SetOnCaretMove(const TVeyOnCaretMoveEvent& handler) = 0;                // 130
    virtual void GetOnFontChange(TVeyOnFontChangeEvent& handler) = 0;                    // 131
    virtual void SetOnFontChange(const TVeyOnFontChangeEvent& handler) = 0;              // 132
    virtual void GetOnParagraphChange(TVeyOnParagraphChangeEvent& handler) = 0;          // 133
    virtual void SetOnParagraphChange(const TVeyOnParagraphChangeEvent& handler) = 0;    // 134
    virtual void GetOnEmoticonKey(TVeyOnEmoticonKeyEvent& handler) = 0;                  // 135
    // Works as a pair with SetOnFindEmoticon: one typed character can be tested first, and the
    // text before the caret looked up only if that character may end a shortcut. The handler may
    // return without writing mayEndShortcut, so the view should set it to false before the call.
    virtual void SetOnEmoticonKey(const TVeyOnEmoticonKeyEvent& handler) = 0;            // 136
    virtual void GetOnFindEmoticon(TVeyOnFindEmoticonEvent& handler) = 0;                // 137
    // The emoticon counts only when found is true. Preset found to false, because the handler has
    // no other way to report a miss.
    virtual void SetOnFindEmoticon(const TVeyOnFindEmoticonEvent& handler) = 0;          // 138
    virtual void GetOnChange(TVeyOnNotifyEvent& handler) = 0;                            // 139
    // The change, enter and exit events share one type without parameters, so the compiler cannot
    // notice when a handler is installed for the wrong one.
    virtual void SetOnChange(const TVeyOnNotifyEvent& handler) = 0;                      // 140
    virtual void GetOnEnter(TVeyOnNotifyEvent& handler) = 0;                             // 141
    virtual void SetOnEnter(const TVeyOnNotifyEvent& handler) = 0;                       // 142
    virtual void GetOnExit(TVeyOnNotifyEvent& handler) = 0;                              // 143
    virtual void SetOnExit(const TVeyOnNotifyEvent& handler) = 0;                        // 144
    virtual void GetOnContextMenu(TVeyOnContextMenuEvent& handler) = 0;                  // 145
    // The kind uses the selection codes listed with the event types, such as 6 for a table. The
    // position is x and then y, the reverse of the caret record's order.
    virtual void SetOnContextMenu(const TVeyOnContextMenuEvent& handler) = 0;            // 146
    virtual void GetOnStateChange(TVeyOnStateChangeEvent& handler) = 0;                  // 147
    virtual void SetOnStateChange(const TVeyOnStateChangeEvent& handler) = 0;            // 148
    virtual void GetOnLinkHover(TVeyOnLinkHoverEvent& handler) = 0;                      // 149
    virtual void SetOnLinkHover(const TVeyOnLinkHoverEvent& handler) = 0;                // 150
    virtual void GetOnLeaveLink(TVeyOnLeaveLinkEvent& handler) = 0;                      // 151
    virtual void SetOnLeaveLink(const TVeyOnLeaveLinkEvent& handler) = 0;                // 152
    virtual void GetOnSelectionFont(TVeyOnSelectionFontEvent& handler) = 0;              // 153
    virtual void SetOnSelectionFont(const TVeyOnSelectionFontEvent& handler) = 0;        // 154
    virtual void GetOnDropFiles(TVeyOnDropFilesEvent& handler) = 0;                      // 155
    // The list is passed by non-const reference, so a handler can alter it, and the view sees
    // those changes when the handler returns.
    virtual void SetOnDropFiles(const TVeyOnDropFilesEvent& handler) = 0;                // 156
    virtual void GetOnPastePictureFile(TVeyOnPastePictureFileEvent& handler) = 0;        // 157
    virtual void SetOnPastePictureFile(const TVeyOnPastePictureFileEvent& handler) = 0;  // 158
    // There is no matching getter, so a caller that replaces this handler cannot read the previous
    // one and restore it. The same goes for the two picture lookups and the emoticon-inserted
    // event.
    virtual void SetOnKeyDown(const TVeyOnKeyDownEvent& handler) = 0;                    // 159
    virtual void GetOnConvertPicture(TVeyOnConvertPictureEvent& handler) = 0;            // 160
    virtual void SetOnConvertPicture(const TVeyOnConvertPictureEvent& handler) = 0;      // 161
    // This handler answers with its return value, whereas the lookup by id reports through found.
    // Without a handler installed, the view has to treat the picture as unknown.
    virtual void SetOnFindPictureBySource(
        const TVeyOnFindPictureBySourceEvent& handler) = 0;                              // 162
    virtual void SetOnEmoticonInserted(const TVeyOnEmoticonInsertedEvent& handler) = 0;  // 163
    virtual void SetOnFindPictureById(const TVeyOnFindPictureByIdEvent& handler) = 0;    // 164
    // The handler returns nothing, so only the two numbers can show a failure. Start both at 0, a
    // size that no real picture has.
    virtual void SetOnGetPictureSize(const TVeyOnGetPictureSizeEvent& handler) = 0;      // 165
    // The getter follows its setter here, the other way round from the pairs above. Sorting the
    // two would exchange their places in the virtual table.
    virtual void GetOnGetPictureSize(TVeyOnGetPictureSizeEvent& handler) = 0;            // 166
    // Pure virtual like the others, so each view must define it although it takes and returns
    // nothing.
    virtual void Reserved() = 0;                                                         // 167
};
