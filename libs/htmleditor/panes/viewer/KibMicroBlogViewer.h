#pragma once

// The pane in which the program shows micro-blog statuses: a page of the
// host's, statuses added to and cleared from its elements, and clicks on
// elements that carry a callback attribute handed to the host. Page scripts
// never run (statuses come from outside); the kit in its own world reads the
// callback attributes. Links open in the user's browser, web and mail only.
// UI thread only; before ShowInContainer every operation does nothing.

#include "Interfaces.h"
#include "JebEditorFindReplace.h"
#include "JebWebHostForm.h"
#include "KibMicroBlogViewerIntf.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>

#include <QWebEngineView>
class QWebChannel;
class TKibMicroBlogPage;
class TKibMicroBlogViewer;

// The kit's way back: an element with a callback attribute was clicked.
class TKibMicroBlogBridge : public QObject {
    Q_OBJECT
public:
    explicit TKibMicroBlogBridge(TKibMicroBlogViewer* viewer) : viewer_(viewer) {}

    Q_INVOKABLE void elementClick(const QString& id, const QString& eventName,
                                  const QString& parameters, bool exists);

private:
    TKibMicroBlogViewer* viewer_;
};

class TKibMicroBlogViewer : public TInterfacedObjectOf<IKibMicroBlogViewer> {
public:
    TKibMicroBlogViewer();
    ~TKibMicroBlogViewer() override;

    void SetOnElementClick(const TKibMicroBlogElementClickEvent& value) override;
    void SetOnContextMenu(const TKibMicroBlogContextMenuEvent& value) override;
    void SetOnSelectionChange(const TKibMicroBlogSelectionEvent& value) override;
    void ShowInContainer(QWidget* container, uintptr_t& handle) override;
    void SetSize(int32_t height, int32_t width) override;
    [[nodiscard]] bool IsFocused() override;
    void FocusDocument() override;
    void LoadFromFile(const QString& path) override;
    void Copy() override;
    void SelectAll() override;
    void InsertHTML(const QString& elementId, const QString& html, bool atTop) override;
    void ClearElement(const QString& elementId) override;
    void MakeCallbackAttribute(const TKibMicroBlogViewerElementInfoRec& info,
                               QString& attribute) override;

    // For the pane's own tests and screenshots.
    [[nodiscard]] QWebEngineView* View() const { return view_; }
    [[nodiscard]] bool Loaded() const { return loaded_; }
    [[nodiscard]] const QString& PageAddress() const { return pageAddress_; }
    [[nodiscard]] const QString& ClickedElement() const { return clickedElement_; }

    // Called by the page and the bridge.
    [[nodiscard]] bool BeforeNavigate(const QUrl& url, bool userInitiated);
    void ElementClicked(const QString& id, bool exists);

private:
    [[nodiscard]] bool Ready() const { return created_ && view_; }
    void DocumentComplete(bool ok);
    void SelectionState();
    void RestoreCursor();
    [[nodiscard]] QVariant Run(const QString& script);

    bool created_ = false;
    TJebWebHostForm host_;
    TJebEditorFindReplace find_;
    bool loaded_ = true;
    int progress_ = 0;
    bool busyCursor_ = false;
    QPointer<QWebEngineView> view_;
    TKibMicroBlogPage* page_ = nullptr;
    QWebChannel* channel_ = nullptr;
    TKibMicroBlogContextMenuEvent onContextMenu_;
    TKibMicroBlogSelectionEvent onSelection_;
    QString clickedElement_;  // id of the element of the last callback, when it exists
    TKibMicroBlogElementClickEvent onElementClick_;
    QString pageAddress_;
};

// The attribute text of a callback: the id and parameters escaped for the
// script's strings, then for the attribute.
[[nodiscard]] QString KibMakeCallbackAttribute(const TKibMicroBlogViewerElementInfoRec& info);
