#include "JovEditorIntf.h"

#include <gtest/gtest.h>
#include <QIODevice>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

// Every operation records the vtable slot it was declared for.
class TEditorProbe final : public TInterfacedObjectOf<IJovEditor> {
public:
    int LastSlot = -1;

    void Initialize(const TJovCreateInfoRec&) override { Hit(3); }
    void Prepare() override { Hit(4); }
    bool IsAvailable(uint8_t) override {
        Hit(5);
        return {};
    }
    QWidget* ShowEditView(QWidget*) override {
        Hit(6);
        return {};
    }
    TJovEditViewHandlesRec ShowEditViewEx(const TJovEditViewContainerRec&) override {
        Hit(7);
        return {};
    }
    void UpdateViewSize() override { Hit(8); }
    QWidget* GetViewHandle() override {
        Hit(9);
        return {};
    }
    bool IsFocused() override {
        Hit(10);
        return {};
    }
    bool HasPictures() override {
        Hit(11);
        return {};
    }
    void SetFocus() override { Hit(12); }
    void ClosePopups() override { Hit(13); }
    void ClosePopups2() override { Hit(14); }
    void SetEditMode(bool) override { Hit(15); }
    void ClearSelection() override { Hit(16); }
    void MoveCaret(uint8_t) override { Hit(17); }
    void SetHostContainer(QWidget*) override { Hit(18); }
    int32_t GetEditorType() override {
        Hit(19);
        return {};
    }
    TKibSupportedEditModeInfoArray GetSupportedEditModes() override {
        Hit(20);
        return {};
    }
    void SetViewMode(uint8_t) override { Hit(21); }
    bool GetHTML(const QString&, uint32_t) override {
        Hit(22);
        return {};
    }
    bool GetPublishHTML(const QString&, const QString&, bool) override {
        Hit(23);
        return {};
    }
    bool GetIntroStreams(std::unique_ptr<QIODevice>&, std::unique_ptr<QIODevice>&) override {
        Hit(24);
        return {};
    }
    void SaveToStream(TJovContentSaveInfoRec&) override { Hit(25); }
    void RestoreContent(bool, const TJovContentSaveInfoRec&) override { Hit(26); }
    void SaveToHTMLFile(const QString&, bool, TJovArticlePictureArray&) override { Hit(27); }
    void SaveContentToStream(QIODevice*) override { Hit(28); }
    void GetPlainText(QString&) override { Hit(29); }
    void SaveContentToImage(const QString&, int32_t, uint8_t&, bool) override { Hit(30); }
    void SaveTextToStream(QIODevice*) override { Hit(31); }
    void GetDocumentText(QString&) override { Hit(32); }
    void LoadFromStream(QIODevice*, bool) override { Hit(33); }
    void LoadFromHTMLParts(const QString&, const QString&,
                           const TJovArticlePictureArray&) override {
        Hit(34);
    }
    void LoadFromHTML(const QString&) override { Hit(35); }
    void Clear() override { Hit(36); }
    void LoadFromHTMLWithPictures(const QString&, const TJovArticlePictureArray&) override {
        Hit(37);
    }
    bool ImportFile(const QString&, uint8_t, bool) override {
        Hit(38);
        return {};
    }
    bool ExportToFile(const QString&, uint8_t, bool, const QString&) override {
        Hit(39);
        return {};
    }
    bool CanUndo() override {
        Hit(40);
        return {};
    }
    bool CanRedo() override {
        Hit(41);
        return {};
    }
    void Undo() override { Hit(42); }
    void Redo() override { Hit(43); }
    int32_t PrintDocument(const TKibPrintOptionRec&, bool) override {
        Hit(44);
        return {};
    }
    int32_t GetPreviewPageCount() override {
        Hit(45);
        return {};
    }
    int32_t PreviewGoToPage(uint8_t, int32_t) override {
        Hit(46);
        return {};
    }
    void CreatePrintPreview(QWidget*) override { Hit(47); }
    void ClosePrintPreview() override { Hit(48); }
    int32_t PreparePrintPreview(const TKibPrintOptionRec&) override {
        Hit(49);
        return {};
    }
    void SetPreviewSize(int32_t, int32_t) override { Hit(50); }
    void SetPreviewZoom(uint8_t, int32_t) override { Hit(51); }
    void CutToClipboard() override { Hit(52); }
    void CopyToClipboard() override { Hit(53); }
    void PasteFromClipboard() override { Hit(54); }
    void SetAllCaps(bool) override { Hit(55); }
    void SetFontColor(int32_t) override { Hit(56); }
    void SetHighlightColor(int32_t) override { Hit(57); }
    void SetFontName(const QString&) override { Hit(58); }
    void SetFontSize(int32_t) override { Hit(59); }
    void ClearFormatting() override { Hit(60); }
    void UpdateFontList() override { Hit(61); }
    void UpdateFontSizes() override { Hit(62); }
    void IncreaseFontSize() override { Hit(63); }
    void DecreaseFontSize() override { Hit(64); }
    void SetBold(bool) override { Hit(65); }
    void SetItalic(bool) override { Hit(66); }
    void SetUnderline(bool) override { Hit(67); }
    void SetStrikeOut(bool) override { Hit(68); }
    void SetSuperScript(bool) override { Hit(69); }
    void SetSubScript(bool) override { Hit(70); }
    void ShowFontDialog() override { Hit(71); }
    void InsertDate() override { Hit(72); }
    void InsertTime() override { Hit(73); }
    void InsertDateTime() override { Hit(74); }
    void InsertHorizontalLine() override { Hit(75); }
    void InsertPageBreak() override { Hit(76); }
    void InsertSymbol() override { Hit(77); }
    void InsertLineBreak() override { Hit(78); }
    void ShowTableDialog() override { Hit(79); }
    void InsertTable(int32_t, int32_t) override { Hit(80); }
    void TableInsertColumnLeft() override { Hit(81); }
    void TableInsertColumnRight() override { Hit(82); }
    void TableInsertRowAbove() override { Hit(83); }
    void TableInsertRowBelow() override { Hit(84); }
    void TableDeleteColumns() override { Hit(85); }
    void TableDeleteRows() override { Hit(86); }
    void TableMergeCells() override { Hit(87); }
    void TableSplitCells() override { Hit(88); }
    void GetTableCellState(TJovTableCellState&) override { Hit(89); }
    void SetCellVerticalAlignment(const TJovTableCellState&) override { Hit(90); }
    void AlignLeft() override { Hit(91); }
    void AlignCenter() override { Hit(92); }
    void AlignRight() override { Hit(93); }
    void AlignJustify() override { Hit(94); }
    void SetParagraphColor(int32_t) override { Hit(95); }
    void SetBlockColor(int32_t) override { Hit(96); }
    void ApplyBlockQuote() override { Hit(97); }
    void ShowParagraphDialog() override { Hit(98); }
    void ShowParagraphBorderDialog() override { Hit(99); }
    void ToggleBullets() override { Hit(100); }
    void ToggleNumbering() override { Hit(101); }
    void ShowListDialog() override { Hit(102); }
    void DecreaseIndent() override { Hit(103); }
    void IncreaseIndent() override { Hit(104); }
    int32_t GetParagraphCount() override {
        Hit(105);
        return {};
    }
    void ShowSpellingDialog() override { Hit(106); }
    bool ShowThesaurus() override {
        Hit(107);
        return {};
    }
    void GetMisspelledWord(QString&, QStringList&) override { Hit(108); }
    void AddToDictionary(const QString&) override { Hit(109); }
    void IgnoreWord(const QString&) override { Hit(110); }
    void FindText(const QString&, TJovFindOptionsRec&) override { Hit(111); }
    void FindNext() override { Hit(112); }
    void ReplaceText(const QString&, const QString&, TJovFindOptionsRec&) override { Hit(113); }
    void SelectAll() override { Hit(114); }
    void UpdatePictureFile(const QString&, const QString&) override { Hit(115); }
    void GetSelectedText(QString&) override { Hit(116); }
    void InsertText(const QString&, bool) override { Hit(117); }
    void InsertFormattedText(const QString&, const TJovFontInfoRec&, bool) override { Hit(118); }
    void ReplaceWordAtCaret(const QString&, bool) override { Hit(119); }
    void SetReadOnly(bool) override { Hit(120); }
    void SelectIntro() override { Hit(121); }
    void InsertIntroMarker() override { Hit(122); }
    bool RemoveIntroMarker() override {
        Hit(123);
        return {};
    }
    bool ToggleIntroMarker() override {
        Hit(124);
        return {};
    }
    bool HasIntroMarker() override {
        Hit(125);
        return {};
    }
    bool GetHyperlinkAtCaret(TJovHyperlinkInfoRec&) override {
        Hit(126);
        return {};
    }
    void InsertHyperlink(const TJovHyperlinkInfoRec&) override { Hit(127); }
    void RemoveHyperlink() override { Hit(128); }
    bool GetPictureAtCaret(TJovArticlePictureRec&) override {
        Hit(129);
        return {};
    }
    void Reserved130() override { Hit(130); }
    void InsertPicture(const TJovArticlePictureRec&, bool) override { Hit(131); }
    void ReplacePicture(const TJovArticlePictureRec&) override { Hit(132); }
    void InsertEmoticon(const IPtr<IJovEmoticonInfo>&) override { Hit(133); }
    void InsertFlashMovie(const TJovFlashMovieRec&) override { Hit(134); }
    void GetSelectedHTML(QString&) override { Hit(135); }
    void InsertEmbeddedHTML(const QString&, bool) override { Hit(136); }
    bool GetBookmarkAtCaret(QString&) override {
        Hit(137);
        return {};
    }
    void InsertBookmark(const QString&) override { Hit(138); }
    void RenameBookmark(const QString&, const QString&) override { Hit(139); }
    void DeleteBookmark(const QString&) override { Hit(140); }
    void GoToBookmark(const QString&) override { Hit(141); }
    void GetBookmarks(QStringList&) override { Hit(142); }
    void GetEditorOptions(TJovEditorOptionsRec&) override { Hit(143); }
    void SetEditorOptions(const TJovEditorOptionsRec&) override { Hit(144); }
    void GetDefaultFont(TJovDefaultFontRec&) override { Hit(145); }
    void SetDefaultFont(const TJovDefaultFontRec&) override { Hit(146); }
    QIODevice* GetIntroImageStream() override {
        Hit(147);
        return {};
    }
    void SetIntroImageStream(QIODevice*) override { Hit(148); }
    void SetEmoticonAutoReplace(bool) override { Hit(149); }
    void SetCtrlClickLinks(bool) override { Hit(150); }
    void SetShowBookmarks(bool) override { Hit(151); }
    void GetOnCaretMove(TJovOnCaretMoveEvent&) override { Hit(152); }
    void SetOnCaretMove(TJovOnCaretMoveEvent) override { Hit(153); }
    void GetOnFontChange(TJovOnFontChangeEvent&) override { Hit(154); }
    void SetOnFontChange(TJovOnFontChangeEvent) override { Hit(155); }
    void GetOnParagraphChange(TJovOnParagraphChangeEvent&) override { Hit(156); }
    void SetOnParagraphChange(TJovOnParagraphChangeEvent) override { Hit(157); }
    void GetOnGetPictureById(TJovOnGetPictureByIdEvent&) override { Hit(158); }
    void SetOnGetPictureById(TJovOnGetPictureByIdEvent) override { Hit(159); }
    void GetOnGetPictureBySource(TJovOnGetPictureBySourceEvent&) override { Hit(160); }
    void SetOnGetPictureBySource(TJovOnGetPictureBySourceEvent) override { Hit(161); }
    void GetOnGetPictureByStoreId(TJovOnGetPictureByStoreIdEvent&) override { Hit(162); }
    void SetOnGetPictureByStoreId(TJovOnGetPictureByStoreIdEvent) override { Hit(163); }
    void GetOnGetPictureByFile(TJovOnGetPictureByFileEvent&) override { Hit(164); }
    void SetOnGetPictureByFile(TJovOnGetPictureByFileEvent) override { Hit(165); }
    void GetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent&) override { Hit(166); }
    void SetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent) override { Hit(167); }
    void GetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent&) override { Hit(168); }
    void SetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent) override { Hit(169); }
    void GetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent&) override { Hit(170); }
    void SetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent) override { Hit(171); }
    void GetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent&) override { Hit(172); }
    void SetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent) override { Hit(173); }
    void GetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent&) override { Hit(174); }
    void SetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent) override { Hit(175); }
    void GetOnIsEmoticonShortcut(TJovOnIsEmoticonShortcutEvent&) override { Hit(176); }
    void SetOnIsEmoticonShortcut(TJovOnIsEmoticonShortcutEvent) override { Hit(177); }
    void GetOnGetEmoticonByShortcut(TJovOnGetEmoticonByShortcutEvent&) override { Hit(178); }
    void SetOnGetEmoticonByShortcut(TJovOnGetEmoticonByShortcutEvent) override { Hit(179); }
    void GetOnChange(TJovOnChangeEvent&) override { Hit(180); }
    void SetOnChange(TJovOnChangeEvent) override { Hit(181); }
    void GetOnEnter(TJovOnEnterEvent&) override { Hit(182); }
    void SetOnEnter(TJovOnEnterEvent) override { Hit(183); }
    void GetOnExit(TJovOnExitEvent&) override { Hit(184); }
    void SetOnExit(TJovOnExitEvent) override { Hit(185); }
    void GetOnContextMenu(TJovOnContextMenuEvent&) override { Hit(186); }
    void SetOnContextMenu(TJovOnContextMenuEvent) override { Hit(187); }
    void GetOnStateChange(TJovOnStateChangeEvent&) override { Hit(188); }
    void SetOnStateChange(TJovOnStateChangeEvent) override { Hit(189); }
    void GetOnSourceViewNotify(TJovOnSourceViewNotifyEvent&) override { Hit(190); }
    void SetOnSourceViewNotify(TJovOnSourceViewNotifyEvent) override { Hit(191); }
    void GetOnLinkHint(TJovOnLinkHintEvent&) override { Hit(192); }
    void SetOnLinkHint(TJovOnLinkHintEvent) override { Hit(193); }
    void GetOnLinkLeave(TJovOnLinkLeaveEvent&) override { Hit(194); }
    void SetOnLinkLeave(TJovOnLinkLeaveEvent) override { Hit(195); }
    void GetOnSelectionFontChange(TJovOnSelectionFontChangeEvent&) override { Hit(196); }
    void SetOnSelectionFontChange(TJovOnSelectionFontChangeEvent) override { Hit(197); }
    void GetOnGetPictureSize(TJovOnGetPictureSizeEvent&) override { Hit(198); }
    void SetOnGetPictureSize(TJovOnGetPictureSizeEvent) override { Hit(199); }
    void GetOnReservedEvent(TJovOnReservedEventEvent&) override { Hit(200); }
    void SetOnReservedEvent(TJovOnReservedEventEvent) override { Hit(201); }
    void GetOnFindResult(TJovOnFindResultEvent&) override { Hit(202); }
    void SetOnFindResult(TJovOnFindResultEvent) override { Hit(203); }
    void GetOnReplaceResult(TJovOnReplaceResultEvent&) override { Hit(204); }
    void SetOnReplaceResult(TJovOnReplaceResultEvent) override { Hit(205); }
    void GetOnProcessHTML(TJovOnProcessHTMLEvent&) override { Hit(206); }
    void SetOnProcessHTML(TJovOnProcessHTMLEvent) override { Hit(207); }
    void GetOnDropFiles(TJovOnDropFilesEvent&) override { Hit(208); }
    void SetOnDropFiles(TJovOnDropFilesEvent) override { Hit(209); }
    void GetOnPastePictureFile(TJovOnPastePictureFileEvent&) override { Hit(210); }
    void SetOnPastePictureFile(TJovOnPastePictureFileEvent) override { Hit(211); }
    void GetOnGetPictureFileName(TJovOnGetPictureFileNameEvent&) override { Hit(212); }
    void SetOnGetPictureFileName(TJovOnGetPictureFileNameEvent) override { Hit(213); }
    void GetOnPreviewPageChange(TJovOnPreviewPageChangeEvent&) override { Hit(214); }
    void SetOnPreviewPageChange(TJovOnPreviewPageChangeEvent) override { Hit(215); }
    void GetOnGetVideoHTML(TJovOnGetVideoHTMLEvent&) override { Hit(216); }
    void SetOnGetVideoHTML(TJovOnGetVideoHTMLEvent) override { Hit(217); }

