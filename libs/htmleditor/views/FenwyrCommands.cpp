// The WYSIWYG view's formatting commands, selection state and spelling.

#include "Fenwyr.h"

#include "FenwyrLog.h"
#include "Fenwyr_p.h"
#include "JebHTMLEditorUtils.h"

using namespace FenwyrInternal;

// An empty name, size 0 and color -1 mean that the engine has no value to give; color 0 is a real
// color and stays.
TJovFontInfoRec TFenwyr::Completed(const TJebFontInfoRec& font) const {
    TJovFontInfoRec result;
    result.Name = font.Name.isEmpty() ? defaultFont_.Name : font.Name;
    result.Size = font.Size;
    // Sizes 1 to 7 are HTML sizes and index kPointSizes from zero: size 3 reads kPointSizes[2].
    // Anything else but 0, such as 12, is passed on unchanged.
    if (font.Size == 0)
        result.Size = defaultFont_.Size;
    else if (font.Size >= 1 && font.Size <= 7)
        result.Size = kPointSizes[static_cast<size_t>(font.Size - 1)];
    result.Color = font.Color == -1 ? defaultFont_.Color : font.Color;
    result.Style = font.Style;
    result.Script = font.Script;
    return result;
}

void TFenwyr::RaiseFont() {
    if (!ready_)
        return;
    font_ = Completed(engine_->GetFontInfo());
    Raise(kLockFont, onFontChange_, font_);
}

void TFenwyr::RaiseParagraph() {
    if (!ready_)
        return;
    // The Align commands do not write this field themselves, so a fresh read here is what lets
    // them see the alignment they have set.
    paragraph_.Alignment = static_cast<uint8_t>(engine_->GetAlignment());
    Raise(kLockParagraph, onParagraphChange_, paragraph_);
}

void TFenwyr::RefreshFontState() {
    RaiseFont();
}

void TFenwyr::RefreshParagraphState() {
    RaiseParagraph();
}

uint8_t TFenwyr::GetSelectionKind(bool withControl) {
    if (!ready_ || !engine_->HasDocument())
        return 0;
    return static_cast<uint8_t>(View("selectionKind", {withControl}).toInt());
}

// --- Commands passed to the engine ----------------------------------------------

#define FENWYR_PASS(Name, call)   \
    void TFenwyr::Name(bool on) { \
        if (ready_)               \
            engine_->call(on);    \
    }
// The first name is the view's method, the second the engine's: SetStrikeOut(true) ends as
// engine_->SetStrikeThrough(true). Before the view is ready the command is dropped, not queued.
FENWYR_PASS(SetAllCaps, ChangeSelectionCase)
FENWYR_PASS(SetBold, SetBold)
FENWYR_PASS(SetItalic, SetItalic)
FENWYR_PASS(SetUnderline, SetUnderline)
FENWYR_PASS(SetStrikeOut, SetStrikeThrough)
#undef FENWYR_PASS

#define FENWYR_PASS0(Name, call) \
    void TFenwyr::Name() {       \
        if (ready_)              \
            engine_->call();     \
    }
FENWYR_PASS0(ClearFormatting, RemoveFormat)
FENWYR_PASS0(ShowFontDialog, ShowFontDialog)
FENWYR_PASS0(InsertDate, InsertDate)
FENWYR_PASS0(InsertTime, InsertTime)
FENWYR_PASS0(InsertDateTime, InsertDateTime)
FENWYR_PASS0(InsertHorizontalLine, InsertHorizontalRule)
FENWYR_PASS0(InsertParagraph, InsertParagraph)
FENWYR_PASS0(ShowFindDialog, ShowFindDialog)
#undef FENWYR_PASS0

void TFenwyr::ShowReplaceDialog() {
    if (ready_)
        engine_->ShowFindDialog();
}
void TFenwyr::InsertSymbol() {}
void TFenwyr::ShowTableDialog() {}
void TFenwyr::ShowParagraphDialog() {}
void TFenwyr::ShowBorderDialog() {}
void TFenwyr::ShowListDialog() {}

void TFenwyr::SetHighlightColor(int32_t color) {
    if (ready_)
        engine_->ExecBackColor(color);
}

// The default is tested first, so it wins when both records hold the same color. With default 255
// and page 0, choosing 255 calls SetForeColorClean(0), choosing 0 calls SetForeColor(0), and 128
// goes to ExecForeColor.
void TFenwyr::SetFontColor(int32_t color) {
    if (!ready_)
        return;
    if (color == defaultFont_.Color)
        engine_->SetForeColorClean(pageFont_.Color);
    else if (color == pageFont_.Color)
        engine_->SetForeColor(color);
    else
        engine_->ExecForeColor(color);
}

void TFenwyr::SetFontName(const QString& name) {
    if (!ready_)
        return;
    if (name == defaultFont_.Name) {
        engine_->SetFontName(pageFont_.Name);
        return;
    }
    // Font family names ignore case in CSS, so the lower-case form still names the page font. The
    // comparison itself is case-sensitive. With page font Trebuchet MS and default Arial, choosing
    // Trebuchet MS sends trebuchet ms.
    engine_->ExecFontName(name == pageFont_.Name ? name.toLower() : name);
}

