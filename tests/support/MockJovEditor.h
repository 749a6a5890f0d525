/*
 * Stands in for the content editor in tests of the code that hosts it, with two separate
 * mechanisms. Commands and queries are GoogleMock methods, so a test sets expectations and answers
 * on them. Events are plain getter and setter pairs written by a macro: the setter logs its name
 * and stores the handler in a public member, which the test then calls to play the editor's part.
 * Neither side drives the other, so a mocked command fires no event and changes no state unless a
 * test gives it an action. The macro is undefined at the end to keep it out of including files.
 */
#pragma once

// A GoogleMock content editor. Event setters store their handler, so a test
// can fire what the host connected (Fire...) and see what it set. They are
// plain functions: mocked, they made this the slowest unit of the build.

#include "JovEditorIntf.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

// An event's getter and its logged setter, the handler kept in its member.
#define MOCK_JOV_EVENT(Name)                                              \
    void GetOn##Name(TJovOn##Name##Event& h) override { h = On##Name; } \
    void SetOn##Name(TJovOn##Name##Event h) override {                  \
        SetterLog.push_back("SetOn" #Name);                              \
        On##Name = std::move(h);                                         \
    }

// Without an action, a mocked method returns the default for its type: false, 0, a null pointer or
// a default-constructed value. Host code that needs more must be given it with ON_CALL or
// EXPECT_CALL.
class TMockJovEditor : public TInterfacedObjectOf<IJovEditor> {
public:
    // The handlers the host set, and the order of the setter calls.
    TJovOnCaretMoveEvent OnCaretMove;
    // The macro builds the member name from On and the event name, so a new event needs both a
    // member here and a macro line below.
    TJovOnFontChangeEvent OnFontChange;
    TJovOnParagraphChangeEvent OnParagraphChange;
    TJovOnGetPictureByIdEvent OnGetPictureById;
    TJovOnGetPictureBySourceEvent OnGetPictureBySource;
    TJovOnGetPictureByStoreIdEvent OnGetPictureByStoreId;
    TJovOnGetPictureByFileEvent OnGetPictureByFile;
    TJovOnGetNextPictureNumberEvent OnGetNextPictureNumber;
    TJovOnGetPlaceholderPictureEvent OnGetPlaceholderPicture;
    TJovOnEmoticonReplacedEvent OnEmoticonReplaced;
    TJovOnGetEmoticonByTagEvent OnGetEmoticonByTag;
    TJovOnGetEmoticonURLEvent OnGetEmoticonURL;
    TJovOnIsEmoticonShortcutEvent OnIsEmoticonShortcut;
    TJovOnGetEmoticonByShortcutEvent OnGetEmoticonByShortcut;
    TJovOnChangeEvent OnChange;
    TJovOnEnterEvent OnEnter;
    TJovOnExitEvent OnExit;
    TJovOnContextMenuEvent OnContextMenu;
    TJovOnStateChangeEvent OnStateChange;
    TJovOnSourceViewNotifyEvent OnSourceViewNotify;
    TJovOnLinkHintEvent OnLinkHint;
    TJovOnLinkLeaveEvent OnLinkLeave;
    TJovOnSelectionFontChangeEvent OnSelectionFontChange;
    TJovOnGetPictureSizeEvent OnGetPictureSize;
    // The doubled ending is right: the event is called ReservedEvent and the macro adds Event to
    // form the type name.
    TJovOnReservedEventEvent OnReservedEvent;
    TJovOnFindResultEvent OnFindResult;
    TJovOnReplaceResultEvent OnReplaceResult;
    TJovOnProcessHTMLEvent OnProcessHTML;
    TJovOnDropFilesEvent OnDropFiles;
    TJovOnPastePictureFileEvent OnPastePictureFile;
    TJovOnGetPictureFileNameEvent OnGetPictureFileName;
    TJovOnPreviewPageChangeEvent OnPreviewPageChange;
    TJovOnGetVideoHTMLEvent OnGetVideoHTML;
    // Entries look like "SetOnCaretMove" and are only appended, so setting a handler twice logs it
    // twice. Getters and mocked setters such as SetBold leave no entry.
    std::vector<std::string> SetterLog;