private:
    void Hit(int slot) { LastSlot = slot; }
};

// Vtable index of a virtual member function (Itanium C++ ABI: the pointer
// holds one plus the byte offset into the vtable).
template <class F>
std::ptrdiff_t VtableSlot(F IJovEditor::*method) {
    struct Raw {
        std::uintptr_t Ptr;
        std::ptrdiff_t Adjust;
    };
    static_assert(sizeof(method) == sizeof(Raw));
    Raw raw{};
    std::memcpy(&raw, &method, sizeof(raw));
    if ((raw.Ptr & 1u) == 0)
        return -1;
    return static_cast<std::ptrdiff_t>((raw.Ptr - 1) / sizeof(void*));
}

struct TSlotEntry {
    const char* Name;
    std::ptrdiff_t VtableSlot;
    std::function<void(IJovEditor&)> Call;
};

// Calls the operation through the interface with default arguments.
template <class R, class... Args>
TSlotEntry Entry(const char* name, R (IJovEditor::*method)(Args...)) {
    return {name, VtableSlot(method), [method](IJovEditor& editor) {
                std::tuple<std::remove_cvref_t<Args>...> args{};
                std::apply([&](auto&... a) { static_cast<void>((editor.*method)(a...)); }, args);
            }};
}

#define EDITOR_SLOT(name) Entry(#name, &IJovEditor::name)

