#include "VeyBlogOverlapControl.h"

bool TVeyOverlapControl::Register(int32_t key, int32_t total) {
    return RegisterWithValue(key, total, 0);
}

bool TVeyOverlapControl::RegisterWithValue(int32_t key, int32_t total, int32_t value) {
    TCriticalSectionLocker guard(lock_);
    if (FindIndex(key) >= 0)
        return false;
    entries_.push_back({key, 0, total, value});
    return true;
}

int TVeyOverlapControl::FindIndex(int32_t key) const {
    for (int i = static_cast<int>(entries_.size()) - 1; i >= 0; --i) {
        if (entries_[i].Key == key)
            return i;
    }
    return -1;
}

bool TVeyOverlapControl::CompleteIndex(int index, int32_t value) {
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        return false;
    TEntry& entry = entries_[index];
    ++entry.Done;
    entry.Value = value;
    if (entry.Done != entry.Total)
        return false;
    entries_.erase(entries_.begin() + index);
    return true;
}

int32_t TVeyOverlapControl::Find(int32_t key, int32_t& value) {
    TCriticalSectionLocker guard(lock_);
    const int index = FindIndex(key);
    value = index >= 0 ? entries_[index].Value : 0;
    return index;
}

bool TVeyOverlapControl::CompleteAt(int32_t position, int32_t value) {
    TCriticalSectionLocker guard(lock_);
    return CompleteIndex(position, value);
}

bool TVeyOverlapControl::Complete(int32_t key) {
    TCriticalSectionLocker guard(lock_);
    return CompleteIndex(FindIndex(key), 0);
}

bool TVeyOverlapControl::AddAndComplete(int32_t key, int32_t contribution, int32_t& sum) {
    TCriticalSectionLocker guard(lock_);
    const int index = FindIndex(key);
    if (index < 0) {
        sum = 0;
        return false;
    }
    sum = entries_[index].Value + contribution;
    return CompleteIndex(index, sum);
}

int TVeyScheduleOper::Count() {
    TCriticalSectionLocker guard(lock_);
    return items_.size();
}

bool TVeyScheduleOper::GetItem(int index, TVeyScheduleItemInfoRec& item) {
    TCriticalSectionLocker guard(lock_);
    if (index < 0 || index >= items_.size())
        return false;
    item = items_[index];
    return true;
}

int TVeyScheduleOper::FindItem(const TVeyScheduleItemInfoRec& item, bool ownerOnly) {
    TCriticalSectionLocker guard(lock_);
    for (int i = items_.size() - 1; i >= 0; --i) {
        const TVeyScheduleItemInfoRec& stored = items_[i];
        if (stored.OwnerID != item.OwnerID)
            continue;
        if (ownerOnly || (stored.Integer3 == item.Integer3 && stored.Kind == item.Kind))
            return i;
    }
    return -1;
}

void TVeyScheduleOper::SetItem(const TVeyScheduleItemInfoRec& item) {
    TCriticalSectionLocker guard(lock_);
    const int index = FindItem(item, false);
    if (index < 0) {
        items_.append(item);
        return;
    }
    TVeyScheduleItemInfoRec& stored = items_[index];
    const int32_t runCount = item.RunCount == 0 ? stored.RunCount : item.RunCount;
    stored = item;
    stored.RunCount = runCount;
}

void TVeyScheduleOper::RemoveItems(const TVeyScheduleItemInfoRec& item) {
    TCriticalSectionLocker guard(lock_);
    for (int index = FindItem(item, true); index >= 0; index = FindItem(item, true))
        items_.removeAt(index);
}
