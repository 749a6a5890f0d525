#include "HarrowinLargeImages.h"

#include "HarrowinSmallImages.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>

namespace HarrowinLargeImages {

namespace {

// The list reaches the highest index a window asks for.
constexpr int32_t kCount = 104;

using TDraw = std::function<void(QPainter&)>;

// A small picture redrawn into a square of the 32 x 32 picture.
void Small(QPainter& p, int32_t index, const QRectF& r = QRectF(0, 0, 32, 32)) {
    p.save();
    p.translate(r.topLeft());
    p.scale(r.width() / 16.0, r.height() / 16.0);
    (void)HarrowinSmallImages::Paint(index, p);
    p.restore();
}

// A main picture with a second one in its lower right corner.
TDraw WithCorner(int32_t main, int32_t corner) {
    return [main, corner](QPainter& p) {
        Small(p, main, QRectF(0, 0, 27, 27));
        Small(p, corner, QRectF(15, 15, 17, 17));
    };
}

TDraw Whole(int32_t index) {
    return [index](QPainter& p) { Small(p, index); };
}

void Video(QPainter& p) {
    p.setPen(QPen(QColor(0x2A, 0x30, 0x3C), 1.5));
    p.setBrush(QColor(0x3B, 0x44, 0x55));
    p.drawRoundedRect(QRectF(1.5, 5.5, 29, 21), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD8, 0xE8, 0xF6));
    for (int hole = 0; hole < 5; ++hole) {
        p.drawRect(QRectF(4 + hole * 5.5, 7.5, 2.5, 2));
        p.drawRect(QRectF(4 + hole * 5.5, 22.5, 2.5, 2));
    }
    p.setBrush(QColor(0xE8, 0xA3, 0x3D));
    p.drawPolygon(QPolygonF({QPointF(12.5, 11), QPointF(21.5, 16), QPointF(12.5, 21)}));
}

// A journal with a green arrow going up.
void Upgrade(QPainter& p) {
    Small(p, 20, QRectF(0, 5, 25, 25));
    p.setPen(QPen(QColor(0x2A, 0x72, 0x45), 1.2));
    p.setBrush(QColor(0x3C, 0x9D, 0x5D));
    p.drawPolygon(QPolygonF({QPointF(25, 1), QPointF(31.5, 9), QPointF(27.5, 9), QPointF(27.5, 20),
                             QPointF(22.5, 20), QPointF(22.5, 9), QPointF(18.5, 9)}));
}

// Small-list indexes in the comments: what each large picture is made of.
const std::map<int32_t, TDraw>& Catalogue() {
    static const std::map<int32_t, TDraw> catalogue{
        // The ribbon's large commands.
        {0, Whole(0)},            // new entry
        {1, Whole(6)},            // new event
        {2, Whole(36)},           // new note
        {3, Whole(16)},           // new photo
        {4, Whole(14)},           // publish
        {5, WithCorner(20, 76)},  // the web diary account
        {6, Whole(105)},          // publish a message
        {7, WithCorner(52, 76)},  // micro-blog accounts
        {8, Whole(21)},           // options
        {9, Whole(58)},           // the micro-blog module
        {10, Whole(38)},          // the album module
        {11, Whole(35)},          // the organizer module
        // Wizard headers and alerts.
        {12, WithCorner(85, 102)},   // online storage
        {15, WithCorner(102, 123)},  // checking for an update
        {17, WithCorner(26, 153)},   // sharing photos
        {39, WithCorner(46, 177)},   // inserting a note
        {56, WithCorner(23, 102)},   // blog groups
        {58, Whole(7)},              // print
        {79, Whole(142)},            // an alert
        {80, Whole(149)},            // a blog account
        {81, WithCorner(31, 82)},    // a post that failed
        {83, WithCorner(47, 102)},   // the web diary archive
        {84, WithCorner(54, 43)},    // friends
        {89, Video},                 // inserting a video
        {100, WithCorner(91, 21)},   // page properties
        {101, Upgrade},              // upgrading the journal
        {103, WithCorner(26, 27)},   // backing up photos
    };
    return catalogue;
}

}  // namespace

int32_t Count() {
    return kCount;
}

QImage Image(int32_t index) {
    if (index < 0 || index >= kCount)
        return {};
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& catalogue = Catalogue();
    if (const auto it = catalogue.find(index); it != catalogue.end())
        it->second(p);
    else
        Small(p, -1);  // the plain mark keeps the numbering
    return image;
}

}  // namespace HarrowinLargeImages