// The operations in their binary order, from slot 3.
const std::vector<TSlotEntry>& SlotTable() {
    static const std::vector<TSlotEntry> table{
        EDITOR_SLOT(Initialize),
        EDITOR_SLOT(Prepare),
        EDITOR_SLOT(IsAvailable),
        EDITOR_SLOT(ShowEditView),
        EDITOR_SLOT(ShowEditViewEx),
        EDITOR_SLOT(UpdateViewSize),
        EDITOR_SLOT(GetViewHandle),
        EDITOR_SLOT(IsFocused),
        EDITOR_SLOT(HasPictures),
        EDITOR_SLOT(SetFocus),
        EDITOR_SLOT(ClosePopups),
        EDITOR_SLOT(ClosePopups2),
        EDITOR_SLOT(SetEditMode),
        EDITOR_SLOT(ClearSelection),
        EDITOR_SLOT(MoveCaret),
        EDITOR_SLOT(SetHostContainer),
        EDITOR_SLOT(GetEditorType),
        EDITOR_SLOT(GetSupportedEditModes),
        EDITOR_SLOT(SetViewMode),
        EDITOR_SLOT(GetHTML),
        EDITOR_SLOT(GetPublishHTML),
        EDITOR_SLOT(GetIntroStreams),
        EDITOR_SLOT(SaveToStream),
        EDITOR_SLOT(RestoreContent),
        EDITOR_SLOT(SaveToHTMLFile),
        EDITOR_SLOT(SaveContentToStream),
        EDITOR_SLOT(GetPlainText),
        EDITOR_SLOT(SaveContentToImage),
        EDITOR_SLOT(SaveTextToStream),
        EDITOR_SLOT(GetDocumentText),
        EDITOR_SLOT(LoadFromStream),
        EDITOR_SLOT(LoadFromHTMLParts),
        EDITOR_SLOT(LoadFromHTML),
        EDITOR_SLOT(Clear),
        EDITOR_SLOT(LoadFromHTMLWithPictures),
        EDITOR_SLOT(ImportFile),
        EDITOR_SLOT(ExportToFile),
        EDITOR_SLOT(CanUndo),
        EDITOR_SLOT(CanRedo),
        EDITOR_SLOT(Undo),
        EDITOR_SLOT(Redo),
        EDITOR_SLOT(PrintDocument),
        EDITOR_SLOT(GetPreviewPageCount),
        EDITOR_SLOT(PreviewGoToPage),
        EDITOR_SLOT(CreatePrintPreview),
        EDITOR_SLOT(ClosePrintPreview),
        EDITOR_SLOT(PreparePrintPreview),
        EDITOR_SLOT(SetPreviewSize),
        EDITOR_SLOT(SetPreviewZoom),
        EDITOR_SLOT(CutToClipboard),
        EDITOR_SLOT(CopyToClipboard),
        EDITOR_SLOT(PasteFromClipboard),
        EDITOR_SLOT(SetAllCaps),
        EDITOR_SLOT(SetFontColor),
        EDITOR_SLOT(SetHighlightColor),
        EDITOR_SLOT(SetFontName),
        EDITOR_SLOT(SetFontSize),
        EDITOR_SLOT(ClearFormatting),
        EDITOR_SLOT(UpdateFontList),
        EDITOR_SLOT(UpdateFontSizes),
        EDITOR_SLOT(IncreaseFontSize),
        EDITOR_SLOT(DecreaseFontSize),
        EDITOR_SLOT(SetBold),
        EDITOR_SLOT(SetItalic),
        EDITOR_SLOT(SetUnderline),
        EDITOR_SLOT(SetStrikeOut),
        EDITOR_SLOT(SetSuperScript),
        EDITOR_SLOT(SetSubScript),
        EDITOR_SLOT(ShowFontDialog),
        EDITOR_SLOT(InsertDate),
        EDITOR_SLOT(InsertTime),
        EDITOR_SLOT(InsertDateTime),
        EDITOR_SLOT(InsertHorizontalLine),
        EDITOR_SLOT(InsertPageBreak),
        EDITOR_SLOT(InsertSymbol),
        EDITOR_SLOT(InsertLineBreak),
        EDITOR_SLOT(ShowTableDialog),
        EDITOR_SLOT(InsertTable),
        EDITOR_SLOT(TableInsertColumnLeft),
        EDITOR_SLOT(TableInsertColumnRight),
        EDITOR_SLOT(TableInsertRowAbove),
        EDITOR_SLOT(TableInsertRowBelow),
        EDITOR_SLOT(TableDeleteColumns),
        EDITOR_SLOT(TableDeleteRows),
        EDITOR_SLOT(TableMergeCells),
        EDITOR_SLOT(TableSplitCells),
        EDITOR_SLOT(GetTableCellState),
        EDITOR_SLOT(SetCellVerticalAlignment),
        EDITOR_SLOT(AlignLeft),
        EDITOR_SLOT(AlignCenter),
        EDITOR_SLOT(AlignRight),
        EDITOR_SLOT(AlignJustify),
        EDITOR_SLOT(SetParagraphColor),
        EDITOR_SLOT(SetBlockColor),
        EDITOR_SLOT(ApplyBlockQuote),
        EDITOR_SLOT(ShowParagraphDialog),
        EDITOR_SLOT(ShowParagraphBorderDialog),
        EDITOR_SLOT(ToggleBullets),
        EDITOR_SLOT(ToggleNumbering),
        EDITOR_SLOT(ShowListDialog),
        EDITOR_SLOT(DecreaseIndent),
        EDITOR_SLOT(IncreaseIndent),
        EDITOR_SLOT(GetParagraphCount),
        EDITOR_SLOT(ShowSpellingDialog),
        EDITOR_SLOT(ShowThesaurus),
        EDITOR_SLOT(GetMisspelledWord),
        EDITOR_SLOT(AddToDictionary),
        EDITOR_SLOT(IgnoreWord),
        EDITOR_SLOT(FindText),
        EDITOR_SLOT(FindNext),
        EDITOR_SLOT(ReplaceText),
        EDITOR_SLOT(SelectAll),
        EDITOR_SLOT(UpdatePictureFile),
        EDITOR_SLOT(GetSelectedText),
        EDITOR_SLOT(InsertText),
        EDITOR_SLOT(InsertFormattedText),
        EDITOR_SLOT(ReplaceWordAtCaret),
        EDITOR_SLOT(SetReadOnly),
        EDITOR_SLOT(SelectIntro),
        EDITOR_SLOT(InsertIntroMarker),
        EDITOR_SLOT(RemoveIntroMarker),
        EDITOR_SLOT(ToggleIntroMarker),
        EDITOR_SLOT(HasIntroMarker),
        EDITOR_SLOT(GetHyperlinkAtCaret),
        EDITOR_SLOT(InsertHyperlink),
        EDITOR_SLOT(RemoveHyperlink),
        EDITOR_SLOT(GetPictureAtCaret),
        EDITOR_SLOT(Reserved130),
        EDITOR_SLOT(InsertPicture),
        EDITOR_SLOT(ReplacePicture),
        EDITOR_SLOT(InsertEmoticon),
        EDITOR_SLOT(InsertFlashMovie),
        EDITOR_SLOT(GetSelectedHTML),
        EDITOR_SLOT(InsertEmbeddedHTML),
        EDITOR_SLOT(GetBookmarkAtCaret),
        EDITOR_SLOT(InsertBookmark),
        EDITOR_SLOT(RenameBookmark),
        EDITOR_SLOT(DeleteBookmark),
        EDITOR_SLOT(GoToBookmark),
        EDITOR_SLOT(GetBookmarks),
        EDITOR_SLOT(GetEditorOptions),
        EDITOR_SLOT(SetEditorOptions),
        EDITOR_SLOT(GetDefaultFont),
        EDITOR_SLOT(SetDefaultFont),
        EDITOR_SLOT(GetIntroImageStream),
        EDITOR_SLOT(SetIntroImageStream),
        EDITOR_SLOT(SetEmoticonAutoReplace),
        EDITOR_SLOT(SetCtrlClickLinks),
        EDITOR_SLOT(SetShowBookmarks),
        EDITOR_SLOT(GetOnCaretMove),
        EDITOR_SLOT(SetOnCaretMove),
        EDITOR_SLOT(GetOnFontChange),
        EDITOR_SLOT(SetOnFontChange),
        EDITOR_SLOT(GetOnParagraphChange),
        EDITOR_SLOT(SetOnParagraphChange),
        EDITOR_SLOT(GetOnGetPictureById),
        EDITOR_SLOT(SetOnGetPictureById),
        EDITOR_SLOT(GetOnGetPictureBySource),
        EDITOR_SLOT(SetOnGetPictureBySource),
        EDITOR_SLOT(GetOnGetPictureByStoreId),
        EDITOR_SLOT(SetOnGetPictureByStoreId),
        EDITOR_SLOT(GetOnGetPictureByFile),
        EDITOR_SLOT(SetOnGetPictureByFile),
        EDITOR_SLOT(GetOnGetNextPictureNumber),
        EDITOR_SLOT(SetOnGetNextPictureNumber),
        EDITOR_SLOT(GetOnGetPlaceholderPicture),
        EDITOR_SLOT(SetOnGetPlaceholderPicture),
        EDITOR_SLOT(GetOnEmoticonReplaced),
        EDITOR_SLOT(SetOnEmoticonReplaced),
        EDITOR_SLOT(GetOnGetEmoticonByTag),
        EDITOR_SLOT(SetOnGetEmoticonByTag),
        EDITOR_SLOT(GetOnGetEmoticonURL),
        EDITOR_SLOT(SetOnGetEmoticonURL),
        EDITOR_SLOT(GetOnIsEmoticonShortcut),
        EDITOR_SLOT(SetOnIsEmoticonShortcut),
        EDITOR_SLOT(GetOnGetEmoticonByShortcut),
        EDITOR_SLOT(SetOnGetEmoticonByShortcut),
        EDITOR_SLOT(GetOnChange),
        EDITOR_SLOT(SetOnChange),
        EDITOR_SLOT(GetOnEnter),
        EDITOR_SLOT(SetOnEnter),
        EDITOR_SLOT(GetOnExit),
        EDITOR_SLOT(SetOnExit),
        EDITOR_SLOT(GetOnContextMenu),
        EDITOR_SLOT(SetOnContextMenu),
        EDITOR_SLOT(GetOnStateChange),
        EDITOR_SLOT(SetOnStateChange),
        EDITOR_SLOT(GetOnSourceViewNotify),
        EDITOR_SLOT(SetOnSourceViewNotify),
        EDITOR_SLOT(GetOnLinkHint),
        EDITOR_SLOT(SetOnLinkHint),
        EDITOR_SLOT(GetOnLinkLeave),
        EDITOR_SLOT(SetOnLinkLeave),
        EDITOR_SLOT(GetOnSelectionFontChange),
        EDITOR_SLOT(SetOnSelectionFontChange),
        EDITOR_SLOT(GetOnGetPictureSize),
        EDITOR_SLOT(SetOnGetPictureSize),
        EDITOR_SLOT(GetOnReservedEvent),
        EDITOR_SLOT(SetOnReservedEvent),
        EDITOR_SLOT(GetOnFindResult),
        EDITOR_SLOT(SetOnFindResult),
        EDITOR_SLOT(GetOnReplaceResult),
        EDITOR_SLOT(SetOnReplaceResult),
        EDITOR_SLOT(GetOnProcessHTML),
        EDITOR_SLOT(SetOnProcessHTML),
        EDITOR_SLOT(GetOnDropFiles),
        EDITOR_SLOT(SetOnDropFiles),
        EDITOR_SLOT(GetOnPastePictureFile),
        EDITOR_SLOT(SetOnPastePictureFile),
        EDITOR_SLOT(GetOnGetPictureFileName),
        EDITOR_SLOT(SetOnGetPictureFileName),
        EDITOR_SLOT(GetOnPreviewPageChange),
        EDITOR_SLOT(SetOnPreviewPageChange),
        EDITOR_SLOT(GetOnGetVideoHTML),
        EDITOR_SLOT(SetOnGetVideoHTML),
    };
    return table;
}

