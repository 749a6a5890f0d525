/*
 * Draws a numbered set of 16 x 16 pictures from painter shapes, so no picture files are loaded.
 * Small shape functions share one palette and are combined by a table that maps an index to a
 * drawing function. Image() checks the range, tries the status discs, then the table, and ends at
 * a plain mark; Draw() gives it a fresh transparent canvas. Paint() uses the same table on a
 * painter the caller owns, but knows nothing of the status discs. ServiceIcon() stands apart: it
 * is keyed by service number and has its own colour table.
 */
#include "HarrowinSmallImages.h"

#include "HarrowinIntf.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>
#include <functional>
#include <map>

namespace HarrowinSmallImages {

namespace {

// The list reaches the highest index a tree, grid or command asks for.
constexpr int32_t kCount = 184;

// The shared palette. Many shapes take their outline from the fill with darker(), where 150
// divides the brightness by 1.5: kSky has 181 as its strongest channel, so its outline gets about
// 121. Changing a colour here therefore changes those outlines too.
const QColor kInk(0x1C, 0x35, 0x7A);
const QColor kSky(0x2F, 0x6F, 0xB5);
const QColor kTeal(0x2E, 0x95, 0x91);
const QColor kAmber(0xE8, 0xA3, 0x3D);
const QColor kGreen(0x3C, 0x9D, 0x5D);
const QColor kRed(0xD9, 0x4B, 0x3D);
const QColor kGrey(0x80, 0x86, 0x8F);
const QColor kPurple(0x7A, 0x5B, 0xC4);
const QColor kPaper(0xFD, 0xFC, 0xF7);
const QColor kFolder(0xE9, 0xB9, 0x49);
const QColor kEdge(0x5A, 0x64, 0x78);

using TDraw = std::function<void(QPainter&)>;

// Runs a drawing function on its own canvas. The function is called before this returns and is not
// kept, so a caller may hand in a lambda that captures its locals by reference.
QImage Draw(const TDraw& draw) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // QImage leaves new pixels uninitialised, so without this fill the parts no shape covers would
    // show random data.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

// The round cap matters beyond looks: it makes drawPoint() leave a round dot as wide as the pen,
// which the warning and exclamation signs use. The default width of 1 is also why so many shapes
// start at a half coordinate: a line centred on 0.5 covers exactly the first pixel row or column.
QPen Pen(const QColor& colour, qreal width = 1.0) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Shapes, in the 16 x 16 square unless a rectangle is given.

void Page(QPainter& p, const QRectF& r = QRectF(2.5, 0.5, 11, 15),
          const QColor& lines = QColor(0x9F, 0xB3, 0xD1)) {
    // The folded corner is 32% of the width, the same distance across and down. The default page,
    // 11 wide, gets a fold of 3.52.
    const qreal fold = r.width() * 0.32;
    p.setPen(Pen(kEdge));
    p.setBrush(kPaper);
    // The outline cuts off the top right corner, and the triangle drawn next fills the inner side
    // of that cut as the turned paper.
    p.drawPolygon(QPolygonF({r.topLeft(), QPointF(r.right() - fold, r.top()),
                             QPointF(r.right(), r.top() + fold), r.bottomRight(), r.bottomLeft()}));
    p.setBrush(QColor(0xDD, 0xE3, 0xEC));
    p.drawPolygon(
        QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                   QPointF(r.right(), r.top() + fold)}));
    p.setPen(Pen(lines));
    // Text lines start 42% down but keep a fixed spacing of 2.5, so a smaller page gets fewer
    // lines and not tighter ones. The default page has them at 6.8, 9.3 and 11.8; the next, 14.3,
    // is past the limit of 14.
    for (qreal y = r.top() + r.height() * 0.42; y < r.bottom() - 1.5; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void Folder(QPainter& p, const QColor& colour = kFolder,
            const QRectF& r = QRectF(0.5, 2.5, 15, 11)) {
    p.setPen(Pen(colour.darker(150)));
    p.setBrush(colour.darker(115));
    // The back of the folder, with its tab over the left 38% of the width and a slope down to 48%.
    p.drawPolygon(QPolygonF({QPointF(r.left(), r.bottom()), QPointF(r.left(), r.top() + 1),
                             QPointF(r.left() + r.width() * 0.38, r.top() + 1),
                             QPointF(r.left() + r.width() * 0.48, r.top() + 2.5),
                             QPointF(r.right(), r.top() + 2.5), QPointF(r.right(), r.bottom())}));
    p.setBrush(colour);
    // The front panel begins 4 units below the top whatever the size, so the rectangle must be
    // taller than 4. The smallest one in the table is 8.5 high and keeps a panel of 4.5.
    p.drawRect(QRectF(r.left(), r.top() + 4, r.width(), r.height() - 4));
}

void Globe(QPainter& p, const QRectF& r = QRectF(1.5, 1.5, 13, 13), const QColor& colour = kSky) {
    p.setPen(Pen(colour.darker(140)));
    p.setBrush(colour.lighter(150));
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(colour.darker(120), 0.9));
    // The curved meridians are one narrow ellipse, 0.22 of the width to either side of the centre.
    // It shares the globe's top and height, so it touches the outline at both poles.
    p.drawEllipse(QRectF(r.center().x() - r.width() * 0.22, r.top(), r.width() * 0.44, r.height()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
}

void Person(QPainter& p, const QColor& colour = kSky, const QRectF& r = QRectF(1, 0.5, 14, 15)) {
    p.setPen(Pen(colour.darker(150)));
    p.setBrush(colour);
    const qreal head = r.width() * 0.42;
    p.drawEllipse(QRectF(r.center().x() - head / 2, r.top() + 0.5, head, head));
    QPainterPath body;
    body.moveTo(r.left() + 1, r.bottom());
    // Both control points sit at 45% of the height, but a cubic curve only gets three quarters of
    // the way to them. In the default rectangle they are at 7.25 and the shoulders peak near 9.3,
    // which leaves a gap under the head, whose lower edge is at 6.88.
    body.cubicTo(QPointF(r.left() + 1, r.top() + r.height() * 0.45),
                 QPointF(r.right() - 1, r.top() + r.height() * 0.45),
                 QPointF(r.right() - 1, r.bottom()));
    body.closeSubpath();
    p.drawPath(body);
}

void People(QPainter& p, const QColor& front = kSky, const QColor& back = kTeal) {
    // The rear figure comes first so that the front one overlaps it.
    Person(p, back, QRectF(5.5, 0.5, 10, 11));
    Person(p, front, QRectF(0.5, 4.5, 10, 11));
}

void Tag(QPainter& p, const QColor& colour) {
    p.setPen(Pen(colour.darker(150)));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF(
        {QPointF(1, 2.5), QPointF(8.5, 2.5), QPointF(15, 9), QPointF(9, 15), QPointF(1, 7.5)}));
    p.setBrush(Qt::white);
    // The eyelet is painted white and not cut out, so it stays white on any background. The hole
    // in Gear() is really transparent.
    p.drawEllipse(QPointF(4.5, 6), 1.4, 1.4);
}

void Photo(QPainter& p, const QRectF& r = QRectF(0.5, 2.5, 15, 11)) {
    p.setPen(Pen(kEdge));
    p.setBrush(QColor(0xD8, 0xE8, 0xF6));
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kAmber);
    // Both radii are taken from the width, so the sun stays round in a rectangle of any
    // proportions: 1.5 at the default width of 15.
    p.drawEllipse(QPointF(r.right() - r.width() * 0.27, r.top() + r.height() * 0.3),
                  r.width() * 0.1, r.width() * 0.1);
    p.setBrush(kGreen);
    // The hills stop half a unit inside the rectangle, because the one-unit frame line reaches
    // that far inwards and would otherwise be painted over.
    p.drawPolygon(QPolygonF({QPointF(r.left() + 0.5, r.bottom() - 0.5),
                             QPointF(r.left() + r.width() * 0.35, r.top() + r.height() * 0.4),
                             QPointF(r.left() + r.width() * 0.6, r.bottom() - r.height() * 0.25),
                             QPointF(r.left() + r.width() * 0.75, r.top() + r.height() * 0.6),
                             QPointF(r.right() - 0.5, r.bottom() - 0.5)}));
}

void Album(QPainter& p, const QColor& cover) {
    p.setPen(Pen(cover.darker(150)));
    p.setBrush(cover);
    p.drawRoundedRect(QRectF(1.5, 0.5, 13, 15), 1.5, 1.5);
    p.setPen(Pen(cover.darker(150)));
    p.drawLine(QPointF(3.5, 0.5), QPointF(3.5, 15.5));
    // The cover picture is the ordinary photo shape at a smaller size, so a change to Photo()
    // shows on the albums as well.
    Photo(p, QRectF(5, 4, 8, 7));
}

void Checklist(QPainter& p, const QColor& tick = kGreen) {
    p.setPen(Pen(kEdge));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 0.5, 13, 15));
    for (int row = 0; row < 3; ++row) {
        // The rows fall at 3.5, 7.7 and 11.9. Each pass sets both pens again, since the tick and
        // the text line use different ones.
        const qreal y = 3.5 + row * 4.2;
        p.setPen(Pen(tick, 1.4));
        p.drawPolyline(QPolygonF({QPointF(3.3, y), QPointF(4.5, y + 1.2), QPointF(6.5, y - 1.3)}));
        p.setPen(Pen(QColor(0x9F, 0xB3, 0xD1)));
        p.drawLine(QPointF(8, y), QPointF(12.5, y));
    }
}

