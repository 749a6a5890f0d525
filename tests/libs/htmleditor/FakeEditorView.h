// A view that records every call of the editor-view interface and gives
// the neutral answers; the handlers it is given are handed back.
#pragma once

#include "VeyEditorAdapterIntf.h"

#include <QList>
#include <QString>

// Stands in for a real editor where a test wants to see which operations were called and in what
// order. Each override first logs its slot number and name through Hit, then gives a fixed answer
// or touches a little stored state: the HTML text, the temp info, the editor options and the event
// handlers. Nothing is edited, shown or printed, and no stored handler is ever fired by the view;
// a test fetches a handler and runs it itself. Operations that just log leave their out parameters
// as the caller passed them, so callers should initialize those.
class TFakeEditorView : public TInterfacedObjectOf<IVeyEditorAdapter> {
public:
    // Explicit, so a bare string doesn't turn into a view. The name is what GetViewName reports,
    // which lets a test pose as a different kind of view.
    explicit TFakeEditorView(QString viewName = QStringLiteral("HTMLEditor"))
        : viewName_(std::move(viewName)) {}

    // Slot numbers (1 = the first after IUnknown) and names, in call order.
    QList<int> Slots;
    // Runs parallel to Slots: the same index in both lists describes the same call. Code that
    // clears one list between steps has to clear the other too.
    QStringList Names;

