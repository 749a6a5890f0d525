/*
 * Lets a host program drive one rich-text control through an interface. Host calls come in through
 * the overrides and act on the control and its document. Key, mouse, menu and drop input comes
 * from the control into the Handle functions and AfterTyping, and news for the host leaves through
 * the handler members that the event macros generate. The widgets are held by pointers that turn
 * null when Qt destroys them, so control_ has to be tested before use. The default font, options,
 * search terms and intro picture are kept in the object itself, apart from the document.
 */
#pragma once

// The rich-text editor of article kinds 0 and 50: IJovEditor on a
// QTextDocument shown in a QTextEdit, with the item model of JovRVItems.h and
// the native form of JovRVNativeFormat.h.

#include "JovEditorIntf.h"

#include <QPointer>
#include <QTextCursor>
#include <QUrl>
#include <memory>

// QBuffer and TdmEditorResource are held below by unique_ptr, and deleting them needs their full
// definitions. The constructor and destructor are therefore only declared in this header; defining
// them inline here would not compile for an includer that sees just these forward declarations.
class QBuffer;
class TdmEditorResource;
class QTextDocument;
class QTextBlock;
#include "JovRVEditControl.h"

// The overrides are bound by signature to IJovEditor, so changing a parameter type here without
// changing the interface stops the build instead of quietly adding an unrelated overload.
class TJovRVEditor final : public TInterfacedObjectOf<IJovEditor> {
public:
    TJovRVEditor();
    ~TJovRVEditor() override;