void Note(QPainter& p, const QColor& colour = QColor(0xF6, 0xD8, 0x5C)) {
    p.setPen(Pen(colour.darker(160)));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(14.5, 1.5), QPointF(14.5, 10.5),
                             QPointF(10.5, 14.5), QPointF(1.5, 14.5)}));
    p.setBrush(colour.darker(125));
    // The flap lies inside the sheet, against the cut corner, and reaches up to 10.5. The last
    // text line, at 10, ends just above it.
    p.drawPolygon(QPolygonF({QPointF(14.5, 10.5), QPointF(10.5, 10.5), QPointF(10.5, 14.5)}));
    p.setPen(Pen(colour.darker(170), 0.9));
    for (qreal y = 5; y < 11; y += 2.5)
        p.drawLine(QPointF(4, y), QPointF(11.5, y));
}

void Calendar(QPainter& p, const QColor& header) {
    p.setPen(Pen(kEdge));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 12), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(header);
    // The header has no outline and starts half a unit inside the frame, so the frame stays
    // visible around it. The two rings are drawn after it and stand out above the top edge.
    p.drawRect(QRectF(2, 3, 12, 3.5));
    p.setBrush(kEdge);
    p.drawRect(QRectF(4.5, 0.5, 1.5, 3.5));
    p.drawRect(QRectF(10, 0.5, 1.5, 3.5));
    p.setBrush(QColor(0x9F, 0xA8, 0xB8));
    // Six day squares: columns start at 3.5, 6.8 and 10.1, rows at 8 and 11.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            p.drawRect(QRectF(3.5 + column * 3.3, 8 + row * 3, 2, 2));
}

void Clock(QPainter& p, const QRectF& r, const QColor& colour) {
    p.setPen(Pen(colour.darker(140)));
    p.setBrush(Qt::white);
    p.drawEllipse(r);
    p.setPen(Pen(colour.darker(140), 1.2));
    const QPointF c = r.center();
    // The hands are shares of the rectangle, so they shrink with the clock. In the 7.5 wide badge
    // the centre is at 11.75 and the upright hand ends at 9.65.
    p.drawLine(c, QPointF(c.x(), r.top() + r.height() * 0.22));
    p.drawLine(c, QPointF(c.x() + r.width() * 0.25, c.y() + r.height() * 0.1));
}

void Bubble(QPainter& p, const QColor& colour, const QRectF& r = QRectF(0.5, 1.5, 15, 10.5)) {
    QPainterPath bubble;
    bubble.addRoundedRect(r, 3, 3);
    QPainterPath tail;
    // The tail starts one unit above the lower edge so that it overlaps the bubble, and it hangs
    // 3.5 below the rectangle. With the default rectangle, whose bottom is 12, the tip is at 15.5,
    // still inside the picture.
    tail.moveTo(r.left() + 3, r.bottom() - 1);
    tail.lineTo(r.left() + 2.5, r.bottom() + 3.5);
    tail.lineTo(r.left() + 7, r.bottom() - 1);
    tail.closeSubpath();
    p.setPen(Pen(colour.darker(150)));
    p.setBrush(colour);
    // Merging the two paths gives one outline. Drawn one after the other, they would show a border
    // line between the bubble and its tail.
    p.drawPath(bubble.united(tail));
}