    // Like all overrides here, it logs before it answers. The number is the place in the interface
    // counted from 1, so slot 1 is entry 3 of the virtual table, after IUnknown's three.
    void GetViewName(QString& name) override {
        Hit(1, "GetViewName");
        name = viewName_;
    }
    // Keeps the last record given, in a public field that a test can read without adding a call to
    // the log.
    void SetTempInfo(const TJebTempInfoRec& info) override {
        Hit(2, "SetTempInfo");
        TempInfo = info;
    }
    // The pointer is neither kept nor followed, so null is accepted.
    void AttachFindReplace(TJebEditorFindReplace*) override { Hit(3, "AttachFindReplace"); }
    // There is no widget behind this view; code that embeds or resizes the handle must cope with
    // null.
    QWidget* GetViewHandle() override {
        Hit(4, "GetViewHandle");
        return nullptr;
    }
    // The one yes-or-no operation that answers true. The answer doesn't depend on SetFocus having
    // been called.
    bool IsFocused() override {
        Hit(5, "IsFocused");
        return true;
    }
    // A fixed answer; the stored HTML isn't searched, so it stays false even after a page with an
    // img element was loaded.
    bool HasPictures() override {
        Hit(6, "HasPictures");
        return false;
    }
    void SetBounds(int32_t, int32_t) override { Hit(7, "SetBounds"); }
    void SetFocus() override { Hit(8, "SetFocus"); }
    void ClosePopups() override { Hit(9, "ClosePopups"); }
    void ClosePopups2() override { Hit(10, "ClosePopups2"); }
    void ClearSelection() override { Hit(11, "ClearSelection"); }
    void MoveCaret(int32_t) override { Hit(12, "MoveCaret"); }
    // No selection is modelled, so asking for the selection gives an empty string. After LoadHTML
    // with "<p>a</p>", false returns "<p>a</p>" and true returns "".
    void GetHTML(QString& text, bool selectionOnly) override {
        Hit(13, "GetHTML");
        text = selectionOnly ? QString() : Html;
    }
    // Logs without writing to the string: a caller that passes "abc" still has "abc" afterwards,
    // unlike GetHTML, which overwrites it.
    void GetPlainText(QString&, bool) override { Hit(14, "GetPlainText"); }
    // Writes no image file; the path and both sizes are ignored and the result is set to 2
    // whatever they are.
    void SaveContentToImage(const QString&, int32_t, int32_t& result, int32_t) override {
        Hit(15, "SaveContentToImage");
        result = 2;
    }
    void GetDocumentText(QString&) override { Hit(16, "GetDocumentText"); }
    // Stores the text as given, with no parsing or clean-up, so GetHTML returns exactly the same
    // characters. The change handler isn't called.
    void LoadHTML(const QString& html) override {
        Hit(17, "LoadHTML");
        Html = html;
    }
    // Logged only: Html keeps the text of the last LoadHTML, so a test that needs an empty
    // document has to load an empty string.
    void NewDocument() override { Hit(18, "NewDocument"); }
    void GetOpenFilter(QString&) override { Hit(19, "GetOpenFilter"); }
    // Opens no file and reports false, so callers take the path for an import that didn't happen.
    bool ImportFile(const QString&, int32_t, bool) override {
        Hit(20, "ImportFile");
        return false;
    }
    // Html is left alone, in keeping with the false result; LoadHTML is the operation that changes
    // it.
    bool InsertHTML(const QString&, bool) override {
        Hit(21, "InsertHTML");
        return false;
    }
    void GetSaveFilter(QString&) override { Hit(22, "GetSaveFilter"); }
    // Creates no file, so a test can pass a path that doesn't exist.
    bool ExportFile(const QString&, int32_t, bool, const QString&) override {
        Hit(23, "ExportFile");
        return false;
    }
    // Stays false whatever was called before, as no history is kept. Undo and Redo are still
    // logged when called.
    bool CanUndo() override {
        Hit(24, "CanUndo");
        return false;
    }
    bool CanRedo() override {
        Hit(25, "CanRedo");
        return false;
    }
    void Undo() override { Hit(26, "Undo"); }
    void Redo() override { Hit(27, "Redo"); }
    void Print() override { Hit(28, "Print"); }
    // Answers -1 for any page, as does GetParagraphCount for the number of paragraphs.
    int32_t PreviewGoToPage(int32_t, int32_t) override {
        Hit(29, "PreviewGoToPage");
        return -1;
    }
    // The parent widget isn't used, so null will do. The preview operations that follow keep no
    // state either, and can be called in any order.
    void PrintPreview(QWidget*) override { Hit(30, "PrintPreview"); }
    void ClosePrintPreview() override { Hit(31, "ClosePrintPreview"); }
    void PreparePrintPreview() override { Hit(32, "PreparePrintPreview"); }
    void SetPreviewSize(int32_t, int32_t) override { Hit(33, "SetPreviewSize"); }
    void SetPreviewZoom(int32_t, int32_t) override { Hit(34, "SetPreviewZoom"); }
    // The system clipboard isn't touched by this or the next two operations, so tests don't
    // disturb one another through it.
    void CutToClipboard() override { Hit(35, "CutToClipboard"); }
    void CopyToClipboard() override { Hit(36, "CopyToClipboard"); }
    void PasteFromClipboard() override { Hit(37, "PasteFromClipboard"); }
    void ReloadDocument() override { Hit(38, "ReloadDocument"); }
    // Here and in the formatting setters below, the argument isn't logged: SetBold(true) and
    // SetBold(false) leave identical entries. A test that cares about the value needs a field for
    // it, as LoadHTML has.
    void SetAllCaps(bool) override { Hit(39, "SetAllCaps"); }
    void SetFontColor(int32_t) override { Hit(40, "SetFontColor"); }
    void SetHighlightColor(int32_t) override { Hit(41, "SetHighlightColor"); }
    void SetFontName(const QString&) override { Hit(42, "SetFontName"); }
    void SetFontSize(int32_t) override { Hit(43, "SetFontSize"); }
    void ClearFormatting() override { Hit(44, "ClearFormatting"); }
    void RefreshFontState() override { Hit(45, "RefreshFontState"); }
    void RefreshParagraphState() override { Hit(46, "RefreshParagraphState"); }
    void IncreaseFontSize() override { Hit(47, "IncreaseFontSize"); }
    void DecreaseFontSize() override { Hit(48, "DecreaseFontSize"); }
    void SetBold(bool) override { Hit(49, "SetBold"); }
    void SetItalic(bool) override { Hit(50, "SetItalic"); }
    void SetUnderline(bool) override { Hit(51, "SetUnderline"); }
    void SetStrikeOut(bool) override { Hit(52, "SetStrikeOut"); }
    void SetSuperScript(bool) override { Hit(53, "SetSuperScript"); }
    void SetSubScript(bool) override { Hit(54, "SetSubScript"); }
    void ShowFontDialog() override { Hit(55, "ShowFontDialog"); }
    void InsertDate() override { Hit(56, "InsertDate"); }
    void InsertTime() override { Hit(57, "InsertTime"); }
    void InsertDateTime() override { Hit(58, "InsertDateTime"); }
    void InsertHorizontalLine() override { Hit(59, "InsertHorizontalLine"); }
    void InsertParagraph() override { Hit(60, "InsertParagraph"); }
    void InsertSymbol() override { Hit(61, "InsertSymbol"); }
    void InsertLineBreak() override { Hit(62, "InsertLineBreak"); }
    void ShowTableDialog() override { Hit(63, "ShowTableDialog"); }
    void InsertTable(int32_t, int32_t) override { Hit(64, "InsertTable"); }
    void TableInsertColumnLeft() override { Hit(65, "TableInsertColumnLeft"); }
    void TableInsertColumnRight() override { Hit(66, "TableInsertColumnRight"); }
    void TableInsertRowAbove() override { Hit(67, "TableInsertRowAbove"); }
    void TableInsertRowBelow() override { Hit(68, "TableInsertRowBelow"); }
    void TableDeleteColumns() override { Hit(69, "TableDeleteColumns"); }
    void TableDeleteRows() override { Hit(70, "TableDeleteRows"); }
    void TableMergeCells() override { Hit(71, "TableMergeCells"); }
    void TableSplitCells() override { Hit(72, "TableSplitCells"); }
    // The state record isn't filled in, so the caller sees whatever it held before.
    void GetTableState(TJovTableCellState&) override { Hit(73, "GetTableState"); }
    void SetTableCellAlignment(int32_t) override { Hit(74, "SetTableCellAlignment"); }
    void AlignLeft() override { Hit(75, "AlignLeft"); }
    void AlignCenter() override { Hit(76, "AlignCenter"); }
    void AlignRight() override { Hit(77, "AlignRight"); }
    void AlignJustify() override { Hit(78, "AlignJustify"); }
    void SetParagraphColor(int32_t) override { Hit(79, "SetParagraphColor"); }
    void SetBlockColor(int32_t) override { Hit(80, "SetBlockColor"); }
    void ToggleBlockQuote() override { Hit(81, "ToggleBlockQuote"); }
    void ShowParagraphDialog() override { Hit(82, "ShowParagraphDialog"); }
    void ShowBorderDialog() override { Hit(83, "ShowBorderDialog"); }
    void ToggleBullets() override { Hit(84, "ToggleBullets"); }
    void ToggleNumbering() override { Hit(85, "ToggleNumbering"); }
    void ShowListDialog() override { Hit(86, "ShowListDialog"); }
    void DecreaseIndent() override { Hit(87, "DecreaseIndent"); }
    void IncreaseIndent() override { Hit(88, "IncreaseIndent"); }
    int32_t GetParagraphCount() override {
        Hit(89, "GetParagraphCount");
        return -1;
    }
    // False at once, with no dialog, so a test never waits for a user here.
    bool CheckSpelling() override {
        Hit(90, "CheckSpelling");
        return false;
    }
    bool ShowThesaurus() override {
        Hit(91, "ShowThesaurus");
        return false;
    }
    // Neither the word nor the list of suggestions is written; with false returned, callers
    // shouldn't read them.
    bool GetMisspelledWordAtCaret(QString&, QStringList&) override {
        Hit(92, "GetMisspelledWordAtCaret");
        return false;
    }
    void AddWordToDictionary(const QString&) override { Hit(93, "AddWordToDictionary"); }
    void AddAutoCorrection(const QString&, const QString&) override {
        Hit(94, "AddAutoCorrection");
    }
    void IgnoreWord(const QString&) override { Hit(95, "IgnoreWord"); }
    // Has no result to say that nothing is selected, and leaves the string alone. GetSelectedHTML
    // further down does report false.
    void GetSelectedText(QString&) override { Hit(96, "GetSelectedText"); }
    void ShowFindDialog() override { Hit(97, "ShowFindDialog"); }
    void ShowReplaceDialog() override { Hit(98, "ShowReplaceDialog"); }
    void SelectAll() override { Hit(99, "SelectAll"); }
    void InsertText(const QString&, bool) override { Hit(100, "InsertText"); }
    void InsertTextLine(const QString&, bool, bool) override { Hit(101, "InsertTextLine"); }
    void InsertFormattedText(const QString&, const TJovFontInfoRec&, bool) override {
        Hit(102, "InsertFormattedText");
    }
    // Not enforced: a LoadHTML after SetReadOnly(true) still replaces the stored text.
    void SetReadOnly(bool) override { Hit(103, "SetReadOnly"); }
    void SelectIntro() override { Hit(104, "SelectIntro"); }
    void InsertIntroFlag() override { Hit(105, "InsertIntroFlag"); }
    void RemoveIntroFlag() override { Hit(106, "RemoveIntroFlag"); }
    // Doesn't alternate: every call returns false, and HasIntroFlag also stays false after
    // InsertIntroFlag.
    bool ToggleIntroFlag() override {
        Hit(107, "ToggleIntroFlag");
        return false;
    }
    bool HasIntroFlag() override {
        Hit(108, "HasIntroFlag");
        return false;
    }
    // Reports that there is no link and leaves the record untouched. A link passed to ApplyLink
    // isn't remembered, so it doesn't show up here.
    bool GetLinkInfo(TJovHyperlinkInfoRec&) override {
        Hit(109, "GetLinkInfo");
        return false;
    }
    void ApplyLink(const TJovHyperlinkInfoRec&) override { Hit(110, "ApplyLink"); }
    void RemoveLink() override { Hit(111, "RemoveLink"); }
    // As with GetLinkInfo, false comes with both out parameters unwritten, even after an
    // InsertPicture.
    bool GetPictureInfo(QString&, TJovArticlePictureRec&) override {
        Hit(112, "GetPictureInfo");
        return false;
    }
    void InsertPicture(const TJovArticlePictureRec&, bool) override { Hit(113, "InsertPicture"); }
    void SetPictureProperties(const TJovArticlePictureRec&) override {
        Hit(114, "SetPictureProperties");
    }
    // The interface pointer isn't kept, so logging the call doesn't prolong the emoticon's life.
    // The handler set by SetOnEmoticonInserted isn't called either.
    void InsertEmoticon(const IPtr<IJovEmoticonInfo>&) override { Hit(115, "InsertEmoticon"); }
    void InsertFlashMovie(const TJovFlashMovieRec&) override { Hit(116, "InsertFlashMovie"); }
    bool GetSelectedHTML(QString&) override {
        Hit(117, "GetSelectedHTML");
        return false;
    }
    void InsertEmbeddedMedia(const QString&, bool) override { Hit(118, "InsertEmbeddedMedia"); }
    bool GetBookmarkAtCaret(QString&) override {
        Hit(119, "GetBookmarkAtCaret");
        return false;
    }
    void InsertBookmark(const QString&) override { Hit(120, "InsertBookmark"); }
    void RenameBookmark(const QString&, const QString&) override { Hit(121, "RenameBookmark"); }
    void DeleteBookmark(const QString&) override { Hit(122, "DeleteBookmark"); }
    void GoToBookmark(const QString&) override { Hit(123, "GoToBookmark"); }
    // The list isn't cleared: entries the caller had in it remain, and bookmarks inserted earlier
    // aren't added.
    void GetBookmarks(QStringList&) override { Hit(124, "GetBookmarks"); }
    // Copies out the last options set, or a default-constructed record if none were.
    void GetEditorOptions(TJovEditorOptionsRec& options) override {
        Hit(125, "GetEditorOptions");
        options = options_;
    }
    // Replaces the whole record. To change one option, a caller reads the record first, alters it
    // and sets it again.
    void SetEditorOptions(const TJovEditorOptionsRec& options) override {
        Hit(126, "SetEditorOptions");
        options_ = options;
    }
    // Differs from the options above: a font given to SetDefaultFont isn't stored, so this leaves
    // the caller's record as it was.
    void GetDefaultFont(TJovDefaultFontRec&) override { Hit(127, "GetDefaultFont"); }
    void SetDefaultFont(const TJovDefaultFontRec&) override { Hit(128, "SetDefaultFont"); }
    // Getter and setter pairs begin here, with the getter on the odd slot and the setter on the
    // next, up to 158. A getter overwrites its argument even when no handler was set, which hands
    // back an empty one.
    void GetOnCaretMove(TVeyOnCaretMoveEvent& handler) override {
        Hit(129, "GetOnCaretMove");
        handler = onCaretMove_;
    }
    // Holds one handler per event: setting a second replaces the first, and setting an empty one
    // removes it.
    void SetOnCaretMove(const TVeyOnCaretMoveEvent& handler) override {
        Hit(130, "SetOnCaretMove");
        onCaretMove_ = handler;
    }
    void GetOnFontChange(TVeyOnFontChangeEvent& handler) override {
        Hit(131, "GetOnFontChange");
        handler = onFontChange_;
    }
    void SetOnFontChange(const TVeyOnFontChangeEvent& handler) override {
        Hit(132, "SetOnFontChange");
        onFontChange_ = handler;
    }
    void GetOnParagraphChange(TVeyOnParagraphChangeEvent& handler) override {
        Hit(133, "GetOnParagraphChange");
        handler = onParagraphChange_;
    }
    void SetOnParagraphChange(const TVeyOnParagraphChangeEvent& handler) override {
        Hit(134, "SetOnParagraphChange");
        onParagraphChange_ = handler;
    }
    void GetOnEmoticonKey(TVeyOnEmoticonKeyEvent& handler) override {
        Hit(135, "GetOnEmoticonKey");
        handler = onEmoticonKey_;
    }
    void SetOnEmoticonKey(const TVeyOnEmoticonKeyEvent& handler) override {
        Hit(136, "SetOnEmoticonKey");
        onEmoticonKey_ = handler;
    }
    void GetOnFindEmoticon(TVeyOnFindEmoticonEvent& handler) override {
        Hit(137, "GetOnFindEmoticon");
        handler = onFindEmoticon_;
    }
    void SetOnFindEmoticon(const TVeyOnFindEmoticonEvent& handler) override {
        Hit(138, "SetOnFindEmoticon");
        onFindEmoticon_ = handler;
    }
    // The change, enter and exit handlers share one type, so the compiler won't notice if a getter
    // or setter here names the wrong one of the three fields.
    void GetOnChange(TVeyOnNotifyEvent& handler) override {
        Hit(139, "GetOnChange");
        handler = onChange_;
    }
    void SetOnChange(const TVeyOnNotifyEvent& handler) override {
        Hit(140, "SetOnChange");
        onChange_ = handler;
    }
    void GetOnEnter(TVeyOnNotifyEvent& handler) override {
        Hit(141, "GetOnEnter");
        handler = onEnter_;
    }
    void SetOnEnter(const TVeyOnNotifyEvent& handler) override {
        Hit(142, "SetOnEnter");
        onEnter_ = handler;
    }
    void GetOnExit(TVeyOnNotifyEvent& handler) override {
        Hit(143, "GetOnExit");
        handler = onExit_;
    }
    void SetOnExit(const TVeyOnNotifyEvent& handler) override {
        Hit(144, "SetOnExit");
        onExit_ = handler;
    }
    void GetOnContextMenu(TVeyOnContextMenuEvent& handler) override {
        Hit(145, "GetOnContextMenu");
        handler = onContextMenu_;
    }
    void SetOnContextMenu(const TVeyOnContextMenuEvent& handler) override {
        Hit(146, "SetOnContextMenu");
        onContextMenu_ = handler;
    }
    void GetOnStateChange(TVeyOnStateChangeEvent& handler) override {
        Hit(147, "GetOnStateChange");
        handler = onStateChange_;
    }
    void SetOnStateChange(const TVeyOnStateChangeEvent& handler) override {
        Hit(148, "SetOnStateChange");
        onStateChange_ = handler;
    }
    void GetOnLinkHover(TVeyOnLinkHoverEvent& handler) override {
        Hit(149, "GetOnLinkHover");
        handler = onLinkHover_;
    }
    void SetOnLinkHover(const TVeyOnLinkHoverEvent& handler) override {
        Hit(150, "SetOnLinkHover");
        onLinkHover_ = handler;
    }
    void GetOnLeaveLink(TVeyOnLeaveLinkEvent& handler) override {
        Hit(151, "GetOnLeaveLink");
        handler = onLeaveLink_;
    }
    void SetOnLeaveLink(const TVeyOnLeaveLinkEvent& handler) override {
        Hit(152, "SetOnLeaveLink");
        onLeaveLink_ = handler;
    }
    void GetOnSelectionFont(TVeyOnSelectionFontEvent& handler) override {
        Hit(153, "GetOnSelectionFont");
        handler = onSelectionFont_;
    }
    void SetOnSelectionFont(const TVeyOnSelectionFontEvent& handler) override {
        Hit(154, "SetOnSelectionFont");
        onSelectionFont_ = handler;
    }
    void GetOnDropFiles(TVeyOnDropFilesEvent& handler) override {
        Hit(155, "GetOnDropFiles");
        handler = onDropFiles_;
    }
    void SetOnDropFiles(const TVeyOnDropFilesEvent& handler) override {
        Hit(156, "SetOnDropFiles");
        onDropFiles_ = handler;
    }
    void GetOnPastePictureFile(TVeyOnPastePictureFileEvent& handler) override {
        Hit(157, "GetOnPastePictureFile");
        handler = onPastePictureFile_;
    }
    void SetOnPastePictureFile(const TVeyOnPastePictureFileEvent& handler) override {
        Hit(158, "SetOnPastePictureFile");
        onPastePictureFile_ = handler;
    }
    // The alternation ends here: slot 159 is a setter with no getter beside it, so the following
    // pair starts on an even number, 160.
    void SetOnKeyDown(const TVeyOnKeyDownEvent& handler) override {
        Hit(159, "SetOnKeyDown");
        onKeyDown_ = handler;
    }
    void GetOnConvertPicture(TVeyOnConvertPictureEvent& handler) override {
        Hit(160, "GetOnConvertPicture");
        handler = onConvertPicture_;
    }
    void SetOnConvertPicture(const TVeyOnConvertPictureEvent& handler) override {
        Hit(161, "SetOnConvertPicture");
        onConvertPicture_ = handler;
    }
    // Slots 162 to 164 are setters alone; numbers have to follow the interface's order rather than
    // the get and set pattern.
    void SetOnFindPictureBySource(const TVeyOnFindPictureBySourceEvent& handler) override {
        Hit(162, "SetOnFindPictureBySource");
        onFindPictureBySource_ = handler;
    }
    void SetOnEmoticonInserted(const TVeyOnEmoticonInsertedEvent& handler) override {
        Hit(163, "SetOnEmoticonInserted");
        onEmoticonInserted_ = handler;
    }
    void SetOnFindPictureById(const TVeyOnFindPictureByIdEvent& handler) override {
        Hit(164, "SetOnFindPictureById");
        onFindPictureById_ = handler;
    }
    // In this pair the setter comes first, at 165, and the getter second. Swapping the two to
    // match the others would break the committed order.
    void SetOnGetPictureSize(const TVeyOnGetPictureSizeEvent& handler) override {
        Hit(165, "SetOnGetPictureSize");
        onGetPictureSize_ = handler;
    }
    void GetOnGetPictureSize(TVeyOnGetPictureSizeEvent& handler) override {
        Hit(166, "GetOnGetPictureSize");
        handler = onGetPictureSize_;
    }
    // Takes up the last slot, 167, and is logged like the others so that the slot test can check
    // it too.
    void Reserved() override { Hit(167, "Reserved"); }

