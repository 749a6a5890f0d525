#pragma once

#include "MessageWindow.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

// What a posted message carries: the message holds a ticket, the box owns
// the payload until the window's thread takes it out. Whatever a window
// never handled stays here, so its owner can complete it instead of
// leaking it. Any thread.
template <class T>
class TVeyPostBox {
public:
    [[nodiscard]] WPARAM Put(std::unique_ptr<T> item) {
        std::lock_guard guard(lock_);
        const WPARAM ticket = next_++;
        items_.emplace(ticket, std::move(item));
        return ticket;
    }
    // Nil for a ticket that was taken already.
    [[nodiscard]] std::unique_ptr<T> Take(WPARAM ticket) {
        std::lock_guard guard(lock_);
        const auto it = items_.find(ticket);
        if (it == items_.end())
            return nullptr;
        std::unique_ptr<T> item = std::move(it->second);
        items_.erase(it);
        return item;
    }
    // In posting order.
    [[nodiscard]] std::vector<std::unique_ptr<T>> TakeAll() {
        std::lock_guard guard(lock_);
        std::vector<std::unique_ptr<T>> all;
        for (auto& [ticket, item] : items_)
            all.push_back(std::move(item));
        items_.clear();
        return all;
    }

private:
    std::mutex lock_;
    std::map<WPARAM, std::unique_ptr<T>> items_;
    WPARAM next_ = 1;
};

// Message numbers of the blog manager's hidden windows.
constexpr UINT WM_BLOGMANAGER_ERROR = 5987;
constexpr UINT WM_BLOGQUEUE_PUSH = 5988;
constexpr UINT WM_BLOGQUEUE_PUSHURGENT = 5989;