void BubbleDots(QPainter& p, const QRectF& r = QRectF(0.5, 1.5, 15, 10.5)) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The dots are centred on the rectangle but keep a fixed spacing, 4.5, 8 and 11.5 by default.
    // A caller that gives Bubble() another rectangle has to pass the same one here.
    for (int i = -1; i <= 1; ++i)
        p.drawEllipse(QPointF(r.center().x() + i * 3.5, r.center().y()), 1.2, 1.2);
}

void Gear(QPainter& p, const QColor& colour) {
    QPainterPath gear;
    constexpr int kTeeth = 8;
    // Sixteen points, 22.5 degrees apart, alternate between the outer and the inner radius and so
    // form eight pointed teeth. The outer radius of 7.3 around (8, 8) ends at 15.3, which leaves
    // room for half the outline.
    for (int i = 0; i < kTeeth * 2; ++i) {
        const qreal angle = i * M_PI / kTeeth;
        const qreal radius = i % 2 == 0 ? 7.3 : 5.4;
        const QPointF point(8 + radius * std::cos(angle), 8 + radius * std::sin(angle));
        if (i == 0)
            gear.moveTo(point);
        else
            gear.lineTo(point);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(8, 8), 2.3, 2.3);
    p.setPen(Pen(colour.darker(150)));
    p.setBrush(colour);
    // Subtracting the hole leaves the middle transparent, so the background shows through.
    p.drawPath(gear.subtracted(hole));
}

void Envelope(QPainter& p, const QColor& colour = QColor(0xF2, 0xF4, 0xF8)) {
    p.setPen(Pen(kEdge));
    p.setBrush(colour);
    p.drawRect(QRectF(0.5, 3.5, 15, 10));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(0.5, 3.5), QPointF(8, 9.5), QPointF(15.5, 3.5)}));
}

void Star(QPainter& p, const QPointF& c, qreal radius, const QColor& colour) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // The angle starts at minus 90 degrees because y grows downwards; this makes the first tip
        // point up. The ten points then step by 36 degrees, tips at the full radius and notches at
        // 45% of it.
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const qreal r = i % 2 == 0 ? radius : radius * 0.45;
        star << QPointF(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
    }
    p.setPen(Pen(colour.darker(150)));
    p.setBrush(colour);
    p.drawPolygon(star);
}

// The pencil is built along the x axis with its point at the origin, then moved and turned so that
// it leans up to the right from the tip. From (6, 14.5) with length 10, the far end lies near
// (13.1, 7.4). The body, point and eraser are all shares of the length.
void Pencil(QPainter& p, const QPointF& tip, qreal length) {
    // Without the matching restore, the turn would carry over to whatever is drawn after the
    // pencil, such as a later shape in the same table entry.
    p.save();
    p.translate(tip);
    p.rotate(-45);
    const qreal w = length * 0.28;
    p.setPen(Pen(QColor(0x8A, 0x5A, 0x10)));
    p.setBrush(kAmber);
    p.drawRect(QRectF(length * 0.25, -w / 2, length * 0.75, w));
    p.setBrush(QColor(0xF3, 0xD9, 0xA8));
    p.drawPolygon(
        QPolygonF({QPointF(0, 0), QPointF(length * 0.25, -w / 2), QPointF(length * 0.25, w / 2)}));
    p.setBrush(kRed);
    p.drawRect(QRectF(length * 0.88, -w / 2, length * 0.12, w));
    p.restore();
}

void Magnifier(QPainter& p, const QRectF& lens = QRectF(1.5, 1.5, 9, 9)) {
    p.setPen(Pen(kEdge, 2.2));
    // The handle goes first so that the lens covers its inner end. It runs 4 units past the corner
    // of the lens rectangle, from which the default lens reaches 14.5.
    p.drawLine(QPointF(lens.right() - 0.8, lens.bottom() - 0.8),
               QPointF(lens.right() + 4, lens.bottom() + 4));
    p.setPen(Pen(kEdge, 1.4));
    p.setBrush(QColor(0xD8, 0xE8, 0xF6, 220));
    p.drawEllipse(lens);
}

void Server(QPainter& p) {
    for (int unit = 0; unit < 3; ++unit) {
        // The units start at 1.5, 6 and 10.5. Each is 3.8 high, which leaves a gap of 0.7 between
        // them.
        const QRectF r(2.5, 1.5 + unit * 4.5, 11, 3.8);
        p.setPen(Pen(kEdge));
        p.setBrush(QColor(0xC9, 0xD2, 0xE0));
        p.drawRoundedRect(r, 1, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(r.left() + 2, r.center().y()), 0.9, 0.9);
    }
}

void Arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour,
           qreal width = 1.6) {
    p.setPen(Pen(colour, width));
    p.drawLine(from, to);
    // The line is reversed so that it begins at the arrow's tip. setLength() and setAngle() keep
    // the first point fixed, so both wings grow from the tip, 40 degrees to either side of the
    // shaft. Their length stays 3.2 however long the arrow is.
    const QLineF line(to, from);
    QLineF wing1 = line;
    wing1.setLength(3.2);
    wing1.setAngle(line.angle() + 40);
    QLineF wing2 = line;
    wing2.setLength(3.2);
    wing2.setAngle(line.angle() - 40);
    p.drawLine(wing1);
    p.drawLine(wing2);
}

void SyncArrows(QPainter& p, const QColor& colour) {
    p.setPen(Pen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arcs
    // cover 30 to 180 and 210 to 360 degrees, and the arrowheads sit at the 30 and 210 degree
    // ends.
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 150 * 16);
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 210 * 16, 150 * 16);
    p.setBrush(colour);
    p.setPen(Pen(colour));
    p.drawPolygon(QPolygonF({QPointF(13.8, 2.5), QPointF(13.8, 6.8), QPointF(9.8, 5.6)}));
    // This head is the first one turned half way round the centre (8, 8), so a change to one set
    // of points needs the mirrored change here.
    p.drawPolygon(QPolygonF({QPointF(2.2, 13.5), QPointF(2.2, 9.2), QPointF(6.2, 10.4)}));
}

void Disk(QPainter& p) {
    p.setPen(Pen(kInk.darker(120)));
    p.setBrush(kSky);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    p.setBrush(QColor(0xC9, 0xD2, 0xE0));
    p.drawRect(QRectF(3.5, 9, 9, 5.5));
}

