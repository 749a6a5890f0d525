#pragma once

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

// Holder of one pane's control; the concrete controllers fill it.
class TJovCustomDisplay {
public:
    TJovCustomDisplay() = default;
    TJovCustomDisplay(const TJovCustomDisplay&) = delete;
    TJovCustomDisplay& operator=(const TJovCustomDisplay&) = delete;
    virtual ~TJovCustomDisplay() = default;

    void SetControl(QWidget* control);
    [[nodiscard]] QWidget* GetControl() const;

private:
    QPointer<QWidget> control_;
};

class TJovNavigationDisplay : public TJovCustomDisplay {};
class TJovDataDisplay : public TJovCustomDisplay {};

// Base of the view controllers that tie a module's view to its panes.
class TJovCustomViewController {
public:
    using TFocusChangedEvent = std::function<void(int32_t id)>;
    using TNotifyEvent = std::function<void(int32_t a, int32_t b)>;
    using TMessageEvent = std::function<void(int32_t msg, int32_t param)>;

    TJovCustomViewController();
    TJovCustomViewController(const TJovCustomViewController&) = delete;
    TJovCustomViewController& operator=(const TJovCustomViewController&) = delete;
    virtual ~TJovCustomViewController();

    virtual int32_t GetCurrentId() { return 0; }
    virtual void DoFocusChanged();
    virtual void DoNotify(int32_t a, int32_t b);
    virtual void DoMessage(int32_t msg, int32_t param);
    virtual void RefreshNavigation() {}
    virtual void PrepareNavigation() {}
    virtual void ApplySelection() {}
    virtual void ReloadNavigation() {}
    virtual void ReloadData() {}
    virtual void HookDataPaneEvents() {}
    virtual void HookDataPaneChange() {}

    [[nodiscard]] TJovNavigationDisplay* NavigationDisplay() const noexcept {
        return navigation_.get();
    }
    [[nodiscard]] TJovDataDisplay* DataDisplay() const noexcept { return data_.get(); }

    void SetOnFocusChanged(TFocusChangedEvent event) { onFocusChanged_ = std::move(event); }
    [[nodiscard]] const TFocusChangedEvent& GetOnFocusChanged() const noexcept {
        return onFocusChanged_;
    }
    void SetOnNotify(TNotifyEvent event) { onNotify_ = std::move(event); }
    [[nodiscard]] const TNotifyEvent& GetOnNotify() const noexcept { return onNotify_; }
    void SetOnMessage(TMessageEvent event) { onMessage_ = std::move(event); }
    [[nodiscard]] const TMessageEvent& GetOnMessage() const noexcept { return onMessage_; }

protected:
    // For the descendants' use.
    bool Flag = false;

private:
    std::unique_ptr<TJovNavigationDisplay> navigation_;
    std::unique_ptr<TJovDataDisplay> data_;
    TFocusChangedEvent onFocusChanged_;
    TNotifyEvent onNotify_;
    TMessageEvent onMessage_;
};

// The view controllers of one module, in the order added; owns none of them.
class TJovViewListController {
public:
    int Add(TJovCustomViewController* controller);
    // Frees the controller even when it is not listed; its former index or -1.
    int RemoveAndFree(TJovCustomViewController* controller);
    [[nodiscard]] int Count() const noexcept { return static_cast<int>(items_.size()); }
    [[nodiscard]] TJovCustomViewController* Item(int index) const;
    [[nodiscard]] int IndexOf(const TJovCustomViewController* controller) const;

private:
    std::vector<TJovCustomViewController*> items_;
};

// Wrapper of a visual control; the base does nothing.
class TJovCustomControl {
public:
    TJovCustomControl() = default;
    TJovCustomControl(const TJovCustomControl&) = delete;
    TJovCustomControl& operator=(const TJovCustomControl&) = delete;
    virtual ~TJovCustomControl() = default;

    virtual void SetParent(QWidget* parent) {}
    virtual void SetAlign(TAlign align) {}
    [[nodiscard]] virtual int GetHeight() { return 0; }
    virtual void SetHeight(int value) {}
    [[nodiscard]] virtual int GetWidth() { return 0; }
    virtual void SetWidth(int value) {}
};

// Forwards each operation to one wrapped frame.
class TJovFrameControl : public TJovCustomControl {
public:
    explicit TJovFrameControl(QWidget* frame = nullptr);

    void SetParent(QWidget* parent) override;
    void SetAlign(TAlign align) override;
    [[nodiscard]] int GetHeight() override;
    void SetHeight(int value) override;
    [[nodiscard]] int GetWidth() override;
    void SetWidth(int value) override;
    [[nodiscard]] QWidget* GetFrame() const;

private:
    QPointer<QWidget> frame_;
};