    void Initialize(const TJovCreateInfoRec& info) override;
    void Prepare() override;
    bool IsAvailable(uint8_t kind) override;
    QWidget* ShowEditView(QWidget* container) override;
    TJovEditViewHandlesRec ShowEditViewEx(const TJovEditViewContainerRec& container) override;
    void UpdateViewSize() override;
    QWidget* GetViewHandle() override;
    bool IsFocused() override;
    bool HasPictures() override;
    void SetFocus() override;
    void ClosePopups() override;
    void ClosePopups2() override;
    void SetEditMode(bool value) override;
    void ClearSelection() override;
    void MoveCaret(uint8_t edge) override;
    void SetHostContainer(QWidget* host) override;
    int32_t GetEditorType() override;
    TKibSupportedEditModeInfoArray GetSupportedEditModes() override;
    void SetViewMode(uint8_t mode) override;
    bool GetHTML(const QString& fileName, uint32_t options) override;
    bool GetPublishHTML(const QString& introFile, const QString& moreFile,
                        bool plainExport) override;
    // The unique_ptr references hand ownership outward: a stream placed in intro or more belongs
    // to the caller and may outlive this object. Whatever the caller's pointers held before is
    // destroyed when a new stream is assigned.
    bool GetIntroStreams(std::unique_ptr<QIODevice>& intro,
                         std::unique_ptr<QIODevice>& more) override;
    void SaveToStream(TJovContentSaveInfoRec& info) override;
    void RestoreContent(bool apply, const TJovContentSaveInfoRec& info) override;
    void SaveToHTMLFile(const QString& fileName, bool plain,
                        TJovArticlePictureArray& pictures) override;
    void SaveContentToStream(QIODevice* stream) override;
    void GetPlainText(QString& text) override;
    // Nothing is returned, so the outcome has to be read from result after the call.
    void SaveContentToImage(const QString& fileName, int32_t width, uint8_t& result,
                            bool flag) override;
    void SaveTextToStream(QIODevice* stream) override;
    void GetDocumentText(QString& text) override;
    void LoadFromStream(QIODevice* stream, bool editable) override;
    void LoadFromHTMLParts(const QString& introFile, const QString& moreFile,
                           const TJovArticlePictureArray& pictures) override;
    void LoadFromHTML(const QString& html) override;
    void Clear() override;
    void LoadFromHTMLWithPictures(const QString& fileName,
                                  const TJovArticlePictureArray& pictures) override;
    bool ImportFile(const QString& fileName, uint8_t kind, bool clearFirst) override;
    bool ExportToFile(const QString& fileName, uint8_t kind, bool selectionOnly,
                      const QString& title) override;
    bool CanUndo() override;
    bool CanRedo() override;
    void Undo() override;
    void Redo() override;
    int32_t PrintDocument(const TKibPrintOptionRec& options, bool showDialog) override;
    int32_t GetPreviewPageCount() override;
    int32_t PreviewGoToPage(uint8_t kind, int32_t page) override;
    void CreatePrintPreview(QWidget* parent) override;
    void ClosePrintPreview() override;
    int32_t PreparePrintPreview(const TKibPrintOptionRec& options) override;
    // Height comes first, the reverse of Qt's usual width and height order. Both are plain
    // integers, so swapped arguments still compile: SetPreviewSize(800, 600) means 800 high and
    // 600 wide.
    void SetPreviewSize(int32_t height, int32_t width) override;
    void SetPreviewZoom(uint8_t kind, int32_t percent) override;
    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    void SetAllCaps(bool value) override;
    void SetFontColor(int32_t color) override;
    void SetHighlightColor(int32_t color) override;
    void SetFontName(const QString& name) override;
    void SetFontSize(int32_t size) override;
    void ClearFormatting() override;
    void UpdateFontList() override;
    void UpdateFontSizes() override;
    void IncreaseFontSize() override;
    void DecreaseFontSize() override;
    void SetBold(bool value) override;
    void SetItalic(bool value) override;
    void SetUnderline(bool value) override;
    void SetStrikeOut(bool value) override;
    void SetSuperScript(bool value) override;
    void SetSubScript(bool value) override;
    void ShowFontDialog() override;
    void InsertDate() override;
    void InsertTime() override;
    void InsertDateTime() override;
    void InsertHorizontalLine() override;
    void InsertPageBreak() override;
    void InsertSymbol() override;
    void InsertLineBreak() override;
    void ShowTableDialog() override;
    // Rows come before columns, and the compiler cannot catch a swap: InsertTable(2, 5) asks for
    // two rows of five cells.
    void InsertTable(int32_t rows, int32_t columns) override;
    void TableInsertColumnLeft() override;
    void TableInsertColumnRight() override;
    void TableInsertRowAbove() override;
    void TableInsertRowBelow() override;
    void TableDeleteColumns() override;
    void TableDeleteRows() override;
    void TableMergeCells() override;
    void TableSplitCells() override;
    void GetTableCellState(TJovTableCellState& state) override;
    // Takes the same record that GetTableCellState fills, so a caller can read the state, change
    // the alignment in it and pass it back.
    void SetCellVerticalAlignment(const TJovTableCellState& value) override;
    void AlignLeft() override;
    void AlignCenter() override;
    void AlignRight() override;
    void AlignJustify() override;
    void SetParagraphColor(int32_t color) override;
    void SetBlockColor(int32_t color) override;
    void ApplyBlockQuote() override;
    void ShowParagraphDialog() override;
    void ShowParagraphBorderDialog() override;
    void ToggleBullets() override;
    void ToggleNumbering() override;
    void ShowListDialog() override;
    void DecreaseIndent() override;
    void IncreaseIndent() override;
    int32_t GetParagraphCount() override;
    void ShowSpellingDialog() override;
    bool ShowThesaurus() override;
    void GetMisspelledWord(QString& word, QStringList& suggestions) override;
    void AddToDictionary(const QString& word) override;
    void IgnoreWord(const QString& word) override;
    // The options are passed by non-const reference, here and in ReplaceText, so a caller must
    // supply a variable and cannot rely on it being unchanged afterwards. The private FindOnce
    // takes them as const.
    void FindText(const QString& text, TJovFindOptionsRec& options) override;
    void FindNext() override;
    void ReplaceText(const QString& findText, const QString& replaceText,
                     TJovFindOptionsRec& options) override;
    void SelectAll() override;
    void UpdatePictureFile(const QString& oldSource, const QString& newFile) override;
    void GetSelectedText(QString& text) override;
    void InsertText(const QString& text, bool lineBreakFirst) override;
    void InsertFormattedText(const QString& text, const TJovFontInfoRec& font,
                             bool lineBreakFirst) override;
    void ReplaceWordAtCaret(const QString& text, bool flag) override;
    void SetReadOnly(bool value) override;
    void SelectIntro() override;
    void InsertIntroMarker() override;
    bool RemoveIntroMarker() override;
    bool ToggleIntroMarker() override;
    bool HasIntroMarker() override;
    bool GetHyperlinkAtCaret(TJovHyperlinkInfoRec& link) override;
    void InsertHyperlink(const TJovHyperlinkInfoRec& link) override;
    void RemoveHyperlink() override;
    bool GetPictureAtCaret(TJovArticlePictureRec& picture) override;
    // The interface has this slot, so the class fills it with an empty body; calling it has no
    // effect.
    void Reserved130() override {}
    void InsertPicture(const TJovArticlePictureRec& picture, bool select) override;
    void ReplacePicture(const TJovArticlePictureRec& picture) override;
    void InsertEmoticon(const IPtr<IJovEmoticonInfo>& emoticon) override;
    void InsertFlashMovie(const TJovFlashMovieRec& movie) override;
    void GetSelectedHTML(QString& html) override;
    void InsertEmbeddedHTML(const QString& html, bool flag) override;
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
    QIODevice* GetIntroImageStream() override;
    void SetIntroImageStream(QIODevice* stream) override;
    void SetEmoticonAutoReplace(bool value) override;
    void SetCtrlClickLinks(bool value) override;
    void SetShowBookmarks(bool value) override;

// Generates the accessor pair for one event. The getter copies the stored handler into the
// caller's variable. The setter takes its argument by value and moves it into the member, so a
// temporary handler is not copied again. Both are marked override, so a name that IJovEditor lacks
// fails to compile.
#define JOVRV_EVENT(Name)                                     \
    void GetOn##Name(TJovOn##Name##Event& handler) override { \
        handler = on##Name##_;                                \
    }                                                         \
    void SetOn##Name(TJovOn##Name##Event handler) override {  \
        on##Name##_ = std::move(handler);                     \
    }
