#pragma once

// The article manager's registry of open article tasks: serial numbers,
// lookups by article id and usage, broadcasts in registry order. It belongs
// to the UI thread and takes no lock.

#include "Interfaces.h"

#include <QList>
#include <cstdint>
#include <functional>

inline constexpr uint8_t kJovTaskUsageEditor = 0;
inline constexpr uint8_t kJovTaskUsageBrowser = 1;
inline constexpr uint8_t kJovTaskUsageBlog = 2;
inline constexpr uint8_t kJovTaskUsageImport = 3;

// Task: GetManagerKey() and SetManagerKey(int32_t) hold the serial; the
// article id is read through the accessor the owner gives, each time, since
// a new article gets its id when it is first saved.
template <class Task>
class TJovArticleTaskRegistry {
public:
    using TTask = IPtr<Task>;
    using TArticleIdOf = std::function<int32_t(Task&)>;
    using TClosing = std::function<void(Task&)>;

    explicit TJovArticleTaskRegistry(TArticleIdOf articleIdOf)
        : articleIdOf_(std::move(articleIdOf)) {}

    // Gives the task the next serial number and appends it.
    void Register(const TTask& task, uint8_t usage) {
        task->SetManagerKey(++serial_);
        entries_.append(TEntry{task, usage});
    }

    // The task's close event: closing runs for the task of that serial
    // before its entry goes; an unknown serial changes nothing.
    void Close(int32_t serial, const TClosing& closing) {
        for (qsizetype i = 0; i < entries_.size(); ++i) {
            if (entries_[i].Held->GetManagerKey() != serial)
                continue;
            const TTask task = entries_[i].Held;
            if (closing)
                closing(*task);
            entries_.removeAt(i);
            return;
        }
    }

    // From the last entry to the first.
    void CloseAll(const TClosing& closing) {
        while (!entries_.isEmpty()) {
            const TTask task = entries_.takeLast().Held;
            if (closing)
                closing(*task);
        }
    }

    // The first task of the article that is open for editing.
    [[nodiscard]] TTask FindOpenArticle(int32_t articleId) const {
        for (const TEntry& entry : entries_)
            if (entry.Usage == kJovTaskUsageEditor && articleIdOf_(*entry.Held) == articleId)
                return entry.Held;
        return {};
    }

    // Position of the first task of the article, whatever its usage; -1.
    [[nodiscard]] int32_t IndexOfOpenArticle(int32_t articleId) const {
        for (qsizetype i = 0; i < entries_.size(); ++i)
            if (articleIdOf_(*entries_[i].Held) == articleId)
                return int32_t(i);
        return -1;
    }

    // In registry order, on a copy, so a call may close its own task.
    void ForEach(const std::function<void(Task&)>& call) const {
        const QList<TEntry> entries = entries_;
        for (const TEntry& entry : entries)
            call(*entry.Held);
    }

    [[nodiscard]] qsizetype Count() const { return entries_.size(); }
    [[nodiscard]] int32_t LastSerial() const { return serial_; }

private:
    struct TEntry {
        TTask Held;
        uint8_t Usage = 0;
    };

    TArticleIdOf articleIdOf_;
    int32_t serial_ = 0;
    QList<TEntry> entries_;
};
