#pragma once

// The user-detail downloads of micro-blog users: the program asks once per
// user and account while the UI waits, and knows whether the UI waits.

#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct TVeyMicroBlogDownloadUserDetailTaskInfo {
    int32_t TaskId = 0;
    QString UserKey;  // the screen name, compared exactly
    int32_t AccountId = 0;
    uint8_t Notify = 0;  // set while the UI waits for the result
};

// Every operation is atomic; a find followed by an add is not.
class TVeyMicroBlogDownloadUserDetailTaskList {
public:
    int Add(int32_t taskId, const QString& userKey, uint8_t notify, int32_t accountId);
    [[nodiscard]] TVeyMicroBlogDownloadUserDetailTaskInfo GetItem(int index) const;
    [[nodiscard]] int Count() const;
    [[nodiscard]] int IndexOf(const QString& userKey, int32_t accountId) const;
    // The notify flag of the first match, 0 when there is none.
    [[nodiscard]] uint8_t Find(const QString& userKey, int32_t accountId, int& index) const;
    // The former index of the removed first match, -1 when none.
    int Remove(const QString& userKey, int32_t accountId);
    void ClearNotifyForAccount(int32_t accountId);
    void SetNotify(const QString& userKey, int32_t accountId, uint8_t value);

private:
    [[nodiscard]] int IndexOfLocked(const QString& userKey, int32_t accountId) const;

    mutable std::recursive_mutex mutex_;
    std::vector<std::unique_ptr<TVeyMicroBlogDownloadUserDetailTaskInfo>> items_;
};