void ArchiveBox(QPainter& p) {
    const QColor box(0xB9, 0x8A, 0x52);
    p.setPen(Pen(box.darker(150)));
    p.setBrush(box.lighter(115));
    p.drawRect(QRectF(1.5, 5.5, 13, 9));
    // The lid is drawn over the body and hides its top edge: the body starts at 5.5, while the lid
    // reaches down to 6.
    p.setBrush(box);
    p.drawRect(QRectF(0.5, 2.5, 15, 3.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(5.5, 7.5, 5, 2), 0.8, 0.8);
}

void Template(QPainter& p) {
    p.setPen(Pen(kEdge));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 1.5, 15, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(kSky);
    p.drawRect(QRectF(1, 2, 14, 3));
    p.setBrush(QColor(0xC9, 0xD2, 0xE0));
    p.drawRect(QRectF(2, 6.5, 7.5, 6.5));
    p.setBrush(kAmber.lighter(130));
    p.drawRect(QRectF(10.5, 6.5, 3.5, 6.5));
}

// Only the frame and title bar are drawn. The area below y = 5 stays white, and table entries put
// an arrow or a cross there.
void Window(QPainter& p, const QColor& bar = kSky) {
    p.setPen(Pen(kEdge));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 1.5, 15, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(bar);
    p.drawRect(QRectF(1, 2, 14, 3));
}

// Leaves the painter without a pen, so a sign made of lines must set its own before drawing.
void Disc(QPainter& p, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
}

void InfoSign(QPainter& p) {
    Disc(p, kSky);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 4.3), 1.3, 1.3);
    p.drawRoundedRect(QRectF(6.9, 6.5, 2.2, 6.5), 0.8, 0.8);
}

void QuestionSign(QPainter& p) {
    Disc(p, kPurple);
    p.setPen(Pen(Qt::white, 1.9));
    // The hook is an open path, and Qt would fill it as if it were closed. With no brush only the
    // stroke shows.
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(5.3, 6);
    // The first curve goes over the top from left to right, the second bends back to the middle at
    // (8, 10), above the separate dot.
    hook.cubicTo(5.3, 2.5, 10.8, 2.5, 10.8, 5.8);
    hook.cubicTo(10.8, 8, 8, 8, 8, 10);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 12.6), 1.2, 1.2);
}

void Warning(QPainter& p) {
    p.setPen(Pen(QColor(0x9A, 0x60, 0x00)));
    p.setBrush(QColor(0xF6, 0xC3, 0x2B));
    p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(15.3, 14.5), QPointF(0.7, 14.5)}));
    p.setPen(Pen(QColor(0x3A, 0x2A, 0x00), 1.8));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
    // A single point, visible as a dot 1.8 wide because of the pen's round cap.
    p.drawPoint(QPointF(8, 12.2));
}

void ExclamationDisc(QPainter& p, const QColor& colour) {
    Disc(p, colour);
    p.setPen(Pen(Qt::white, 2));
    p.drawLine(QPointF(8, 4), QPointF(8, 9));
    p.drawPoint(QPointF(8, 12));
}

void Chevrons(QPainter& p, bool up) {
    p.setPen(Pen(kSky, 1.8));
    for (qreal y : {4.5, 9.0}) {
        // Tip and base swap places with the direction. For the first chevron, pointing up puts the
        // tip at 4.5 and the base at 7.5; pointing down reverses the two.
        const qreal tip = up ? y : y + 3;
        const qreal base = up ? y + 3 : y;
        p.drawPolyline(QPolygonF({QPointF(3.5, base), QPointF(8, tip), QPointF(12.5, base)}));
    }
}

void Scissors(QPainter& p) {
    p.setPen(Pen(kEdge, 1.3));
    p.drawLine(QPointF(4.5, 1), QPointF(10.5, 10));
    p.drawLine(QPointF(11.5, 1), QPointF(5.5, 10));
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(kRed, 1.4));
    p.drawEllipse(QPointF(4.5, 12.3), 2.3, 2.3);
    p.drawEllipse(QPointF(11.5, 12.3), 2.3, 2.3);
}

void Clipboard(QPainter& p) {
    const QColor board(0xB9, 0x8A, 0x52);
    p.setPen(Pen(board.darker(150)));
    p.setBrush(board);
    p.drawRoundedRect(QRectF(1.5, 1.5, 11, 14), 1.2, 1.2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(3.5, 3.5, 7, 10));
    p.setBrush(kGrey);
    p.drawRoundedRect(QRectF(4.5, 0.5, 5, 2.5), 0.8, 0.8);
    // The pasted sheet lies over the board's lower right corner. At this size Page() has room for
    // two text lines.
    Page(p, QRectF(8.5, 6.5, 7, 9));
}

// A badge fills a fixed circle in the lower right corner, centred on (12, 12). Its white ring sets
// it off from the picture, so it has to be drawn after the main shape. The sign gets a white pen
// but the brush is still the badge colour, so it should be made of lines and stay within about 10
// to 14 on both axes.
void Badge(QPainter& p, const QColor& colour, const std::function<void(QPainter&)>& sign) {
    p.setPen(Pen(Qt::white, 1.2));
    p.setBrush(colour);
    p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    p.setPen(Pen(Qt::white, 1.3));
    sign(p);
}

void PlusBadge(QPainter& p) {
    Badge(p, kGreen, [](QPainter& q) {
        q.drawLine(QPointF(12, 10), QPointF(12, 14));
        q.drawLine(QPointF(10, 12), QPointF(14, 12));
    });
}

void CrossBadge(QPainter& p) {
    Badge(p, kRed, [](QPainter& q) {
        q.drawLine(QPointF(10.5, 10.5), QPointF(13.5, 13.5));
        q.drawLine(QPointF(13.5, 10.5), QPointF(10.5, 13.5));
    });
}

void TickBadge(QPainter& p) {
    Badge(p, kGreen, [](QPainter& q) {
        q.drawPolyline(QPolygonF({QPointF(10, 12), QPointF(11.5, 13.5), QPointF(14, 10.5)}));
    });
}

void LockBadge(QPainter& p) {
    p.setPen(Pen(kEdge, 1.2));
    p.setBrush(Qt::NoBrush);
    // The shackle is the upper half of an ellipse. Its ends come down to y = 10, where the outline
    // of the lock body begins, so the two parts join.
    p.drawArc(QRectF(10, 7.5, 4, 5), 0, 180 * 16);
    p.setPen(Pen(kEdge));
    p.setBrush(kAmber);
    p.drawRect(QRectF(9, 10.5, 6, 5));
}