    // The override on every mock ties it to IJovEditor: a signature changed there stops the build
    // instead of leaving an unrelated method here.
    MOCK_METHOD(void, Initialize, (const TJovCreateInfoRec&), (override));
    MOCK_METHOD(void, Prepare, (), (override));
    MOCK_METHOD(bool, IsAvailable, (uint8_t), (override));
    // Returns null by default, so a test whose host code uses the view must return a widget of its
    // own.
    MOCK_METHOD(QWidget*, ShowEditView, (QWidget*), (override));
    MOCK_METHOD(TJovEditViewHandlesRec, ShowEditViewEx, (const TJovEditViewContainerRec&),
                (override));
    MOCK_METHOD(void, UpdateViewSize, (), (override));
    MOCK_METHOD(QWidget*, GetViewHandle, (), (override));
    MOCK_METHOD(bool, IsFocused, (), (override));
    MOCK_METHOD(bool, HasPictures, (), (override));
    MOCK_METHOD(void, SetFocus, (), (override));
    // No two mocked methods share a name, so EXPECT_CALL can name one without an argument list.
    MOCK_METHOD(void, ClosePopups, (), (override));
    MOCK_METHOD(void, ClosePopups2, (), (override));
    MOCK_METHOD(void, SetEditMode, (bool), (override));
    MOCK_METHOD(void, ClearSelection, (), (override));
    MOCK_METHOD(void, MoveCaret, (uint8_t), (override));
    MOCK_METHOD(void, SetHostContainer, (QWidget*), (override));
    MOCK_METHOD(int32_t, GetEditorType, (), (override));
    MOCK_METHOD(TKibSupportedEditModeInfoArray, GetSupportedEditModes, (), (override));
    MOCK_METHOD(void, SetViewMode, (uint8_t), (override));
    MOCK_METHOD(bool, GetHTML, (const QString&, uint32_t), (override));
    MOCK_METHOD(bool, GetPublishHTML, (const QString&, const QString&, bool), (override));
    // Both streams are handed out through the caller's pointers. An action has to assign them and
    // return true; the default returns false and leaves them as they were.
    MOCK_METHOD(bool, GetIntroStreams, (std::unique_ptr<QIODevice>&, std::unique_ptr<QIODevice>&),
                (override));
    // The record is passed by non-const reference, so an action can fill it, for example with
    // SetArgReferee<0>. By default the caller's record stays unchanged.
    MOCK_METHOD(void, SaveToStream, (TJovContentSaveInfoRec&), (override));
    MOCK_METHOD(void, RestoreContent, (bool, const TJovContentSaveInfoRec&), (override));
    // The picture array is an output here, while the load methods below take it as const input.
    MOCK_METHOD(void, SaveToHTMLFile, (const QString&, bool, TJovArticlePictureArray&), (override));
    // The default writes nothing to the device. A test that needs saved content must write it from
    // an action, while the caller's device is still valid.
    MOCK_METHOD(void, SaveContentToStream, (QIODevice*), (override));
    // The text comes back only through the reference, as the method returns void; SetArgReferee<0>
    // supplies it.
    MOCK_METHOD(void, GetPlainText, (QString&), (override));
    // Only the third argument can be written back; the others are inputs to match on.
    MOCK_METHOD(void, SaveContentToImage, (const QString&, int32_t, uint8_t&, bool), (override));
    MOCK_METHOD(void, SaveTextToStream, (QIODevice*), (override));
    MOCK_METHOD(void, GetDocumentText, (QString&), (override));
    MOCK_METHOD(void, LoadFromStream, (QIODevice*, bool), (override));
    MOCK_METHOD(void, LoadFromHTMLParts,
                (const QString&, const QString&, const TJovArticlePictureArray&), (override));
    MOCK_METHOD(void, LoadFromHTML, (const QString&), (override));
    MOCK_METHOD(void, Clear, (), (override));
    MOCK_METHOD(void, LoadFromHTMLWithPictures, (const QString&, const TJovArticlePictureArray&),
                (override));
    MOCK_METHOD(bool, ImportFile, (const QString&, uint8_t, bool), (override));
    MOCK_METHOD(bool, ExportToFile, (const QString&, uint8_t, bool, const QString&), (override));
    // These answers do not follow from Undo or Redo calls; a test of enabled commands sets them
    // itself.
    MOCK_METHOD(bool, CanUndo, (), (override));
    MOCK_METHOD(bool, CanRedo, (), (override));
    MOCK_METHOD(void, Undo, (), (override));
    MOCK_METHOD(void, Redo, (), (override));
    MOCK_METHOD(int32_t, PrintDocument, (const TKibPrintOptionRec&, bool), (override));
    MOCK_METHOD(int32_t, GetPreviewPageCount, (), (override));
    MOCK_METHOD(int32_t, PreviewGoToPage, (uint8_t, int32_t), (override));
    MOCK_METHOD(void, CreatePrintPreview, (QWidget*), (override));
    MOCK_METHOD(void, ClosePrintPreview, (), (override));
    // Not linked to GetPreviewPageCount: a test with several pages must give both methods matching
    // answers.
    MOCK_METHOD(int32_t, PreparePrintPreview, (const TKibPrintOptionRec&), (override));
    MOCK_METHOD(void, SetPreviewSize, (int32_t, int32_t), (override));
    MOCK_METHOD(void, SetPreviewZoom, (uint8_t, int32_t), (override));
    // SetterLog does not record such commands; where their order matters, a test puts the
    // expectations in an InSequence scope.
    MOCK_METHOD(void, CutToClipboard, (), (override));
    MOCK_METHOD(void, CopyToClipboard, (), (override));
    MOCK_METHOD(void, PasteFromClipboard, (), (override));
    MOCK_METHOD(void, SetAllCaps, (bool), (override));
    MOCK_METHOD(void, SetFontColor, (int32_t), (override));
    MOCK_METHOD(void, SetHighlightColor, (int32_t), (override));
    MOCK_METHOD(void, SetFontName, (const QString&), (override));
    MOCK_METHOD(void, SetFontSize, (int32_t), (override));
    MOCK_METHOD(void, ClearFormatting, (), (override));
    MOCK_METHOD(void, UpdateFontList, (), (override));
    MOCK_METHOD(void, UpdateFontSizes, (), (override));
    MOCK_METHOD(void, IncreaseFontSize, (), (override));
    MOCK_METHOD(void, DecreaseFontSize, (), (override));
    // No formatting state is kept. SetBold(true) followed by SetBold(false) is just two calls,
    // told apart by their argument.
    MOCK_METHOD(void, SetBold, (bool), (override));
    MOCK_METHOD(void, SetItalic, (bool), (override));
    MOCK_METHOD(void, SetUnderline, (bool), (override));
    MOCK_METHOD(void, SetStrikeOut, (bool), (override));
    MOCK_METHOD(void, SetSuperScript, (bool), (override));
    MOCK_METHOD(void, SetSubScript, (bool), (override));
    // No window opens for the dialog methods of this mock, so host commands that call them run
    // without a user.
    MOCK_METHOD(void, ShowFontDialog, (), (override));
    MOCK_METHOD(void, InsertDate, (), (override));
    MOCK_METHOD(void, InsertTime, (), (override));
    MOCK_METHOD(void, InsertDateTime, (), (override));
    MOCK_METHOD(void, InsertHorizontalLine, (), (override));
    MOCK_METHOD(void, InsertPageBreak, (), (override));
    MOCK_METHOD(void, InsertSymbol, (), (override));
    MOCK_METHOD(void, InsertLineBreak, (), (override));
    MOCK_METHOD(void, ShowTableDialog, (), (override));
    MOCK_METHOD(void, InsertTable, (int32_t, int32_t), (override));
    MOCK_METHOD(void, TableInsertColumnLeft, (), (override));
    MOCK_METHOD(void, TableInsertColumnRight, (), (override));
    MOCK_METHOD(void, TableInsertRowAbove, (), (override));
    MOCK_METHOD(void, TableInsertRowBelow, (), (override));
    MOCK_METHOD(void, TableDeleteColumns, (), (override));
    MOCK_METHOD(void, TableDeleteRows, (), (override));
    MOCK_METHOD(void, TableMergeCells, (), (override));
    MOCK_METHOD(void, TableSplitCells, (), (override));
    // Filled by reference and independent of SetCellVerticalAlignment: a state passed there is not
    // returned here.
    MOCK_METHOD(void, GetTableCellState, (TJovTableCellState&), (override));
    MOCK_METHOD(void, SetCellVerticalAlignment, (const TJovTableCellState&), (override));
    MOCK_METHOD(void, AlignLeft, (), (override));
    MOCK_METHOD(void, AlignCenter, (), (override));
    MOCK_METHOD(void, AlignRight, (), (override));
    MOCK_METHOD(void, AlignJustify, (), (override));
    MOCK_METHOD(void, SetParagraphColor, (int32_t), (override));
    MOCK_METHOD(void, SetBlockColor, (int32_t), (override));
    MOCK_METHOD(void, ApplyBlockQuote, (), (override));
    MOCK_METHOD(void, ShowParagraphDialog, (), (override));
    MOCK_METHOD(void, ShowParagraphBorderDialog, (), (override));
    MOCK_METHOD(void, ToggleBullets, (), (override));
    MOCK_METHOD(void, ToggleNumbering, (), (override));
    MOCK_METHOD(void, ShowListDialog, (), (override));
    MOCK_METHOD(void, DecreaseIndent, (), (override));
    MOCK_METHOD(void, IncreaseIndent, (), (override));
    MOCK_METHOD(int32_t, GetParagraphCount, (), (override));
    MOCK_METHOD(void, ShowSpellingDialog, (), (override));
    MOCK_METHOD(bool, ShowThesaurus, (), (override));
    // Both the string and the list are outputs, and a test should set the two together; otherwise
    // the host sees whatever it passed in.
    MOCK_METHOD(void, GetMisspelledWord, (QString&, QStringList&), (override));
    MOCK_METHOD(void, AddToDictionary, (const QString&), (override));
    MOCK_METHOD(void, IgnoreWord, (const QString&), (override));
    // Returns nothing and does not fire OnFindResult; a test that plays a search result calls that
    // handler itself. The options are a non-const reference, so an action may change them.
    MOCK_METHOD(void, FindText, (const QString&, TJovFindOptionsRec&), (override));
    MOCK_METHOD(void, FindNext, (), (override));
    // As with searching, OnReplaceResult fires only when the test calls it.
    MOCK_METHOD(void, ReplaceText, (const QString&, const QString&, TJovFindOptionsRec&),
                (override));
    MOCK_METHOD(void, SelectAll, (), (override));
    MOCK_METHOD(void, UpdatePictureFile, (const QString&, const QString&), (override));
    MOCK_METHOD(void, GetSelectedText, (QString&), (override));
    MOCK_METHOD(void, InsertText, (const QString&, bool), (override));
    MOCK_METHOD(void, InsertFormattedText, (const QString&, const TJovFontInfoRec&, bool),
                (override));
    MOCK_METHOD(void, ReplaceWordAtCaret, (const QString&, bool), (override));
    MOCK_METHOD(void, SetReadOnly, (bool), (override));
    MOCK_METHOD(void, SelectIntro, (), (override));
    MOCK_METHOD(void, InsertIntroMarker, (), (override));
    // The intro marker methods share no state: a toggle that returns true does not make
    // HasIntroMarker true.
    MOCK_METHOD(bool, RemoveIntroMarker, (), (override));
    MOCK_METHOD(bool, ToggleIntroMarker, (), (override));
    MOCK_METHOD(bool, HasIntroMarker, (), (override));
    // The result has two halves, so an action needs DoAll(SetArgReferee<0>(info), Return(true)).
    // Returning true alone leaves the caller's record as it was.
    MOCK_METHOD(bool, GetHyperlinkAtCaret, (TJovHyperlinkInfoRec&), (override));
    MOCK_METHOD(void, InsertHyperlink, (const TJovHyperlinkInfoRec&), (override));
    MOCK_METHOD(void, RemoveHyperlink, (), (override));
    // Needs the same pair of actions as the hyperlink query: fill the record, then return true.
    MOCK_METHOD(bool, GetPictureAtCaret, (TJovArticlePictureRec&), (override));
    MOCK_METHOD(void, Reserved130, (), (override));
    MOCK_METHOD(void, InsertPicture, (const TJovArticlePictureRec&, bool), (override));
    MOCK_METHOD(void, ReplacePicture, (const TJovArticlePictureRec&), (override));
    MOCK_METHOD(void, InsertEmoticon, (const IPtr<IJovEmoticonInfo>&), (override));
    MOCK_METHOD(void, InsertFlashMovie, (const TJovFlashMovieRec&), (override));
    MOCK_METHOD(void, GetSelectedHTML, (QString&), (override));
    MOCK_METHOD(void, InsertEmbeddedHTML, (const QString&, bool), (override));
    // The default false leaves the name untouched, so a test of a caret on a bookmark must supply
    // both.
    MOCK_METHOD(bool, GetBookmarkAtCaret, (QString&), (override));
    MOCK_METHOD(void, InsertBookmark, (const QString&), (override));
    MOCK_METHOD(void, RenameBookmark, (const QString&, const QString&), (override));
    MOCK_METHOD(void, DeleteBookmark, (const QString&), (override));
    MOCK_METHOD(void, GoToBookmark, (const QString&), (override));
    MOCK_METHOD(void, GetBookmarks, (QStringList&), (override));
    MOCK_METHOD(void, GetEditorOptions, (TJovEditorOptionsRec&), (override));
    // Options set here are not given back by GetEditorOptions. A round trip needs an action that
    // saves the argument and another that returns it.
    MOCK_METHOD(void, SetEditorOptions, (const TJovEditorOptionsRec&), (override));
    MOCK_METHOD(void, GetDefaultFont, (TJovDefaultFontRec&), (override));
    MOCK_METHOD(void, SetDefaultFont, (const TJovDefaultFontRec&), (override));
    // A raw pointer, null by default; a test that returns a stream keeps ownership and must keep
    // it alive while the host uses it.
    MOCK_METHOD(QIODevice*, GetIntroImageStream, (), (override));
    MOCK_METHOD(void, SetIntroImageStream, (QIODevice*), (override));
    MOCK_METHOD(void, SetEmoticonAutoReplace, (bool), (override));
    MOCK_METHOD(void, SetCtrlClickLinks, (bool), (override));
    MOCK_METHOD(void, SetShowBookmarks, (bool), (override));
    // Each line yields a getter and a setter; CaretMove gives GetOnCaretMove and SetOnCaretMove
    // over the member OnCaretMove. EXPECT_CALL does not work on them, so tests check the member or
    // SetterLog.
    MOCK_JOV_EVENT(CaretMove)
    MOCK_JOV_EVENT(FontChange)
    MOCK_JOV_EVENT(ParagraphChange)
    MOCK_JOV_EVENT(GetPictureById)
    MOCK_JOV_EVENT(GetPictureBySource)
    MOCK_JOV_EVENT(GetPictureByStoreId)
    MOCK_JOV_EVENT(GetPictureByFile)
    MOCK_JOV_EVENT(GetNextPictureNumber)
    MOCK_JOV_EVENT(GetPlaceholderPicture)
    MOCK_JOV_EVENT(EmoticonReplaced)
    MOCK_JOV_EVENT(GetEmoticonByTag)
    MOCK_JOV_EVENT(GetEmoticonURL)
    MOCK_JOV_EVENT(IsEmoticonShortcut)
    MOCK_JOV_EVENT(GetEmoticonByShortcut)
    MOCK_JOV_EVENT(Change)
    MOCK_JOV_EVENT(Enter)
    MOCK_JOV_EVENT(Exit)
    MOCK_JOV_EVENT(ContextMenu)
    MOCK_JOV_EVENT(StateChange)
    MOCK_JOV_EVENT(SourceViewNotify)
    MOCK_JOV_EVENT(LinkHint)
    MOCK_JOV_EVENT(LinkLeave)
    MOCK_JOV_EVENT(SelectionFontChange)
    MOCK_JOV_EVENT(GetPictureSize)
    MOCK_JOV_EVENT(ReservedEvent)
    MOCK_JOV_EVENT(FindResult)
    MOCK_JOV_EVENT(ReplaceResult)
    MOCK_JOV_EVENT(ProcessHTML)
    MOCK_JOV_EVENT(DropFiles)
    MOCK_JOV_EVENT(PastePictureFile)
    MOCK_JOV_EVENT(GetPictureFileName)
    MOCK_JOV_EVENT(PreviewPageChange)
    MOCK_JOV_EVENT(GetVideoHTML)
};

#undef MOCK_JOV_EVENT
