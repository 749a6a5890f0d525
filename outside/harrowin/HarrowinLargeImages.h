#pragma once

#include <QImage>
#include <cstdint>

// The program's 32 x 32 pictures: the wizard header pictures and the large
// ribbon commands of its large image list. Built from the small pictures'
// shapes, drawn again at the larger scale, so no font is needed.
namespace HarrowinLargeImages {

// The list holds a picture at every index from 0 to Count() - 1.
[[nodiscard]] int32_t Count();
// Null past the end of the list.
[[nodiscard]] QImage Image(int32_t index);

}  // namespace HarrowinLargeImages
