#pragma once

// A GoogleMock content editor. Event setters store their handler by default,
// so a test can fire what the host connected (Fire...) and see what it set.

#include "JovEditorIntf.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

class TMockJovEditor : public TInterfacedObjectOf<IJovEditor> {
public:
    TMockJovEditor() {
        ON_CALL(*this, SetOnCaretMove).WillByDefault([this](TJovOnCaretMoveEvent h) {
            SetterLog.push_back("SetOnCaretMove");
            OnCaretMove = std::move(h);
        });
        ON_CALL(*this, GetOnCaretMove).WillByDefault([this](TJovOnCaretMoveEvent& h) {
            h = OnCaretMove;
        });
        ON_CALL(*this, SetOnFontChange).WillByDefault([this](TJovOnFontChangeEvent h) {
            SetterLog.push_back("SetOnFontChange");
            OnFontChange = std::move(h);
        });
        ON_CALL(*this, GetOnFontChange).WillByDefault([this](TJovOnFontChangeEvent& h) {
            h = OnFontChange;
        });
        ON_CALL(*this, SetOnParagraphChange).WillByDefault([this](TJovOnParagraphChangeEvent h) {
            SetterLog.push_back("SetOnParagraphChange");
            OnParagraphChange = std::move(h);
        });
        ON_CALL(*this, GetOnParagraphChange).WillByDefault([this](TJovOnParagraphChangeEvent& h) {
            h = OnParagraphChange;
        });
        ON_CALL(*this, SetOnGetPictureById).WillByDefault([this](TJovOnGetPictureByIdEvent h) {
            SetterLog.push_back("SetOnGetPictureById");
            OnGetPictureById = std::move(h);
        });
        ON_CALL(*this, GetOnGetPictureById).WillByDefault([this](TJovOnGetPictureByIdEvent& h) {
            h = OnGetPictureById;
        });
        ON_CALL(*this, SetOnGetPictureBySource)
            .WillByDefault([this](TJovOnGetPictureBySourceEvent h) {
                SetterLog.push_back("SetOnGetPictureBySource");
                OnGetPictureBySource = std::move(h);
            });
        ON_CALL(*this, GetOnGetPictureBySource)
            .WillByDefault([this](TJovOnGetPictureBySourceEvent& h) { h = OnGetPictureBySource; });
        ON_CALL(*this, SetOnGetPictureByStoreId)
            .WillByDefault([this](TJovOnGetPictureByStoreIdEvent h) {
                SetterLog.push_back("SetOnGetPictureByStoreId");
                OnGetPictureByStoreId = std::move(h);
            });
        ON_CALL(*this, GetOnGetPictureByStoreId)
            .WillByDefault(
                [this](TJovOnGetPictureByStoreIdEvent& h) { h = OnGetPictureByStoreId; });
        ON_CALL(*this, SetOnGetPictureByFile).WillByDefault([this](TJovOnGetPictureByFileEvent h) {
            SetterLog.push_back("SetOnGetPictureByFile");
            OnGetPictureByFile = std::move(h);
        });
        ON_CALL(*this, GetOnGetPictureByFile).WillByDefault([this](TJovOnGetPictureByFileEvent& h) {
            h = OnGetPictureByFile;
        });
        ON_CALL(*this, SetOnGetNextPictureNumber)
            .WillByDefault([this](TJovOnGetNextPictureNumberEvent h) {
                SetterLog.push_back("SetOnGetNextPictureNumber");
                OnGetNextPictureNumber = std::move(h);
            });
        ON_CALL(*this, GetOnGetNextPictureNumber)
            .WillByDefault(
                [this](TJovOnGetNextPictureNumberEvent& h) { h = OnGetNextPictureNumber; });
        ON_CALL(*this, SetOnGetPlaceholderPicture)
            .WillByDefault([this](TJovOnGetPlaceholderPictureEvent h) {
                SetterLog.push_back("SetOnGetPlaceholderPicture");
                OnGetPlaceholderPicture = std::move(h);
            });
        ON_CALL(*this, GetOnGetPlaceholderPicture)
            .WillByDefault(
                [this](TJovOnGetPlaceholderPictureEvent& h) { h = OnGetPlaceholderPicture; });
        ON_CALL(*this, SetOnEmoticonReplaced).WillByDefault([this](TJovOnEmoticonReplacedEvent h) {
            SetterLog.push_back("SetOnEmoticonReplaced");
            OnEmoticonReplaced = std::move(h);
        });
        ON_CALL(*this, GetOnEmoticonReplaced).WillByDefault([this](TJovOnEmoticonReplacedEvent& h) {
            h = OnEmoticonReplaced;
        });
        ON_CALL(*this, SetOnGetEmoticonByTag).WillByDefault([this](TJovOnGetEmoticonByTagEvent h) {
            SetterLog.push_back("SetOnGetEmoticonByTag");
            OnGetEmoticonByTag = std::move(h);
        });
        ON_CALL(*this, GetOnGetEmoticonByTag).WillByDefault([this](TJovOnGetEmoticonByTagEvent& h) {
            h = OnGetEmoticonByTag;
        });
        ON_CALL(*this, SetOnGetEmoticonURL).WillByDefault([this](TJovOnGetEmoticonURLEvent h) {
            SetterLog.push_back("SetOnGetEmoticonURL");
            OnGetEmoticonURL = std::move(h);
        });
        ON_CALL(*this, GetOnGetEmoticonURL).WillByDefault([this](TJovOnGetEmoticonURLEvent& h) {
            h = OnGetEmoticonURL;
        });
        ON_CALL(*this, SetOnIsEmoticonShortcut)
            .WillByDefault([this](TJovOnIsEmoticonShortcutEvent h) {
                SetterLog.push_back("SetOnIsEmoticonShortcut");
                OnIsEmoticonShortcut = std::move(h);
            });
        ON_CALL(*this, GetOnIsEmoticonShortcut)
            .WillByDefault([this](TJovOnIsEmoticonShortcutEvent& h) { h = OnIsEmoticonShortcut; });
        ON_CALL(*this, SetOnGetEmoticonByShortcut)
            .WillByDefault([this](TJovOnGetEmoticonByShortcutEvent h) {
                SetterLog.push_back("SetOnGetEmoticonByShortcut");
                OnGetEmoticonByShortcut = std::move(h);
            });
        ON_CALL(*this, GetOnGetEmoticonByShortcut)
            .WillByDefault(
                [this](TJovOnGetEmoticonByShortcutEvent& h) { h = OnGetEmoticonByShortcut; });
        ON_CALL(*this, SetOnChange).WillByDefault([this](TJovOnChangeEvent h) {
            SetterLog.push_back("SetOnChange");
            OnChange = std::move(h);
        });
        ON_CALL(*this, GetOnChange).WillByDefault([this](TJovOnChangeEvent& h) { h = OnChange; });
        ON_CALL(*this, SetOnEnter).WillByDefault([this](TJovOnEnterEvent h) {
            SetterLog.push_back("SetOnEnter");
            OnEnter = std::move(h);
        });
        ON_CALL(*this, GetOnEnter).WillByDefault([this](TJovOnEnterEvent& h) { h = OnEnter; });
        ON_CALL(*this, SetOnExit).WillByDefault([this](TJovOnExitEvent h) {
            SetterLog.push_back("SetOnExit");
            OnExit = std::move(h);
        });
        ON_CALL(*this, GetOnExit).WillByDefault([this](TJovOnExitEvent& h) { h = OnExit; });
        ON_CALL(*this, SetOnContextMenu).WillByDefault([this](TJovOnContextMenuEvent h) {
            SetterLog.push_back("SetOnContextMenu");
            OnContextMenu = std::move(h);
        });
        ON_CALL(*this, GetOnContextMenu).WillByDefault([this](TJovOnContextMenuEvent& h) {
            h = OnContextMenu;
        });
        ON_CALL(*this, SetOnStateChange).WillByDefault([this](TJovOnStateChangeEvent h) {
            SetterLog.push_back("SetOnStateChange");
            OnStateChange = std::move(h);
        });
        ON_CALL(*this, GetOnStateChange).WillByDefault([this](TJovOnStateChangeEvent& h) {
            h = OnStateChange;
        });
        ON_CALL(*this, SetOnSourceViewNotify).WillByDefault([this](TJovOnSourceViewNotifyEvent h) {
            SetterLog.push_back("SetOnSourceViewNotify");
            OnSourceViewNotify = std::move(h);
        });
        ON_CALL(*this, GetOnSourceViewNotify).WillByDefault([this](TJovOnSourceViewNotifyEvent& h) {
            h = OnSourceViewNotify;
        });
        ON_CALL(*this, SetOnLinkHint).WillByDefault([this](TJovOnLinkHintEvent h) {
            SetterLog.push_back("SetOnLinkHint");
            OnLinkHint = std::move(h);
        });
        ON_CALL(*this, GetOnLinkHint).WillByDefault([this](TJovOnLinkHintEvent& h) {
            h = OnLinkHint;
        });
        ON_CALL(*this, SetOnLinkLeave).WillByDefault([this](TJovOnLinkLeaveEvent h) {
            SetterLog.push_back("SetOnLinkLeave");
            OnLinkLeave = std::move(h);
        });
        ON_CALL(*this, GetOnLinkLeave).WillByDefault([this](TJovOnLinkLeaveEvent& h) {
            h = OnLinkLeave;
        });
        ON_CALL(*this, SetOnSelectionFontChange)
            .WillByDefault([this](TJovOnSelectionFontChangeEvent h) {
                SetterLog.push_back("SetOnSelectionFontChange");
                OnSelectionFontChange = std::move(h);
            });
        ON_CALL(*this, GetOnSelectionFontChange)
            .WillByDefault(
                [this](TJovOnSelectionFontChangeEvent& h) { h = OnSelectionFontChange; });
        ON_CALL(*this, SetOnGetPictureSize).WillByDefault([this](TJovOnGetPictureSizeEvent h) {
            SetterLog.push_back("SetOnGetPictureSize");
            OnGetPictureSize = std::move(h);
        });
        ON_CALL(*this, GetOnGetPictureSize).WillByDefault([this](TJovOnGetPictureSizeEvent& h) {
            h = OnGetPictureSize;
        });
        ON_CALL(*this, SetOnReservedEvent).WillByDefault([this](TJovOnReservedEventEvent h) {
            SetterLog.push_back("SetOnReservedEvent");
            OnReservedEvent = std::move(h);
        });
        ON_CALL(*this, GetOnReservedEvent).WillByDefault([this](TJovOnReservedEventEvent& h) {
            h = OnReservedEvent;
        });
        ON_CALL(*this, SetOnFindResult).WillByDefault([this](TJovOnFindResultEvent h) {
            SetterLog.push_back("SetOnFindResult");
            OnFindResult = std::move(h);
        });
        ON_CALL(*this, GetOnFindResult).WillByDefault([this](TJovOnFindResultEvent& h) {
            h = OnFindResult;
        });
        ON_CALL(*this, SetOnReplaceResult).WillByDefault([this](TJovOnReplaceResultEvent h) {
            SetterLog.push_back("SetOnReplaceResult");
            OnReplaceResult = std::move(h);
        });
        ON_CALL(*this, GetOnReplaceResult).WillByDefault([this](TJovOnReplaceResultEvent& h) {
            h = OnReplaceResult;
        });
        ON_CALL(*this, SetOnProcessHTML).WillByDefault([this](TJovOnProcessHTMLEvent h) {
            SetterLog.push_back("SetOnProcessHTML");
            OnProcessHTML = std::move(h);
        });
        ON_CALL(*this, GetOnProcessHTML).WillByDefault([this](TJovOnProcessHTMLEvent& h) {
            h = OnProcessHTML;
        });
        ON_CALL(*this, SetOnDropFiles).WillByDefault([this](TJovOnDropFilesEvent h) {
            SetterLog.push_back("SetOnDropFiles");
            OnDropFiles = std::move(h);
        });
        ON_CALL(*this, GetOnDropFiles).WillByDefault([this](TJovOnDropFilesEvent& h) {
            h = OnDropFiles;
        });
        ON_CALL(*this, SetOnPastePictureFile).WillByDefault([this](TJovOnPastePictureFileEvent h) {
            SetterLog.push_back("SetOnPastePictureFile");
            OnPastePictureFile = std::move(h);
        });
        ON_CALL(*this, GetOnPastePictureFile).WillByDefault([this](TJovOnPastePictureFileEvent& h) {
            h = OnPastePictureFile;
        });
        ON_CALL(*this, SetOnGetPictureFileName)
            .WillByDefault([this](TJovOnGetPictureFileNameEvent h) {
                SetterLog.push_back("SetOnGetPictureFileName");
                OnGetPictureFileName = std::move(h);
            });
        ON_CALL(*this, GetOnGetPictureFileName)
            .WillByDefault([this](TJovOnGetPictureFileNameEvent& h) { h = OnGetPictureFileName; });
        ON_CALL(*this, SetOnPreviewPageChange)
            .WillByDefault([this](TJovOnPreviewPageChangeEvent h) {
                SetterLog.push_back("SetOnPreviewPageChange");
                OnPreviewPageChange = std::move(h);
            });
        ON_CALL(*this, GetOnPreviewPageChange)
            .WillByDefault([this](TJovOnPreviewPageChangeEvent& h) { h = OnPreviewPageChange; });
        ON_CALL(*this, SetOnGetVideoHTML).WillByDefault([this](TJovOnGetVideoHTMLEvent h) {
            SetterLog.push_back("SetOnGetVideoHTML");
            OnGetVideoHTML = std::move(h);
        });
        ON_CALL(*this, GetOnGetVideoHTML).WillByDefault([this](TJovOnGetVideoHTMLEvent& h) {
            h = OnGetVideoHTML;
        });
    }

