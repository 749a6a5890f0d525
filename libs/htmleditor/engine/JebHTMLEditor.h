#pragma once

// The editing engine under every HTML view of the library: a WebEngine view
// on a contenteditable document. The kit (a script in its own world) does
// the document work and reports events over a web channel; queries of the
// format state answer from the kit's last report at once. UI thread only.
// Without a loaded document every operation does nothing and answers false,
// 0 or an empty text.

#include "Interfaces.h"

#include <QList>
#include <QPair>
#include <QVariantMap>
#include <QWebEngineView>
#include <cstdint>
#include <functional>

class QLabel;
class QWebChannel;
class TJebHTMLEditorBridge;
struct IHolvane;

// What the kit reports of a key or mouse event.
struct TJebEditorEventRec {
    QString Type;  // "keydown", "mouseup", "click", ...
    int KeyCode = 0;
    bool Alt = false;
    bool Ctrl = false;
    bool Shift = false;
    int Button = 0;
    int X = -1;  // -1: a keyboard event
    int Y = -1;
    QString Tag;  // the event's source element
};

// A table found at the selection: indexes into the document's tables, its
// rows and the row's cells; -1 where there is none.
struct TJebTableRef {
    int Table = -1;
    int Row = -1;
    int Cell = -1;
};

struct TJebFontInfoRec {
    QString Name;
    int Size = 0;
    int32_t Color = 0;
    uint8_t Style = 0;   // bold 1, italic 2, underline 4, strike-through 8
    uint8_t Script = 0;  // 0 normal, 1 superscript, 2 subscript
};

class TJebHTMLEditor : public QWebEngineView {
    Q_OBJECT
public:
    using TLinkHoverEvent = std::function<void(const QString& href)>;
    using TCaretMoveEvent = std::function<void(int x, int y)>;
    using TKeyCodeEvent = std::function<void(int keyCode)>;
    using TContentChangeEvent = std::function<void(bool changed)>;
    using TEditorEvent = std::function<void(const TJebEditorEventRec& event)>;
    using TNotifyEvent = std::function<void(TJebHTMLEditor* editor)>;
    using TLeaveLinkEvent = std::function<void()>;
    using TSelectionHTMLEvent = std::function<void(bool hasText, const QString& html)>;
    using TCaretButtonEvent = std::function<void(int x, int y, int button)>;
    using TFileEvent = std::function<void(const QString& fileName)>;
    using TConvertPictureEvent =
        std::function<QString(const QString& fileName, const QString& extension)>;

    explicit TJebHTMLEditor(QWidget* owner = nullptr);
    ~TJebHTMLEditor() override;

    // --- Document (the view loads one, then switches design mode on)
    bool LoadDocument(const QString& html, const QUrl& baseUrl = {});
    bool LoadDocumentFile(const QString& fileName);
    [[nodiscard]] bool HasDocument() const { return loaded_; }
    void SetDesignMode(bool on);
    void RefreshDocumentInterfaces();
    [[nodiscard]] QString GetDocumentHTML();
    [[nodiscard]] QString GetBodyHTML();
    void SetBodyHTML(const QString& html);
    // The body, without the element of that id, taken as unchanged at once.
    void LoadBodyHTML(const QString& html, const QString& withoutId);
    void AppendBodyHTML(const QString& html);
    [[nodiscard]] QString GetBodyText();
    [[nodiscard]] int GetElementsByTag(const QString& tag);
    [[nodiscard]] int CountImages();
    [[nodiscard]] int CountTagInRange(const QString& text);

    // --- Selection and text ranges
    [[nodiscard]] bool HasSelection();
    [[nodiscard]] bool HasTextRange();
    [[nodiscard]] QString GetSelectionType();  // "None", "Text" or "Control"
    [[nodiscard]] QString GetSelectedText();
    [[nodiscard]] QString GetSelectedElementTag();
    void SelectRange(int start, int end);
    bool SelectPicture(int index);
    [[nodiscard]] QPoint GetCaretPosition();
    [[nodiscard]] QString GetTextBeforeCaret(int count);
    [[nodiscard]] QString GetWordAtCaret();
    bool ExpandSelectionToLine();
    bool WrapSelection(const QString& before, const QString& after);
    void Unselect();

    // --- Search: 4 found, 1 not found, 2 not found after a hit (1 for a
    // direction other than 0 down and 1 up)
    [[nodiscard]] int FindText(const QString& text, int direction, bool ignoreCase, bool wholeWord,
                               bool keepPosition, bool restart);

