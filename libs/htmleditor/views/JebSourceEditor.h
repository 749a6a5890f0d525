/*
 * Puts an article's HTML into a text control and drives it through a broad editor interface.
 * AttachContainer sets the view up in a container; the pointers to the control, highlighter and
 * completion helpers start out null. Calls from the program come in through the overrides, while
 * the control reports keys, mouse buttons, focus and caret moves back through private methods. The
 * control's text can hold line breaks that are not part of the article, so a position in the
 * control and an offset in the HTML are two different scales and must be converted before one is
 * used as the other.
 */
#pragma once

// The source view of the HTML editor: the article's HTML as highlighted
// plain text, with completion of tags and templates. Formatting commands
// that have a meaning in source text insert tags; the others do nothing.

#include "JebCurrentEditorInfo.h"
#include "VeyEditorAdapterEvents.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

// Forward declarations are enough here because the class holds these types by pointer. Code that
// calls through the pointers has to include the headers that define them.
class QPlainTextEdit;
class TJebSourceControl;
class TJebSourceHighlighter;
class TJebSynAutoComplete;
class TJebSynCompletionProposal;

using TJebOnSourceViewNotifyEvent = std::function<void(QWidget* control, int button)>;

class TJebSourceEditor : public TVeyEditorAdapterEventsOf<TInterfacedObjectOf<IVeyEditorAdapter>> {
public:
    explicit TJebSourceEditor(int32_t creationValue = 0);
    ~TJebSourceEditor() override;

    // Sets the view up inside the container; a null container leaves it
    // detached.
    void AttachContainer(QWidget* container);
    [[nodiscard]] QWidget* GetHostWindow() const;
    // The auto-complete helper has a proposal object of its own inside, with its own list window.
    // Its window is therefore not the one GetProposalWindow is about, and both popups have to be
    // considered when focus or closing is handled.
    [[nodiscard]] QWidget* GetAutoCompleteWindow() const;
    [[nodiscard]] QWidget* GetProposalWindow() const;
    void FitToContainer();
    void GetCurrentContent(bool compare, TJebCurrentEditorInfoRec& info);
    void SetCurrentContent(const TJebCurrentEditorInfoRec& info);
    // Keeps one handler: a later call replaces the earlier one, and passing an empty function
    // removes it. Calling an empty std::function throws, so it has to be tested before each use.
    void SetOnSourceViewNotify(const TJebOnSourceViewNotifyEvent& handler) {
        onSourceViewNotify_ = handler;
    }
    void SetText(const QString& text);

    // Reports a plain flag. It does not look at the guarded container pointer, which can turn null
    // independently when the widget is destroyed.
    [[nodiscard]] bool Attached() const { return attached_; }
    [[nodiscard]] QPlainTextEdit* Control() const;
    // The HTML the control stands for, without the line breaks the view
    // added for reading, and where its selection falls in that HTML.
    struct THtmlWithSelection {
        QString Html;
        // Both offsets count characters of Html, not of the control's text. With one added break
        // ahead of a selection at 10 to 15 in the control, they are 9 and 14.
        qsizetype Start = 0;
        qsizetype End = 0;
    };
    [[nodiscard]] THtmlWithSelection HtmlWithSelection() const;
    // This and the next two getters hand out the stored pointers as they are, so each returns null
    // until its member has been set. The caller does not become the owner.
    [[nodiscard]] TJebSynCompletionProposal* Proposal() const { return proposal_; }
    [[nodiscard]] TJebSynAutoComplete* AutoComplete() const { return autoComplete_; }
    [[nodiscard]] TJebEditorFindReplace* FindReplace() const { return findReplace_; }

