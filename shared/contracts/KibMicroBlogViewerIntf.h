#pragma once

// The pane in which the program shows micro-blog statuses.

#include "Interfaces.h"
#include "JovEditorIntf.h"

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

struct TKibMicroBlogViewerElementInfoRec {
    QString ElementId;
    QString Parameters;  // empty: none
};

using TKibMicroBlogElementClickEvent = std::function<void(QString& elementId)>;
using TKibMicroBlogContextMenuEvent = std::function<void(int32_t x, int32_t y)>;
using TKibMicroBlogSelectionEvent =
    std::function<void(bool hasSelection, const TJovFontInfoRec& font)>;

// UI thread only (a WebEngine pane); its events fire on the UI thread. Nothing raises: a call
// before the pane is placed does nothing.
struct IKibMicroBlogViewer : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{B23006FA-BB60-4EB3-8286-B9FAE6EDF435}");

    virtual void SetOnElementClick(const TKibMicroBlogElementClickEvent& value) = 0;
    virtual void SetOnContextMenu(const TKibMicroBlogContextMenuEvent& value) = 0;
    virtual void SetOnSelectionChange(const TKibMicroBlogSelectionEvent& value) = 0;
    virtual void ShowInContainer(QWidget* container, uintptr_t& handle) = 0;
    virtual void SetSize(int32_t height, int32_t width) = 0;
    [[nodiscard]] virtual bool IsFocused() = 0;
    virtual void FocusDocument() = 0;
    virtual void LoadFromFile(const QString& path) = 0;
    virtual void Copy() = 0;
    virtual void SelectAll() = 0;
    virtual void InsertHTML(const QString& elementId, const QString& html, bool atTop) = 0;
    virtual void ClearElement(const QString& elementId) = 0;
    virtual void MakeCallbackAttribute(const TKibMicroBlogViewerElementInfoRec& info,
                                       QString& attribute) = 0;
};
