/*
 * Declares an editing view that turns the calls of a general editor interface into work on one
 * embedded TJebHTMLEditor. The formatting commands go either straight to the engine or, by name,
 * through View(), and they do nothing while ready_ is false. State travels the other way:
 * RaiseFont and RaiseParagraph read the engine, keep the result in font_ and paragraph_ and pass
 * it to the change events. The alignment kept there also decides whether the next Align command
 * acts, so refreshing and commanding depend on each other. Widgets and timers held by QPointer can
 * vanish before the view does.
 */
#pragma once

// The WYSIWYG view of the HTML editor: the article as the reader sees it,
// edited in place on the WebEngine editing engine. Without a container the
// view makes its own hidden panel and renders offscreen (a converter's view).
// UI thread only, except SaveContentToImage.

#include "Interfaces.h"
#include "JebCurrentEditorInfo.h"
#include "JebHTMLEditor.h"
#include "KibSpellCheckIntf.h"
#include "VeyEditorAdapterEvents.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QTimer;
class TFenwyrHost;

// Pasting HTML over the view's selection.
struct IVeyHTMLPaste : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{EC64C60D-3EA6-4139-B759-CDF8650E2F1B}");

    virtual void PasteHTML(const QString& html) = 0;
    virtual void PasteList(const QStringList& items) = 0;
};