void GlobeBadge(QPainter& p) {
    p.setPen(Pen(Qt::white, 1.5));
    p.setBrush(Qt::white);
    // A white disc slightly larger than the globe keeps its edge apart from the picture
    // underneath, as the ring does in Badge().
    p.drawEllipse(QRectF(7.5, 7.5, 8, 8));
    Globe(p, QRectF(8, 8, 7.5, 7.5));
}

void ClockBadge(QPainter& p) {
    Clock(p, QRectF(8, 8, 7.5, 7.5), kInk);
}

// A blog: a page under a feed mark.
void Blog(QPainter& p, const QColor& colour) {
    p.setPen(Pen(colour.darker(140)));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(Pen(Qt::white, 1.8));
    p.setBrush(Qt::NoBrush);
    // Both arc rectangles are centred on (3, 14), with radii 8 and 4. They reach outside the
    // picture, but only the quarter from three o'clock to twelve o'clock is drawn, and that part
    // lies inside.
    p.drawArc(QRectF(-5, 6, 16, 16), 0, 90 * 16);
    p.drawArc(QRectF(-1, 10, 8, 8), 0, 90 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(3.3, 12.7), 1.5, 1.5);
}

void Camera(QPainter& p, const QColor& colour) {
    p.setPen(Pen(colour.darker(150)));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 4, 15, 10), 1.5, 1.5);
    p.drawRect(QRectF(4.5, 2, 5, 2.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 9), 3.3, 3.3);
    p.setBrush(colour.darker(160));
    p.drawEllipse(QPointF(8, 9), 1.6, 1.6);
}

void ShareNodes(QPainter& p, const QColor& colour) {
    p.setPen(Pen(colour.darker(120), 1.4));
    // The links come before the nodes, so the discs cover the line ends.
    p.drawLine(QPointF(4, 8), QPointF(12, 3.5));
    p.drawLine(QPointF(4, 8), QPointF(12, 12.5));
    p.setPen(Pen(colour.darker(150)));
    p.setBrush(colour);
    for (const QPointF& c : {QPointF(4, 8), QPointF(12, 3.5), QPointF(12, 12.5)})
        p.drawEllipse(c, 2.6, 2.6);
}

void ReplyArrow(QPainter& p) {
    p.setPen(Pen(kSky, 1.8));
    // The shaft is an open path, so the brush must be off until the filled arrowhead is drawn.
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(3, 6.5);
    path.lineTo(10, 6.5);
    path.cubicTo(14.5, 6.5, 14.5, 13.5, 10, 13.5);
    p.drawPath(path);
    p.setBrush(kSky);
    p.setPen(Pen(kSky));
    p.drawPolygon(QPolygonF({QPointF(1, 6.5), QPointF(5.5, 2.5), QPointF(5.5, 10.5)}));
}

void Loop(QPainter& p, const QColor& colour) {
    p.setPen(Pen(colour, 1.7));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(3, 4), QPointF(12, 4)}));
    // The second half of the loop, shaft and head, is the first turned by 180 degrees around (8,
    // 8): (3, 9) becomes (13, 7). Keep the two halves in step when moving points.
    p.drawPolyline(QPolygonF({QPointF(13, 7), QPointF(13, 12), QPointF(4, 12)}));
    p.setBrush(colour);
    p.setPen(Pen(colour));
    p.drawPolygon(QPolygonF({QPointF(11, 1.5), QPointF(14.5, 4), QPointF(11, 6.5)}));
    p.drawPolygon(QPolygonF({QPointF(5, 9.5), QPointF(1.5, 12), QPointF(5, 14.5)}));
}

void Outbox(QPainter& p) {
    p.setPen(Pen(kEdge));
    p.setBrush(QColor(0xC9, 0xD2, 0xE0));
    p.drawPolygon(
        QPolygonF({QPointF(0.5, 9.5), QPointF(4.5, 9.5), QPointF(5.5, 11.5), QPointF(10.5, 11.5),
                   QPointF(11.5, 9.5), QPointF(15.5, 9.5), QPointF(15.5, 15), QPointF(0.5, 15)}));
    // The arrow starts at y = 10, inside the tray's notch, and so must be drawn after the tray.
    Arrow(p, QPointF(8, 10), QPointF(8, 1.5), kGreen, 2);
}

void Book(QPainter& p, const QColor& cover) {
    p.setPen(Pen(cover.darker(140)));
    p.setBrush(cover);
    p.drawRoundedRect(QRectF(0.5, 3, 15, 12), 1, 1);
    // One set of points gives both leaves, mirrored at the spine x = 8: the outer edge is at 15
    // for side 1 and at 1 for side -1.
    for (int side : {-1, 1}) {
        QPainterPath leaf;
        leaf.moveTo(8, 4);
        leaf.cubicTo(8 + side * 2.5, 1.5, 8 + side * 5, 1.5, 8 + side * 7, 2.5);
        leaf.lineTo(8 + side * 7, 13);
        leaf.cubicTo(8 + side * 5, 12, 8 + side * 2.5, 12, 8, 14);
        leaf.closeSubpath();
        p.setPen(Pen(cover.darker(140)));
        p.setBrush(kPaper);
        p.drawPath(leaf);
    }
}

