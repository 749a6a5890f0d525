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

// Task: GetSerial() and SetSerial(int32_t); the article id and the usage are
// read through the accessors the owner gives.
template <class Task>
class TJovArticleTaskRegistry {
public:
    using TTask = IPtr<Task>;
    using TArticleIdOf = std::function<int32_t(Task&)>;
    using TUsageOf = std::function<uint8_t(Task&)>;
    using TClosing = std::function<void(Task&)>;

    TJovArticleTaskRegistry(TArticleIdOf articleIdOf, TUsageOf usageOf)
        : articleIdOf_(std::move(articleIdOf)), usageOf_(std::move(usageOf)) {}

    // Gives the task the next serial number and appends it.
    void Register(const TTask& task) {
        task->SetSerial(++serial_);
        tasks_.append(task);
    }

    // The task's close event: closing runs for the task of that serial
    // before its entry goes; an unknown serial changes nothing.
    void Close(int32_t serial, const TClosing& closing) {
        for (qsizetype i = 0; i < tasks_.size(); ++i) {
            if (tasks_[i]->GetSerial() != serial)
                continue;
            const TTask task = tasks_[i];
            if (closing)
                closing(*task);
            tasks_.removeAt(i);
            return;
        }
    }

    // From the last entry to the first.
    void CloseAll(const TClosing& closing) {
        while (!tasks_.isEmpty()) {
            const TTask task = tasks_.takeLast();
            if (closing)
                closing(*task);
        }
    }

    // The first task of the article that is open for editing.
    [[nodiscard]] TTask FindOpenArticle(int32_t articleId) const {
        for (const TTask& task : tasks_)
            if (articleIdOf_(*task) == articleId && usageOf_(*task) == kJovTaskUsageEditor)
                return task;
        return {};
    }

    // Position of the first task of the article, whatever its usage; -1.
    [[nodiscard]] int32_t IndexOfOpenArticle(int32_t articleId) const {
        for (qsizetype i = 0; i < tasks_.size(); ++i)
            if (articleIdOf_(*tasks_[i]) == articleId)
                return int32_t(i);
        return -1;
    }

    // In registry order, on a copy, so a call may close its own task.
    void ForEach(const std::function<void(Task&)>& call) const {
        const QList<TTask> tasks = tasks_;
        for (const TTask& task : tasks)
            call(*task);
    }

    [[nodiscard]] qsizetype Count() const { return tasks_.size(); }
    [[nodiscard]] int32_t LastSerial() const { return serial_; }

private:
    TArticleIdOf articleIdOf_;
    TUsageOf usageOf_;
    int32_t serial_ = 0;
    QList<TTask> tasks_;
};
