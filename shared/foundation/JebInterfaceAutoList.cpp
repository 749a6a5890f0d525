/*
 * Keeps a locked list of interface references whose slots can be vacated without moving the
 * others; in reaper mode a worker thread also waits for removed tasks to finish before letting
 * them go. There, Remove marks the entry free and signals event_, Execute wakes, and Sweep takes
 * the marked items out under the lock and waits for them outside it. Without reaper mode no thread
 * is started and Remove drops the reference itself. Methods that drop a reference move it into a
 * local declared before the lock guard, so it is released after the lock.
 */
#include "JebInterfaceAutoList.h"

#include "Exception.h"
#include "FoundationLog.h"

#include <QUuid>

#include <chrono>
#include <thread>

namespace {

// The object behind an interface, compared through the basic interface.
IInterface* Identity(IInterface* item) {
    if (!item)
        return nullptr;
    void* p = nullptr;
    if (item->QueryInterface(IInterface::IID, &p) != S_OK || !p)
        return item;
    auto* identity = static_cast<IInterface*>(p);
    // The reference can go at once: the pointer serves only for comparison, and the caller's item
    // keeps the object alive.
    identity->_Release();
    return identity;
}

}  // namespace

TJebInterfaceAutoList::TJebInterfaceAutoList(QString listName, bool reaperMode)
    : reaperMode_(reaperMode), listName_(std::move(listName)) {
    Name = listName_;
    if (reaperMode_) {
        const QString guid = QUuid::createUuid().toString(QUuid::Id128).toUpper();
        event_ =
            std::make_unique<TEvent>(QStringLiteral("TJebInterfaceAutoList") + guid, true, true);
        event_->ResetEvent();
        Resume();
    }
}

TJebInterfaceAutoList::~TJebInterfaceAutoList() {
    Terminate();
    // The worker must have ended before the entries go, since Sweep works on them.
    TThread::WaitFor();
    TJebInterfaceInfoArray dropped;
    {
        TCriticalSectionLocker guard(lock_);
        dropped.swap(entries_);
    }
}

QString TJebInterfaceAutoList::EventName() const {
    return event_ ? event_->Name() : QString();
}

void TJebInterfaceAutoList::TerminatedSet() {
    // Wakes Execute from its unlimited wait so that it can see the terminate flag.
    if (event_)
        event_->SetEvent();
}

IPtr<IInterface> TJebInterfaceAutoList::Get(int32_t index) {
    TCriticalSectionLocker guard(lock_);
    if (index < 0 || index >= static_cast<int32_t>(entries_.size()))
        return nullptr;
    return entries_[index].Item;
}

int32_t TJebInterfaceAutoList::GetCapacity() {
    return GetCount();
}

// Vacant entries count too, so a walk by index must expect null items from Get.
int32_t TJebInterfaceAutoList::GetCount() {
    TCriticalSectionLocker guard(lock_);
    return static_cast<int32_t>(entries_.size());
}

void TJebInterfaceAutoList::Put(int32_t index, const IPtr<IInterface>& item) {
    IPtr<IInterface> old;
    TCriticalSectionLocker guard(lock_);
    if (index < 0)
        return;
    if (index >= static_cast<int32_t>(entries_.size())) {
        // An index past the end appends: Put at 9 in a list of 3 fills slot 3.
        entries_.push_back({item, 0});
        return;
    }
    old = std::move(entries_[index].Item);
    entries_[index] = {item, 0};
}

void TJebInterfaceAutoList::Clear() {
    TJebInterfaceInfoArray dropped;
    TCriticalSectionLocker guard(lock_);
    dropped.swap(entries_);
}

void TJebInterfaceAutoList::Delete(int32_t index) {
    // References are dropped after the lock, so that a task freed here can
    // call back into the list.
    IPtr<IInterface> old;
    TCriticalSectionLocker guard(lock_);
    if (index < 0 || index >= static_cast<int32_t>(entries_.size()))
        return;
    old = std::move(entries_[index].Item);
    // The slot stays, so the other indexes hold. With Item gone Sweep passes over it, so unlike
    // after Remove nothing waits for the task.
    entries_[index].Free = 1;
}

void TJebInterfaceAutoList::Exchange(int32_t index1, int32_t index2) {
    TCriticalSectionLocker guard(lock_);
    const auto count = static_cast<int32_t>(entries_.size());
    if (index1 < 0 || index2 < 0 || index1 >= count || index2 >= count)
        return;
    std::swap(entries_[index1], entries_[index2]);
}

IPtr<IInterface> TJebInterfaceAutoList::First() {
    TCriticalSectionLocker guard(lock_);
    return entries_.empty() ? nullptr : entries_.front().Item;
}

