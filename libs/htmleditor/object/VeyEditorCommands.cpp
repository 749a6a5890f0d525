// The editing commands, pictures, links, search and host events of the HTML
// editor object. Without a view every command does nothing.
#include "VeyEditor.h"

#include "FenwyrLog.h"
#include "JebEditorFindReplace.h"
#include "JebEditorTextUtils.h"
#include "JebSourceEditor.h"
#include "VeyEditorAdapter.h"

#include <QFileInfo>

namespace {

// Lays new attributes over old ones. Old names keep their order and spelling, and one that is
// missing from the new list stays with an empty value rather than its old one. Old {href=a,
// title=x} with fresh {href=b, rel=y} gives {href=b, title=, rel=y}.
TJovHTMLPropertiesArray MergeLists(const TJovHTMLPropertiesArray& old,
                                   const TJovHTMLPropertiesArray& fresh) {
    // Names compare without regard to case, as HTML does. The pointer leads into the list it was
    // given, so it must not be used after that list changes.
    auto find = [](const TJovHTMLPropertiesArray& list, const QString& name) {
        for (const auto& a : list) {
            if (a.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &a;
        }
        // The cast gives both returns the same type; a bare nullptr would make the lambda's return
        // type ambiguous.
        return static_cast<const TJovHTMLPropertyRec*>(nullptr);
    };
    TJovHTMLPropertiesArray merged;
    for (const auto& a : old) {
        // A name that occurs twice in the old list is kept only at its first place.
        if (find(merged, a.Name))
            continue;
        const TJovHTMLPropertyRec* now = find(fresh, a.Name);
        merged.append({a.Name, now ? now->Value : QString()});
    }
    // New names follow the old ones in their own order. The test is against the old list, since
    // names found there were already merged above.
    for (const auto& a : fresh) {
        if (!find(old, a.Name))
            merged.append(a);
    }
    return merged;
}

// Returns the first match, or null. The pointer leads into the list and becomes invalid when
// something is appended to it.
TJovHTMLPropertyRec* Attribute(TJovHTMLPropertiesArray& list, const QString& name) {
    for (auto& a : list) {
        if (a.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    }
    return nullptr;
}

// Overwrites the first match and keeps the spelling of its name, or appends a new attribute. No
// second attribute of the same name arises here.
void SetAttribute(TJovHTMLPropertiesArray& list, const QString& name, const QString& value) {
    if (TJovHTMLPropertyRec* a = Attribute(list, name))
        a->Value = value;
    else
        list.append({name, value});
}

QString PicturePlaceholder(const TJovPictureInfoRec& p) {
    return TJebPhotoQueue::PicturePlaceholder(p.PhotoId, p.Name);
}

}  // namespace

// For commands without an answer. The do-while makes the macro one statement, so it can stand
// before a semicolon in an if-else. The arguments are inside the check and are not evaluated
// without a view.
#define VEY_VIEW(call)   \
    do {                 \
        if (HasView())   \
            view_->call; \
    } while (false)

// Contains the return itself, so it must be the last statement of a method. The neutral value is
// what the caller gets while there is no view, and its type must fit the view's answer.
#define VEY_VIEW_ANSWER(call, neutral) return HasView() ? view_->call : (neutral)

bool TVeyEditor::CanUndo() {
    VEY_VIEW_ANSWER(CanUndo(), false);
}
bool TVeyEditor::CanRedo() {
    VEY_VIEW_ANSWER(CanRedo(), false);
}
void TVeyEditor::Undo() {
    VEY_VIEW(Undo());
}
void TVeyEditor::Redo() {
    VEY_VIEW(Redo());
}
// The print options and the flag are not passed on. The 0 comes back whether or not there was a
// view to print, so it does not tell success.
int32_t TVeyEditor::PrintDocument(const TKibPrintOptionRec&, bool) {
    VEY_VIEW(Print());
    return 0;
}
// A fixed answer that does not ask the view.
int32_t TVeyEditor::GetPreviewPageCount() {
    return -1;
}
int32_t TVeyEditor::PreviewGoToPage(uint8_t kind, int32_t page) {
    VEY_VIEW_ANSWER(PreviewGoToPage(kind, page), 0);
}
void TVeyEditor::CreatePrintPreview(QWidget* parent) {
    VEY_VIEW(PrintPreview(parent));
}
void TVeyEditor::ClosePrintPreview() {
    VEY_VIEW(ClosePrintPreview());
}
// As with PrintDocument, the options stay here and the answer is 0 in either case.
int32_t TVeyEditor::PreparePrintPreview(const TKibPrintOptionRec&) {
    VEY_VIEW(PreparePrintPreview());
    return 0;
}
void TVeyEditor::SetPreviewSize(int32_t height, int32_t width) {
    VEY_VIEW(SetPreviewSize(height, width));
}
void TVeyEditor::SetPreviewZoom(uint8_t kind, int32_t percent) {
    VEY_VIEW(SetPreviewZoom(kind, percent));
}
void TVeyEditor::SetFocus() {
    VEY_VIEW(SetFocus());
}
void TVeyEditor::ClosePopups() {
    VEY_VIEW(ClosePopups());
}
void TVeyEditor::ClosePopups2() {
    VEY_VIEW(ClosePopups2());
}
void TVeyEditor::ClearSelection() {
    VEY_VIEW(ClearSelection());
}
void TVeyEditor::MoveCaret(uint8_t edge) {
    VEY_VIEW(MoveCaret(edge));
}
void TVeyEditor::CutToClipboard() {
    VEY_VIEW(CutToClipboard());
}
void TVeyEditor::CopyToClipboard() {
    VEY_VIEW(CopyToClipboard());
}
void TVeyEditor::PasteFromClipboard() {
    VEY_VIEW(PasteFromClipboard());
}
void TVeyEditor::SetAllCaps(bool value) {
    VEY_VIEW(SetAllCaps(value));
}
void TVeyEditor::SetFontColor(int32_t color) {
    VEY_VIEW(SetFontColor(color));
}
void TVeyEditor::SetHighlightColor(int32_t color) {
    VEY_VIEW(SetHighlightColor(color));
}
void TVeyEditor::SetFontName(const QString& name) {
    VEY_VIEW(SetFontName(name));
}
void TVeyEditor::SetFontSize(int32_t size) {
    VEY_VIEW(SetFontSize(size));
}
void TVeyEditor::ClearFormatting() {
    VEY_VIEW(ClearFormatting());
}
void TVeyEditor::UpdateFontList() {
    VEY_VIEW(RefreshFontState());
}
// Reaches the view as RefreshParagraphState, while UpdateFontList goes to RefreshFontState.
void TVeyEditor::UpdateFontSizes() {
    VEY_VIEW(RefreshParagraphState());
}
void TVeyEditor::IncreaseFontSize() {
    VEY_VIEW(IncreaseFontSize());
}
void TVeyEditor::DecreaseFontSize() {
    VEY_VIEW(DecreaseFontSize());
}
void TVeyEditor::SetBold(bool value) {
    VEY_VIEW(SetBold(value));
}
void TVeyEditor::SetItalic(bool value) {
    VEY_VIEW(SetItalic(value));
}
void TVeyEditor::SetUnderline(bool value) {
    VEY_VIEW(SetUnderline(value));
}
void TVeyEditor::SetStrikeOut(bool value) {
    VEY_VIEW(SetStrikeOut(value));
}
void TVeyEditor::SetSuperScript(bool value) {
    VEY_VIEW(SetSuperScript(value));
}
void TVeyEditor::SetSubScript(bool value) {
    VEY_VIEW(SetSubScript(value));
}
void TVeyEditor::ShowFontDialog() {
    VEY_VIEW(ShowFontDialog());
}
void TVeyEditor::InsertDate() {
    VEY_VIEW(InsertDate());
}
void TVeyEditor::InsertTime() {
    VEY_VIEW(InsertTime());
}
void TVeyEditor::InsertDateTime() {
    VEY_VIEW(InsertDateTime());
}
void TVeyEditor::InsertHorizontalLine() {
    VEY_VIEW(InsertHorizontalLine());
}
// Reaches the view as InsertParagraph.
void TVeyEditor::InsertPageBreak() {
    VEY_VIEW(InsertParagraph());
}
void TVeyEditor::InsertSymbol() {
    VEY_VIEW(InsertSymbol());
}
void TVeyEditor::InsertLineBreak() {
    VEY_VIEW(InsertLineBreak());
}
void TVeyEditor::ShowTableDialog() {
    VEY_VIEW(ShowTableDialog());
}
void TVeyEditor::InsertTable(int32_t rows, int32_t columns) {
    VEY_VIEW(InsertTable(rows, columns));
}
void TVeyEditor::TableInsertColumnLeft() {
    VEY_VIEW(TableInsertColumnLeft());
}
void TVeyEditor::TableInsertColumnRight() {
    VEY_VIEW(TableInsertColumnRight());
}
void TVeyEditor::TableInsertRowAbove() {
    VEY_VIEW(TableInsertRowAbove());
}
void TVeyEditor::TableInsertRowBelow() {
    VEY_VIEW(TableInsertRowBelow());
}
void TVeyEditor::TableDeleteColumns() {
    VEY_VIEW(TableDeleteColumns());
}
void TVeyEditor::TableDeleteRows() {
    VEY_VIEW(TableDeleteRows());
}
void TVeyEditor::TableMergeCells() {
    VEY_VIEW(TableMergeCells());
}
void TVeyEditor::TableSplitCells() {
    VEY_VIEW(TableSplitCells());
}
// Without a view the state stays as the caller passed it, so it should be initialised before the
// call.
void TVeyEditor::GetTableCellState(TJovTableCellState& state) {
    VEY_VIEW(GetTableState(state));
}
// Packs the three bytes into one number with the first byte lowest: {1, 0, 2} becomes 1 + 2 *
// 65536 = 131073.
void TVeyEditor::SetCellVerticalAlignment(const TJovTableCellState& value) {
    VEY_VIEW(SetTableCellAlignment(value[0] | (value[1] << 8) | (value[2] << 16)));
}
void TVeyEditor::AlignLeft() {
    VEY_VIEW(AlignLeft());
}
void TVeyEditor::AlignCenter() {
    VEY_VIEW(AlignCenter());
}
void TVeyEditor::AlignRight() {
    VEY_VIEW(AlignRight());
}
void TVeyEditor::AlignJustify() {
    VEY_VIEW(AlignJustify());
}
void TVeyEditor::SetParagraphColor(int32_t color) {
    VEY_VIEW(SetParagraphColor(color));
}
void TVeyEditor::SetBlockColor(int32_t color) {
    VEY_VIEW(SetBlockColor(color));
}
void TVeyEditor::ApplyBlockQuote() {
    VEY_VIEW(ToggleBlockQuote());
}
void TVeyEditor::ShowParagraphDialog() {
    VEY_VIEW(ShowParagraphDialog());
}
void TVeyEditor::ShowParagraphBorderDialog() {
    VEY_VIEW(ShowBorderDialog());
}
void TVeyEditor::ToggleBullets() {
    VEY_VIEW(ToggleBullets());
}
void TVeyEditor::ToggleNumbering() {
    VEY_VIEW(ToggleNumbering());
}
void TVeyEditor::ShowListDialog() {
    VEY_VIEW(ShowListDialog());
}
void TVeyEditor::DecreaseIndent() {
    VEY_VIEW(DecreaseIndent());
}
void TVeyEditor::IncreaseIndent() {
    VEY_VIEW(IncreaseIndent());
}
int32_t TVeyEditor::GetParagraphCount() {
    VEY_VIEW_ANSWER(GetParagraphCount(), 0);
}
// The view's answer is dropped, so the caller does not learn how the check ended.
void TVeyEditor::ShowSpellingDialog() {
    if (HasView())
        static_cast<void>(view_->CheckSpelling());
}
bool TVeyEditor::ShowThesaurus() {
    VEY_VIEW_ANSWER(ShowThesaurus(), false);
}
// Without a view both arguments keep what the caller put in them. The view's own answer is not
// returned, so the caller has only these two values to go by.
void TVeyEditor::GetMisspelledWord(QString& word, QStringList& suggestions) {
    if (HasView())
        static_cast<void>(view_->GetMisspelledWordAtCaret(word, suggestions));
}
void TVeyEditor::AddToDictionary(const QString& word) {
    VEY_VIEW(AddWordToDictionary(word));
}
void TVeyEditor::IgnoreWord(const QString& word) {
    VEY_VIEW(IgnoreWord(word));
}
void TVeyEditor::SelectAll() {
    VEY_VIEW(SelectAll());
}
void TVeyEditor::UpdatePictureFile(const QString&, const QString&) {}
void TVeyEditor::GetSelectedText(QString& text) {
    VEY_VIEW(GetSelectedText(text));
}
void TVeyEditor::InsertFormattedText(const QString& text, const TJovFontInfoRec& font,
                                     bool lineBreakFirst) {
    VEY_VIEW(InsertFormattedText(text, font, lineBreakFirst));
}
void TVeyEditor::ReplaceWordAtCaret(const QString&, bool) {}
void TVeyEditor::SetReadOnly(bool) {}
void TVeyEditor::SelectIntro() {
    VEY_VIEW(SelectIntro());
}
void TVeyEditor::InsertIntroMarker() {
    VEY_VIEW(InsertIntroFlag());
}
// True means that a view took the request, not that there was a marker to remove.
bool TVeyEditor::RemoveIntroMarker() {
    if (!HasView())
        return false;
    view_->RemoveIntroFlag();
    return true;
}
bool TVeyEditor::ToggleIntroMarker() {
    VEY_VIEW_ANSWER(ToggleIntroFlag(), false);
}
bool TVeyEditor::HasIntroMarker() {
    VEY_VIEW_ANSWER(HasIntroFlag(), false);
}
void TVeyEditor::RemoveHyperlink() {
    VEY_VIEW(RemoveLink());
}
void TVeyEditor::Reserved130() {}
void TVeyEditor::InsertFlashMovie(const TJovFlashMovieRec& movie) {
    VEY_VIEW(InsertFlashMovie(movie));
}
// Without a view html keeps its old content; the view's result is not reported.
void TVeyEditor::GetSelectedHTML(QString& html) {
    if (HasView())
        static_cast<void>(view_->GetSelectedHTML(html));
}
void TVeyEditor::InsertBookmark(const QString& name) {
    VEY_VIEW(InsertBookmark(name));
}
void TVeyEditor::RenameBookmark(const QString& oldName, const QString& newName) {
    VEY_VIEW(RenameBookmark(oldName, newName));
}
void TVeyEditor::DeleteBookmark(const QString& name) {
    VEY_VIEW(DeleteBookmark(name));
}
void TVeyEditor::GoToBookmark(const QString& name) {
    VEY_VIEW(GoToBookmark(name));
}
void TVeyEditor::GetBookmarks(QStringList& names) {
    VEY_VIEW(GetBookmarks(names));
}

// --- Own behaviour -------------------------------------------------------------

void TVeyEditor::FindText(const QString& text, TJovFindOptionsRec& options) {
    // The result goes to the host through its event and is not returned. With no view or no search
    // object the host still hears 1, so each search is answered.
    const int result = HasView() && findReplace_ ? findReplace_->Find(text, options) : 1;
    if (onFindResult_)
        onFindResult_(result);
}

void TVeyEditor::FindNext() {
    // Works like FindText, but takes no text or options: what to look for is left to findReplace_.
    const int result = HasView() && findReplace_ ? findReplace_->FindNext() : 1;
    if (onFindResult_)
        onFindResult_(result);
}

void TVeyEditor::ReplaceText(const QString& findText, const QString& replaceText,
                             TJovFindOptionsRec& options) {
    // Stays 0 when there is no view or no search object, and that 0 is still reported for a
    // replace-all.
    int count = 0;
    if (HasView() && findReplace_)
        static_cast<void>(findReplace_->Replace(findText, replaceText, count, options));
    // Only a replace-all reports its count; a single replacement ends without an event. The
    // options went to Replace by reference, so ReplaceAll is read here as that call left it.
    if (options.ReplaceAll && onReplaceResult_)
        onReplaceResult_(count);
}

void TVeyEditor::InsertText(const QString& text, bool lineBreakFirst) {
    if (!HasView())
        return;
    QString html = text;
    // Text of nothing but white space goes to the view as it is, so a lone line break is not
    // turned into a tag.
    if (!html.trimmed().isEmpty()) {
        const qsizetype at = html.indexOf(QStringLiteral("\r\n"));
        // The 2 is the length of the CR LF pair: "one\r\ntwo" becomes "one<br />two".
        if (at >= 0)
            html.replace(at, 2, QStringLiteral("<br />"));
    }
    view_->InsertText(html, lineBreakFirst);
}

// The escaping runs as part of the macro argument, so no work is done without a view.
void TVeyEditor::InsertEmbeddedHTML(const QString& html, bool flag) {
    VEY_VIEW(InsertEmbeddedMedia(EscapeProcessingInstructions(html), flag));
}

// The name comes back with its entities encoded, also when no bookmark was found. Without a view
// it is left untouched.
bool TVeyEditor::GetBookmarkAtCaret(QString& name) {
    if (!HasView())
        return false;
    const bool found = view_->GetBookmarkAtCaret(name);
    name = TJebHTMLAnalysis::EncodeEntities(name);
    return found;
}

bool TVeyEditor::GetHyperlinkAtCaret(TJovHyperlinkInfoRec& link) {
    // Cleared before the view is asked, so that without a view InsertHyperlink does not merge the
    // attributes of a link read earlier.
    lastLink_ = {};
    lastLink_.LinkKind = kJovNoLink;
    if (!HasView())
        return false;
    const bool found = view_->GetLinkInfo(link);
    // Remembered for InsertHyperlink, whatever the view answered; the link kind in the record then
    // decides whether its attributes are merged.
    lastLink_ = link;
    return found;
}

// Works on a copy of the caller's record. To change an existing link without losing track of its
// attributes, call GetHyperlinkAtCaret first: it fills lastLink_, whose attributes are merged in
// here.
void TVeyEditor::InsertHyperlink(const TJovHyperlinkInfoRec& link) {
    if (!HasView())
        return;
    TJovHyperlinkInfoRec rec = link;
    // Attributes of the old link that the new one lacks go to the view with an empty value, see
    // MergeLists.
    if (lastLink_.LinkKind != kJovNoLink)
        rec.LinkAttributes = MergeLists(lastLink_.LinkAttributes, rec.LinkAttributes);
    TJovArticlePictureRec picture;
    // Kind 4 is the one GetPictureAtCaret gives to a link that leads to the picture's own file.
    // The order of the test matters, as GetPictureAtCaret can change the document and lastPicture_
    // and must run only for this kind.
    if (rec.LinkKind == 4 && GetPictureAtCaret(picture)) {
        // Makes sure that href exists even when neither case below fills it, for instance with
        // PhotoId 0 and picture kind 1.
        if (!Attribute(rec.LinkAttributes, QStringLiteral("href")))
            rec.LinkAttributes.append({QStringLiteral("href"), QString()});
        const TJovPictureInfoRec& p = picture.Picture;
        // A picture with an id is linked by its placeholder; without an id, kinds 2 and 4 are
        // linked by their source address.
        if (p.PhotoId != 0)
            SetAttribute(rec.LinkAttributes, QStringLiteral("href"), PicturePlaceholder(p));
        else if (p.PictureKind == 2 || p.PictureKind == 4)
            SetAttribute(rec.LinkAttributes, QStringLiteral("href"), p.Source);
    }
    view_->ApplyLink(rec);
}

// Reads the picture from the view and completes it from the photo queue or the converter. ItemId
// tells the outcome: it is set to -1 before the view is asked, to -2 for a picture that was read,
// and to -3 when its source was also replaced by a local file. This is not a pure query, as the
// last case writes to the document.
bool TVeyEditor::GetPictureAtCaret(TJovArticlePictureRec& picture) {
    picture.ItemId = -1;
    if (!HasView())
        return false;
    QString text;
    const bool selected = view_->GetPictureInfo(text, picture);
    // Stored even without a selected picture, so that ReplacePicture does not merge the attributes
    // of one read earlier.
    lastPicture_ = picture;
    if (!selected)
        return false;
    picture.ItemId = -2;
    TJovPictureInfoRec& p = picture.Picture;
    const TJovHTMLPropertyRec* srcAttribute = Attribute(p.HTMLAttributes, QStringLiteral("src"));
    // Copied as a string, because the attribute list can be replaced further down.
    const QString src = srcAttribute ? srcAttribute->Value : QString();
    // The view already knows this link as one to the picture itself, so its address is taken from
    // the picture's src.
    if (p.Link.LinkKind == 4)
        p.Link.LinkText = src;
    TJebPhotoInfo info;
    // The queue can still be null; InsertPicture makes it when it is first needed. A picture found
    // here takes kind, source, digest and size from the queue and not from the HTML.
    if (queue_ && queue_->FindByFile(src, info)) {
        p.PictureKind = info.SourceKind;
        p.Source = info.SourceAddress;
        p.LocalFile = info.LocalFile;
        p.Digest = info.Text;
        p.Height = info.Height;
        p.Width = info.Width;
        // The link may name either the edit address or the original source; both count as a link
        // to the picture itself.
        if (TJebPhotoQueue::SameFile(p.Link.LinkText, info.EditAddress) ||
            TJebPhotoQueue::SameFile(p.Link.LinkText, info.SourceAddress))
            p.Link.LinkKind = 4;
        // Emoticons report id 0, so InsertHyperlink and ReplacePicture do not write a photo
        // placeholder for them.
        p.PhotoId = info.Kind == TJebPhotoInfo::KindEmoticon ? 0 : info.Id;
    } else {
        // The picture is not in the queue: it has no id, and its size is worked out from the text
        // the view returned.
        p.PhotoId = 0;
        int32_t height = 0;
        int32_t width = 0;
        PictureSize(text, height, width);
        p.Height = height;
        p.Width = width;
        if (TJebPhotoQueue::SameFile(p.Link.LinkText, src))
            p.Link.LinkKind = 4;
        p.Source = src;
        const QString file = TJebPhotoQueue::NormalizeAddress(src);
        // Decided by the disk: an address that names an existing file is local, any other counts
        // as web.
        p.PictureKind = QFileInfo(file).isFile() ? kJovPictureLocalFile : kJovPictureWeb;
        // Starts as a copy, so that fields the converter does not fill keep what is known so far.
        TJovArticlePictureRec found = picture;
        if (converter_->AddPictureByFile(src, found) && !found.Picture.LocalFile.isEmpty()) {
            // p refers into picture, so the assignment below overwrites it as well. The kind just
            // determined is saved and put back, because the converter's record may carry another
            // one.
            const uint8_t kind = p.PictureKind;
            picture = found;
            picture.Picture.PictureKind = kind;
            SetAttribute(picture.Picture.HTMLAttributes, QStringLiteral("src"),
                         found.Picture.LocalFile);
            picture.ItemId = -3;
            // Writes the local file into the document. lastPicture_ is still the record stored
            // before ItemId became -2; the completed one follows below.
            ReplacePicture(picture);
        }
    }
    // ReplacePicture compares with this record. It merges old attributes only for -2, so after a
    // -3 it sends the attributes as they are given.
    lastPicture_ = picture;
    return true;
}

// Puts the picture into the view and then into the photo queue, where GetPictureAtCaret finds it
// again by its file. The caller's record is not changed.
void TVeyEditor::InsertPicture(const TJovArticlePictureRec& picture, bool select) {
    if (!HasView())
        return;
    TJovArticlePictureRec rec = picture;
    TJovPictureInfoRec& p = rec.Picture;
    if (p.Link.LinkKind == 4) {
        // Kinds 0 and 4 link to the placeholder, kinds 1 to 3 to the source address. Other kinds
        // give an empty address, and then no href is added.
        const QString href = p.PictureKind == 0 || p.PictureKind == 4   ? PicturePlaceholder(p)
                             : p.PictureKind >= 1 && p.PictureKind <= 3 ? p.Source
                                                                        : QString();
        if (!href.isEmpty())
            p.Link.LinkAttributes.append({QStringLiteral("href"), href});
    }
    // The digest follows the file as a query part: "a.png" with digest "ab12" becomes
    // "a.png?ab12". Without a local file the src stays as the caller set it.
    if (!p.LocalFile.isEmpty())
        SetAttribute(p.HTMLAttributes, QStringLiteral("src"),
                     p.LocalFile + QLatin1Char('?') + p.Digest);
    view_->InsertPicture(rec, select);
    if (!queue_)
        queue_ = std::make_unique<TJebPhotoQueue>();
    TJebPhotoInfo info;
    // Kind 5 is queued as an emoticon, which later makes GetPictureAtCaret report id 0 for it.
    info.Kind = p.PictureKind == 5 ? TJebPhotoInfo::KindEmoticon : TJebPhotoInfo::KindPicture;
    info.SourceKind = p.PictureKind;
    info.Id = p.PhotoId;
    // The digest travels in Text; GetPictureAtCaret reads it back from there.
    info.Text = p.Digest;
    info.Name = p.Name;
    info.SourceAddress = p.Source;
    info.LocalFile = p.LocalFile;
    info.Height = p.Height;
    info.Width = p.Width;
    queue_->Add(info);
    // The same state number as in ReplacePicture. The host's handler is called directly, after
    // both the view and the queue have the picture.
    if (onStateChange_)
        onStateChange_(4);
}

// Applies new properties to the picture in the view. It relies on lastPicture_, so
// GetPictureAtCaret should have been called for the same picture just before.
void TVeyEditor::ReplacePicture(const TJovArticlePictureRec& picture) {
    if (!HasView())
        return;
    TJovArticlePictureRec rec = picture;
    TJovPictureInfoRec& p = rec.Picture;
    // Only a picture that was read and not rewritten has -2. Its old attributes are laid under the
    // new ones, and those no longer given go out with an empty value.
    if (lastPicture_.ItemId == -2) {
        p.HTMLAttributes = MergeLists(lastPicture_.Picture.HTMLAttributes, p.HTMLAttributes);
        if (p.Link.HasLink)
            p.Link.LinkAttributes =
                MergeLists(lastPicture_.Picture.Link.LinkAttributes, p.Link.LinkAttributes);
    }
    // The id decides first: with an id, kinds 0 and 4 get the placeholder; without one, kinds 2
    // and 4 get the source address. For other combinations the link attributes stay as they are.
    if (p.Link.LinkKind == 4) {
        if (p.PhotoId != 0 && (p.PictureKind == 0 || p.PictureKind == 4))
            p.Link.LinkAttributes.append({QStringLiteral("href"), PicturePlaceholder(p)});
        else if (p.PhotoId == 0 && (p.PictureKind == 2 || p.PictureKind == 4))
            p.Link.LinkAttributes.append({QStringLiteral("href"), p.Source});
    }
    view_->SetPictureProperties(rec);
    if (onStateChange_)
        onStateChange_(4);
}

// A null emoticon is ignored. It is queued before the view gets it, so it is already in place if
// the view raises an event while inserting.
void TVeyEditor::InsertEmoticon(const IPtr<IJovEmoticonInfo>& emoticon) {
    if (!HasView() || !emoticon)
        return;
    QueueEmoticon(emoticon, false);
    view_->InsertEmoticon(emoticon);
}

// --- Host events ----------------------------------------------------------------

#define VEY_EVENT_ACCESSORS(Name, Type, field)    \
    void TVeyEditor::GetOn##Name(Type& handler) { \
        handler = field;                          \
    }

// Each line defines one getter: CaretMove with onCaretMove_ becomes GetOnCaretMove, which copies
// out the host's own handler and not the wrapper that a setter may give to the views. The setters
// are written out below because they forward to different places.
VEY_EVENT_ACCESSORS(CaretMove, TJovOnCaretMoveEvent, onCaretMove_)
VEY_EVENT_ACCESSORS(FontChange, TJovOnFontChangeEvent, onFontChange_)
VEY_EVENT_ACCESSORS(ParagraphChange, TJovOnParagraphChangeEvent, onParagraphChange_)
VEY_EVENT_ACCESSORS(GetPictureById, TJovOnGetPictureByIdEvent, onGetPictureById_)
VEY_EVENT_ACCESSORS(GetPictureBySource, TJovOnGetPictureBySourceEvent, onGetPictureBySource_)
VEY_EVENT_ACCESSORS(GetPictureByStoreId, TJovOnGetPictureByStoreIdEvent, onGetPictureByStoreId_)
VEY_EVENT_ACCESSORS(GetPictureByFile, TJovOnGetPictureByFileEvent, onGetPictureByFile_)
VEY_EVENT_ACCESSORS(GetNextPictureNumber, TJovOnGetNextPictureNumberEvent, onGetNextPictureNumber_)
VEY_EVENT_ACCESSORS(GetPlaceholderPicture, TJovOnGetPlaceholderPictureEvent,
                    onGetPlaceholderPicture_)
VEY_EVENT_ACCESSORS(EmoticonReplaced, TJovOnEmoticonReplacedEvent, onEmoticonReplaced_)
VEY_EVENT_ACCESSORS(GetEmoticonByTag, TJovOnGetEmoticonByTagEvent, onGetEmoticonByTag_)
VEY_EVENT_ACCESSORS(GetEmoticonURL, TJovOnGetEmoticonURLEvent, onGetEmoticonURL_)
VEY_EVENT_ACCESSORS(IsEmoticonShortcut, TJovOnIsEmoticonShortcutEvent, onIsEmoticonShortcut_)
VEY_EVENT_ACCESSORS(GetEmoticonByShortcut, TJovOnGetEmoticonByShortcutEvent,
                    onGetEmoticonByShortcut_)
VEY_EVENT_ACCESSORS(Change, TJovOnChangeEvent, onChange_)
VEY_EVENT_ACCESSORS(Enter, TJovOnEnterEvent, onEnter_)
VEY_EVENT_ACCESSORS(Exit, TJovOnExitEvent, onExit_)
VEY_EVENT_ACCESSORS(ContextMenu, TJovOnContextMenuEvent, onContextMenu_)
VEY_EVENT_ACCESSORS(StateChange, TJovOnStateChangeEvent, onStateChange_)
VEY_EVENT_ACCESSORS(SourceViewNotify, TJovOnSourceViewNotifyEvent, onSourceViewNotify_)
VEY_EVENT_ACCESSORS(LinkHint, TJovOnLinkHintEvent, onLinkHint_)
VEY_EVENT_ACCESSORS(LinkLeave, TJovOnLinkLeaveEvent, onLinkLeave_)
VEY_EVENT_ACCESSORS(SelectionFontChange, TJovOnSelectionFontChangeEvent, onSelectionFontChange_)
VEY_EVENT_ACCESSORS(GetPictureSize, TJovOnGetPictureSizeEvent, onGetPictureSize_)
VEY_EVENT_ACCESSORS(ReservedEvent, TJovOnReservedEventEvent, onReservedEvent_)
VEY_EVENT_ACCESSORS(FindResult, TJovOnFindResultEvent, onFindResult_)
VEY_EVENT_ACCESSORS(ReplaceResult, TJovOnReplaceResultEvent, onReplaceResult_)
VEY_EVENT_ACCESSORS(DropFiles, TJovOnDropFilesEvent, onDropFiles_)
VEY_EVENT_ACCESSORS(PastePictureFile, TJovOnPastePictureFileEvent, onPastePictureFile_)
VEY_EVENT_ACCESSORS(GetPictureFileName, TJovOnGetPictureFileNameEvent, onGetPictureFileName_)
VEY_EVENT_ACCESSORS(PreviewPageChange, TJovOnPreviewPageChangeEvent, onPreviewPageChange_)
VEY_EVENT_ACCESSORS(GetVideoHTML, TJovOnGetVideoHTMLEvent, onGetVideoHTML_)

void TVeyEditor::GetOnProcessHTML(TJovOnProcessHTMLEvent& handler) {
    handler = onProcessHTML_;
}
// The field takes its copy first, since the handler is moved away to the converter in the last
// step.
void TVeyEditor::SetOnProcessHTML(TJovOnProcessHTMLEvent handler) {
    onProcessHTML_ = handler;
    converter_->SetOnProcessHTML(std::move(handler));
}

void TVeyEditor::SetOnCaretMove(TJovOnCaretMoveEvent handler) {
    onCaretMove_ = std::move(handler);
    // An empty handler is passed on as empty. Wrapped in a lambda it would look set to the view,
    // which would then call a handler that is not there. The other setters that wrap their handler
    // do the same.
    if (!onCaretMove_) {
        adapter_->SetOnCaretMove({});
        return;
    }
    adapter_->SetOnCaretMove([h = onCaretMove_](const TJebCaretInfoRec& caret) {
        // The view's record is turned into the host's: Y, X, list type and a fixed 0. It is a
        // local value, so changes the host makes to it do not reach the view.
        TJovCaretPosRec position{caret.CaretY, caret.CaretX, caret.ListType, 0};
        h(position);
    });
}

void TVeyEditor::SetOnFontChange(TJovOnFontChangeEvent handler) {
    onFontChange_ = std::move(handler);
    if (!onFontChange_) {
        adapter_->SetOnFontChange({});
        return;
    }
    // The lambda holds its own copy of the handler, so it does not depend on this object or on the
    // field.
    adapter_->SetOnFontChange([h = onFontChange_](const TJovFontInfoRec& font) {
        TJovFontInfoRec copy = font;
        h(copy);
    });
}

void TVeyEditor::SetOnParagraphChange(TJovOnParagraphChangeEvent handler) {
    onParagraphChange_ = std::move(handler);
    if (!onParagraphChange_) {
        adapter_->SetOnParagraphChange({});
        return;
    }
    // Of the paragraph information only the alignment goes to the host.
    adapter_->SetOnParagraphChange([h = onParagraphChange_](const TJebParagraphInfoRec& p) {
        uint8_t alignment = p.Alignment;
        h(alignment);
    });
}

// Two places look up pictures by id: the converter, which has the handler from now on, and the
// views, which get it only if they are already made.
void TVeyEditor::SetOnGetPictureById(TJovOnGetPictureByIdEvent handler) {
    onGetPictureById_ = std::move(handler);
    converter_->SetOnGetPictureById(onGetPictureById_);
    adapter_->SetOnFindPictureById(onGetPictureById_);
}

// Goes to the converter alone, as do the handlers for store id, file and next number; they work
// without a view.
void TVeyEditor::SetOnGetPictureBySource(TJovOnGetPictureBySourceEvent handler) {
    onGetPictureBySource_ = std::move(handler);
    converter_->SetOnGetPictureBySource(onGetPictureBySource_);
}

void TVeyEditor::SetOnGetPictureByStoreId(TJovOnGetPictureByStoreIdEvent handler) {
    onGetPictureByStoreId_ = std::move(handler);
    converter_->SetOnGetPictureByStoreId(onGetPictureByStoreId_);
}

void TVeyEditor::SetOnGetPictureByFile(TJovOnGetPictureByFileEvent handler) {
    onGetPictureByFile_ = std::move(handler);
    converter_->SetOnGetPictureByFile(onGetPictureByFile_);
}

void TVeyEditor::SetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent handler) {
    onGetNextPictureNumber_ = std::move(handler);
    converter_->SetOnGetNextPictureNumber(onGetNextPictureNumber_);
}