#undef EDITOR_SLOT

constexpr int kFirstSlot = 3;
constexpr int kLastSlot = 217;

}  // namespace

TEST(EditorInterface, OperationsSitInTheirSlots) {
    const auto& table = SlotTable();
    ASSERT_EQ(static_cast<int>(table.size()), kLastSlot - kFirstSlot + 1);
    auto probe = MakeInterfaced<TEditorProbe>();
    IPtr<IJovEditor> editor(probe.get());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int slot = kFirstSlot + static_cast<int>(i);
        SCOPED_TRACE(table[i].Name);
        EXPECT_EQ(table[i].VtableSlot, slot);
        probe->LastSlot = -1;
        table[i].Call(*editor);
        EXPECT_EQ(probe->LastSlot, slot);
    }
}

TEST(EditorInterface, EventAccessorsPairGetterBeforeSetter) {
    const auto& table = SlotTable();
    for (int slot = 152; slot <= kLastSlot; slot += 2) {
        const std::string getter = table[slot - kFirstSlot].Name;
        const std::string setter = table[slot + 1 - kFirstSlot].Name;
        SCOPED_TRACE(getter);
        ASSERT_EQ(getter.rfind("GetOn", 0), 0u);
        EXPECT_EQ(setter, "Set" + getter.substr(3));
    }
}

TEST(EditorInterface, IdentityAndFreshFindOptions) {
    EXPECT_EQ(IJovEditor::IID, TGUID::Literal("{AC4B17F5-B82D-4D4F-BB47-7448F24398DB}"));
    const TJovFindOptionsRec options;
    const std::array<uint8_t, 6> fresh{options.NewSearch, options.Direction, options.Origin,
                                       options.WholeWord, options.MatchCase, options.ReplaceAll};
    EXPECT_EQ(fresh, (std::array<uint8_t, 6>{1, 1, 1, 0, 0, 0}));
}
