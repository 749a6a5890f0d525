/*
 * Checks that FbRef gives its object back once, through release or dispose, whether by Reset, a
 * move, the end of a scope or an exception, and not after Consumed.
 */
#include "FbRef.h"

#include <gtest/gtest.h>

namespace {

// The tally sits behind a pointer so that a and b add to one count that outlives each ref.
struct Counted {
    int* released;
    void release() { ++*released; }
};

struct Disposable {
    int* disposed;
    void dispose() { ++*disposed; }
};

TEST(FbRef, GivesTheObjectBackOnEveryWayOutButNotAfterTheEngineTookIt) {
    int released = 0;
    Counted a{&released};
    Counted b{&released};
    {
        FbRef<Counted> ref(&a);
        ref.Reset(&b);  // a given back at once
        EXPECT_EQ(released, 1);
        FbRef<Counted> moved(std::move(ref));
        EXPECT_FALSE(ref);
    }
    EXPECT_EQ(released, 2);  // b once, by the moved-to owner only

    {
        FbRef<Counted> ref(&a);
        ref.Consumed();
    }
    EXPECT_EQ(released, 2);

    EXPECT_THROW(
        {
            FbRef<Counted> ref(&a);
            throw 1;
        },
        int);
    EXPECT_EQ(released, 3);

    int disposed = 0;
    Disposable builder{&disposed};
    { FbRef<Disposable> ref(&builder); }
    EXPECT_EQ(disposed, 1);
}

}  // namespace
