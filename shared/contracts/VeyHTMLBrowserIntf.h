/*
 * Declares an abstract browser pane that is driven through method calls and reports back through
 * std::function handlers. A window installs its handlers with the SetOn methods, places the pane
 * in a widget with ShowInContainer, and then gives it content from a stream, a file, a string or
 * an address. Commands such as Find return nothing, so their outcome arrives through a handler,
 * while queries such as GetSelectedText fill a reference argument.
 */
#pragma once

// The read-only browser pane that Fenwyr lends to the program's windows.

#include "Interfaces.h"
#include "JovEditorIntf.h"

#include <QString>
#include <cstdint>
#include <functional>

// Only pointers to these Qt classes appear below, so this header itself needs no widget or I/O
// include.
class QIODevice;
class QWidget;

struct TVeyBrowserCommandStateRec {
    // Check this before using Enabled: 2 with false means forward is unavailable, while 0 does not
    // say which command changed.
    uint8_t Command = 0;  // 0 any other command, 1 back, 2 forward
    bool Enabled = false;
};

using TVeyBrowserDocumentCompleteEvent = std::function<void()>;
using TVeyBrowserBeforeNavigateEvent = std::function<void(const QString& address)>;
using TVeyBrowserCommandStateEvent = std::function<void(const TVeyBrowserCommandStateRec&)>;
using TVeyBrowserStatusTextEvent = std::function<void(QString& text)>;
using TVeyBrowserProgressEvent = std::function<void(int32_t& percent)>;
using TVeyBrowserLinkHoverEvent = std::function<void(QString& link)>;
using TVeyBrowserContextMenuEvent = std::function<void(int32_t x, int32_t y)>;
// The find engine's result: 0 found, 1 not found, 2 and 3 present only in
// the other direction, 4 nothing to repeat.
using TVeyBrowserFindResultEvent = std::function<void(uint8_t result)>;
using TVeyBrowserSelectionEvent =
    std::function<void(bool hasSelection, const TJovFontInfoRec& font)>;

// UI thread only (a WebEngine pane); its events fire on the UI thread. Nothing raises: an address
// it will not open is left unloaded.
struct IVeyHTMLBrowser : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{6471E5BE-0917-43BD-BEDF-398253B14CAF}");

    virtual void SetOnDocumentComplete(const TVeyBrowserDocumentCompleteEvent& value) = 0;
    virtual void SetOnBeforeNavigate(const TVeyBrowserBeforeNavigateEvent& value) = 0;
    virtual void SetOnCommandStateChange(const TVeyBrowserCommandStateEvent& value) = 0;
    virtual void SetOnStatusText(const TVeyBrowserStatusTextEvent& value) = 0;
    virtual void SetOnProgress(const TVeyBrowserProgressEvent& value) = 0;
    virtual void SetOnLinkHover(const TVeyBrowserLinkHoverEvent& value) = 0;
    virtual void SetOpenLinksInNewWindow(bool value) = 0;
    virtual void SetKeepNewWindowsOutside(bool value) = 0;
    virtual void SetOnContextMenu(const TVeyBrowserContextMenuEvent& value) = 0;
    virtual void SetOnFindResult(const TVeyBrowserFindResultEvent& value) = 0;
    virtual void SetOnSelectionChange(const TVeyBrowserSelectionEvent& value) = 0;
    // Just these three handlers can be read back, so a caller can save one and restore it later;
    // for the other events a replaced handler cannot be recovered through this interface.
    virtual void GetOnDocumentComplete(TVeyBrowserDocumentCompleteEvent& value) = 0;
    virtual void GetOnProgress(TVeyBrowserProgressEvent& value) = 0;
    virtual void GetOnLinkHover(TVeyBrowserLinkHoverEvent& value) = 0;
    virtual void ShowInContainer(QWidget* container, uintptr_t& handle) = 0;
    [[nodiscard]] virtual bool IsFocused() = 0;
    virtual void FocusDocument() = 0;
    virtual void Stop() = 0;
    virtual void LoadFromStream(QIODevice* stream) = 0;
    virtual void LoadFromFile(const QString& path) = 0;
    virtual void LoadFromString(const QString& html) = 0;
    virtual void Refresh() = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Copy() = 0;
    virtual void SelectAll() = 0;
    virtual void Navigate(const QString& address) = 0;
    virtual void Find(const QString& text, const TJovFindOptionsRec& options) = 0;
    // Takes no text, so it depends on an earlier Find; result 4 reports that there was none to
    // repeat.
    virtual void FindNext() = 0;
    virtual void GetSelectedText(QString& text) = 0;
    virtual void GetLocationURL(QString& address) = 0;
    virtual bool ExecScript(const QString& script, QString& result) = 0;
};