void TFenwyr::SetFontSize(int32_t points) {
    if (!ready_)
        return;
    // The default size takes this path inside a table too, because the table is tested only
    // afterwards. With default 10 and page 12, 14 points reach SetFontSize in a table and
    // ExecFontSize elsewhere.
    if (points == defaultFont_.Size)
        engine_->SetFontSizePlain(HtmlSizeOf(defaultFont_.Size));
    else if (points == pageFont_.Size || engine_->IsInTable())
        engine_->SetFontSize(HtmlSizeOf(points));
    else
        engine_->ExecFontSize(HtmlSizeOf(points));
}

void TFenwyr::IncreaseFontSize() {
    if (!ready_)
        return;
    engine_->IncreaseFontSize();
    RaiseFont();
}

void TFenwyr::DecreaseFontSize() {
    if (!ready_)
        return;
    engine_->DecreaseFontSize();
    RaiseFont();
}

void TFenwyr::SetSuperScript(bool on) {
    if (!ready_)
        return;
    // The two states are kept exclusive by clearing the opposite one first. Switching superscript
    // off leaves subscript alone.
    if (on && engine_->QueryCommandState(QStringLiteral("SubScript")))
        engine_->SetSubScript(false);
    engine_->SetSuperScript(on);
}

void TFenwyr::SetSubScript(bool on) {
    if (!ready_)
        return;
    if (on && engine_->QueryCommandState(QStringLiteral("SuperScript")))
        engine_->SetSuperScript(false);
    engine_->SetSubScript(on);
}

void TFenwyr::InsertLineBreak() {
    if (!ready_)
        return;
    engine_->PasteHTMLAtCaret(QStringLiteral("<br />"), true);
    engine_->AfterCommand();
}

// --- Tables ---------------------------------------------------------------------

void TFenwyr::InsertTable(int32_t rows, int32_t columns) {
    if (!ready_ || rows <= 0 || columns <= 0)
        return;
    View("insertTable", {rows, columns});
    engine_->AfterCommand();
}

namespace {

// The table, row and cell at the selection; false without a cell.
bool CellAt(TJebHTMLEditor* engine, TJebTableRef& ref) {
    // An index below zero means not found. Demanding all three lets the commands below pass them
    // on unchecked. The engine pointer is not tested here, so ready_ has to come first in each
    // condition.
    return engine->GetTableAtSelection(ref) && ref.Table >= 0 && ref.Row >= 0 && ref.Cell >= 0;
}

}  // namespace

void TFenwyr::TableInsertColumnLeft() {
    TJebTableRef t;
    // The last argument is where the new column goes: from cell 2, left passes 2 and right passes
    // 3.
    if (ready_ && CellAt(engine_, t))
        engine_->InsertTableColumn(t.Table, t.Cell, 0, t.Cell);
}
void TFenwyr::TableInsertColumnRight() {
    TJebTableRef t;
    if (ready_ && CellAt(engine_, t))
        engine_->InsertTableColumn(t.Table, t.Cell, 0, t.Cell + 1);
}
void TFenwyr::TableInsertRowAbove() {
    TJebTableRef t;
    if (ready_ && CellAt(engine_, t))
        engine_->InsertTableRow(t.Table, t.Row, true);
}
void TFenwyr::TableInsertRowBelow() {
    TJebTableRef t;
    if (ready_ && CellAt(engine_, t))
        engine_->InsertTableRow(t.Table, t.Row, false);
}
void TFenwyr::TableDeleteColumns() {
    TJebTableRef t;
    if (ready_ && CellAt(engine_, t))
        engine_->DeleteTableColumn(t.Table, t.Cell);
}
void TFenwyr::TableDeleteRows() {
    TJebTableRef t;
    if (ready_ && CellAt(engine_, t))
        engine_->DeleteTableRow(t.Table, t.Row);
}
// Only one cell goes to the engine, to be merged to the right; how far the selection reaches is
// not passed on.
void TFenwyr::TableMergeCells() {
    TJebTableRef t;
    if (ready_ && CellAt(engine_, t))
        engine_->MergeCellRight(t.Table, t.Row, t.Cell);
}
void TFenwyr::TableSplitCells() {
    TJebTableRef t;
    if (ready_ && CellAt(engine_, t))
        engine_->SplitTableCell(t.Table, t.Row, t.Cell);
}

void TFenwyr::GetTableState(TJovTableCellState& state) {
    state = {0, 0, 0};
    if (!ready_)
        return;
    TJebTableRef t;
    if (!engine_->GetTableAtSelection(t) || t.Table < 0)
        return;
    state[0] = 1;
    const QVariantList cell = View("tableState").toList();
    // The state is replaced as a whole or not at all: 15, 1, 2 is copied, while a short list or
    // another first number leaves 1, 0, 0.
    if (cell.size() == 3 && cell[0].toInt() == 15) {
        for (size_t i = 0; i < 3; ++i)
            state[i] = static_cast<uint8_t>(cell[static_cast<qsizetype>(i)].toInt());
    }
}

