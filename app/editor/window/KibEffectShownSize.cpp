/*
 * Scales a result picture into the box its entry already showed, keeping the result's proportions.
 */
#include "KibEffectShownSize.h"

#include <algorithm>
#include <cmath>

QSize KibEffectShownSize(QSize shown, QSize result) {
    if (result.width() <= 0 || result.height() <= 0)
        return shown;
    if (shown.width() <= 0 || shown.height() <= 0)
        return result;
    // A turned picture fits the turned box.
    const bool shownWide = shown.width() >= shown.height();
    const bool resultWide = result.width() >= result.height();
    // Shown 200x100 with a 300x600 result turns the box to 100x200; the scale is 1/3 and the
    // answer 100x200.
    if (shownWide != resultWide && shown.width() != shown.height())
        shown.transpose();
    const double scale = std::min(double(shown.width()) / result.width(),
                                  double(shown.height()) / result.height());
    return {std::max(1, int(std::lround(result.width() * scale))),
            std::max(1, int(std::lround(result.height() * scale)))};
}