// Only stored: neither the converter nor the views receive it from here. The same holds for the
// other setters below that do nothing but fill their field.
void TVeyEditor::SetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent handler) {
    onGetPlaceholderPicture_ = std::move(handler);
}

void TVeyEditor::SetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent handler) {
    onEmoticonReplaced_ = std::move(handler);
}

void TVeyEditor::SetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent handler) {
    onGetEmoticonByTag_ = std::move(handler);
    converter_->SetOnGetEmoticonByTag(onGetEmoticonByTag_);
}

void TVeyEditor::SetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent handler) {
    onGetEmoticonURL_ = std::move(handler);
    converter_->SetOnGetEmoticonURL(onGetEmoticonURL_);
}

// The views know this event as the emoticon key; the handler fits as it is and needs no wrapper.
void TVeyEditor::SetOnIsEmoticonShortcut(TJovOnIsEmoticonShortcutEvent handler) {
    onIsEmoticonShortcut_ = std::move(handler);
    adapter_->SetOnEmoticonKey(onIsEmoticonShortcut_);
}

void TVeyEditor::SetOnGetEmoticonByShortcut(TJovOnGetEmoticonByShortcutEvent handler) {
    onGetEmoticonByShortcut_ = std::move(handler);
    // The views call FindEmoticon of this object and not the host's handler, also when that
    // handler is empty. The lambda holds this, so the object must live as long as a view can raise
    // the event.
    adapter_->SetOnFindEmoticon(
        [this](const QString& text, bool& found, IPtr<IJovEmoticonInfo>& emoticon) {
            FindEmoticon(text, found, emoticon);
        });
}

