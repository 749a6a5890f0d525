// The size an entry shows a picture at after a plug-in effect.

#include "KibEffectShownSize.h"

#include <gtest/gtest.h>

namespace {

TEST(EffectShownSize, TheEntryKeepsItsSizeTurnedAndShapedAsTheResult) {
    struct TCase {
        QSize Shown;
        QSize Result;
        QSize Expected;
    };
    const TCase cases[] = {
        // A filter at full size: the entry's smaller size stays.
        {{160, 100}, {3200, 2000}, {160, 100}},
        // A frame adds a margin: the shape is the result's, inside the box.
        {{160, 100}, {340, 220}, {155, 100}},
        // A turn turns the box.
        {{160, 100}, {2000, 3200}, {100, 160}},
        // A square box stays square-bounded.
        {{100, 100}, {400, 200}, {100, 50}},
        // Nothing shown yet: the result's own size; no result size: as it was.
        {{0, 0}, {340, 220}, {340, 220}},
        {{160, 100}, {0, 0}, {160, 100}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(KibEffectShownSize(c.Shown, c.Result), c.Expected)
            << c.Shown.width() << "x" << c.Shown.height() << " / " << c.Result.width() << "x"
            << c.Result.height();
}

}  // namespace