// The single list of events, expanded once for the accessors and again at the end of the class for
// the members, which keeps the two in step. X(Change) yields GetOnChange, SetOnChange and a member
// onChange_ of type TJovOnChangeEvent. A name that itself ends in Event gets the suffix again:
// ReservedEvent needs the type TJovOnReservedEventEvent.
#define JOVRV_EVENTS(X)                                                                            \
    X(CaretMove)                                                                                   \
    X(FontChange)                                                                                  \
    X(ParagraphChange)                                                                             \
    X(GetPictureById)                                                                              \
    X(GetPictureBySource)                                                                          \
    X(GetPictureByStoreId)                                                                         \
    X(GetPictureByFile) X(GetNextPictureNumber) X(GetPlaceholderPicture) X(EmoticonReplaced)       \
        X(GetEmoticonByTag) X(GetEmoticonURL) X(IsEmoticonShortcut) X(GetEmoticonByShortcut)       \
            X(Change) X(Enter) X(Exit) X(ContextMenu) X(StateChange) X(SourceViewNotify)           \
                X(LinkHint) X(LinkLeave) X(SelectionFontChange) X(GetPictureSize) X(ReservedEvent) \
                    X(FindResult) X(ReplaceResult) X(ProcessHTML) X(DropFiles) X(PastePictureFile) \
                        X(GetPictureFileName) X(PreviewPageChange) X(GetVideoHTML)
    // Expanded in the public section because the host calls these accessors; the members they use
    // are expanded in the private section. A class body may use members declared later, so that
    // order is fine.
    JOVRV_EVENTS(JOVRV_EVENT)
#undef JOVRV_EVENT

    // Where a clicked link may lead. Web and mail addresses open, a file
    // only after the user agrees and never a program, "#name" a bookmark.
    enum class TLinkTarget { None, Web, Mail, File, Bookmark };
    // Static, so an address can be classified without an editor or a control. The kind is the
    // return value and the parsed address comes back in url, so a caller needs a QUrl variable
    // even when only the kind matters.
    [[nodiscard]] static TLinkTarget ClassifyLink(const QString& address, QUrl& url);

    // The parts the other rich-text units (and tests) work on.
    [[nodiscard]] TJovRVEditControl* Control() const {
        // Null once the control has been destroyed, because control_ is a QPointer. The conversion
        // to a raw pointer needs the complete control class, which is why its header is included
        // above and not just a forward declaration.
        return control_;
    }
    [[nodiscard]] QTextDocument* Document() const;
    // The result is split: the return value says whether the name was found, and item carries the
    // place. Check the return value before using the cursor.
    [[nodiscard]] bool FindNamedItem(const QString& name, QTextCursor& item) const;
    [[nodiscard]] bool ReadPictureRecord(const QTextCursor& item, TJovArticlePictureRec& record);
    void CollectPictures(bool assign, TJovArticlePictureArray& pictures);
    [[nodiscard]] int ListLevelAtCaret() const;
    [[nodiscard]] int ListKindAtCaret() const;

    // Called by the editing control.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    void HandleMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos);
    void HandleMouseMove(const QPoint& pos);
    // True when the host shows its own menu.
    bool HandleContextMenu(const QPoint& pos);
    // The list is passed by non-const reference, so the control must not assume that it still
    // holds the same files after the call.
    bool HandleDroppedFiles(QStringList& files);
    void AfterTyping(const QString& text);
    // Links that the control read from pasted HTML get their hyperlink tags.
    void TagReadLinks(int from, int to);