void TVeyEditor::SetOnChange(TJovOnChangeEvent handler) {
    onChange_ = std::move(handler);
    // The views report to FireChange and not to the host directly. The hook is set even for an
    // empty handler, so FireChange still runs then.
    adapter_->SetOnChange([this] { FireChange(); });
}

void TVeyEditor::SetOnEnter(TJovOnEnterEvent handler) {
    onEnter_ = std::move(handler);
    adapter_->SetOnEnter(onEnter_);
}

void TVeyEditor::SetOnExit(TJovOnExitEvent handler) {
    onExit_ = std::move(handler);
    if (!onExit_) {
        adapter_->SetOnExit({});
        return;
    }
    // The views' event carries no argument while the host's handler expects one, so it gets a
    // null.
    adapter_->SetOnExit([h = onExit_] { h(nullptr); });
}

void TVeyEditor::SetOnContextMenu(TJovOnContextMenuEvent handler) {
    onContextMenu_ = std::move(handler);
    adapter_->SetOnContextMenu(onContextMenu_);
}

// Besides the views, InsertPicture and ReplacePicture raise this event themselves through the
// stored field.
void TVeyEditor::SetOnStateChange(TJovOnStateChangeEvent handler) {
    onStateChange_ = std::move(handler);
    adapter_->SetOnStateChange(onStateChange_);
}