    // Public, so a test can look at what SetTempInfo received.
    TJebTempInfoRec TempInfo;
    // The document as last loaded. A test may also set it directly, which prepares an answer for
    // GetHTML without leaving an entry in the log.
    QString Html;

private:
    // The one place that appends to the log, which keeps the two lists the same length. The
    // numbers are typed by hand in each override; the slot test compares them with the committed
    // list. The name is copied into a QString, and Latin-1 is enough as the names are plain ASCII.
    void Hit(int slot, const char* name) {
        Slots.append(slot);
        Names.append(QString::fromLatin1(name));
    }

    // Set in the constructor and not changed by any operation.
    QString viewName_;
    // Shared by SetEditorOptions and GetEditorOptions; the view's own behaviour doesn't depend on
    // it.
    TJovEditorOptionsRec options_;
    // From here on there is one field per event, each starting out empty. Captured references
    // inside a handler must stay valid for as long as a test may still fetch and run it, since the
    // view holds on to its copy.
    TVeyOnCaretMoveEvent onCaretMove_;
    TVeyOnFontChangeEvent onFontChange_;
    TVeyOnParagraphChangeEvent onParagraphChange_;
    TVeyOnEmoticonKeyEvent onEmoticonKey_;
    TVeyOnFindEmoticonEvent onFindEmoticon_;
    TVeyOnNotifyEvent onChange_;
    TVeyOnNotifyEvent onEnter_;
    TVeyOnNotifyEvent onExit_;
    TVeyOnContextMenuEvent onContextMenu_;
    TVeyOnStateChangeEvent onStateChange_;
    TVeyOnLinkHoverEvent onLinkHover_;
    TVeyOnLeaveLinkEvent onLeaveLink_;
    TVeyOnSelectionFontEvent onSelectionFont_;
    TVeyOnDropFilesEvent onDropFiles_;
    TVeyOnPastePictureFileEvent onPastePictureFile_;
    TVeyOnKeyDownEvent onKeyDown_;
    TVeyOnConvertPictureEvent onConvertPicture_;
    TVeyOnFindPictureBySourceEvent onFindPictureBySource_;
    TVeyOnEmoticonInsertedEvent onEmoticonInserted_;
    TVeyOnFindPictureByIdEvent onFindPictureById_;
    TVeyOnGetPictureSizeEvent onGetPictureSize_;
};