private:
    void CreateEditingObjects();
    void ConnectViewEvents();
    void ApplyDefaultFont();
    void ApplyIntroImage();
    // Takes a reference, so a device must exist by this point; LoadFromStream takes a pointer,
    // which can be null.
    void LoadNative(QIODevice& device);
    QImage ResolvePicture(const QTextCharFormat& item, const QByteArray& body);
    QImage PlaceholderPicture();
    QString LocalFileOfSource(const QString& source);

    // The codes are plain integers here, in ConvertedStyle and in ConvertParagraphs, so the
    // compiler will not notice a paragraph code passed to a character conversion.
    void ConvertStyle(int code);
    // Const, with the source format passed by const reference: the converted format is the return
    // value, and it changes no text until it is applied to a range.
    QTextCharFormat ConvertedStyle(const QTextCharFormat& format, int code) const;
    void ConvertParagraphs(int code);
    // The callback receives a format by reference and edits it in place, so one call can change
    // several properties together and those it does not touch keep their values.
    void SetCaretStyle(const std::function<void(QTextCharFormat&)>& change);
    // In Qt, text typed at a cursor takes the format of the character before it. With a link on
    // positions 0 to 3, a caret at 3 still carries the link's format, and further typing would
    // lengthen the link unless that style is dropped first.
    void LeaveLinkStyle();
    [[nodiscard]] QTextCharFormat PlainStyleBeforeCaret() const;
    [[nodiscard]] bool CaretAtLinkEnd() const;
    void ReplaceEmoticonShortcut();
    void FillFontInfo(const QTextCharFormat& format, TJovFontInfoRec& font, bool shown) const;
    void RaiseFontChange();
    void RaiseSelectionFontChange();
    void RaiseCaretMove();

    void ApplyLinkToSelection(const QString& tag, const QString& title);
    // The cursor is passed by value, so selecting or moving with it does not disturb the caller's
    // cursor.
    void ApplyLinkToItem(QTextCursor item, const TJovHyperlinkInfoRec& link);
    void ReadHyperlinkTag(const QString& tag, TJovHyperlinkInfoRec& link) const;
    void SetOriginLinkHref(TJovArticlePictureRec& record) const;
    void InsertLinkText(const QString& text, const QString& tag, const QString& title);
    void OpenLink(const QString& address);
    // kind is optional: a caller that wants only the address leaves it out, so it must be tested
    // for null before anything is written to it.
    [[nodiscard]] QString LinkAddressAt(const QPoint& pos, uint8_t* kind = nullptr) const;
    [[nodiscard]] QTextCharFormat FormatAt(int position) const;
    [[nodiscard]] int PositionAt(const QPoint& pos) const;

    QImage LoadPictureFile(const QString& file) const;
    QTextCharFormat PreparePicture(const TJovArticlePictureRec& picture);
    // The width a picture is shown at most: the page's, 0 while no page is on screen.
    [[nodiscard]] int PictureRoom() const;
    void InsertItem(const QTextCharFormat& format);
    // An inline object takes up one character in a QTextDocument, so an item at position 7 covers
    // 7 to 8, and a new format has to be set on exactly that range to leave the neighbouring text
    // alone.
    void SetItemFormat(int position, const QTextCharFormat& format);

    bool FindOnce(const QString& text, const TJovFindOptionsRec& options, QTextCursor& found);
    // FindText and FindNext return nothing, so a search outcome reaches the host as an event.
    void RaiseFindResult(int32_t result);

    void MoveToListAtLevel(const QTextBlock& block, int level);
    void RunTableCommand(int command);

    // A QPointer neither owns nor deletes its widget. It becomes null when the widget is
    // destroyed, so a host that closes its window first leaves no dangling pointer here.
    QPointer<QWidget> host_;
    bool ownHost_ = true;
    QPointer<QWidget> container_;
    // Destroying this object does not delete the control through this member; its lifetime depends
    // on a Qt parent or an explicit delete.
    QPointer<TJovRVEditControl> control_;
    TJovDefaultFontRec defaultFont_;
    TJovEditorOptionsRec options_;
    uint8_t viewMode_ = 1;
    bool emoticonReplaceSuppressed_ = false;
    bool loading_ = false;
    bool tableCommandRunning_ = false;
    // Qt runs a slot once per connection, so connecting the same view signal twice would raise its
    // event twice for one action. This flag records that the connections exist.
    bool viewConnected_ = false;
    // Owned here, so a raw pointer taken from it is valid only until the buffer is replaced or the
    // editor is destroyed.
    std::unique_ptr<QBuffer> introImage_;
    std::unique_ptr<TdmEditorResource> resource_;

    // The conversion functions receive only an integer code, which has no room for a font name,
    // size, colour or alignment. The value that goes with the code is held in these four fields
    // and has to be set before the conversion starts.
    QString pendingFontName_;
    int32_t pendingFontSize_ = 0;
    int32_t pendingColor_ = 0;
    Qt::Alignment pendingAlignment_ = Qt::AlignLeft;

    // FindNext has no parameters, so the text and options of the last search have to survive
    // between calls.
    QString lastFindText_;
    TJovFindOptionsRec lastFindOptions_;
    bool foundBefore_ = false;

#define JOVRV_MEMBER(Name) TJovOn##Name##Event on##Name##_;
    // Members are destroyed in reverse order of declaration, so the handlers go first, before
    // resource_ and introImage_. Anything a handler captured is released while those two still
    // exist.
    JOVRV_EVENTS(JOVRV_MEMBER)
#undef JOVRV_MEMBER
};
#undef JOVRV_EVENTS