    // From here on the signatures follow the base interface. The override keyword makes the
    // compiler reject a method whose parameters no longer match, so a change there must be
    // repeated here.
    void GetViewName(QString& name) override;
    void SetTempInfo(const TJebTempInfoRec& info) override;
    void AttachFindReplace(TJebEditorFindReplace* findReplace) override;
    QWidget* GetViewHandle() override;
    bool IsFocused() override;
    bool HasPictures() override;
    // Height comes before width, the reverse of QWidget::resize. Both are int32_t, so swapped
    // arguments compile without a warning.
    void SetBounds(int32_t height, int32_t width) override;
    void SetFocus() override;
    void ClosePopups() override;
    void ClosePopups2() override;
    void ClearSelection() override;
    void MoveCaret(int32_t where) override;
    void GetHTML(QString& text, bool selectionOnly) override;
    void GetPlainText(QString& text, bool selectionOnly) override;
    // The outcome is passed back through result, which stands before the last input, kind. Both
    // are 32-bit integers, so take care with the order when calling.
    void SaveContentToImage(const QString& fileName, int32_t pageWidth, int32_t& result,
                            int32_t kind) override;
    void GetDocumentText(QString& text) override;
    void LoadHTML(const QString& html) override;
    void NewDocument() override;
    void GetOpenFilter(QString& filter) override;
    bool ImportFile(const QString& fileName, int32_t kind, bool replaceWhole) override;
    bool InsertHTML(const QString& html, bool replaceWhole) override;
    void GetSaveFilter(QString& filter) override;
    bool ExportFile(const QString& fileName, int32_t kind, bool selectionOnly,
                    const QString& title) override;
    bool CanUndo() override;
    bool CanRedo() override;
    void Undo() override;
    void Redo() override;
    void Print() override;
    int32_t PreviewGoToPage(int32_t kind, int32_t page) override;
    void PrintPreview(QWidget* parent) override;
    void ClosePrintPreview() override;
    void PreparePrintPreview() override;
    // Takes height first, like SetBounds.
    void SetPreviewSize(int32_t height, int32_t width) override;
    void SetPreviewZoom(int32_t kind, int32_t percent) override;
    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    void ReloadDocument() override;
    void SetAllCaps(bool on) override;
    void SetFontColor(int32_t color) override;
    void SetHighlightColor(int32_t color) override;
    void SetFontName(const QString& name) override;
    void SetFontSize(int32_t points) override;
    void ClearFormatting() override;
    void RefreshFontState() override;
    void RefreshParagraphState() override;
    void IncreaseFontSize() override;
    void DecreaseFontSize() override;
    void SetBold(bool on) override;
    void SetItalic(bool on) override;
    void SetUnderline(bool on) override;
    void SetStrikeOut(bool on) override;
    void SetSuperScript(bool on) override;
    void SetSubScript(bool on) override;
    void ShowFontDialog() override;
    void InsertDate() override;
    void InsertTime() override;
    void InsertDateTime() override;
    void InsertHorizontalLine() override;
    void InsertParagraph() override;
    void InsertSymbol() override;
    void InsertLineBreak() override;
    void ShowTableDialog() override;
    // Rows come first, then columns; the compiler cannot tell the two apart.
    void InsertTable(int32_t rows, int32_t columns) override;
    void TableInsertColumnLeft() override;
    void TableInsertColumnRight() override;
    void TableInsertRowAbove() override;
    void TableInsertRowBelow() override;
    void TableDeleteColumns() override;
    void TableDeleteRows() override;
    void TableMergeCells() override;
    void TableSplitCells() override;
    void GetTableState(TJovTableCellState& state) override;
    void SetTableCellAlignment(int32_t packedAlignment) override;
    void AlignLeft() override;
    void AlignCenter() override;
    void AlignRight() override;
    void AlignJustify() override;
    void SetParagraphColor(int32_t color) override;
    void SetBlockColor(int32_t color) override;
    void ToggleBlockQuote() override;
    void ShowParagraphDialog() override;
    void ShowBorderDialog() override;
    void ToggleBullets() override;
    void ToggleNumbering() override;
    void ShowListDialog() override;
    void DecreaseIndent() override;
    void IncreaseIndent() override;
    int32_t GetParagraphCount() override;
    bool CheckSpelling() override;
    bool ShowThesaurus() override;
    bool GetMisspelledWordAtCaret(QString& word, QStringList& suggestions) override;
    void AddWordToDictionary(const QString& word) override;
    void AddAutoCorrection(const QString& word, const QString& replacement) override;
    void IgnoreWord(const QString& word) override;
    void GetSelectedText(QString& text) override;
    void ShowFindDialog() override;
    void ShowReplaceDialog() override;
    void SelectAll() override;
    void InsertText(const QString& text, bool newListItem) override;
    void InsertTextLine(const QString& text, bool withBreak, bool atEnd) override;
    void InsertFormattedText(const QString& text, const TJovFontInfoRec& font,
                             bool newListItem) override;
    void SetReadOnly(bool on) override;
    void SelectIntro() override;
    void InsertIntroFlag() override;
    void RemoveIntroFlag() override;
    bool ToggleIntroFlag() override;
    bool HasIntroFlag() override;
    bool GetLinkInfo(TJovHyperlinkInfoRec& link) override;
    void ApplyLink(const TJovHyperlinkInfoRec& link) override;
    void RemoveLink() override;
    bool GetPictureInfo(QString& localFile, TJovArticlePictureRec& picture) override;
    void InsertPicture(const TJovArticlePictureRec& picture, bool select) override;
    void SetPictureProperties(const TJovArticlePictureRec& picture) override;
    void InsertEmoticon(const IPtr<IJovEmoticonInfo>& emoticon) override;
    void InsertFlashMovie(const TJovFlashMovieRec& movie) override;
    bool GetSelectedHTML(QString& html) override;
    void InsertEmbeddedMedia(const QString& html, bool clearSelection) override;
    bool GetBookmarkAtCaret(QString& name) override;
    void InsertBookmark(const QString& name) override;
    void RenameBookmark(const QString& oldName, const QString& newName) override;
    void DeleteBookmark(const QString& name) override;
    void GoToBookmark(const QString& name) override;
    void GetBookmarks(QStringList& names) override;
    void GetEditorOptions(TJovEditorOptionsRec& options) override;
    void SetEditorOptions(const TJovEditorOptionsRec& options) override;
    void GetDefaultFont(TJovDefaultFontRec& font) override;
    void SetDefaultFont(const TJovDefaultFontRec& font) override;
    void Reserved() override;

private:
    // Friendship lets the control call the private key, mouse, focus and caret handlers below
    // without making them part of the public interface.
    friend class TJebSourceControl;