// Raise, onFontChange_ and onParagraphChange_, which the refresh methods use, are not declared in
// this class but come with its bases.
class TFenwyr
    : public TVeyEditorAdapterEventsOf<TInterfacedObjectOf<IVeyEditorAdapter, IVeyHTMLPaste>> {
public:
    // The lowest byte of creationValue: new blocks are DIV elements.
    explicit TFenwyr(QWidget* container, int32_t creationValue = 0,
                     IPtr<IKibHTMLSpellCheck> spellCheck = {});
    ~TFenwyr() override;

    // A ready view is not bound to have a document: GetSelectionKind also asks the engine's
    // HasDocument before it looks at the selection. Code that needs loaded content must test for
    // it separately.
    [[nodiscard]] bool Ready() const { return ready_; }
    [[nodiscard]] bool Headless() const { return headless_; }
    [[nodiscard]] bool DocumentComplete() const { return documentComplete_; }
    // Null once the engine has been deleted, since engine_ is a QPointer. Callers should not keep
    // the raw pointer across a return to the event loop.
    [[nodiscard]] TJebHTMLEditor* Engine() const { return engine_; }
    [[nodiscard]] QWidget* Container() const { return container_; }
    [[nodiscard]] QWidget* HostForm() const;
    // The reference is to the member itself, so it changes with the style sheet and dies with the
    // view; copy it to keep it.
    [[nodiscard]] const QString& PageStyleSheet() const { return styleSheet_; }

    void GetCurrentContent(TJebCurrentEditorInfoRec& info);
    void SetCurrentContent(const TJebCurrentEditorInfoRec& info);
    void FitToContainer();
    void CommitDocument();
    void SetEmoticonAutoReplace(bool on) { emoticonAutoReplace_ = on; }
    void SetLinksNeedCtrl(bool on);
    // 0 none .. 7 an embedded object; withControl: a selected picture or
    // object counts.
    [[nodiscard]] uint8_t GetSelectionKind(bool withControl);

    // The whole body as one undo step (a spelling check's result).
    void ReplaceBody(const QString& html);

    void PasteHTML(const QString& html) override;
    void PasteList(const QStringList& items) override;

    void GetViewName(QString& name) override;
    void SetTempInfo(const TJebTempInfoRec& info) override;
    void AttachFindReplace(TJebEditorFindReplace* findReplace) override;
    QWidget* GetViewHandle() override;
    bool IsFocused() override;
    bool HasPictures() override;
    // Height comes first, the reverse of QWidget::resize. Both are int32_t, so swapped arguments
    // compile without a word.
    void SetBounds(int32_t height, int32_t width) override;
    void SetFocus() override;
    void ClosePopups() override;
    void ClosePopups2() override;
    void ClearSelection() override;
    void MoveCaret(int32_t where) override;
    void GetHTML(QString& text, bool selectionOnly) override;
    void GetPlainText(QString& text, bool selectionOnly) override;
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
    // Takes points, while the engine is given HTML sizes; HtmlSizeOf converts on the way in and
    // Completed on the way back.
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
    // On false, word may still have been overwritten, so callers must go by the result and not by
    // whether word is empty. The suggestions are asked for only on the way to true.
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
    friend class TFenwyrHost;
    friend class TFenwyrKeys;

    // Runs an operation by name and returns its answer. A QVariant without a value converts to 0
    // or to an empty list, so a missing answer reads as kind 0 in GetSelectionKind and fails the
    // size test in GetTableState. The names are plain strings: a misspelt one is not caught when
    // compiling.
    QVariant View(const char* name, const QVariantList& args = {});
    void Connect();
    void LoadPage(const QString& html);
    [[nodiscard]] QString StyleFile() const;
    void OnDocumentComplete();
    void Notify();
    void MediaTick();
    // Underlines the misspelt words when live spelling is on; clears them
    // when it is off.
    void MarkMisspellings();
    void MarkMisspellingsSoon();
    // Fills the gaps in what the engine reports from defaultFont_, so listeners get a name, size
    // and color even for text without formatting of its own.
    [[nodiscard]] TJovFontInfoRec Completed(const TJebFontInfoRec& font) const;
    void RaiseFont();
    void RaiseParagraph();
    bool ActOnAlignment(uint8_t alignment);
    void SaveContentToImageHere(const QString& fileName, int32_t pageWidth, int32_t& result,
                                QString& message);
    bool WaitForDocument(int timeoutMs);
    void FitPictures(int pageWidth);

    // Called by the focus proxy's filter; true when the view took the key.
    bool TabKey();
    bool BackspaceKey();
    void TypedKey(int code);
    bool DropFiles(const QList<QUrl>& urls);
    void ContextMenu(const QPoint& point);
    void ContainerFocus(bool in);
    void HookFocusProxy();

    // The commands test this flag and then use engine_ without a null check, so it must be true
    // only while engine_ points to a live editor.
    bool ready_ = false;
    bool headless_ = false;
    bool documentComplete_ = false;
    bool newDocument_ = false;
    int32_t creationValue_ = 0;
    bool divBlocks_ = false;
    IPtr<IKibHTMLSpellCheck> spellCheck_;
    QPointer<QWidget> container_;
    // Owned by the view, unlike container_, which is only watched. A panel with a parent widget
    // would be deleted by that parent as well, so such a parent must not die first.
    std::unique_ptr<QWidget> ownPanel_;
    QPointer<TFenwyrHost> host_;
    QPointer<TJebHTMLEditor> engine_;
    QPointer<QWidget> hookedProxy_;
    bool handingFocusOn_ = false;
    // Members are destroyed in reverse order of declaration, so the filters go before ownPanel_
    // does. Moving this line above ownPanel_ would turn that round.
    std::unique_ptr<QObject> filters_;
    QPointer<QTimer> mediaTimer_;  // a child of the host, which may go first
    QPointer<QTimer> spellTimer_;
    bool mediaCollection_ = false;
    TJebTempInfoRec temp_;
    QString styleSheet_;
    // Picking the default font name or color applies this record's value, not the default's. It
    // starts equal to defaultFont_, and while the two agree the setters' tests against pageFont_
    // cannot match, because the default is tested first.
    TJovDefaultFontInfoRec pageFont_{QStringLiteral("Trebuchet MS"), 10, 0};
    // Stands in for formatting the text lacks: Completed reports it where the engine gives no
    // name, size 0 or color -1.
    TJovDefaultFontInfoRec defaultFont_{QStringLiteral("Trebuchet MS"), 10, 0};
    TJovEditorOptionsRec editorOptions_;
    // The last font sent out by RaiseFont, already completed, not the engine's raw record.
    TJovFontInfoRec font_;
    // RaiseParagraph refreshes only Alignment in it. ActOnAlignment compares against that field,
    // so a stale value changes which commands act.
    TJebParagraphInfoRec paragraph_;
    bool hasIntroFlag_ = false;
    bool emoticonAutoReplace_ = false;
    bool linksNeedCtrl_ = true;
};