IPtr<IInterface> TJebInterfaceAutoList::Last() {
    TCriticalSectionLocker guard(lock_);
    return entries_.empty() ? nullptr : entries_.back().Item;
}

// The caller must hold lock_. Of duplicates the one with the highest index is found, and in reaper
// mode a removed item still matches until it is swept.
int32_t TJebInterfaceAutoList::IndexOfLocked(IInterface* identity) const {
    // Emptied entries have a null identity too, so without this test a search for null would find
    // one.
    if (!identity)
        return -1;
    for (auto i = static_cast<int32_t>(entries_.size()) - 1; i >= 0; --i)
        if (Identity(entries_[i].Item.get()) == identity)
            return i;
    return -1;
}

int32_t TJebInterfaceAutoList::IndexOf(const IPtr<IInterface>& item) {
    TCriticalSectionLocker guard(lock_);
    return IndexOfLocked(Identity(item.get()));
}

int32_t TJebInterfaceAutoList::Add(const IPtr<IInterface>& item) {
    IPtr<IInterface> old;
    TCriticalSectionLocker guard(lock_);
    for (auto i = static_cast<int32_t>(entries_.size()) - 1; i >= 0; --i) {
        // With slots 1 and 3 free, the new item goes into 3 and no other index moves.
        if (entries_[i].Free) {
            // A vacant entry may still hold an item the reaper has not
            // reached; it is dropped here.
            old = std::move(entries_[i].Item);
            entries_[i] = {item, 0};
            return i;
        }
    }
    entries_.push_back({item, 0});
    return static_cast<int32_t>(entries_.size()) - 1;
}

void TJebInterfaceAutoList::Insert(int32_t index, const IPtr<IInterface>& item) {
    IPtr<IInterface> old;
    TCriticalSectionLocker guard(lock_);
    if (index < 0)
        return;
    if (index >= static_cast<int32_t>(entries_.size())) {
        entries_.push_back({item, 0});
        return;
    }
    if (entries_[index].Free) {
        old = std::move(entries_[index].Item);
        entries_[index] = {item, 0};
        return;
    }
    // Entries from index on move up by one here, so indexes that Add returned for them no longer
    // fit.
    entries_.insert(entries_.begin() + index, TJebInterfaceInfoRec{item, 0});
}

int32_t TJebInterfaceAutoList::Remove(const IPtr<IInterface>& item) {
    IPtr<IInterface> old;
    TCriticalSectionLocker guard(lock_);
    if (!item) {
        // In reaper mode a null item is the request to stop the worker.
        if (reaperMode_)
            Terminate();
        return -1;
    }
    const int32_t index = IndexOfLocked(Identity(item.get()));
    if (index < 0)
        return -1;
    entries_[index].Free = 1;
    // The item stays in its entry for Sweep, which waits for the task on the worker thread before
    // letting go.
    if (reaperMode_)
        event_->SetEvent();
    else
        old = std::move(entries_[index].Item);
    return index;
}

void TJebInterfaceAutoList::Execute() {
    if (!reaperMode_)
        return;
    SetDebugThreadName(listName_);
    while (!Terminated()) {
        if (!event_->WaitFor(INFINITE) || Terminated())
            continue;
        Sweep();
    }
}

void TJebInterfaceAutoList::Sweep() {
    std::vector<IPtr<IInterface>> finished;
    try {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        {
            // The event is reset before the entries are read, so a removal
            // during the sweep signals it again and is not missed.
            TCriticalSectionLocker guard(lock_);
            event_->ResetEvent();
            // The reset may have wiped out the wake-up for termination, so the flag is read after
            // it; Execute tests it again before waiting.
            if (Terminated())
                return;
            for (auto i = static_cast<int32_t>(entries_.size()) - 1; i >= 0; --i)
                if (entries_[i].Free && entries_[i].Item)
                    finished.push_back(std::move(entries_[i].Item));
        }
        // Waiting outside the lock: other tasks may Remove meanwhile.
        for (IPtr<IInterface>& item : finished) {
            IPtr<IJebTaskIntf> task;
            if (Supports<IJebTaskIntf>(item, task)) {
                // From here task holds the sweep's only reference and keeps the object alive
                // through the wait; items that are no tasks are just released.
                item = nullptr;
                task->WaitFor();
            }
            item = nullptr;
            task = nullptr;
        }
    } catch (...) {
        // An error ends only this sweep; the worker goes on to wait for the next signal.
        qCWarning(lcFoundation, "Sweeping finished tasks failed: %s",
                  qPrintable(CurrentExceptionText()));
    }
}
