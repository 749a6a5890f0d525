#pragma once

#include <QSize>

// The size a picture of the entry shows after a plug-in effect: the entry
// keeps the size it gave the picture, turned when the effect turned the
// picture, and shaped as the result is, never the result's full size.
[[nodiscard]] QSize KibEffectShownSize(QSize shown, QSize result);