void RedCross(QPainter& p) {
    // Both strokes are drawn in the dark colour first, then both again at half the width in a
    // lighter one. This leaves a dark rim of 0.8, and it keeps the rim from cutting through the
    // crossing, as it would if each stroke were finished in turn.
    p.setPen(Pen(kRed.darker(130), 3.2));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    p.setPen(Pen(kRed.lighter(115), 1.6));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void Printer(QPainter& p) {
    p.setPen(Pen(kEdge));
    p.setBrush(kPaper);
    // The order gives the depth: this sheet goes behind the body, while the printed page is drawn
    // after the body and lies in front of it.
    p.drawRect(QRectF(4.5, 0.5, 7, 5));  // paper going in
    p.setBrush(QColor(0xB9, 0xC2, 0xD0));
    p.drawRoundedRect(QRectF(0.5, 5.5, 15, 6.5), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(13, 7.5), 0.9, 0.9);
    p.setPen(Pen(kEdge));
    p.setBrush(kPaper);
    p.drawRect(QRectF(3.5, 9.5, 9, 6));  // the printed page
    p.setPen(Pen(QColor(0x9F, 0xB3, 0xD1)));
    p.drawLine(QPointF(5, 12), QPointF(11, 12));
    p.drawLine(QPointF(5, 14), QPointF(9.5, 14));
}

// The job and task status discs, with their sign in white.
QImage StatusDisc(const QColor& disc, const TDraw& sign) {
    // Capturing by reference works here because Draw() calls the lambda before it returns. Signs
    // start with a white pen 2 wide and no brush, so a closed shape would show as an outline only.
    return Draw([&](QPainter& p) {
        Disc(p, disc);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        sign(p);
    });
}

// The service icons: one bubble colour per service; two addresses of one
// service share it.
const std::map<int32_t, QColor>& ServiceColours() {
    // Built once, at the first call. A number without an entry, such as 14, has no icon, and
    // ServiceIcon() returns a null image for it.
    static const std::map<int32_t, QColor> colours{
        {1, QColor(0x3A, 0xA8, 0xE0)},  {2, QColor(0x8E, 0x6C, 0x3A)},
        {3, QColor(0x2E, 0x7D, 0x32)},  {4, QColor(0xE0, 0x6C, 0x2A)},
        {5, QColor(0x6A, 0x4C, 0xB0)},  {6, QColor(0x4A, 0x8C, 0x9E)},
        {7, QColor(0xC2, 0x3B, 0x70)},  {8, QColor(0xD8, 0x3A, 0x32)},
        {9, QColor(0xD8, 0x3A, 0x32)},  {10, QColor(0x24, 0x6E, 0xC8)},
        {11, QColor(0xB8, 0x1E, 0x2A)}, {12, QColor(0xE8, 0xA0, 0x1E)},
        {13, QColor(0xE0, 0x5A, 0x1A)}, {15, QColor(0x1E, 0x5A, 0xA8)}};
    return colours;
}

// What each index of the list shows. An index the table does not name
// keeps a plain mark, so the indexes after it stay in place.
const std::map<int32_t, TDraw>& Catalogue() {
    // Built once, at the first call, and shared by Paint() and Image(). Keys must be unique: a map
    // keeps just one of two entries with the same key and reports nothing. An entry must set its
    // own pen and brush, since Paint() hands it a painter in whatever state the caller left it.
    static const std::map<int32_t, TDraw> catalogue{
        {0,
         [](QPainter& p) {
             Page(p);
             Pencil(p, QPointF(6, 14.5), 10);
         }},                                    // new entry
        {1, [](QPainter& p) { RedCross(p); }},  // delete
        {2,
         [](QPainter& p) {
             Page(p);
             Pencil(p, QPointF(7.5, 14.5), 8);
         }},  // drafts
        {3, [](QPainter& p) { Album(p, kTeal); }},
        {4, [](QPainter& p) { Folder(p); }},
        {6,
         [](QPainter& p) {  // new event
             Calendar(p, kSky);
             PlusBadge(p);
         }},
        {7, [](QPainter& p) { Printer(p); }},
        {10,
         [](QPainter& p) {  // show the information pane
             Window(p);
             Arrow(p, QPointF(4, 10), QPointF(12, 10), kGreen);
         }},
        {11,
         [](QPainter& p) {  // hide it
             Window(p);
             // The same arrow as in the entry before, with its ends swapped and in grey.
             Arrow(p, QPointF(12, 10), QPointF(4, 10), kGrey);
         }},
        {kHarrowinGenericServiceIcon,
         [](QPainter& p) {
             Bubble(p, kGrey);
             BubbleDots(p);
         }},
        {14,
         [](QPainter& p) {  // publish
             Page(p, QRectF(1.5, 3.5, 9, 12));
             Arrow(p, QPointF(11.5, 12), QPointF(11.5, 1.5), kGreen, 2);
         }},
        {16,
         [](QPainter& p) {
             // The photo is made smaller than its default so that more of it stays clear of the
             // badge in the corner.
             Photo(p, QRectF(0.5, 1.5, 13, 10));
             PlusBadge(p);
         }},
        {18,
         [](QPainter& p) {
             Photo(p, QRectF(0.5, 1.5, 13, 10));
             CrossBadge(p);
         }},
        {20, [](QPainter& p) { Book(p, kSky); }},  // the store
        {21, [](QPainter& p) { Gear(p, kGrey); }},
        {22, [](QPainter& p) { Envelope(p); }},
        {23,
         [](QPainter& p) {  // categories
             Folder(p, kFolder, QRectF(3.5, 0.5, 12, 8.5));
             Folder(p, kFolder.lighter(110), QRectF(0.5, 6.5, 12, 8.5));
         }},
        {25, [](QPainter& p) { Folder(p, QColor(0x7C, 0xB3, 0x6A)); }},
        {26, [](QPainter& p) { Photo(p); }},
        {27, [](QPainter& p) { Disk(p); }},
        {29, [](QPainter& p) { InfoSign(p); }},
        {30, [](QPainter& p) { Page(p); }},  // entries
        {31,
         [](QPainter& p) {  // posts
             // The page sits one unit further left than the default one, which leaves more of the
             // corner to the badge. The other badged pages use the same rectangle.
             Page(p, QRectF(1.5, 0.5, 11, 15));
             GlobeBadge(p);
         }},
        {32, [](QPainter& p) { Tag(p, kAmber); }},
        {33,
         [](QPainter& p) {
             Page(p, QRectF(1.5, 0.5, 11, 15));
             TickBadge(p);
         }},
        {35, [](QPainter& p) { Calendar(p, kSky); }},
        {36,
         [](QPainter& p) {
             Note(p);
             PlusBadge(p);
         }},
        {38, [](QPainter& p) { Album(p, kPurple); }},
        {39,
         [](QPainter& p) {  // a post with its comments
             Page(p, QRectF(1.5, 0.5, 11, 15));
             Bubble(p, kTeal, QRectF(7.5, 7.5, 8, 5.5));
         }},
        {43, [](QPainter& p) { Star(p, QPointF(8, 8.5), 7.5, kAmber); }},
        {46, [](QPainter& p) { Note(p); }},
        {47, [](QPainter& p) { ArchiveBox(p); }},
        {48,
         [](QPainter& p) {  // default categories
             Folder(p);
             Star(p, QPointF(11.5, 11), 4, kSky);
         }},
        {50,
         [](QPainter& p) {
             Note(p);
             TickBadge(p);
         }},
        {52,
         [](QPainter& p) {  // all messages
             Bubble(p, kSky);
             BubbleDots(p);
         }},
        {54, [](QPainter& p) { People(p); }},
        {55,
         [](QPainter& p) {  // followers
             // The figure is narrowed to 12 units to make room for the arrow, which comes in from
             // the right edge and points at it.
             Person(p, kTeal, QRectF(0.5, 0.5, 12, 15));
             Arrow(p, QPointF(15.5, 5), QPointF(10.5, 5), kGreen, 1.5);
         }},
        {57, [](QPainter& p) { ReplyArrow(p); }},
        {58,
         [](QPainter& p) {
             Bubble(p, kPurple);
             BubbleDots(p);
         }},
        {59, [](QPainter& p) { Person(p, kGrey); }},
        {60, [](QPainter& p) { Chevrons(p, false); }},
        {61, [](QPainter& p) { Chevrons(p, true); }},
        {62, [](QPainter& p) { QuestionSign(p); }},
        {65,
         [](QPainter& p) {
             Page(p, QRectF(1.5, 0.5, 11, 15));
             LockBadge(p);
         }},
        {66,
         [](QPainter& p) {  // the latest messages
             Bubble(p, kSky, QRectF(0.5, 0.5, 13, 9));
             ClockBadge(p);
         }},
        {75,
         [](QPainter& p) {  // more colours
             const QColor colours[] = {kRed, kAmber, kGreen, kSky};
             // The remainder picks the column and the quotient the row: i = 1 lands at (8.5, 1.5),
             // i = 2 at (1.5, 8.5).
             for (int i = 0; i < 4; ++i) {
                 p.setPen(Pen(colours[i].darker(140)));
                 p.setBrush(colours[i]);
                 p.drawRect(QRectF(1.5 + (i % 2) * 7, 1.5 + (i / 2) * 7, 6, 6));
             }
         }},
        {76, [](QPainter& p) { Person(p, kSky); }},  // an account
        {78, [](QPainter& p) { Outbox(p); }},        // the task list
        {81,
         [](QPainter& p) {  // skipped
             Disc(p, kGrey);
             Arrow(p, QPointF(4, 8), QPointF(12, 8), Qt::white, 1.8);
         }},
        {82, [](QPainter& p) { ExclamationDisc(p, QColor(0x9C, 0x3A, 0x2E)); }},  // spam
        {83, [](QPainter& p) { Template(p); }},
        {85, [](QPainter& p) { Server(p); }},
        {86, [](QPainter& p) { Camera(p, kGrey); }},
        {87,
         [](QPainter& p) {  // draft
             Page(p, QRectF(1.5, 0.5, 11, 15));
             Pencil(p, QPointF(7, 14.5), 9);
         }},
        {89,
         [](QPainter& p) {
             Globe(p, QRectF(0.5, 0.5, 11, 11));
             // The lens is slightly see-through, so the globe shows faintly where the two overlap.
             Magnifier(p, QRectF(6.5, 6.5, 6, 6));
         }},
        {90, [](QPainter& p) { Book(p, kGrey); }},
        {91,
         [](QPainter& p) {  // pages
             Page(p, QRectF(4.5, 0.5, 10, 12));
             Page(p, QRectF(1.5, 3.5, 10, 12));
         }},
        {92, [](QPainter& p) { Folder(p, QColor(0x6F, 0x9F, 0xD8)); }},
        {93, [](QPainter& p) { Album(p, kSky); }},
        {97,
         [](QPainter& p) {  // comments
             // The paler bubble is the rear one and has to come first.
             Bubble(p, kTeal.lighter(130), QRectF(4.5, 0.5, 11, 8));
             Bubble(p, kTeal, QRectF(0.5, 4.5, 11, 8));
         }},
        {101,
         [](QPainter& p) {
             Window(p, kRed);
             p.setPen(Pen(kRed, 1.8));
             p.drawLine(QPointF(5, 7.5), QPointF(11, 12.5));
             p.drawLine(QPointF(11, 7.5), QPointF(5, 12.5));
         }},
        {102, [](QPainter& p) { Globe(p); }},  // the web diaries
        {105,
         [](QPainter& p) {
             Bubble(p, kTeal, QRectF(0.5, 0.5, 13, 9));
             Pencil(p, QPointF(7, 15), 9);
         }},
        {111,
         [](QPainter& p) {  // copy
             Page(p, QRectF(5.5, 0.5, 9.5, 12));
             Page(p, QRectF(1, 3.5, 9.5, 12));
         }},
        {112, [](QPainter& p) { Magnifier(p); }},
        {117,
         [](QPainter& p) {  // an article
             // This is the default rectangle, written out only because the line colour is the
             // parameter after it.
             Page(p, QRectF(2.5, 0.5, 11, 15), kSky);
         }},
        {120, [](QPainter& p) { Tag(p, kGreen); }},
        {123, [](QPainter& p) { SyncArrows(p, kSky); }},
        {131, [](QPainter& p) { ExclamationDisc(p, kAmber); }},
        {132, [](QPainter& p) { Tag(p, kPurple); }},
        {138, [](QPainter& p) { Camera(p, kTeal); }},
        {139, [](QPainter& p) { Camera(p, kPurple); }},
        {140, [](QPainter& p) { Camera(p, kSky); }},
        {141, [](QPainter& p) { Camera(p, kRed); }},
        {142, [](QPainter& p) { Warning(p); }},
        {143,
         [](QPainter& p) {
             Page(p, QRectF(4.5, 0.5, 10, 12));
             Page(p, QRectF(1.5, 3.5, 10, 12));
         }},
        {149,
         [](QPainter& p) {  // a blog account
             Person(p, kSky, QRectF(0.5, 0.5, 12, 15));
             GlobeBadge(p);
         }},
        {151, [](QPainter& p) { Blog(p, kAmber); }},
        {152, [](QPainter& p) { ExclamationDisc(p, kAmber); }},
        {153, [](QPainter& p) { ShareNodes(p, kGreen); }},
        {156,
         [](QPainter& p) {  // a photo group
             p.setOpacity(0.7);
             Album(p, kTeal);
             // Opacity is painter state and would fade the front album too if it were not set
             // back.
             p.setOpacity(1);
             // Points are scaled first and then shifted, so x becomes 0.85x - 1.5 and y becomes
             // 0.9y + 1. The front album thus covers about -0.2 to 10.8 across and leaves the
             // faded one visible on the right. The transform is not undone here; Paint() restores
             // its painter, and the painter in Draw() ends with the picture.
             p.translate(-1.5, 1);
             p.scale(0.85, 0.9);
             Album(p, kSky);
         }},
        {157,
         [](QPainter& p) {  // following
             Person(p, kSky, QRectF(0.5, 0.5, 12, 15));
             PlusBadge(p);
         }},
        {158, [](QPainter& p) { Window(p, kInk); }},
        {159, [](QPainter& p) { Loop(p, kGreen); }},  // pass a message on
        {161, [](QPainter& p) { Scissors(p); }},
        {162, [](QPainter& p) { Clipboard(p); }},
        {163,
         [](QPainter& p) {
             // Built directly, because Pen() makes solid lines only.
             p.setPen(QPen(kSky, 1.2, Qt::DashLine));
             p.setBrush(QColor(0xD8, 0xE8, 0xF6));
             p.drawRect(QRectF(1.5, 1.5, 13, 13));
         }},
        {167, [](QPainter& p) { Checklist(p); }},  // to-do
        {168, [](QPainter& p) { Calendar(p, kRed); }},
        {177, [](QPainter& p) { Pencil(p, QPointF(1.5, 14.5), 17); }},
        {183, [](QPainter& p) { Calendar(p, kGreen); }},
    };
    return catalogue;
}

void PlainMark(QPainter& p) {
    p.setPen(Pen(QColor(0xB4, 0xBB, 0xC7)));
    p.setBrush(QColor(0xEE, 0xF1, 0xF5));
    p.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 2, 2);
}

}  // namespace