    // --- Change tracking and undo
    [[nodiscard]] bool IsDirty();
    bool CommitBaseline();
    void CheckContentChanged();
    void Undo();
    void Redo();
    [[nodiscard]] bool CanRedo() const;
    [[nodiscard]] bool QueryCommandState(const QString& command) const;
    int ExecCommandId(int commandId);
    void AfterCommand() {}
    [[nodiscard]] bool IsCtrlDown() const { return lastEvent_.Ctrl; }
    void SetLinksNeedCtrl(bool value);
    [[nodiscard]] bool SaveSnapshotPNG(int width, const QString& fileName, QString& error);

    // --- Formatting commands
    void SetBold(bool on) { SetCommandState(QStringLiteral("Bold"), on); }
    void SetItalic(bool on) { SetCommandState(QStringLiteral("Italic"), on); }
    void SetUnderline(bool on) { SetCommandState(QStringLiteral("Underline"), on); }
    void SetStrikeThrough(bool on) { SetCommandState(QStringLiteral("StrikeThrough"), on); }
    void SetCommandState(const QString& command, bool on);
    void SetSuperScript(bool on);
    void SetSubScript(bool on);
    void ExecForeColor(int32_t color);
    void ExecBackColor(int32_t color);
    void SetForeColor(int32_t color);
    void SetForeColorClean(int32_t color);
    void ExecFontName(const QString& name);
    void SetFontName(const QString& name);
    void ExecFontSize(int size);
    void SetFontSizePlain(int size);
    void SetFontSize(int size);
    void IncreaseFontSize();
    void DecreaseFontSize();
    void RemoveFormat();
    void ShowFontDialog();
    void ShowFindDialog();
    void AlignLeft();
    void AlignCenter();
    void AlignRight();
    void AlignJustify();
    void InsertParagraph();
    void InsertUnorderedList();
    void InsertOrderedList();
    void InsertDate();
    void InsertTime();
    void InsertDateTime();
    void InsertHorizontalRule();
    void ChangeSelectionCase(bool upper);

    // --- Format state at the caret
    [[nodiscard]] uint8_t GetFontStyles() const;
    [[nodiscard]] int GetFontSize() const;
    [[nodiscard]] QString GetFontName() const;
    [[nodiscard]] int32_t GetForeColor() const;
    [[nodiscard]] TJebFontInfoRec GetFontInfo() const;
    [[nodiscard]] int GetAlignment() const;  // 0 left, 1 centre, 2 right, 3 justify
    [[nodiscard]] int GetListType() const;   // 0 none, 1 bullets, 2 numbers
    [[nodiscard]] bool IsInTable() const;
    void SetDefaultFontName(const QString& name) { defaultFontName_ = name; }
    void SetDefaultColor(int32_t color) { defaultColor_ = color; }
    void SetDefaultFontSize(int size) { defaultFontSize_ = size; }
    void SetDefaultFontNameRef(const QString& name) { refFontName_ = name; }
    void SetDefaultColorRef(int32_t color) { refColor_ = color; }
    void SetDefaultFontSizeRef(int size) { refFontSize_ = size; }

    // --- Insertion; inserted HTML loses scripts, event attributes and
    // script addresses
    void InsertHTML(const QString& html, bool asListItem, bool keepSelection);
    void PasteHTMLAtCaret(const QString& html, bool keepSelection);
    void SetSelectionText(const QString& text);
    void InsertHTMLMarkingExisting(const QString& html, const QString& tag, bool replace,
                                   bool clear, const QString& value, const QString& name);
    void AttachStyleSheet(const QString& fileName, const QString& css);

    // --- Tables
    [[nodiscard]] bool GetTableAtSelection(TJebTableRef& table);
    void InsertTableColumn(int table, int referenceCell, int width, int column);
    void InsertTableRow(int table, int row, bool above);
    void SplitTableCell(int table, int row, int cell);
    void MergeCellRight(int table, int row, int cell);
    void DeleteTableColumn(int table, int column);
    void DeleteTableRow(int table, int row);
    void DeleteRowCell(int table, int row, int cell);

    // --- Clipboard
    void Paste();
    bool PasteTextIntoListItem();
    bool PasteBitmapAtCursor();
    // The picture cache file of a clipboard picture; empty on failure.
    [[nodiscard]] QString StoreClipboardBitmap(const QImage& picture);