// The low byte carries the flag, the next two the alignments. 0x020108 has the 0x8 bit and sends 1
// and 2; 0x020107 lacks it and does nothing.
void TFenwyr::SetTableCellAlignment(int32_t packed) {
    if (!ready_ || (packed & 0x8) == 0)
        return;
    View("setCellAlignment", {(packed >> 8) & 0xFF, (packed >> 16) & 0xFF});
}

// --- Paragraphs -----------------------------------------------------------------

bool TFenwyr::ActOnAlignment(uint8_t alignment) {
    // Only a change of the alignment as last read acts.
    return ready_ && paragraph_.Alignment != alignment;
}

// The numbers handed to ActOnAlignment must match what GetAlignment returns: 0 left, 1 center, 2
// right, 3 justify. If the last reading was 0, this call does nothing.
void TFenwyr::AlignLeft() {
    if (!ActOnAlignment(0))
        return;
    engine_->AlignLeft();
    engine_->CommitBaseline();
}
void TFenwyr::AlignCenter() {
    if (!ActOnAlignment(1))
        return;
    engine_->AlignCenter();
    engine_->CommitBaseline();
    engine_->CheckContentChanged();
}
void TFenwyr::AlignRight() {
    if (!ActOnAlignment(2))
        return;
    engine_->AlignRight();
    engine_->CommitBaseline();
}
void TFenwyr::AlignJustify() {
    if (!ActOnAlignment(3))
        return;
    engine_->AlignJustify();
    engine_->CommitBaseline();
}

void TFenwyr::SetParagraphColor(int32_t color) {
    if (!ready_)
        return;
    View("setParagraphColor", {ColorToHTMLColor(color)});
    engine_->CommitBaseline();
}

void TFenwyr::SetBlockColor(int32_t color) {
    if (!ready_)
        return;
    View("setBlockColor", {ColorToHTMLColor(color)});
    engine_->CommitBaseline();
}

void TFenwyr::ToggleBlockQuote() {
    if (!ready_)
        return;
    View("toggleBlockQuote");
    engine_->CommitBaseline();
}

void TFenwyr::ToggleBullets() {
    if (ready_)
        engine_->InsertUnorderedList();
}
void TFenwyr::ToggleNumbering() {
    if (ready_)
        engine_->InsertOrderedList();
}
void TFenwyr::DecreaseIndent() {
    if (ready_)
        engine_->CallKit("exec", {QStringLiteral("outdent")});
}
void TFenwyr::IncreaseIndent() {
    if (!ready_)
        return;
    engine_->CallKit("exec", {QStringLiteral("indent")});
    // Chromium's indent command makes BLOCKQUOTE elements, which is why a cleanQuotes pass follows
    // here and not after outdent.
    View("cleanQuotes");
}

// Counts P elements, so text in bare DIV blocks does not add to it.
int32_t TFenwyr::GetParagraphCount() {
    return ready_ ? engine_->GetElementsByTag(QStringLiteral("p")) : 0;
}

void TFenwyr::GetSelectedText(QString& text) {
    // Cleared first, so the caller never gets its old text back when the view is not ready or no
    // text range is selected.
    text.clear();
    if (ready_ && engine_->HasTextRange())
        text = engine_->GetSelectedText();
}

// --- Spelling -------------------------------------------------------------------

bool TFenwyr::CheckSpelling() {
    // True says that a spelling service was there and was called, not that the check ran through:
    // a std::exception is logged and the result stays true.
    if (!ready_ || !spellCheck_)
        return false;
    try {
        spellCheck_->CheckEditor(HostForm(), HostForm());
    } catch (const std::exception& e) {
        qCWarning(lcFenwyr, "The spelling check failed: %s", e.what());
    }
    return true;
}

bool TFenwyr::ShowThesaurus() {
    if (!ready_ || !spellCheck_)
        return false;
    try {
        spellCheck_->ShowThesaurus(HostForm(), HostForm());
    } catch (const std::exception& e) {
        qCWarning(lcFenwyr, "The thesaurus failed: %s", e.what());
    }
    return true;
}

bool TFenwyr::GetMisspelledWordAtCaret(QString& word, QStringList& suggestions) {
    if (!ready_ || !spellCheck_)
        return false;
    word = engine_->GetWordAtCaret();
    if (word.isEmpty() || !spellCheck_->IsMisspelled(word))
        return false;
    spellCheck_->GetSuggestions(word, &suggestions);
    return true;
}

// Needs no ready view: this method and the next two talk to the spelling service and never touch
// the engine.
void TFenwyr::AddWordToDictionary(const QString& word) {
    if (spellCheck_)
        spellCheck_->AddToCustomDictionary(word);
}
void TFenwyr::AddAutoCorrection(const QString& word, const QString& replacement) {
    if (spellCheck_)
        spellCheck_->LearnCorrection(word, replacement);
}
void TFenwyr::IgnoreWord(const QString& word) {
    if (spellCheck_)
        spellCheck_->IgnoreWord(word);
}
