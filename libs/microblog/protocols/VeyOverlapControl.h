#pragma once

// The micro-blog manager's completion counter for jobs made of several
// parts, and its list of scheduled automatic updates. All overlap-control
// objects share one lock and the schedule lists another; the two are never
// held together. Any thread; "not found" is false or -1, never an exception.

#include "VeyMicroBlogManagerIntf.h"
#include "VeyOverlapControlIntf.h"

#include <QList>
#include <vector>

// Find answers a handle of the entry rather than its list position, so that
// CompleteAt never counts on another job after an earlier entry went.
class TVeyPMOverlapControl : public TInterfacedObjectOf<IVeyOverlapControl> {
public:
    bool Register(int32_t key, int32_t total) override;
    bool RegisterWithValue(int32_t key, int32_t total, int32_t value) override;
    int32_t Find(int32_t key, int32_t& value) override;
    bool CompleteAt(int32_t position, int32_t value) override;
    bool Complete(int32_t key) override;
    bool AddAndComplete(int32_t key, int32_t contribution, int32_t& sum) override;

private:
    struct TEntry {
        int32_t Key = 0;
        int32_t Done = 0;
        int32_t Total = 0;
        int32_t LastResult = 0;
        int32_t Handle = 0;
    };
    [[nodiscard]] int FindIndex(int32_t key) const;
    [[nodiscard]] int IndexOfHandle(int32_t handle) const;
    bool CompleteIndex(int index, int32_t result);

    std::vector<TEntry> entries_;
    int32_t nextHandle_ = 0;
};

// Account.AccountId is the key items are matched by; a kind of 0 means no
// backup of that group.
struct TVeyScheduleItemInfoRec {
    int32_t Id = 0;
    TKibMicroblogAccountInfoRec Account;
    uint8_t UserGroupKind = 0;
    uint8_t StatusGroupKind = 0;
    int32_t Interval = 0;  // schedule ticks between two runs
    int32_t Counter = 0;   // ticks since the last run
    bool Started = false;  // a backup was queued for the item
};

class TVeyScheduleOper {
public:
    TVeyScheduleOper() = default;
    TVeyScheduleOper(const TVeyScheduleOper&) = delete;
    TVeyScheduleOper& operator=(const TVeyScheduleOper&) = delete;

    [[nodiscard]] int GetCount();
    // False, and item unchanged, when the index is out of range.
    bool GetItem(int index, TVeyScheduleItemInfoRec& item);
    // Replaces the first item of the same account and kinds whole, or adds a copy.
    void SetItem(const TVeyScheduleItemInfoRec& item);
    // Removes every item of the item's account, whatever its kinds.
    void RemoveItems(const TVeyScheduleItemInfoRec& item);

private:
    QList<TVeyScheduleItemInfoRec> items_;
};
