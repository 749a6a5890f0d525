#pragma once

#include "InterfaceList.h"
#include "JebInterfacedThread.h"
#include "SyncObjects.h"

#include <memory>
#include <vector>

struct IJebInterfaceList : IInterfaceList {
    static constexpr TGUID IID = TGUID::Literal("{F400F0B6-0462-4B3A-AF76-3943A6C8D013}");
    using TParent = IInterfaceList;

    virtual void Terminate() = 0;

protected:
    ~IJebInterfaceList() = default;
};

struct TJebInterfaceInfoRec {
    IPtr<IInterface> Item;
    uint8_t Free = 1;
};
using TJebInterfaceInfoArray = std::vector<TJebInterfaceInfoRec>;

// A list of interface references. In reaper mode a thread of its own drops
// the references of removed entries, after waiting for task threads to end.
class TJebInterfaceAutoList
    : public TJebInterfacedThreadWith<TJebInterfacedThread, IJebInterfaceList> {
public:
    TJebInterfaceAutoList(QString listName, bool reaperMode);
    ~TJebInterfaceAutoList() override;

    IPtr<IInterface> Get(int32_t index) override;
    int32_t GetCapacity() override;
    int32_t GetCount() override;
    void Put(int32_t index, const IPtr<IInterface>& item) override;
    void SetCapacity(int32_t) override {}
    void SetCount(int32_t) override {}
    void Clear() override;
    void Delete(int32_t index) override;
    void Exchange(int32_t index1, int32_t index2) override;
    IPtr<IInterface> First() override;
    int32_t IndexOf(const IPtr<IInterface>& item) override;
    int32_t Add(const IPtr<IInterface>& item) override;
    void Insert(int32_t index, const IPtr<IInterface>& item) override;
    IPtr<IInterface> Last() override;
    int32_t Remove(const IPtr<IInterface>& item) override;
    void Lock() override { lock_.Enter(); }
    void Unlock() override { lock_.Leave(); }
    void Terminate() override { TThread::Terminate(); }

    [[nodiscard]] bool ReaperMode() const noexcept { return reaperMode_; }
    [[nodiscard]] QString EventName() const;

protected:
    void Execute() override;
    void TerminatedSet() override;

private:
    int32_t IndexOfLocked(IInterface* identity) const;
    void Sweep();

    std::unique_ptr<TEvent> event_;
    TJebInterfaceInfoArray entries_;
    bool reaperMode_;
    TCriticalSection lock_;
    QString listName_;
};
