/*
 * Holds a WYSIWYG view and a source view of one article and moves the article between them. A view
 * must be made before it can be switched to or configured: made_ records which exist, mode_ which
 * one is current. On a switch the old view fills a TJebCurrentEditorInfoRec, the converter turns
 * its HTML into the other view's form, and the new view loads the same record. introShown_ is
 * noted on leaving the WYSIWYG view and applied on coming back. Settings and handlers go straight
 * to the views that exist at that moment; of these, only the temp info is stored for views made
 * later.
 */
#include "VeyEditorAdapter.h"

#include "Fenwyr.h"
#include "FenwyrLog.h"
#include "JebEditorTextUtils.h"
#include "JebHTMLAnalysis.h"
#include "JebHTMLEditorIds.h"

#include <QApplication>
#include <QCursor>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QWidget>

namespace {

// The hourglass for the length of a switch, also when a step throws.
class TBusyCursor {
public:
    // Override cursors need a QApplication. Without one, or with a plain QCoreApplication, the
    // cast gives null and active_ turns false, so the destructor does not restore a cursor that
    // was never set.
    TBusyCursor() {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            active_ = false;
    }
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; an extra one
    // would take away a cursor that somebody else had set.
    ~TBusyCursor() {
        if (active_)
            QApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time.
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    bool active_ = true;
};

// A position inside a tag moves past its end, so that a marker never splits
// a tag or an attribute.
qsizetype OutsideTag(const QString& text, qsizetype at) {
    // The position is inside a tag when the nearest '<' before it has no '>' between the two. In
    // "<b>hi</b>" position 1 is inside and becomes 3, while position 4, between h and i, stays.
    const qsizetype open = text.lastIndexOf(u'<', at - 1);
    if (open < 0 || text.lastIndexOf(u'>', at - 1) > open)
        return at;
    // A '<' that is never closed is not treated as a tag, and the position stays where it is.
    const qsizetype close = text.indexOf(u'>', at);
    return close < 0 ? at : close + 1;
}

// The source text with one caret marker at the caret, or one on each side of
// the selection, as the WYSIWYG view hands its content over.
QString MarkCaret(const TJebSourceEditor& source) {
    // Start and End count characters of this raw text, so the markers go in before
    // EscapeProcessingInstructions rewrites it.
    const TJebSourceEditor::THtmlWithSelection html = source.HtmlWithSelection();
    const QString& text = html.Html;
    const qsizetype start = OutsideTag(text, html.Start);
    // The end is moved by itself. When both ends lie in the same tag they land on the same place,
    // and the selection shrinks to a single caret marker.
    const qsizetype end = html.End != html.Start ? OutsideTag(text, html.End) : start;
    const auto marker = QLatin1StringView(JebHTMLEditorIds::CaretMarkerId);
    QString marked = text;
    // The end marker goes in first. Inserting at the start would shift everything behind it and
    // make the end position wrong.
    if (end != start)
        marked.insert(end, marker);
    marked.insert(start, marker);
    return EscapeProcessingInstructions(marked);
}

TKibEditorCommandSet Commands(std::initializer_list<int> numbers) {
    TKibEditorCommandSet set;
    for (const int n : numbers)
        set.set(static_cast<size_t>(n));
    return set;
}

}  // namespace

// The converter is borrowed: it is never deleted here and is used without a null check, so it must
// be valid and outlive the adapter.
TVeyEditorAdapter::TVeyEditorAdapter(TJebHTMLAnalysis* converter) : converter_(converter) {}

// Defined here because the header only forward-declares TFenwyr, while releasing design_ can need
// the full type from Fenwyr.h.
TVeyEditorAdapter::~TVeyEditorAdapter() = default;

// Calls f for the WYSIWYG view first, then for the source view, and skips one that is not made.
// Nothing is remembered, so a view made afterwards gets a handler or option only when its setter
// runs again.
template <class F>
void TVeyEditorAdapter::EachView(const F& f) const {
    if (design_)
        f(static_cast<IVeyEditorAdapter&>(*design_));
    if (source_)
        f(static_cast<IVeyEditorAdapter&>(*source_));
}

// Can be null: before a view is made design_ is still empty, and a mode other than the two known
// ones gives an empty pointer.
IPtr<IVeyEditorAdapter> TVeyEditorAdapter::CurrentView() const {
    if (!viewsMade_ || mode_ == ModeDesign)
        return IPtr<IVeyEditorAdapter>(design_);
    if (mode_ == ModeSource)
        return IPtr<IVeyEditorAdapter>(source_);
    return {};
}

IPtr<IVeyEditorAdapter> TVeyEditorAdapter::GetDesignView() const {
    return IPtr<IVeyEditorAdapter>(design_);
}

bool TVeyEditorAdapter::IsViewMade(uint8_t mode) const {
    // bitset::test throws for a position of 8 or more, so the range is checked first.
    return mode <= 7 && made_.test(mode);
}

int32_t TVeyEditorAdapter::CreationValue() const {
    // Packs the three bytes with the first one lowest. The default {1, 0, 1} gives 1 + 65536 =
    // 65537; after SetEditMode(true) the bytes are {0, 1, 1} and give 256 + 65536 = 65792.
    return creation_[0] | (creation_[1] << 8) | (creation_[2] << 16);
}

// The views read this value while they are made, so a change has no effect on a view that already
// exists.
void TVeyEditorAdapter::SetEditMode(bool on) {
    creation_ = {static_cast<uint8_t>(on ? 0 : 1), static_cast<uint8_t>(on ? 1 : 0), 1};
}

// Also makes the WYSIWYG view current. A null container is allowed: the converter is then told
// that there is no view, and the bounds are left unset.
QWidget* TVeyEditorAdapter::MakeDesignView(QWidget* container,
                                           IPtr<IKibHTMLSpellCheck> spellCheck) {
    viewsMade_ = true;
    made_.set(ModeDesign);
    converter_->SetNoView(container == nullptr);
    design_ = MakeInterfaced<TFenwyr>(container, CreationValue(), std::move(spellCheck));
    mode_ = ModeDesign;
    if (container)
        design_->SetBounds(container->height(), container->width());
    if (!temp_.WorkFolder.isEmpty())
        design_->SetTempInfo(temp_);
    return design_->GetViewHandle();
}

// Leaves mode_ alone, so the source view becomes current only through SwitchView. The control goes
// into SourceContainer, or into EditContainer when the first is null; with neither, no bounds are
// set.
TJovEditViewHandlesRec TVeyEditorAdapter::MakeSourceView(
    const TJovEditViewContainerRec& container) {
    viewsMade_ = true;
    made_.set(ModeSource);
    source_ = MakeInterfaced<TJebSourceEditor>(CreationValue());
    QWidget* host = container.SourceContainer ? container.SourceContainer : container.EditContainer;
    source_->AttachContainer(host);
    if (host)
        source_->SetBounds(host->height(), host->width());
    if (!temp_.WorkFolder.isEmpty())
        source_->SetTempInfo(temp_);
    TJovEditViewHandlesRec handles;
    handles.EditView = source_->GetViewHandle();
    handles.SourceView = source_->GetProposalWindow();
    handles.HostView = source_->GetAutoCompleteWindow();
    return handles;
}

TKibSupportedEditModeInfoArray TVeyEditorAdapter::GetSupportedEditModes() {
    // Ends up with 2, 3, 7 to 38 and 42 to 48 set; 39 to 41 stay clear between the two loops.
    TKibEditorCommandSet sourceDisabled = Commands({2, 3, 7});
    for (int n = 8; n <= 38; ++n)
        sourceDisabled.set(static_cast<size_t>(n));
    for (int n = 42; n <= 48; ++n)
        sourceDisabled.set(static_cast<size_t>(n));
    return {
        TKibSupportedEditModeInfoRec{ModeDesign, Commands({7}), {}},
        TKibSupportedEditModeInfoRec{ModeSource, {}, sourceDisabled},
    };
}

void TVeyEditorAdapter::ResizeViews() {
    if (design_)
        design_->FitToContainer();
    if (source_)
        source_->FitToContainer();
}

// Height comes before width here and in SetBounds. Both are int32_t, so the compiler does not
// notice a swap.
void TVeyEditorAdapter::SetViewBounds(int32_t height, int32_t width) {
    EachView([&](IVeyEditorAdapter& v) { v.SetBounds(height, width); });
}

// A mode whose view is not made, or an unknown mode, is ignored silently.
void TVeyEditorAdapter::AttachFindReplace(uint8_t mode, TJebEditorFindReplace* findReplace) {
    if (mode == ModeDesign && design_)
        design_->AttachFindReplace(findReplace);
    else if (mode == ModeSource && source_)
        source_->AttachFindReplace(findReplace);
}

void TVeyEditorAdapter::SetTempInfo(const TJebTempInfoRec& info) {
    // Kept for MakeDesignView and MakeSourceView, which hand it to their new view if the work
    // folder is not empty.
    temp_ = info;
    EachView([&](IVeyEditorAdapter& v) { v.SetTempInfo(info); });
}

void TVeyEditorAdapter::MarkDesignSaved() {
    if (design_)
        design_->CommitDocument();
}

void TVeyEditorAdapter::LeaveDesign(TJebCurrentEditorInfoRec& info) {
    design_->GetCurrentContent(info);
    // Empty content leaves introShown_ and the record's flag as they were, and the converter is
    // not run.
    if (info.ContentWithCaret.isEmpty())
        return;
    QString text = converter_->DesignToSourceHTML(info.ContentWithCaret);
    // Looked up before IntroFlagToMore, which rewrites the flag in this text.
    introShown_ = design_->HasIntroFlag() && text.contains(u"introflagshow");
    text = IntroFlagToMore(text);
    info.ContentWithCaret = converter_->FinishHTML(0, text);
    info.IntroFlagSeen = converter_->IntroFlagSeen();
}

void TVeyEditorAdapter::LeaveSource(TJebCurrentEditorInfoRec& info) {
    // Needs source_ to be set; SwitchView checks that before the call.
    source_->GetCurrentContent(true, info);
    if (info.ContentWithCaret.isEmpty())
        return;
    // The source view hands its text over unmarked; marked here, the caret
    // and the selection come back in the WYSIWYG view.
    if (source_->Control())
        info.ContentWithCaret = MarkCaret(*source_);
    // The converter knows the flag by its stored address and gives it the
    // working folder's picture itself.
    QString text = MoreToIntroFlag(info.ContentWithCaret, QStringLiteral("[JEBTAG_INTROFLAG]"));
    text = converter_->ExtractBody(text, false);
    info.ContentWithCaret = converter_->SourceToDesignHTML(text);
    info.IntroFlagSeen = converter_->IntroFlagSeen();
}

void TVeyEditorAdapter::SwitchView(uint8_t mode) {
    // Modes other than ModeDesign and ModeSource are never entered in made_, so they end here too.
    if (!IsViewMade(mode) || !viewsMade_ || mode == mode_)
        return;
    // mode_ starts as ModeDesign even when only the source view was made. There is then no design_
    // for LeaveDesign to read, and the switch is dropped.
    if (mode_ == ModeDesign && !design_)
        return;
    // Declared after the early returns, so a call that changes nothing does not flash the
    // hourglass.
    const TBusyCursor busy;
    TJebCurrentEditorInfoRec info;
    if (mode_ == ModeDesign)
        LeaveDesign(info);
    else if (mode_ == ModeSource && source_)
        LeaveSource(info);
    if (mode == ModeDesign) {
        // design_ cannot be null here, since IsViewMade passed for this mode.
        design_->SetCurrentContent(info);
        // The view loads the flag shown; one that was hidden is hidden again,
        // which is no change of the article.
        if (!introShown_ && design_->HasIntroFlag()) {
            static_cast<void>(design_->ToggleIntroFlag());
            // Has to follow the toggle; committed earlier, the document would count the hiding as
            // an edit.
            design_->CommitDocument();
        }
    } else if (mode == ModeSource) {
        source_->SetCurrentContent(info);
    }
    // Set last: if a step above throws, the old view stays the current one.
    mode_ = mode;
}

void TVeyEditorAdapter::SetDefaultFont(const TJovDefaultFontRec& font) {
    EachView([&](IVeyEditorAdapter& v) { v.SetDefaultFont(font); });
}
void TVeyEditorAdapter::SetEditorOptions(const TJovEditorOptionsRec& options) {
    EachView([&](IVeyEditorAdapter& v) { v.SetEditorOptions(options); });
}
void TVeyEditorAdapter::SetOnCaretMove(const TVeyOnCaretMoveEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnCaretMove(h); });
}
void TVeyEditorAdapter::SetOnFontChange(const TVeyOnFontChangeEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnFontChange(h); });
}
void TVeyEditorAdapter::SetOnParagraphChange(const TVeyOnParagraphChangeEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnParagraphChange(h); });
}
void TVeyEditorAdapter::SetOnEmoticonKey(const TVeyOnEmoticonKeyEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnEmoticonKey(h); });
}
void TVeyEditorAdapter::SetOnFindEmoticon(const TVeyOnFindEmoticonEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnFindEmoticon(h); });
}
void TVeyEditorAdapter::SetOnFindPictureBySource(const TVeyOnFindPictureBySourceEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnFindPictureBySource(h); });
}
void TVeyEditorAdapter::SetOnEmoticonInserted(const TVeyOnEmoticonInsertedEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnEmoticonInserted(h); });
}
void TVeyEditorAdapter::SetOnChange(const TVeyOnNotifyEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnChange(h); });
}
void TVeyEditorAdapter::SetOnStateChange(const TVeyOnStateChangeEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnStateChange(h); });
}
void TVeyEditorAdapter::SetOnContextMenu(const TVeyOnContextMenuEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnContextMenu(h); });
}
void TVeyEditorAdapter::SetOnConvertPicture(const TVeyOnConvertPictureEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnConvertPicture(h); });
}
void TVeyEditorAdapter::SetOnKeyDown(const TVeyOnKeyDownEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnKeyDown(h); });
}
void TVeyEditorAdapter::SetOnEnter(const TVeyOnNotifyEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnEnter(h); });
}
void TVeyEditorAdapter::SetOnExit(const TVeyOnNotifyEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnExit(h); });
}
void TVeyEditorAdapter::SetOnPastePictureFile(const TVeyOnPastePictureFileEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnPastePictureFile(h); });
}
void TVeyEditorAdapter::SetOnFindPictureById(const TVeyOnFindPictureByIdEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnFindPictureById(h); });
}
void TVeyEditorAdapter::SetOnDropFiles(const TVeyOnDropFilesEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnDropFiles(h); });
}
void TVeyEditorAdapter::SetOnLinkHover(const TVeyOnLinkHoverEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnLinkHover(h); });
}
void TVeyEditorAdapter::SetOnLeaveLink(const TVeyOnLeaveLinkEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnLeaveLink(h); });
}
void TVeyEditorAdapter::SetOnGetPictureSize(const TVeyOnGetPictureSizeEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnGetPictureSize(h); });
}
void TVeyEditorAdapter::SetOnSelectionFont(const TVeyOnSelectionFontEvent& h) {
    EachView([&](IVeyEditorAdapter& v) { v.SetOnSelectionFont(h); });
}
// Only the source view raises this event, so it does not go through EachView.
void TVeyEditorAdapter::SetOnSourceViewNotify(const TJebOnSourceViewNotifyEvent& h) {
    if (source_)
        source_->SetOnSourceViewNotify(h);
}
// This and SetLinksNeedCtrl concern the WYSIWYG view alone; without it the value is dropped and
// not kept for later.
void TVeyEditorAdapter::SetEmoticonAutoReplace(bool on) {
    if (design_)
        design_->SetEmoticonAutoReplace(on);
}
void TVeyEditorAdapter::SetLinksNeedCtrl(bool on) {
    if (design_)
        design_->SetLinksNeedCtrl(on);
}
