/*
 * Checks the binary contract of IJovEditor: the vtable slot of its operations, the order of the
 * event accessors, the interface id and the defaults of the find options. SlotTable holds a name,
 * a slot and a callable for each operation, and the position in the table plus kFirstSlot gives
 * the expected slot, so the order of its lines is itself the contract. The first test compares
 * that number with the slot seen by this compilation, then makes the call on a probe editor loaded
 * from a shared library and asks the library which slot was entered. The accessor test works on
 * the names in the same table.
 */
#include "../../support/VtableIndex.h"
#include "JovEditorIntf.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <QIODevice>
#include <QLibrary>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

// One operation seen from two sides: VtableSlot is taken from the member pointer in this program,
// while Call makes a real virtual call on an editor. Name points to a string literal made by the
// macro below, so it needs no owner.
struct TSlotEntry {
    const char* Name;
    std::ptrdiff_t VtableSlot;
    std::function<void(IJovEditor&)> Call;
};

// Calls the operation through the interface with default arguments.
template <class R, class... Args>
TSlotEntry Entry(const char* name, R (IJovEditor::*method)(Args...)) {
    // The return and parameter types are deduced from the member pointer, so one line per
    // operation is enough whatever its signature. An overloaded or const operation does not fit
    // this parameter and would not compile.
    return {name, VtableIndex(method), [method](IJovEditor& editor) {
                // Stripping const and references makes the tuple own its values, and the braces
                // give numbers zero and pointers null. Parameters (const QString&, int) become a
                // tuple of an empty QString and 0. Each parameter type therefore needs a default
                // constructor.
                std::tuple<std::remove_cvref_t<Args>...> args{};
                // The values are passed as lvalues, so operations with non-const reference
                // parameters can write into the tuple. It lives until the call returns; a
                // reference kept by an editor would dangle after that. The result of the operation
                // is dropped.
                std::apply([&](auto&... a) { static_cast<void>((editor.*method)(a...)); }, args);
            }};
}

// Name and member pointer come from the same word, so a failure message cannot name a different
// operation from the one that was called.
#define EDITOR_SLOT(name) Entry(#name, &IJovEditor::name)

// The operations in their binary order, from slot 3.
const std::vector<TSlotEntry>& SlotTable() {
    // Built on the first call and shared by the tests. Index 0 is slot 3, index 127 is Reserved130
    // in slot 130, and the last index, 214, is slot 217. The reserved entries have to stay in the
    // list: without Reserved130, InsertPicture would be expected in slot 130 instead of 131, and
    // so would each later one be off by one.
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

// Turns a table index into a slot and back: slot = index + 3. Slots 0 to 2 lie before the first
// operation listed here.
constexpr int kFirstSlot = 3;
// The slot of the last entry, SetOnGetVideoHTML. It has to grow with the table when an operation
// is appended, since both the size check and the accessor loop are computed from it.
constexpr int kLastSlot = 217;

}  // namespace

// The probe editor is built as a library of its own, as every editor is:
// calls through the interface cross the library boundary.
TEST(EditorInterface, OperationsSitInTheirSlots) {
    const auto& table = SlotTable();
    // 217 - 3 + 1 gives 215 entries. A wrong length stops the test here, because a missing or
    // doubled line would shift the entries after it and bury the cause under many failures.
    ASSERT_EQ(static_cast<int>(table.size()), kLastSlot - kFirstSlot + 1);
    QLibrary library(TestBuildDir() + QStringLiteral("/tests/EditorProbe.so"));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    using TGetter = void (*)(IInterface**);
    using TLastSlot = int (*)();
    // The two exported functions are looked up by name: one delivers the probe, the other tells
    // the slot of the last call. Without either of them nothing below can be checked, hence the
    // ASSERT.
    const auto get = reinterpret_cast<TGetter>(library.resolve("GetEditorProbe"));
    const auto lastSlot = reinterpret_cast<TLastSlot>(library.resolve("EditorProbeLastSlot"));
    ASSERT_TRUE(get && lastSlot);
    // The probe comes back through an out parameter as a plain IInterface. Supports then asks it
    // for IJovEditor, so an editor that does not answer to that interface fails here, before any
    // slot is called.
    IInterface* delivered = nullptr;
    get(&delivered);
    IPtr<IJovEditor> editor;
    ASSERT_TRUE(Supports<IJovEditor>(IPtr<IInterface>::Attach(delivered), editor));
    // For index 0 both numbers have to be 3. The first check covers the layout compiled into this
    // program, the second the one compiled into the library, so the failing line tells which side
    // has moved. EXPECT lets the loop go on and list each operation that is out of place.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int slot = kFirstSlot + static_cast<int>(i);
        SCOPED_TRACE(table[i].Name);
        EXPECT_EQ(table[i].VtableSlot, slot);
        // This call has to come directly before lastSlot, which knows only the most recent one.
        table[i].Call(*editor);
        EXPECT_EQ(lastSlot(), slot);
    }
    // The object goes before the code that runs its destructor.
    editor = nullptr;
}

TEST(EditorInterface, EventAccessorsPairGetterBeforeSetter) {
    const auto& table = SlotTable();
    // The event accessors fill slots 152 to 217, 66 entries or 33 pairs. The last getter is in
    // slot 216, so slot + 1 stays inside the table. An operation added before slot 152 would move
    // the start of this loop.
    for (int slot = 152; slot <= kLastSlot; slot += 2) {
        const std::string getter = table[slot - kFirstSlot].Name;
        const std::string setter = table[slot + 1 - kFirstSlot].Name;
        SCOPED_TRACE(getter);
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix GetOn. The next line relies on it: dropping three letters turns GetOnChange into
        // OnChange, and the setter has to be SetOnChange.
        ASSERT_EQ(getter.rfind("GetOn", 0), 0u);
        EXPECT_EQ(setter, "Set" + getter.substr(3));
    }
}

TEST(EditorInterface, IdentityAndFreshFindOptions) {
    // The id is written out here a second time, so an edit to the interface's own id fails the
    // test.
    EXPECT_EQ(IJovEditor::IID, TGUID::Literal("{AC4B17F5-B82D-4D4F-BB47-7448F24398DB}"));
    // Nothing is assigned to the record, so the values compared below are the ones it gives
    // itself. Its first three fields start at 1 and the other three at 0; the array follows the
    // order in which they are listed here, which need not be the order of the record.
    const TJovFindOptionsRec options;
    const std::array<uint8_t, 6> fresh{options.NewSearch, options.Direction, options.Origin,
                                       options.WholeWord, options.MatchCase, options.ReplaceAll};
    EXPECT_EQ(fresh, (std::array<uint8_t, 6>{1, 1, 1, 0, 0, 0}));
}