void TVeyEditor::SetOnSourceViewNotify(TJovOnSourceViewNotifyEvent handler) {
    onSourceViewNotify_ = std::move(handler);
    if (!onSourceViewNotify_) {
        adapter_->SetOnSourceViewNotify({});
        return;
    }
    // The host's handler takes numbers; the control is the source view itself.
    adapter_->SetOnSourceViewNotify(
        [h = onSourceViewNotify_](QWidget*, int button) { h(0, button); });
}

void TVeyEditor::SetOnLinkHint(TJovOnLinkHintEvent handler) {
    onLinkHint_ = std::move(handler);
    adapter_->SetOnLinkHover(onLinkHint_);
}

void TVeyEditor::SetOnLinkLeave(TJovOnLinkLeaveEvent handler) {
    onLinkLeave_ = std::move(handler);
    if (!onLinkLeave_) {
        adapter_->SetOnLeaveLink({});
        return;
    }
    // The two numbers of the view's event are dropped, as the host's handler takes none.
    adapter_->SetOnLeaveLink([h = onLinkLeave_](int32_t, int32_t) { h(); });
}

void TVeyEditor::SetOnSelectionFontChange(TJovOnSelectionFontChangeEvent handler) {
    onSelectionFontChange_ = std::move(handler);
    if (!onSelectionFontChange_) {
        adapter_->SetOnSelectionFont({});
        return;
    }
    // The selection flag goes through unchanged; the font is handed over as a copy, as in
    // SetOnFontChange.
    adapter_->SetOnSelectionFont(
        [h = onSelectionFontChange_](bool hasSelection, const TJovFontInfoRec& font) {
            TJovFontInfoRec copy = font;
            h(hasSelection, copy);
        });
}

