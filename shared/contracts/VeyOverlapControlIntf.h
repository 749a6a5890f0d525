#pragma once

// Counts the finished pieces of multi-part jobs; the piece that completes a
// job's count is told so, exactly once. Any thread; nothing raises: "not
// found" is false or -1.

#include "Interfaces.h"

#include <cstdint>

struct IVeyOverlapControl : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{9762F0BF-87DD-4E19-AFAD-C974AFF454E2}");

    // False, and nothing changes, when the key is registered already.
    virtual bool Register(int32_t key, int32_t total) = 0;
    virtual bool RegisterWithValue(int32_t key, int32_t total, int32_t value) = 0;
    // The entry's position, or -1 (value 0). A position stays valid only
    // while no entry is removed: prefer AddAndComplete.
    virtual int32_t Find(int32_t key, int32_t& value) = 0;
    virtual bool CompleteAt(int32_t position, int32_t value) = 0;
    virtual bool Complete(int32_t key) = 0;
    // One piece of the key's job is done and adds its contribution to the
    // job's value, in one locked step; sum receives the value so far. True
    // for the call that completes the job.
    virtual bool AddAndComplete(int32_t key, int32_t contribution, int32_t& sum) = 0;

protected:
    ~IVeyOverlapControl() = default;
};
