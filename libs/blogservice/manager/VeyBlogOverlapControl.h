#pragma once

#include "Interfaces.h"
#include "SyncObjects.h"
#include "VeyBlogManagerRecords.h"
#include "VeyOverlapControlIntf.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TVeyOverlapControl : public TInterfacedObjectOf<IVeyOverlapControl> {
public:
    TVeyOverlapControl() = default;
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
        int32_t Value = 0;
    };
    int FindIndex(int32_t key) const;
    bool CompleteIndex(int index, int32_t value);

    TCriticalSection lock_;
    std::vector<TEntry> entries_;
};

// One scheduled piece of automatic work.
struct TVeyScheduleItemInfoRec {
    int32_t OwnerID = 0;   // the planning record's account id
    int32_t Integer2 = 0;  // the blog type
    int32_t Integer3 = 0;  // the blog id
    QString Text1;
    QString Text2;
    uint8_t Kind = 0;  // 0 comment download, 1 alert count
    int32_t Interval = 0;
    int32_t Countdown = 0;
    int32_t RunCount = 0;
};

class TVeyScheduleOper {
public:
    [[nodiscard]] int Count();
    // False, and item unchanged, when the index is out of range.
    bool GetItem(int index, TVeyScheduleItemInfoRec& item);
    // Replaces the item of the same owner, blog and kind, or adds a copy.
    void SetItem(const TVeyScheduleItemInfoRec& item);
    void RemoveItems(const TVeyScheduleItemInfoRec& item);
    [[nodiscard]] int FindItem(const TVeyScheduleItemInfoRec& item, bool ownerOnly);

private:
    TCriticalSection lock_;
    QList<TVeyScheduleItemInfoRec> items_;
};