int32_t Count() {
    return kCount;
}

// Draws in 16 x 16 units under the painter's current transform, so the caller chooses place and
// size by translating and scaling first. The result tells whether the table has the index; on
// false the plain mark has still been drawn. There is no range check, so -1 is a valid way to ask
// for the mark. A status index without a table entry also gets the mark here.
bool Paint(int32_t index, QPainter& painter) {
    const auto& catalogue = Catalogue();
    const auto it = catalogue.find(index);
    // Entries change pens, opacity and even the transform, so the caller's state is saved here and
    // put back after drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (it == catalogue.end())
        PlainMark(painter);
    else
        it->second(painter);
    painter.restore();
    return it != catalogue.end();
}

// A null image means that the index is not a status, and Image() relies on this to go on to the
// table.
QImage StatusImage(int32_t index) {
    switch (index) {
        case kHarrowinJobRunningIcon:
            return StatusDisc(kSky, [](QPainter& p) {
                // Three quarters of a circle, anticlockwise from twelve to three o'clock. The open
                // quarter is the upper right one, and the arrowhead at the top points into it.
                p.drawArc(QRectF(4, 4, 8, 8), 90 * 16, 270 * 16);
                p.drawPolyline(QPolygonF({QPointF(8, 1.8), QPointF(10, 4), QPointF(8, 6.2)}));
            });
        case kHarrowinJobSuccessIcon:
            return StatusDisc(kGreen, [](QPainter& p) {
                p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5.5)}));
            });
        case kHarrowinJobFailIcon:
            return StatusDisc(kRed, [](QPainter& p) {
                p.drawLine(QPointF(5, 5), QPointF(11, 11));
                p.drawLine(QPointF(11, 5), QPointF(5, 11));
            });
        case kHarrowinJobPendingIcon:
            return StatusDisc(QColor(0xE0, 0xA1, 0x2B), [](QPainter& p) {
                p.drawLine(QPointF(6.5, 5), QPointF(6.5, 11));
                p.drawLine(QPointF(9.5, 5), QPointF(9.5, 11));
            });
        case kHarrowinJobScheduledIcon:
            return StatusDisc(QColor(0x5B, 0x6E, 0xC4), [](QPainter& p) {
                // Two clock hands from the centre, one straight up and one to the lower right; the
                // disc serves as the face.
                p.drawLine(QPointF(8, 8), QPointF(8, 4));
                p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
            });
        case kHarrowinJobAbortedIcon:
            return StatusDisc(kGrey,
                              [](QPainter& p) { p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8)); });
        case kHarrowinJobAbortingIcon:
            // The same bar as for the aborted state, so only the disc colour tells the two apart.
            return StatusDisc(QColor(0xE8, 0x7A, 0x2E),
                              [](QPainter& p) { p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8)); });
        default:
            return {};
    }
}

