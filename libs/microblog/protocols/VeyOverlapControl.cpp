#include "VeyOverlapControl.h"

#include "SyncObjects.h"

#include <cstdint>

namespace {

// Library-wide, created before the first object and outliving the last.
TCriticalSection& OverlapLock() {
    static TCriticalSection lock(QStringLiteral("QuissetOverlapControl"));
    return lock;
}

TCriticalSection& ScheduleLock() {
    static TCriticalSection lock(QStringLiteral("QuissetScheduleOper"));
    return lock;
}

}  // namespace

bool TVeyPMOverlapControl::Register(int32_t key, int32_t total) {
    return RegisterWithValue(key, total, 0);
}

bool TVeyPMOverlapControl::RegisterWithValue(int32_t key, int32_t total, int32_t value) {
    TCriticalSectionLocker guard(OverlapLock());
    if (FindIndex(key) >= 0)
        return false;
    entries_.push_back({key, 0, total, value, nextHandle_});
    nextHandle_ = nextHandle_ == INT32_MAX ? 0 : nextHandle_ + 1;
    return true;
}

int TVeyPMOverlapControl::FindIndex(int32_t key) const {
    for (int i = static_cast<int>(entries_.size()) - 1; i >= 0; --i)
        if (entries_[i].Key == key)
            return i;
    return -1;
}

int TVeyPMOverlapControl::IndexOfHandle(int32_t handle) const {
    if (handle < 0)
        return -1;
    for (int i = static_cast<int>(entries_.size()) - 1; i >= 0; --i)
        if (entries_[i].Handle == handle)
            return i;
    return -1;
}

bool TVeyPMOverlapControl::CompleteIndex(int index, int32_t result) {
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        return false;
    TEntry& entry = entries_[index];
    ++entry.Done;
    entry.LastResult = result;
    if (entry.Done != entry.Total)
        return false;
    entries_.erase(entries_.begin() + index);
    return true;
}

int32_t TVeyPMOverlapControl::Find(int32_t key, int32_t& value) {
    TCriticalSectionLocker guard(OverlapLock());
    const int index = FindIndex(key);
    value = index >= 0 ? entries_[index].LastResult : 0;
    return index >= 0 ? entries_[index].Handle : -1;
}

bool TVeyPMOverlapControl::CompleteAt(int32_t position, int32_t value) {
    TCriticalSectionLocker guard(OverlapLock());
    // A handle whose entry went answers false.
    return CompleteIndex(IndexOfHandle(position), value);
}

bool TVeyPMOverlapControl::Complete(int32_t key) {
    TCriticalSectionLocker guard(OverlapLock());
    return CompleteIndex(FindIndex(key), 0);
}

bool TVeyPMOverlapControl::AddAndComplete(int32_t key, int32_t contribution, int32_t& sum) {
    TCriticalSectionLocker guard(OverlapLock());
    const int index = FindIndex(key);
    if (index < 0) {
        sum = 0;
        return false;
    }
    sum = entries_[index].LastResult + contribution;
    return CompleteIndex(index, sum);
}

int TVeyScheduleOper::GetCount() {
    TCriticalSectionLocker guard(ScheduleLock());
    return static_cast<int>(items_.size());
}

bool TVeyScheduleOper::GetItem(int index, TVeyScheduleItemInfoRec& item) {
    TCriticalSectionLocker guard(ScheduleLock());
    if (index < 0 || index >= items_.size())
        return false;
    item = items_[index];
    return true;
}

void TVeyScheduleOper::SetItem(const TVeyScheduleItemInfoRec& item) {
    TCriticalSectionLocker guard(ScheduleLock());
    for (TVeyScheduleItemInfoRec& stored : items_) {
        if (stored.Account.AccountId == item.Account.AccountId &&
            stored.UserGroupKind == item.UserGroupKind &&
            stored.StatusGroupKind == item.StatusGroupKind) {
            stored = item;
            return;
        }
    }
    items_.append(item);
}

void TVeyScheduleOper::RemoveItems(const TVeyScheduleItemInfoRec& item) {
    TCriticalSectionLocker guard(ScheduleLock());
    items_.removeIf([&](const TVeyScheduleItemInfoRec& stored) {
        return stored.Account.AccountId == item.Account.AccountId;
    });
}
