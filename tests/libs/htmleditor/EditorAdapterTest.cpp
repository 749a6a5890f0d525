// The editor-view interface: each operation in its committed slot, and the
// recording view that later views are tried against.
#include "FakeEditorView.h"
#include "TestPaths.h"
#include "../../support/VtableIndex.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>

namespace {

// One operation of the interface as the slot test needs it: where the compiler placed it, and a
// way to call it without knowing its signature. Entry fills both fields from the same member
// pointer, so the position and the call can't belong to different operations.
struct TSlotEntry {
    // Zero-based position in the virtual table, with IUnknown's three operations counted in, so
    // the interface's own first operation is at 3.
    std::ptrdiff_t VtableSlot;
    // The signature is erased here, which lets operations with different parameters and results
    // share one map type.
    std::function<void(IVeyEditorAdapter&)> Call;
};

// R and Args are deduced from the member pointer, so an operation needs no hand-written argument
// list. The pattern takes non-const member functions; a const operation would need a second
// overload.
template <class R, class... Args>
TSlotEntry Entry(R (IVeyEditorAdapter::*method)(Args...)) {
    // The lambda captures the member pointer by value, since it runs long after this function has
    // returned.
    return {VtableIndex(method), [method](IVeyEditorAdapter& view) {
                // References and const are stripped so that the tuple owns real storage for out
                // parameters. The empty braces value-initialize it: an int32_t becomes 0, a bool
                // false, a pointer null and a QString empty.
                std::tuple<std::remove_cvref_t<Args>...> args{};
                // The elements are passed as lvalues, which bind to by-value, const reference and
                // plain reference parameters alike. The cast drops the result, so operations that
                // return something fit the void signature too.
                std::apply([&](auto&... a) { static_cast<void>((view.*method)(a...)); }, args);
            }};
}

// The key and the member pointer come from the same token, so a row can't pair one operation's
// name with another's address. A name the interface lacks doesn't compile.
#define ADAPTER_SLOT(name) \
    { #name, Entry(&IVeyEditorAdapter::name) }

// By name; the committed list gives the order.
const std::map<std::string, TSlotEntry>& Operations() {
    // Built on the first call and kept until the program ends. The map sorts by key, so the order
    // of the rows has no effect on the test; of two rows with the same name the map would keep
    // one.
    static const std::map<std::string, TSlotEntry> table = {
        ADAPTER_SLOT(AddAutoCorrection),
        ADAPTER_SLOT(AddWordToDictionary),
        ADAPTER_SLOT(AlignCenter),
        ADAPTER_SLOT(AlignJustify),
        ADAPTER_SLOT(AlignLeft),
        ADAPTER_SLOT(AlignRight),
        ADAPTER_SLOT(ApplyLink),
        ADAPTER_SLOT(AttachFindReplace),
        ADAPTER_SLOT(CanRedo),
        ADAPTER_SLOT(CanUndo),
        ADAPTER_SLOT(CheckSpelling),
        ADAPTER_SLOT(ClearFormatting),
        ADAPTER_SLOT(ClearSelection),
        ADAPTER_SLOT(ClosePopups),
        ADAPTER_SLOT(ClosePopups2),
        ADAPTER_SLOT(ClosePrintPreview),
        ADAPTER_SLOT(CopyToClipboard),
        ADAPTER_SLOT(CutToClipboard),
        ADAPTER_SLOT(DecreaseFontSize),
        ADAPTER_SLOT(DecreaseIndent),
        ADAPTER_SLOT(DeleteBookmark),
        ADAPTER_SLOT(ExportFile),
        ADAPTER_SLOT(GetBookmarkAtCaret),
        ADAPTER_SLOT(GetBookmarks),
        ADAPTER_SLOT(GetDefaultFont),
        ADAPTER_SLOT(GetDocumentText),
        ADAPTER_SLOT(GetEditorOptions),
        ADAPTER_SLOT(GetHTML),
        ADAPTER_SLOT(GetLinkInfo),
        ADAPTER_SLOT(GetMisspelledWordAtCaret),
        ADAPTER_SLOT(GetOnCaretMove),
        ADAPTER_SLOT(GetOnChange),
        ADAPTER_SLOT(GetOnContextMenu),
        ADAPTER_SLOT(GetOnConvertPicture),
        ADAPTER_SLOT(GetOnDropFiles),
        ADAPTER_SLOT(GetOnEmoticonKey),
        ADAPTER_SLOT(GetOnEnter),
        ADAPTER_SLOT(GetOnExit),
        ADAPTER_SLOT(GetOnFindEmoticon),
        ADAPTER_SLOT(GetOnFontChange),
        ADAPTER_SLOT(GetOnGetPictureSize),
        ADAPTER_SLOT(GetOnLeaveLink),
        ADAPTER_SLOT(GetOnLinkHover),
        ADAPTER_SLOT(GetOnParagraphChange),
        ADAPTER_SLOT(GetOnPastePictureFile),
        ADAPTER_SLOT(GetOnSelectionFont),
        ADAPTER_SLOT(GetOnStateChange),
        ADAPTER_SLOT(GetOpenFilter),
        ADAPTER_SLOT(GetParagraphCount),
        ADAPTER_SLOT(GetPictureInfo),
        ADAPTER_SLOT(GetPlainText),
        ADAPTER_SLOT(GetSaveFilter),
        ADAPTER_SLOT(GetSelectedHTML),
        ADAPTER_SLOT(GetSelectedText),
        ADAPTER_SLOT(GetTableState),
        ADAPTER_SLOT(GetViewHandle),
        ADAPTER_SLOT(GetViewName),
        ADAPTER_SLOT(GoToBookmark),
        ADAPTER_SLOT(HasIntroFlag),
        ADAPTER_SLOT(HasPictures),
        ADAPTER_SLOT(IgnoreWord),
        ADAPTER_SLOT(ImportFile),
        ADAPTER_SLOT(IncreaseFontSize),
        ADAPTER_SLOT(IncreaseIndent),
        ADAPTER_SLOT(InsertBookmark),
        ADAPTER_SLOT(InsertDate),
        ADAPTER_SLOT(InsertDateTime),
        ADAPTER_SLOT(InsertEmbeddedMedia),
        ADAPTER_SLOT(InsertEmoticon),
        ADAPTER_SLOT(InsertFlashMovie),
        ADAPTER_SLOT(InsertFormattedText),
        ADAPTER_SLOT(InsertHTML),
        ADAPTER_SLOT(InsertHorizontalLine),
        ADAPTER_SLOT(InsertIntroFlag),
        ADAPTER_SLOT(InsertLineBreak),
        ADAPTER_SLOT(InsertParagraph),
        ADAPTER_SLOT(InsertPicture),
        ADAPTER_SLOT(InsertSymbol),
        ADAPTER_SLOT(InsertTable),
        ADAPTER_SLOT(InsertText),
        ADAPTER_SLOT(InsertTextLine),
        ADAPTER_SLOT(InsertTime),
        ADAPTER_SLOT(IsFocused),
        ADAPTER_SLOT(LoadHTML),
        ADAPTER_SLOT(MoveCaret),
        ADAPTER_SLOT(NewDocument),
        ADAPTER_SLOT(PasteFromClipboard),
        ADAPTER_SLOT(PreparePrintPreview),
        ADAPTER_SLOT(PreviewGoToPage),
        ADAPTER_SLOT(Print),
        ADAPTER_SLOT(PrintPreview),
        ADAPTER_SLOT(Redo),
        ADAPTER_SLOT(RefreshFontState),
        ADAPTER_SLOT(RefreshParagraphState),
        ADAPTER_SLOT(ReloadDocument),
        ADAPTER_SLOT(RemoveIntroFlag),
        ADAPTER_SLOT(RemoveLink),
        ADAPTER_SLOT(RenameBookmark),
        ADAPTER_SLOT(Reserved),
        ADAPTER_SLOT(SaveContentToImage),
        ADAPTER_SLOT(SelectAll),
        ADAPTER_SLOT(SelectIntro),
        ADAPTER_SLOT(SetAllCaps),
        ADAPTER_SLOT(SetBlockColor),
        ADAPTER_SLOT(SetBold),
        ADAPTER_SLOT(SetBounds),
        ADAPTER_SLOT(SetDefaultFont),
        ADAPTER_SLOT(SetEditorOptions),
        ADAPTER_SLOT(SetFocus),
        ADAPTER_SLOT(SetFontColor),
        ADAPTER_SLOT(SetFontName),
        ADAPTER_SLOT(SetFontSize),
        ADAPTER_SLOT(SetHighlightColor),
        ADAPTER_SLOT(SetItalic),
        ADAPTER_SLOT(SetOnCaretMove),
        ADAPTER_SLOT(SetOnChange),
        ADAPTER_SLOT(SetOnContextMenu),
        ADAPTER_SLOT(SetOnConvertPicture),
        ADAPTER_SLOT(SetOnDropFiles),
        ADAPTER_SLOT(SetOnEmoticonInserted),
        ADAPTER_SLOT(SetOnEmoticonKey),
        ADAPTER_SLOT(SetOnEnter),
        ADAPTER_SLOT(SetOnExit),
        ADAPTER_SLOT(SetOnFindEmoticon),
        ADAPTER_SLOT(SetOnFindPictureById),
        ADAPTER_SLOT(SetOnFindPictureBySource),
        ADAPTER_SLOT(SetOnFontChange),
        ADAPTER_SLOT(SetOnGetPictureSize),
        ADAPTER_SLOT(SetOnKeyDown),
        ADAPTER_SLOT(SetOnLeaveLink),
        ADAPTER_SLOT(SetOnLinkHover),
        ADAPTER_SLOT(SetOnParagraphChange),
        ADAPTER_SLOT(SetOnPastePictureFile),
        ADAPTER_SLOT(SetOnSelectionFont),
        ADAPTER_SLOT(SetOnStateChange),
        ADAPTER_SLOT(SetParagraphColor),
        ADAPTER_SLOT(SetPictureProperties),
        ADAPTER_SLOT(SetPreviewSize),
        ADAPTER_SLOT(SetPreviewZoom),
        ADAPTER_SLOT(SetReadOnly),
        ADAPTER_SLOT(SetStrikeOut),
        ADAPTER_SLOT(SetSubScript),
        ADAPTER_SLOT(SetSuperScript),
        ADAPTER_SLOT(SetTableCellAlignment),
        ADAPTER_SLOT(SetTempInfo),
        ADAPTER_SLOT(SetUnderline),
        ADAPTER_SLOT(ShowBorderDialog),
        ADAPTER_SLOT(ShowFindDialog),
        ADAPTER_SLOT(ShowFontDialog),
        ADAPTER_SLOT(ShowListDialog),
        ADAPTER_SLOT(ShowParagraphDialog),
        ADAPTER_SLOT(ShowReplaceDialog),
        ADAPTER_SLOT(ShowTableDialog),
        ADAPTER_SLOT(ShowThesaurus),
        ADAPTER_SLOT(TableDeleteColumns),
        ADAPTER_SLOT(TableDeleteRows),
        ADAPTER_SLOT(TableInsertColumnLeft),
        ADAPTER_SLOT(TableInsertColumnRight),
        ADAPTER_SLOT(TableInsertRowAbove),
        ADAPTER_SLOT(TableInsertRowBelow),
        ADAPTER_SLOT(TableMergeCells),
        ADAPTER_SLOT(TableSplitCells),
        ADAPTER_SLOT(ToggleBlockQuote),
        ADAPTER_SLOT(ToggleBullets),
        ADAPTER_SLOT(ToggleIntroFlag),
        ADAPTER_SLOT(ToggleNumbering),
        ADAPTER_SLOT(Undo),
    };
    // Returned by reference, so that find() and end() taken from separate calls belong to the same
    // map and may be compared.
    return table;
}

#undef ADAPTER_SLOT

// IUnknown's three operations come first.
constexpr int kFirstSlot = 3;

// Ties three things together for each line of the committed list: the position in the virtual
// table, the number the recording view logs, and the name. Moving an operation in the interface,
// or giving an override another number, fails here.
TEST(EditorAdapter, OperationsSitInTheCommittedSlots) {
    QFile file(TestDataDir() + QStringLiteral("/htmleditor/editor_adapter_slots.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    auto view = MakeInterfaced<TFakeEditorView>();
    // A second handle on the same object: calls go through the interface, while the records are
    // read through view.
    IPtr<IVeyEditorAdapter> adapter(view.get());
    int expected = 0;
    while (!in.atEnd()) {
        // A line is a number, one space and a name. An empty line splits into one field and a
        // doubled space into three, so both stop the test.
        const QStringList fields = in.readLine().split(QLatin1Char(' '));
        ASSERT_EQ(fields.size(), 2);
        ++expected;
        // Numbers must run 1, 2, 3 without gaps. Text that is no number converts to 0, which never
        // equals expected here.
        ASSERT_EQ(fields[0].toInt(), expected);
        const auto it = Operations().find(fields[1].toStdString());
        // Must stop the test, because the lines below dereference the iterator.
        ASSERT_NE(it, Operations().end()) << fields[1].toStdString();
        SCOPED_TRACE(fields[1].toStdString());
        EXPECT_EQ(it->second.VtableSlot, kFirstSlot + expected - 1);
        // Dispatches through the virtual table with default arguments, so an implementation tried
        // here has to bear null pointers and empty strings.
        it->second.Call(*adapter);
        // last() may not be called on an empty list, so a call that recorded nothing ends the test
        // here.
        ASSERT_FALSE(view->Slots.isEmpty());
        EXPECT_EQ(view->Slots.last(), expected);
        EXPECT_EQ(view->Names.last(), fields[1]);
    }
    // An empty list would skip the loop and pass without a single check; the count rules that out.
    EXPECT_EQ(expected, 167);
    // Each listed name was found in the table, so equal counts mean that no operation of the table
    // is missing from the list.
    EXPECT_EQ(static_cast<int>(Operations().size()), 167);
}

// Pins the answers other tests may lean on, then passes a handler through its setter and getter,
// and last compares the whole log.
TEST(EditorAdapter, RecordingViewAnswersNeutrallyAndKeepsHandlers) {
    auto view = MakeInterfaced<TFakeEditorView>(QStringLiteral("SourceEditor"));
    IVeyEditorAdapter& adapter = *view;
    QString name;
    adapter.GetViewName(name);
    EXPECT_EQ(name, QStringLiteral("SourceEditor"));
    EXPECT_EQ(adapter.PreviewGoToPage(0, 1), -1);
    EXPECT_EQ(adapter.GetParagraphCount(), -1);
    // Starts at a value other than the expected 2, so the check proves that the call wrote to it.
    int32_t result = 0;
    adapter.SaveContentToImage(QStringLiteral("/nowhere.png"), 600, result, 0);
    EXPECT_EQ(result, 2);

    // Starts with a handler in it, so it can end up empty only if the getter overwrites it.
    TVeyOnNotifyEvent never = [] {};
    adapter.GetOnChange(never);
    EXPECT_FALSE(never);  // a handler never set comes back empty
    int changes = 0;
    adapter.SetOnChange([&] { ++changes; });
    TVeyOnNotifyEvent back;
    adapter.GetOnChange(back);
    // Stops before an empty handler would be called below.
    ASSERT_TRUE(back);
    back();
    // The handler handed back still reaches the local counter, which goes from 0 to 1.
    EXPECT_EQ(changes, 1);
    // Compares order and number as well as names, so GetOnChange appears twice. Running the
    // handler itself adds no entry, as it is no operation of the view.
    EXPECT_EQ(view->Names,
              (QStringList{"GetViewName", "PreviewGoToPage", "GetParagraphCount",
                           "SaveContentToImage", "GetOnChange", "SetOnChange", "GetOnChange"}));
}

}  // namespace