QImage Image(int32_t index) {
    // The last valid index is 183; 184 and negative numbers give a null image, not the plain mark.
    if (index < 0 || index >= kCount)
        return {};
    // The status discs are tried first, so they win over a table entry with the same index.
    if (QImage status = StatusImage(index); !status.isNull())
        return status;
    const auto& catalogue = Catalogue();
    const auto it = catalogue.find(index);
    // An unnamed index inside the range still gives a picture. PlainMark is wrapped in a TDraw so
    // that both branches have the same type.
    return Draw(it == catalogue.end() ? TDraw(PlainMark) : it->second);
}

QImage ServiceIcon(int32_t serviceId) {
    const auto& colours = ServiceColours();
    const auto it = colours.find(serviceId);
    if (it == colours.end())
        return {};
    const QColor colour = it->second;
    // Services of one colour family differ by their mark as well.
    const int mark = (serviceId == 9 ? 8 : serviceId) % 3;  // 8 and 9 are one service
    // The mark follows from the number: 10 leaves 1 and gets two text lines, 12 leaves 0 and gets
    // dots, 8 leaves 2 and gets a star. Number 9 would get dots by itself, but it is counted as 8
    // and so gets the same star on the same colour.
    return Draw([colour, mark](QPainter& p) {
        Bubble(p, colour);
        if (mark == 0) {
            BubbleDots(p);
        } else if (mark == 1) {
            p.setPen(Pen(Qt::white, 1.4));
            p.drawLine(QPointF(4, 5), QPointF(12, 5));
            p.drawLine(QPointF(4, 8.5), QPointF(10, 8.5));
        } else {
            // Centred at y = 7, near the middle of the bubble's body, not of the whole picture,
            // because the tail takes up the space below.
            Star(p, QPointF(8, 7), 4, Qt::white);
        }
    });
}

}  // namespace HarrowinSmallImages
