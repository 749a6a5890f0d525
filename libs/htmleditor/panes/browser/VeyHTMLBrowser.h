/*
 * Declares the pane as a small state machine around one web view. The loading methods set the
 * flags below, the page asks BeforeNavigate and OpensNewWindowsInPane what to do, and its signals
 * come back through the private methods to the program's handlers. The view lives in the host's
 * window and can be destroyed with it, so methods ask Ready before they use the view or the page.
 */
#pragma once

// The read-only browser pane that the library lends to the program's
// windows. Page scripts run; the editing kit beside them serves find.
// UI thread only; before ShowInContainer every operation does nothing.

#include "Interfaces.h"
#include "JebEditorFindReplace.h"
#include "JebWebHostForm.h"
#include "VeyHTMLBrowserIntf.h"

#include <QPointer>
#include <QUrl>
#include <QWebEngineView>
#include <memory>

class QTemporaryDir;
class TVeyBrowserPage;

// Percent of a progress report; false when the maximum is 0.
[[nodiscard]] bool VeyProgressPercent(int progress, int maximum, int& percent);

class TVeyHTMLBrowser : public TInterfacedObjectOf<IVeyHTMLBrowser> {
public:
    TVeyHTMLBrowser();
    ~TVeyHTMLBrowser() override;

    void SetOnDocumentComplete(const TVeyBrowserDocumentCompleteEvent& value) override;
    void SetOnBeforeNavigate(const TVeyBrowserBeforeNavigateEvent& value) override;
    void SetOnCommandStateChange(const TVeyBrowserCommandStateEvent& value) override;
    void SetOnStatusText(const TVeyBrowserStatusTextEvent& value) override;
    void SetOnProgress(const TVeyBrowserProgressEvent& value) override;
    void SetOnLinkHover(const TVeyBrowserLinkHoverEvent& value) override;
    void SetOpenLinksInNewWindow(bool value) override;
    void SetKeepNewWindowsOutside(bool value) override;
    void SetOnContextMenu(const TVeyBrowserContextMenuEvent& value) override;
    void SetOnFindResult(const TVeyBrowserFindResultEvent& value) override;
    void SetOnSelectionChange(const TVeyBrowserSelectionEvent& value) override;
    void GetOnDocumentComplete(TVeyBrowserDocumentCompleteEvent& value) override;
    void GetOnProgress(TVeyBrowserProgressEvent& value) override;
    void GetOnLinkHover(TVeyBrowserLinkHoverEvent& value) override;
    void ShowInContainer(QWidget* container, uintptr_t& handle) override;
    [[nodiscard]] bool IsFocused() override;
    void FocusDocument() override;
    void Stop() override;
    void LoadFromStream(QIODevice* stream) override;
    void LoadFromFile(const QString& path) override;
    void LoadFromString(const QString& html) override;
    void Refresh() override;
    void GoBack() override;
    void GoForward() override;
    void Copy() override;
    void SelectAll() override;
    void Navigate(const QString& address) override;
    void Find(const QString& text, const TJovFindOptionsRec& options) override;
    void FindNext() override;
    void GetSelectedText(QString& text) override;
    void GetLocationURL(QString& address) override;
    bool ExecScript(const QString& script, QString& result) override;

    // The browser control, for the pane's own tests and screenshots.
    [[nodiscard]] QWebEngineView* View() const { return view_; }
    [[nodiscard]] bool Loaded() const { return loaded_; }

    // Called by the page.
    [[nodiscard]] bool BeforeNavigate(const QUrl& url, bool userInitiated);
    [[nodiscard]] bool OpensNewWindowsInPane() const;

private:
    // Shown, and the host's window has not taken the control down with it.
    [[nodiscard]] bool Ready() const { return created_ && view_; }
    // allowNavigation says whether the page may be left for another address in the pane once it is
    // complete.
    void StartLoad(bool allowNavigation);
    void LoadBytes(const QByteArray& bytes, const QString& mimeType);
    void DocumentComplete(bool ok);
    void Progress(int percent);
    void StatusText(const QString& text);
    void CommandStates();
    void SelectionState();
    void FireFind(int code);
    void RestoreCursor();

    bool created_ = false;
    TJebWebHostForm host_;
    TJebEditorFindReplace find_;
    TVeyBrowserProgressEvent onProgress_;
    // Starts as true because nothing is loading yet; StartLoad clears it and DocumentComplete sets
    // it. Find needs it true, Stop needs it false.
    bool loaded_ = true;
    int progress_ = 0;
    QString linkText_;
    // True while this pane has an override cursor on Qt's stack, which RestoreCursor then pops.
    bool busyCursor_ = false;
    // On by default, so links without a # get the target _blank and open outside the pane.
    bool newWindowMode_ = true;
    // Has no effect while loaded_ is false.
    bool navigationAllowed_ = false;
    // Set when BeforeNavigate turns an address down and cleared by the failed load that follows,
    // so that failure is not taken for the end of a real load.
    bool refused_ = false;
    QPointer<QWebEngineView> view_;
    // A plain pointer, not cleared when the view dies: the page is the view's child and valid
    // while view_ is set.
    TVeyBrowserPage* page_ = nullptr;
    // Made at the first large page; its destructor removes the directory.
    std::unique_ptr<QTemporaryDir> largeFiles_;
    TVeyBrowserLinkHoverEvent onLinkHover_;
    TVeyBrowserDocumentCompleteEvent onDocumentComplete_;
    TVeyBrowserStatusTextEvent onStatusText_;
    TVeyBrowserBeforeNavigateEvent onBeforeNavigate_;
    TVeyBrowserCommandStateEvent onCommandState_;
    TVeyBrowserContextMenuEvent onContextMenu_;
    bool keepNewWindowsOutside_ = false;
    TVeyBrowserFindResultEvent onFindResult_;
    TVeyBrowserSelectionEvent onSelection_;
};