    // The handlers the host set, and the order of the setter calls.
    TJovOnCaretMoveEvent OnCaretMove;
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
    TJovOnReservedEventEvent OnReservedEvent;
    TJovOnFindResultEvent OnFindResult;
    TJovOnReplaceResultEvent OnReplaceResult;
    TJovOnProcessHTMLEvent OnProcessHTML;
    TJovOnDropFilesEvent OnDropFiles;
    TJovOnPastePictureFileEvent OnPastePictureFile;
    TJovOnGetPictureFileNameEvent OnGetPictureFileName;
    TJovOnPreviewPageChangeEvent OnPreviewPageChange;
    TJovOnGetVideoHTMLEvent OnGetVideoHTML;
    std::vector<std::string> SetterLog;

    MOCK_METHOD(void, Initialize, (const TJovCreateInfoRec&), (override));
    MOCK_METHOD(void, Prepare, (), (override));
    MOCK_METHOD(bool, IsAvailable, (uint8_t), (override));
    MOCK_METHOD(QWidget*, ShowEditView, (QWidget*), (override));
    MOCK_METHOD(TJovEditViewHandlesRec, ShowEditViewEx, (const TJovEditViewContainerRec&),
                (override));
    MOCK_METHOD(void, UpdateViewSize, (), (override));
    MOCK_METHOD(QWidget*, GetViewHandle, (), (override));
    MOCK_METHOD(bool, IsFocused, (), (override));
    MOCK_METHOD(bool, HasPictures, (), (override));
    MOCK_METHOD(void, SetFocus, (), (override));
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
    MOCK_METHOD(bool, GetIntroStreams, (std::unique_ptr<QIODevice>&, std::unique_ptr<QIODevice>&),
                (override));
    MOCK_METHOD(void, SaveToStream, (TJovContentSaveInfoRec&), (override));
    MOCK_METHOD(void, RestoreContent, (bool, const TJovContentSaveInfoRec&), (override));
    MOCK_METHOD(void, SaveToHTMLFile, (const QString&, bool, TJovArticlePictureArray&), (override));
    MOCK_METHOD(void, SaveContentToStream, (QIODevice*), (override));
    MOCK_METHOD(void, GetPlainText, (QString&), (override));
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
    MOCK_METHOD(bool, CanUndo, (), (override));
    MOCK_METHOD(bool, CanRedo, (), (override));
    MOCK_METHOD(void, Undo, (), (override));
    MOCK_METHOD(void, Redo, (), (override));
    MOCK_METHOD(int32_t, PrintDocument, (const TKibPrintOptionRec&, bool), (override));
    MOCK_METHOD(int32_t, GetPreviewPageCount, (), (override));
    MOCK_METHOD(int32_t, PreviewGoToPage, (uint8_t, int32_t), (override));
    MOCK_METHOD(void, CreatePrintPreview, (QWidget*), (override));
    MOCK_METHOD(void, ClosePrintPreview, (), (override));
    MOCK_METHOD(int32_t, PreparePrintPreview, (const TKibPrintOptionRec&), (override));
    MOCK_METHOD(void, SetPreviewSize, (int32_t, int32_t), (override));
    MOCK_METHOD(void, SetPreviewZoom, (uint8_t, int32_t), (override));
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
    MOCK_METHOD(void, SetBold, (bool), (override));
    MOCK_METHOD(void, SetItalic, (bool), (override));
    MOCK_METHOD(void, SetUnderline, (bool), (override));
    MOCK_METHOD(void, SetStrikeOut, (bool), (override));
    MOCK_METHOD(void, SetSuperScript, (bool), (override));
    MOCK_METHOD(void, SetSubScript, (bool), (override));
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
    MOCK_METHOD(void, GetMisspelledWord, (QString&, QStringList&), (override));
    MOCK_METHOD(void, AddToDictionary, (const QString&), (override));
    MOCK_METHOD(void, IgnoreWord, (const QString&), (override));
    MOCK_METHOD(void, FindText, (const QString&, TJovFindOptionsRec&), (override));
    MOCK_METHOD(void, FindNext, (), (override));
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
    MOCK_METHOD(bool, RemoveIntroMarker, (), (override));
    MOCK_METHOD(bool, ToggleIntroMarker, (), (override));
    MOCK_METHOD(bool, HasIntroMarker, (), (override));
    MOCK_METHOD(bool, GetHyperlinkAtCaret, (TJovHyperlinkInfoRec&), (override));
    MOCK_METHOD(void, InsertHyperlink, (const TJovHyperlinkInfoRec&), (override));
    MOCK_METHOD(void, RemoveHyperlink, (), (override));
    MOCK_METHOD(bool, GetPictureAtCaret, (TJovArticlePictureRec&), (override));
    MOCK_METHOD(void, Reserved130, (), (override));
    MOCK_METHOD(void, InsertPicture, (const TJovArticlePictureRec&, bool), (override));
    MOCK_METHOD(void, ReplacePicture, (const TJovArticlePictureRec&), (override));
    MOCK_METHOD(void, InsertEmoticon, (const IPtr<IJovEmoticonInfo>&), (override));
    MOCK_METHOD(void, InsertFlashMovie, (const TJovFlashMovieRec&), (override));
    MOCK_METHOD(void, GetSelectedHTML, (QString&), (override));
    MOCK_METHOD(void, InsertEmbeddedHTML, (const QString&, bool), (override));
    MOCK_METHOD(bool, GetBookmarkAtCaret, (QString&), (override));
    MOCK_METHOD(void, InsertBookmark, (const QString&), (override));
    MOCK_METHOD(void, RenameBookmark, (const QString&, const QString&), (override));
    MOCK_METHOD(void, DeleteBookmark, (const QString&), (override));
    MOCK_METHOD(void, GoToBookmark, (const QString&), (override));
    MOCK_METHOD(void, GetBookmarks, (QStringList&), (override));
    MOCK_METHOD(void, GetEditorOptions, (TJovEditorOptionsRec&), (override));
    MOCK_METHOD(void, SetEditorOptions, (const TJovEditorOptionsRec&), (override));
    MOCK_METHOD(void, GetDefaultFont, (TJovDefaultFontRec&), (override));
    MOCK_METHOD(void, SetDefaultFont, (const TJovDefaultFontRec&), (override));
    MOCK_METHOD(QIODevice*, GetIntroImageStream, (), (override));
    MOCK_METHOD(void, SetIntroImageStream, (QIODevice*), (override));
    MOCK_METHOD(void, SetEmoticonAutoReplace, (bool), (override));
    MOCK_METHOD(void, SetCtrlClickLinks, (bool), (override));
    MOCK_METHOD(void, SetShowBookmarks, (bool), (override));
    MOCK_METHOD(void, GetOnCaretMove, (TJovOnCaretMoveEvent&), (override));
    MOCK_METHOD(void, SetOnCaretMove, (TJovOnCaretMoveEvent), (override));
    MOCK_METHOD(void, GetOnFontChange, (TJovOnFontChangeEvent&), (override));
    MOCK_METHOD(void, SetOnFontChange, (TJovOnFontChangeEvent), (override));
    MOCK_METHOD(void, GetOnParagraphChange, (TJovOnParagraphChangeEvent&), (override));
    MOCK_METHOD(void, SetOnParagraphChange, (TJovOnParagraphChangeEvent), (override));
    MOCK_METHOD(void, GetOnGetPictureById, (TJovOnGetPictureByIdEvent&), (override));
    MOCK_METHOD(void, SetOnGetPictureById, (TJovOnGetPictureByIdEvent), (override));
    MOCK_METHOD(void, GetOnGetPictureBySource, (TJovOnGetPictureBySourceEvent&), (override));
    MOCK_METHOD(void, SetOnGetPictureBySource, (TJovOnGetPictureBySourceEvent), (override));
    MOCK_METHOD(void, GetOnGetPictureByStoreId, (TJovOnGetPictureByStoreIdEvent&), (override));
    MOCK_METHOD(void, SetOnGetPictureByStoreId, (TJovOnGetPictureByStoreIdEvent), (override));
    MOCK_METHOD(void, GetOnGetPictureByFile, (TJovOnGetPictureByFileEvent&), (override));
    MOCK_METHOD(void, SetOnGetPictureByFile, (TJovOnGetPictureByFileEvent), (override));
    MOCK_METHOD(void, GetOnGetNextPictureNumber, (TJovOnGetNextPictureNumberEvent&), (override));
    MOCK_METHOD(void, SetOnGetNextPictureNumber, (TJovOnGetNextPictureNumberEvent), (override));
    MOCK_METHOD(void, GetOnGetPlaceholderPicture, (TJovOnGetPlaceholderPictureEvent&), (override));
    MOCK_METHOD(void, SetOnGetPlaceholderPicture, (TJovOnGetPlaceholderPictureEvent), (override));
    MOCK_METHOD(void, GetOnEmoticonReplaced, (TJovOnEmoticonReplacedEvent&), (override));
    MOCK_METHOD(void, SetOnEmoticonReplaced, (TJovOnEmoticonReplacedEvent), (override));
    MOCK_METHOD(void, GetOnGetEmoticonByTag, (TJovOnGetEmoticonByTagEvent&), (override));
    MOCK_METHOD(void, SetOnGetEmoticonByTag, (TJovOnGetEmoticonByTagEvent), (override));
    MOCK_METHOD(void, GetOnGetEmoticonURL, (TJovOnGetEmoticonURLEvent&), (override));
    MOCK_METHOD(void, SetOnGetEmoticonURL, (TJovOnGetEmoticonURLEvent), (override));
    MOCK_METHOD(void, GetOnIsEmoticonShortcut, (TJovOnIsEmoticonShortcutEvent&), (override));
    MOCK_METHOD(void, SetOnIsEmoticonShortcut, (TJovOnIsEmoticonShortcutEvent), (override));
    MOCK_METHOD(void, GetOnGetEmoticonByShortcut, (TJovOnGetEmoticonByShortcutEvent&), (override));
    MOCK_METHOD(void, SetOnGetEmoticonByShortcut, (TJovOnGetEmoticonByShortcutEvent), (override));
    MOCK_METHOD(void, GetOnChange, (TJovOnChangeEvent&), (override));
    MOCK_METHOD(void, SetOnChange, (TJovOnChangeEvent), (override));
    MOCK_METHOD(void, GetOnEnter, (TJovOnEnterEvent&), (override));
    MOCK_METHOD(void, SetOnEnter, (TJovOnEnterEvent), (override));
    MOCK_METHOD(void, GetOnExit, (TJovOnExitEvent&), (override));
    MOCK_METHOD(void, SetOnExit, (TJovOnExitEvent), (override));
    MOCK_METHOD(void, GetOnContextMenu, (TJovOnContextMenuEvent&), (override));
    MOCK_METHOD(void, SetOnContextMenu, (TJovOnContextMenuEvent), (override));
    MOCK_METHOD(void, GetOnStateChange, (TJovOnStateChangeEvent&), (override));
    MOCK_METHOD(void, SetOnStateChange, (TJovOnStateChangeEvent), (override));
    MOCK_METHOD(void, GetOnSourceViewNotify, (TJovOnSourceViewNotifyEvent&), (override));
    MOCK_METHOD(void, SetOnSourceViewNotify, (TJovOnSourceViewNotifyEvent), (override));
    MOCK_METHOD(void, GetOnLinkHint, (TJovOnLinkHintEvent&), (override));
    MOCK_METHOD(void, SetOnLinkHint, (TJovOnLinkHintEvent), (override));
    MOCK_METHOD(void, GetOnLinkLeave, (TJovOnLinkLeaveEvent&), (override));
    MOCK_METHOD(void, SetOnLinkLeave, (TJovOnLinkLeaveEvent), (override));
    MOCK_METHOD(void, GetOnSelectionFontChange, (TJovOnSelectionFontChangeEvent&), (override));
    MOCK_METHOD(void, SetOnSelectionFontChange, (TJovOnSelectionFontChangeEvent), (override));
    MOCK_METHOD(void, GetOnGetPictureSize, (TJovOnGetPictureSizeEvent&), (override));
    MOCK_METHOD(void, SetOnGetPictureSize, (TJovOnGetPictureSizeEvent), (override));
    MOCK_METHOD(void, GetOnReservedEvent, (TJovOnReservedEventEvent&), (override));
    MOCK_METHOD(void, SetOnReservedEvent, (TJovOnReservedEventEvent), (override));
    MOCK_METHOD(void, GetOnFindResult, (TJovOnFindResultEvent&), (override));
    MOCK_METHOD(void, SetOnFindResult, (TJovOnFindResultEvent), (override));
    MOCK_METHOD(void, GetOnReplaceResult, (TJovOnReplaceResultEvent&), (override));
    MOCK_METHOD(void, SetOnReplaceResult, (TJovOnReplaceResultEvent), (override));
    MOCK_METHOD(void, GetOnProcessHTML, (TJovOnProcessHTMLEvent&), (override));
    MOCK_METHOD(void, SetOnProcessHTML, (TJovOnProcessHTMLEvent), (override));
    MOCK_METHOD(void, GetOnDropFiles, (TJovOnDropFilesEvent&), (override));
    MOCK_METHOD(void, SetOnDropFiles, (TJovOnDropFilesEvent), (override));
    MOCK_METHOD(void, GetOnPastePictureFile, (TJovOnPastePictureFileEvent&), (override));
    MOCK_METHOD(void, SetOnPastePictureFile, (TJovOnPastePictureFileEvent), (override));
    MOCK_METHOD(void, GetOnGetPictureFileName, (TJovOnGetPictureFileNameEvent&), (override));
    MOCK_METHOD(void, SetOnGetPictureFileName, (TJovOnGetPictureFileNameEvent), (override));
    MOCK_METHOD(void, GetOnPreviewPageChange, (TJovOnPreviewPageChangeEvent&), (override));
    MOCK_METHOD(void, SetOnPreviewPageChange, (TJovOnPreviewPageChangeEvent), (override));
    MOCK_METHOD(void, GetOnGetVideoHTML, (TJovOnGetVideoHTMLEvent&), (override));
    MOCK_METHOD(void, SetOnGetVideoHTML, (TJovOnGetVideoHTMLEvent), (override));
};
