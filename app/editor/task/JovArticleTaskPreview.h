#pragma once

// The browser pane of the preview mode, as the article task drives it: by
// default the HTML editor library's browser; tests put their own in.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
struct TJovFindOptionsRec;
struct TJovFontInfoRec;

class TJovPreviewPane {
public:
    virtual ~TJovPreviewPane() = default;

    virtual void ShowInContainer(QWidget* container) = 0;
    [[nodiscard]] virtual QWidget* GetViewHandle() = 0;
    virtual void Stop() = 0;
    virtual void LoadFromFile(const QString& fileName) = 0;
    virtual void FocusDocument() = 0;
    virtual void Copy() = 0;
    virtual void Find(const QString& text, TJovFindOptionsRec& options) = 0;
    virtual void GetSelectedText(QString& text) = 0;

    // The pane's own events; the task passes them on.
    std::function<void(int32_t x, int32_t y)> OnContextMenu;
    std::function<void(bool hasSelection, TJovFontInfoRec& font)> OnSelectionChange;
};

using TJovPreviewPaneFactory = std::function<std::unique_ptr<TJovPreviewPane>()>;

// An empty factory puts the library's browser back; returns the previous one.
TJovPreviewPaneFactory JovSetPreviewPaneFactory(TJovPreviewPaneFactory factory);
[[nodiscard]] std::unique_ptr<TJovPreviewPane> JovNewPreviewPane();
