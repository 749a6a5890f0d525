#include "JovArticleTaskPreview.h"

#include "KibLibraryGetters.h"
#include "VeyHTMLBrowserIntf.h"

#include <mutex>

namespace {

std::mutex factoryMutex;
TJovPreviewPaneFactory paneFactory;

class TJovBrowserPreviewPane final : public TJovPreviewPane {
public:
    explicit TJovBrowserPreviewPane(IPtr<IVeyHTMLBrowser> browser) : browser_(std::move(browser)) {
        browser_->SetOnContextMenu([this](int32_t x, int32_t y) {
            if (OnContextMenu)
                OnContextMenu(x, y);
        });
        browser_->SetOnSelectionChange([this](bool hasSelection, const TJovFontInfoRec& font) {
            if (!OnSelectionChange)
                return;
            TJovFontInfoRec copy = font;
            OnSelectionChange(hasSelection, copy);
        });
    }
    ~TJovBrowserPreviewPane() override {
        browser_->SetOnContextMenu({});
        browser_->SetOnSelectionChange({});
    }

    void ShowInContainer(QWidget* container) override {
        uintptr_t handle = 0;
        browser_->ShowInContainer(container, handle);
        view_ = reinterpret_cast<QWidget*>(handle);
    }
    QWidget* GetViewHandle() override { return view_; }
    void Stop() override { browser_->Stop(); }
    void LoadFromFile(const QString& fileName) override { browser_->LoadFromFile(fileName); }
    void FocusDocument() override { browser_->FocusDocument(); }
    void Copy() override { browser_->Copy(); }
    void Find(const QString& text, TJovFindOptionsRec& options) override {
        browser_->Find(text, options);
    }
    void GetSelectedText(QString& text) override { browser_->GetSelectedText(text); }

private:
    IPtr<IVeyHTMLBrowser> browser_;
    QWidget* view_ = nullptr;
};

}  // namespace

TJovPreviewPaneFactory JovSetPreviewPaneFactory(TJovPreviewPaneFactory factory) {
    std::lock_guard lock(factoryMutex);
    return std::exchange(paneFactory, std::move(factory));
}

std::unique_ptr<TJovPreviewPane> JovNewPreviewPane() {
    TJovPreviewPaneFactory factory;
    {
        std::lock_guard lock(factoryMutex);
        factory = paneFactory;
    }
    if (factory)
        return factory();
    // A missing library raises the loader's message; a library that has no
    // browser yet hands out none.
    IPtr<IVeyHTMLBrowser> browser;
    GetHTMLBrowser(browser);
    if (!browser)
        return nullptr;
    return std::make_unique<TJovBrowserPreviewPane>(std::move(browser));
}
