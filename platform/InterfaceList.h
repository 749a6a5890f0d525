#pragma once

#include "Interfaces.h"

// A list of interface references with its own lock.
struct IInterfaceList : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{285DEA8A-B865-11D1-AAA7-00C04FB17A72}");

    virtual IPtr<IInterface> Get(int32_t index) = 0;
    virtual int32_t GetCapacity() = 0;
    virtual int32_t GetCount() = 0;
    virtual void Put(int32_t index, const IPtr<IInterface>& item) = 0;
    virtual void SetCapacity(int32_t newCapacity) = 0;
    virtual void SetCount(int32_t newCount) = 0;
    virtual void Clear() = 0;
    virtual void Delete(int32_t index) = 0;
    virtual void Exchange(int32_t index1, int32_t index2) = 0;
    virtual IPtr<IInterface> First() = 0;
    virtual int32_t IndexOf(const IPtr<IInterface>& item) = 0;
    virtual int32_t Add(const IPtr<IInterface>& item) = 0;
    virtual void Insert(int32_t index, const IPtr<IInterface>& item) = 0;
    virtual IPtr<IInterface> Last() = 0;
    virtual int32_t Remove(const IPtr<IInterface>& item) = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;

protected:
    ~IInterfaceList() = default;
};