void TVeyEditor::SetOnGetPictureSize(TJovOnGetPictureSizeEvent handler) {
    onGetPictureSize_ = std::move(handler);
}

void TVeyEditor::SetOnReservedEvent(TJovOnReservedEventEvent handler) {
    onReservedEvent_ = std::move(handler);
}

// FindText and FindNext call this handler from the field, so no view needs to know it.
void TVeyEditor::SetOnFindResult(TJovOnFindResultEvent handler) {
    onFindResult_ = std::move(handler);
}

// Called by ReplaceText, and only for a replace-all.
void TVeyEditor::SetOnReplaceResult(TJovOnReplaceResultEvent handler) {
    onReplaceResult_ = std::move(handler);
}

// Handed on unchanged, but only to views that are already made.
void TVeyEditor::SetOnDropFiles(TJovOnDropFilesEvent handler) {
    onDropFiles_ = std::move(handler);
    adapter_->SetOnDropFiles(onDropFiles_);
}

void TVeyEditor::SetOnPastePictureFile(TJovOnPastePictureFileEvent handler) {
    onPastePictureFile_ = std::move(handler);
    if (!onPastePictureFile_) {
        adapter_->SetOnPastePictureFile({});
        return;
    }
    // The host's handler gets the file and an empty string to write to; the number in the view's
    // event is not passed on.
    adapter_->SetOnPastePictureFile([h = onPastePictureFile_](const QString& file, int32_t) {
        QString result;
        h(file, result);
    });
}

void TVeyEditor::SetOnGetPictureFileName(TJovOnGetPictureFileNameEvent handler) {
    onGetPictureFileName_ = std::move(handler);
    if (!onGetPictureFileName_) {
        adapter_->SetOnConvertPicture({});
        return;
    }
    adapter_->SetOnConvertPicture([h = onGetPictureFileName_](const QString& file, int32_t) {
        // Starts as the file itself, so a host that writes nothing leaves the name equal to the
        // file.
        QString name = file;
        h(file, name);
    });
}

void TVeyEditor::SetOnPreviewPageChange(TJovOnPreviewPageChangeEvent handler) {
    onPreviewPageChange_ = std::move(handler);
}

void TVeyEditor::SetOnGetVideoHTML(TJovOnGetVideoHTMLEvent handler) {
    onGetVideoHTML_ = std::move(handler);
}
