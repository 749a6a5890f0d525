#include "KibRoTaskUserDetails.h"

int TVeyMicroBlogDownloadUserDetailTaskList::Add(int32_t taskId, const QString& userKey,
                                                 uint8_t notify, int32_t accountId) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::make_unique<TVeyMicroBlogDownloadUserDetailTaskInfo>(
        TVeyMicroBlogDownloadUserDetailTaskInfo{taskId, userKey, accountId, notify}));
    return static_cast<int>(items_.size()) - 1;
}

TVeyMicroBlogDownloadUserDetailTaskInfo TVeyMicroBlogDownloadUserDetailTaskList::GetItem(
    int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return {};
    return *items_[static_cast<size_t>(index)];
}

int TVeyMicroBlogDownloadUserDetailTaskList::Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(items_.size());
}

int TVeyMicroBlogDownloadUserDetailTaskList::IndexOfLocked(const QString& userKey,
                                                           int32_t accountId) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->AccountId == accountId && items_[i]->UserKey == userKey)
            return static_cast<int>(i);
    return -1;
}

int TVeyMicroBlogDownloadUserDetailTaskList::IndexOf(const QString& userKey,
                                                     int32_t accountId) const {
    std::lock_guard lock(mutex_);
    return IndexOfLocked(userKey, accountId);
}

uint8_t TVeyMicroBlogDownloadUserDetailTaskList::Find(const QString& userKey, int32_t accountId,
                                                      int& index) const {
    std::lock_guard lock(mutex_);
    index = IndexOfLocked(userKey, accountId);
    return index < 0 ? 0 : items_[static_cast<size_t>(index)]->Notify;
}

int TVeyMicroBlogDownloadUserDetailTaskList::Remove(const QString& userKey, int32_t accountId) {
    std::lock_guard lock(mutex_);
    const int index = IndexOfLocked(userKey, accountId);
    if (index >= 0)
        items_.erase(items_.begin() + index);
    return index;
}

void TVeyMicroBlogDownloadUserDetailTaskList::ClearNotifyForAccount(int32_t accountId) {
    std::lock_guard lock(mutex_);
    for (const auto& item : items_)
        if (item->AccountId == accountId)
            item->Notify = 0;
}

void TVeyMicroBlogDownloadUserDetailTaskList::SetNotify(const QString& userKey, int32_t accountId,
                                                        uint8_t value) {
    std::lock_guard lock(mutex_);
    const int index = IndexOfLocked(userKey, accountId);
    if (index >= 0)
        items_[static_cast<size_t>(index)]->Notify = value;
}
