#pragma once

#include <QImage>
#include <cstdint>

class QPainter;

// The program's 16 x 16 pictures: the node, column and command pictures of
// its small image list, and the micro-blog service icons. Drawn with
// shapes only, so no font (and no running application) is needed.
namespace HarrowinSmallImages {

// The list holds a picture at every index from 0 to Count() - 1.
[[nodiscard]] int32_t Count();
// Null past the end of the list.
[[nodiscard]] QImage Image(int32_t index);
// Paints the picture of an index in the painter's 16 x 16 square, so a
// larger picture can reuse it at any scale; false (and the plain mark) for
// an index the list leaves unnamed. The status discs are not painted here.
bool Paint(int32_t index, QPainter& painter);
// The job and task status discs; null for another number.
[[nodiscard]] QImage StatusImage(int32_t index);
// Null for a service id the library does not know.
[[nodiscard]] QImage ServiceIcon(int32_t serviceId);

}  // namespace HarrowinSmallImages