    void SetUp();
    void ApplyEditorOptions();
    void ApplyDefaultFont();
    [[nodiscard]] QString Text() const;
    [[nodiscard]] QString Html() const;
    [[nodiscard]] QString Html(int from, int to) const;
    // Turns a position in the control into an offset in the HTML by leaving out the added breaks
    // before it. The argument is int, as QTextCursor positions are, and the result is qsizetype,
    // as QString offsets are, which helps to keep the two scales apart.
    [[nodiscard]] qsizetype HtmlPosition(int position) const;
    // A break can be left out of the HTML later only if it is known to be an added one; without
    // the marks it would look the same as a break the article really has.
    void MarkAddedBreaks(const std::vector<int>& lines);
    [[nodiscard]] QString SelectedText() const;
    void ReplaceSelection(const QString& text);
    void Wrap(const QString& open, const QString& close);
    void RemoveCaretMarkers(bool selection);

    // Called by the control.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void MouseDown(int button);
    void MouseUp(int button);
    void FocusChanged(bool in);
    void CaretMoved();

    // Has no default here, so the constructor must set it.
    int32_t creationValue_;
    bool attached_ = false;
    // QPointer turns null by itself when the widget is destroyed by its owner, so test it before
    // use, even after a successful attach.
    QPointer<QWidget> container_;
    QPointer<QWidget> host_;
    // A plain pointer, unlike the two above: it is not cleared when the control is destroyed, so
    // it must not be used past the control's life.
    TJebSourceControl* control_ = nullptr;
    // The highlighter takes its document as QObject parent and is deleted with it. Deleting the
    // document ends the life of this pointer too.
    TJebSourceHighlighter* highlighter_ = nullptr;
    // The proposal and the auto-complete helper each make the editor widget they are given their
    // QObject parent, so they are destroyed with that widget.
    TJebSynCompletionProposal* proposal_ = nullptr;
    TJebSynAutoComplete* autoComplete_ = nullptr;
    // Owned here. Members are destroyed in reverse order of declaration, so this object goes
    // before the host and container pointers above it.
    std::unique_ptr<QObject> containerEvents_;
    TJebEditorFindReplace* findReplace_ = nullptr;
    QString baseline_;
    bool showsLoaded_ = false;  // the text is the loaded HTML's, marks and all
    QString workFolder_;
    TJovEditorOptionsRec editorOptions_;
    // Tells options that were really given from the default-built record, which could otherwise
    // hold the same values. defaultFontSet_ does the same for the default font.
    bool editorOptionsSet_ = false;
    TJovDefaultFontRec defaultFont_;
    bool defaultFontSet_ = false;
    TJovFontInfoRec font_;
    bool selectionFlag_ = false;
    bool loading_ = false;  // content set by the program, not typed

    TJebOnSourceViewNotifyEvent onSourceViewNotify_;
};
