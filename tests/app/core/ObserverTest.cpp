/*
 * Checks how a subject keeps its observers: one entry for each, called in the order they were
 * attached, with a list that may change during a run. Announce stores the event and calls Notify,
 * which leads back to the Update override and from there to a test's callback.
 */
#include "KibObserver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class TPostObserver : public TKibObserver {
public:
    std::function<void(int kind, int id)> onChange;
};
class TOtherObserver : public TKibObserver {};

// A concrete subject: sets its state, then notifies.
class TPostSubject : public TKibSubject {
public:
    // The state is set first because Update receives only the observer and reads the event from
    // these fields.
    void Announce(int kind, int id) {
        kind_ = kind;
        id_ = id;
        Notify();
    }

protected:
    void Update(TKibObserver* observer) override {
        auto* own = dynamic_cast<TPostObserver*>(observer);
        // Calling an empty std::function would throw, so an observer without a callback is skipped
        // like one of another class.
        if (!own || !own->onChange)
            return;
        own->onChange(kind_, id_);
    }

private:
    int kind_ = 0;
    int id_ = 0;
};

TEST(KibSubject, AttachOnceDetachOnceInOrder) {
    TPostSubject subject;
    subject.Announce(0, 1);  // no observers: nothing happens
    std::vector<int> calls;
    TPostObserver a, b;
    a.onChange = [&](int, int) { calls.push_back(1); };
    b.onChange = [&](int, int) { calls.push_back(2); };
    subject.Attach(&a);
    subject.Attach(&b);
    // The repeat neither adds an entry nor moves the first one: the calls stay 1, 2.
    subject.Attach(&a);
    EXPECT_EQ(subject.ObserverCount(), 2);
    TPostObserver never;
    subject.Detach(&never);
    EXPECT_EQ(subject.ObserverCount(), 2);
    subject.Announce(3, 9);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    subject.Detach(&a);
    EXPECT_EQ(subject.ObserverCount(), 1);
    calls.clear();
    subject.Announce(3, 9);
    EXPECT_EQ(calls, (std::vector<int>{2}));
}

TEST(KibSubject, ChangesDuringARun) {
    TPostSubject subject;
    std::vector<int> calls;
    TOtherObserver other;
    auto late = std::make_unique<TPostObserver>();
    late->onChange = [&](int kind, int id) { calls.push_back(30 + kind); };
    auto doomed = std::make_unique<TPostObserver>();
    doomed->onChange = [&](int, int) { calls.push_back(20); };
    TPostObserver first;
    // Runs in the middle of Notify, which must not touch doomed afterwards, as the object is gone.
    first.onChange = [&](int kind, int) {
        calls.push_back(10 + kind);
        subject.Attach(late.get());
        subject.Detach(doomed.get());
        doomed.reset();  // its owner frees it right away
    };
    subject.Attach(&other);  // of another class: skipped
    subject.Attach(&first);
    subject.Attach(doomed.get());
    subject.Announce(4, 0);
    EXPECT_EQ(calls, (std::vector<int>{14})) << "attached during the run: from the next run on";
    calls.clear();
    // Replaced so that the second run leaves the list alone; 15 then comes from first and 35 from
    // late.
    first.onChange = [&](int kind, int) { calls.push_back(10 + kind); };
    subject.Announce(5, 0);
    EXPECT_EQ(calls, (std::vector<int>{15, 35}));
}

}  // namespace