    // --- Host events; each fires only when set
    void SetOnLinkHover(const TLinkHoverEvent& value) { onLinkHover_ = value; }
    void SetOnCaretMove(const TCaretMoveEvent& value) { onCaretMove_ = value; }
    void SetOnKeyPressCode(const TKeyCodeEvent& value) { onKeyPressCode_ = value; }
    void SetOnKeyDownCode(const TKeyCodeEvent& value) { onKeyDownCode_ = value; }
    void SetOnContentChange(const TContentChangeEvent& value) { onContentChange_ = value; }
    void SetOnNonCharKey(const TEditorEvent& value) { onNonCharKey_ = value; }
    void SetOnSelectionChange(const TNotifyEvent& value) { onSelectionChange_ = value; }
    void SetOnMouseSelect(const TNotifyEvent& value) { onMouseSelect_ = value; }
    void SetOnDocumentClick(const TNotifyEvent& value) { onDocumentClick_ = value; }
    void SetOnLeaveLink(const TLeaveLinkEvent& value) { onLeaveLink_ = value; }
    void SetOnSelectionHTML(const TSelectionHTMLEvent& value) { onSelectionHTML_ = value; }
    void SetOnCaretButton(const TCaretButtonEvent& value) { onCaretButton_ = value; }
    void SetOnPasteBitmapFile(const TFileEvent& value) { onPasteBitmapFile_ = value; }
    TEditorEvent OnElementEvent;
    TConvertPictureEvent OnConvertPicture;

    // The kit's functions, for the views and the find engine.
    QVariant CallKit(const char* name, const QVariantList& args = {});
    [[nodiscard]] const QVariantMap& KitState() const { return state_; }
    // What the view says in place of its page when the engine failed it;
    // empty while it works.
    [[nodiscard]] QString EngineFailure() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowEngineFailure(const QString& message);
    friend class TJebHTMLEditorBridge;
    void QueueKitEvent(const QString& type, const QVariantMap& data);
    void DrainKitEvents();
    void KitEvent(const QString& type, const QVariantMap& data);
    void KeepState(const QVariant& state);
    void RefreshState();
    void FireEditorEvent(const TJebEditorEventRec& event);
    [[nodiscard]] QVariantMap StateElement() const;
    [[nodiscard]] bool StateFlag(const char* name) const;
    [[nodiscard]] QString Digest(const QString& text) const;
    [[nodiscard]] IHolvane* System();
    void Exec(const QString& command, const QVariant& value = {});
    void AlignBy(const QString& command, const QString& cellAlign);
    void PasteClipboardHTML(const QString& html);
    void RepairAddresses(const QString& clipboardHTML, const QString& sourceURL);
    // Every picture and link address through rewrite; an empty result keeps it.
    void RewriteAddresses(const std::function<QString(const QString& address)>& rewrite);
    void InsertNow(const QString& text);

    QWebChannel* channel_ = nullptr;
    QLabel* engineFailure_ = nullptr;
    TJebHTMLEditorBridge* bridge_ = nullptr;
    IPtr<IHolvane> system_;
    bool loaded_ = false;
    bool designMode_ = false;
    bool linksNeedCtrl_ = true;
    QString fileName_;
    QString baseline_;
    QVariantMap state_;
    QList<QPair<QString, QVariantMap>> pendingEvents_;
    TJebEditorEventRec lastEvent_;

    // Find state
    int findStart_ = -1;
    int findEnd_ = -1;
    bool findHit_ = false;
    bool findWrapped_ = false;
    QString lastFindText_;
    int lastDirection_ = 0;
    bool lastKeepPosition_ = false;
    bool lastWholeWord_ = false;
    bool lastIgnoreCase_ = false;

    QString defaultFontName_;
    int32_t defaultColor_ = 0;
    int defaultFontSize_ = 0;
    QString refFontName_;
    int32_t refColor_ = 0;
    int refFontSize_ = 0;

    TLinkHoverEvent onLinkHover_;
    TCaretMoveEvent onCaretMove_;
    TKeyCodeEvent onKeyPressCode_;
    TKeyCodeEvent onKeyDownCode_;
    TContentChangeEvent onContentChange_;
    TEditorEvent onNonCharKey_;
    TNotifyEvent onSelectionChange_;
    TNotifyEvent onMouseSelect_;
    TNotifyEvent onDocumentClick_;
    TLeaveLinkEvent onLeaveLink_;
    TSelectionHTMLEvent onSelectionHTML_;
    TCaretButtonEvent onCaretButton_;
    TFileEvent onPasteBitmapFile_;
};
