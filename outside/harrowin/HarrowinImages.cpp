/*
 * Draws the program's stock pictures in code and hands them out encoded. Still pictures are
 * painted on a canvas and passed through Png; the two animations render numbered frames, flatten
 * them over white and go to EncodeAnimatedGif with a palette built for that. Numbered pictures are
 * split by ResourcePng: up to 8 they come from Shared, above that from Icon. An empty byte array
 * means there is no such picture, and callers rely on that. No state is kept between calls, so
 * their order does not matter.
 */
#include "HarrowinImages.h"

#include "HarrowinGif.h"
#include "HarrowinIntf.h"
#include "HarrowinSmallImages.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace HarrowinImages {

namespace {

const QColor kInk(0x1C, 0x35, 0x7A);
const QColor kSky(0x2F, 0x6F, 0xB5);
const QColor kTeal(0x3F, 0xA7, 0xA3);
const QColor kPaper(0xFB, 0xF8, 0xF0);
const QColor kAmber(0xE8, 0xA3, 0x3D);

// QImage leaves its pixels unset, so the fill is needed even for a clear canvas. The premultiplied
// format is the one QPainter works with fastest.
QImage Canvas(int width, int height, const QColor& fill = Qt::transparent) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Sizes are in pixels, not points, so text fits its fixed rectangles whatever the resolution of
// the screen.
QFont Font(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// An open book seen from above, fitted into rect.
void DrawBook(QPainter& p, const QRectF& rect, const QColor& cover) {
    p.save();
    const qreal w = rect.width();
    const qreal h = rect.height();
    const QPointF spineTop(rect.center().x(), rect.top() + h * 0.12);
    const QPointF spineBottom(rect.center().x(), rect.bottom());
    p.setPen(Qt::NoPen);
    p.setBrush(cover);
    // The cover starts 18 percent down and the pages rise above it. Painted first, it shows only
    // as a rim around them.
    p.drawRoundedRect(QRectF(rect.left(), rect.top() + h * 0.18, w, h * 0.82), w * 0.04, w * 0.04);
    // Both pages come from one set of numbers, mirrored around the spine by the sign of side.
    // Their outer edge at 0.47 of the width leaves 0.03 of it as cover on each side, 4.5 pixels
    // for a book 150 wide.
    for (int side : {-1, 1}) {
        QPainterPath page;
        const qreal edge = rect.center().x() + side * w * 0.47;
        page.moveTo(spineTop);
        page.cubicTo(QPointF(rect.center().x() + side * w * 0.2, rect.top()),
                     QPointF(edge, rect.top() + h * 0.05), QPointF(edge, rect.top() + h * 0.1));
        page.lineTo(QPointF(edge, rect.bottom() - h * 0.08));
        page.cubicTo(QPointF(edge, rect.bottom() - h * 0.12),
                     QPointF(rect.center().x() + side * w * 0.2, rect.bottom() - h * 0.1),
                     spineBottom);
        page.closeSubpath();
        p.setBrush(kPaper);
        // The floor of one pixel matters for small books: at width 38 the division alone gives
        // 0.4.
        p.setPen(QPen(cover.darker(130), qMax<qreal>(1.0, w / 90)));
        p.drawPath(page);
        p.setPen(QPen(QColor(0xB8, 0xC4, 0xD8), qMax<qreal>(1.0, w / 120)));
        for (int line = 1; line <= 5; ++line) {
            const qreal y = rect.top() + h * (0.2 + line * 0.12);
            const qreal inner = rect.center().x() + side * w * 0.07;
            const qreal outer = rect.center().x() + side * w * 0.40;
            p.drawLine(QPointF(inner, y), QPointF(outer, y));
        }
    }
    p.restore();
}

void DrawQuill(QPainter& p, const QPointF& tip, qreal length, qreal angleDeg) {
    // Undone by restore at the end, or the moved and turned coordinates would carry over into
    // everything the caller draws next.
    p.save();
    // From here the tip is the origin and the feather lies along the x axis. Angles turn
    // clockwise, so a negative one lifts the far end: with length 120 and -58 degrees from (118,
    // 168) it points to about (182, 66).
    p.translate(tip);
    p.rotate(angleDeg);
    QPainterPath vane;
    vane.moveTo(0, 0);
    vane.cubicTo(length * 0.25, -length * 0.18, length * 0.8, -length * 0.22, length,
                 -length * 0.04);
    vane.cubicTo(length * 0.75, length * 0.06, length * 0.3, length * 0.08, 0, 0);
    QLinearGradient g(0, 0, length, 0);
    g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    g.setColorAt(1, QColor(0xD9, 0xE6, 0xF5));
    p.setBrush(g);
    p.setPen(QPen(kInk, qMax<qreal>(1.0, length / 80)));
    p.drawPath(vane);
    p.drawLine(QPointF(0, 0), QPointF(length * 0.95, -length * 0.05));
    p.restore();
}

void DrawTriangleWarning(QPainter& p, const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.center().x(), r.top() + 1);
    path.lineTo(r.right() - 1, r.bottom() - 1);
    path.lineTo(r.left() + 1, r.bottom() - 1);
    path.closeSubpath();
    p.setPen(QPen(QColor(0x9A, 0x60, 0x00), 1.2));
    p.setBrush(QColor(0xF6, 0xC3, 0x2B));
    p.drawPath(path);
    p.setPen(QPen(QColor(0x3A, 0x2A, 0x00), r.width() / 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.35),
               QPointF(r.center().x(), r.top() + r.height() * 0.65));
    // With the round cap a point becomes a disc as wide as the pen, which makes the dot of the
    // exclamation mark.
    p.drawPoint(QPointF(r.center().x(), r.top() + r.height() * 0.8));
}

void DrawLock(QPainter& p, const QRectF& r, bool open) {
    const QRectF body(r.left() + r.width() * 0.15, r.top() + r.height() * 0.45, r.width() * 0.7,
                      r.height() * 0.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x6B, 0x72, 0x80), r.width() / 9));
    const QRectF shackle(r.left() + r.width() * 0.28, r.top() + r.height() * 0.08, r.width() * 0.44,
                         r.height() * 0.6);
    // An open lock can be told apart without its colour: the shackle moves right by 0.22 of the
    // width and slightly up. The body also turns from green to red.
    if (open)
        p.drawArc(shackle.translated(r.width() * 0.22, -r.height() * 0.05), 0, 180 * 16);
    else
        p.drawArc(shackle, 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(open ? QColor(0xD9, 0x4B, 0x3D) : QColor(0x3C, 0x9D, 0x5D));
    p.drawRoundedRect(body, r.width() / 12, r.width() / 12);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(body.center().x(), body.center().y() - body.height() * 0.08),
                  r.width() / 14, r.width() / 14);
}

QImage Icon(int32_t number) {
    // StatusImage is asked first, so a number it knows hides a case of the same value below.
    // Numbers unknown to both end in a null image.
    if (QImage job = HarrowinSmallImages::StatusImage(number); !job.isNull())
        return job;
    switch (number) {
        case kHarrowinWarningIcon: {
            QImage image = Canvas(32, 32);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            DrawTriangleWarning(p, QRectF(1, 2, 30, 28));
            return image;
        }
        case kHarrowinOpenLockIcon:
        case kHarrowinClosedLockIcon: {
            QImage image = Canvas(32, 32);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            DrawLock(p, QRectF(2, 1, 28, 30), number == kHarrowinOpenLockIcon);
            return image;
        }
        case kHarrowinInfoIcon: {
            QImage image = Canvas(16, 16);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(kSky);
            p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
            p.setPen(Qt::white);
            p.setFont(Font(12, true));
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("i"));
            return image;
        }
        case kHarrowinSuccessIcon: {
            QImage image = Canvas(32, 32);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x3C, 0x9D, 0x5D));
            p.drawEllipse(QRectF(1, 1, 30, 30));
            p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(9, 16.5), QPointF(14, 21.5), QPointF(23, 11)}));
            return image;
        }
        case kHarrowinUpgradeHeader: {
            QImage image = Canvas(48, 48);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            DrawBook(p, QRectF(2, 8, 38, 32), kSky);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x3C, 0x9D, 0x5D));
            // The badge goes over the lower right corner of the book. Its centre is (37, 35), and
            // the arrow is placed around that point, so the two have to move together.
            p.drawEllipse(QRectF(26, 24, 22, 22));
            p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(37, 41), QPointF(37, 29));
            p.drawPolyline(QPolygonF({QPointF(32, 33), QPointF(37, 28), QPointF(42, 33)}));
            return image;
        }
        default:
            return {};
    }
}

// The small shared pictures 0 to 8: placeholders, thumbnails, the video player.
QImage Shared(int32_t number) {
    // Negative numbers get here too, since ResourcePng sends everything up to 8.
    if (number < 0 || number > 8)
        return {};
    QImage image = Canvas(100, 100, kPaper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xC9, 0xD2, 0xE0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 2, 96, 96), 8, 8);
    switch (number) {
        case 4:  // downloading
            for (int i = 0; i < 8; ++i) {
                const qreal a = i * M_PI / 4;
                p.setPen(Qt::NoPen);
                // Opacity climbs from 60 to 228 around the ring, which makes a still picture look
                // like a turning spinner.
                p.setBrush(QColor(0x2F, 0x6F, 0xB5, 60 + i * 24));
                p.drawEllipse(QPointF(50 + 26 * qCos(a), 50 + 26 * qSin(a)), 7, 7);
            }
            break;
        case 5:  // failed
            p.setPen(QPen(QColor(0xD9, 0x4B, 0x3D), 9, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(30, 30), QPointF(70, 70));
            p.drawLine(QPointF(70, 30), QPointF(30, 70));
            break;
        case 8: {  // video player
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x22, 0x2A, 0x38));
            p.drawRoundedRect(QRectF(10, 20, 80, 60), 6, 6);
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygonF({QPointF(42, 36), QPointF(42, 64), QPointF(64, 50)}));
            break;
        }
        // Serves 0 to 3, 6 and 7, which differ only in the number printed below the picture.
        default: {  // a landscape picture
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xD8, 0xE8, 0xF6));
            p.drawRect(QRectF(12, 16, 76, 68));
            p.setBrush(kAmber);
            p.drawEllipse(QPointF(68, 34), 8, 8);
            p.setBrush(kTeal);
            p.drawPolygon(QPolygonF({QPointF(12, 84), QPointF(38, 48), QPointF(56, 70),
                                     QPointF(66, 60), QPointF(88, 84)}));
            p.setPen(kInk);
            p.setFont(Font(11, true));
            p.drawText(QRectF(0, 84, 100, 16), Qt::AlignCenter, QString::number(number));
            break;
        }
    }
    return image;
}

QImage ProgressFrame(int frame, int count) {
    QImage image = Canvas(160, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    constexpr int kDots = 8;
    for (int i = 0; i < kDots; ++i) {
        // How many dots i lies ahead of the leading one; adding kDots before the remainder keeps
        // it from going negative. With 12 frames for 8 dots, frame 5 leads with dot 3: dots 3, 4
        // and 5 get strengths 3, 2 and 1 and radii 7, 6 and 5, and the rest are grey with radius
        // 4.
        const int distance = (i - frame * kDots / count + kDots) % kDots;
        const int strength = qMax(0, 3 - distance);
        QColor c =
            strength > 0 ? kSky.lighter(100 + (3 - strength) * 30) : QColor(0xC9, 0xD6, 0xEC);
        p.setBrush(c);
        const qreal r = 4 + strength;
        p.drawEllipse(QPointF(12 + i * 19, 10), r, r);
    }
    return image;
}

QImage BusyFrame(int frame, int count) {
    QImage image = Canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr int kSpokes = 12;
    for (int i = 0; i < kSpokes; ++i) {
        // Steps since the lead passed spoke i. Opacity falls by 18 a step, from 255 to 57 at age
        // 11, which stays above the cut of 40 in OverWhite, so the faintest spoke is not lost.
        const int age = (frame * kSpokes / count - i + kSpokes) % kSpokes;
        QColor c = kInk;
        c.setAlpha(255 - age * 18);
        p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
        const qreal a = i * 2 * M_PI / kSpokes;
        p.drawLine(QPointF(16 + 7 * qCos(a), 16 + 7 * qSin(a)),
                   QPointF(16 + 13 * qCos(a), 16 + 13 * qSin(a)));
    }
    return image;
}

// Palette for the animations: transparent, the ink and sky ramps, greys.
QVector<QRgb> AnimationPalette() {
    // Index 0 is the one EncodeAnimatedGif treats as transparent, so this entry must stay first.
    // Three ramps of 64 bring the total to 193; the encoder would cut anything beyond 256.
    QVector<QRgb> palette{qRgb(255, 255, 255)};
    for (int i = 0; i < 64; ++i) {
        // Dividing by 63 makes the ramp include both ends, the pure colour at 0 and white at 63.
        // The ramps run to white because OverWhite blends soft edges with white.
        const qreal t = i / 63.0;
        auto mix = [t](const QColor& a, const QColor& b) {
            return qRgb(int(a.red() + (b.red() - a.red()) * t),
                        int(a.green() + (b.green() - a.green()) * t),
                        int(a.blue() + (b.blue() - a.blue()) * t));
        };
        palette.append(mix(kInk, Qt::white));
        palette.append(mix(kSky, Qt::white));
        palette.append(mix(QColor(0xC9, 0xD6, 0xEC), Qt::white));
    }
    return palette;
}

// GIF has no partial transparency, so soft pixels are blended with white and made solid here.
QImage OverWhite(const QImage& image) {
    QImage flat = Canvas(image.width(), image.height(), Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    // Keep the transparency mask of the drawing for the GIF's index 0.
    QImage out = flat.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Nearly clear pixels get alpha 0 and the others stay at 255, which leaves no doubtful
            // cases for the encoder's test against 128. A pixel of alpha 39 vanishes, one of 40
            // becomes a pale solid colour.
            if (qAlpha(src[x]) < 40)
                dst[x] = qRgba(255, 255, 255, 0);
        }
    }
    return out;
}

// draw gets the frame index and the count, so one turn is spread over however many frames are
// asked for. Playback loops, and a frame numbered count would only repeat frame 0, so the loop
// stops before it.
template <class Draw>
QByteArray Animation(int count, int delayMs, Draw draw) {
    QList<QImage> frames;
    for (int i = 0; i < count; ++i)
        frames.append(OverWhite(draw(i, count)));
    return EncodeAnimatedGif(frames, AnimationPalette(), delayMs, true);
}

}  // namespace

// A null image gives empty bytes, which callers take to mean no picture.
QByteArray Png(const QImage& image) {
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage SplashImage() {
    QImage image = Canvas(399, 314, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, 0, 270);
    sky.setColorAt(0, kInk);
    sky.setColorAt(0.6, kSky);
    sky.setColorAt(1, kTeal);
    p.fillRect(QRect(0, 0, 399, 270), sky);
    QRadialGradient glow(QPointF(300, 70), 140);
    glow.setColorAt(0, QColor(255, 255, 255, 90));
    // The same white with no opacity, so the glow fades out at radius 140 and adds nothing beyond
    // it.
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRect(0, 0, 399, 270), glow);
    // Soft hills along the lower edge of the picture.
    QPainterPath hills;
    hills.moveTo(0, 270);
    hills.cubicTo(90, 220, 170, 250, 240, 236);
    hills.cubicTo(310, 222, 360, 240, 399, 230);
    hills.lineTo(399, 270);
    hills.closeSubpath();
    p.fillPath(hills, QColor(255, 255, 255, 46));
    DrawBook(p, QRectF(34, 70, 150, 120), QColor(0x15, 0x2A, 0x63));
    // Drawn after the book, so that the tip rests on the right page.
    DrawQuill(p, QPointF(118, 168), 120, -58);
    p.setPen(Qt::white);
    p.setFont(Font(34, true));
    p.drawText(QRectF(196, 78, 200, 44), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tesmar"));
    p.setFont(Font(34, false));
    p.drawText(QRectF(196, 118, 200, 44), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Pennolo"));
    p.setPen(QColor(255, 255, 255, 210));
    p.setFont(Font(13));
    p.drawText(QRectF(198, 166, 200, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Write, keep and publish"));
    // The light band under the picture carries the status line.
    QLinearGradient band(0, 270, 0, 314);
    band.setColorAt(0, QColor(0xF4, 0xF7, 0xFC));
    band.setColorAt(1, QColor(0xE2, 0xEA, 0xF6));
    p.fillRect(QRect(0, 270, 399, 44), band);
    p.setPen(QColor(0xA9, 0xB9, 0xD6));
    p.drawLine(0, 270, 399, 270);
    p.setPen(QColor(0x8A, 0x9B, 0xBE));
    p.setBrush(Qt::NoBrush);
    // Half pixel offsets put the 1 pixel pen on pixel centres, so the frame stays sharp with
    // antialiasing on.
    p.drawRect(QRectF(0.5, 0.5, 398, 313));
    p.end();
    return image;
}

QByteArray SplashPng() {
    return Png(SplashImage());
}

QByteArray AboutLeftPng() {
    QImage image = Canvas(320, 64, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 320, 0);
    g.setColorAt(0, QColor(0xE6, 0xEE, 0xF9));
    // Ends in the same white that AboutRightPng has as its background.
    g.setColorAt(1, Qt::white);
    p.fillRect(image.rect(), g);
    DrawBook(p, QRectF(14, 12, 52, 42), kSky);
    DrawQuill(p, QPointF(46, 50), 38, -60);
    p.setPen(kInk);
    p.setFont(Font(22, true));
    p.drawText(QRectF(78, 8, 240, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tesmar Pennolo"));
    p.setPen(QColor(0x5A, 0x6B, 0x8C));
    p.setFont(Font(12));
    p.drawText(QRectF(80, 36, 240, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Your journal, kept in one file"));
    return Png(image);
}

QByteArray AboutRightPng() {
    QImage image = Canvas(180, 64, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Each wave lies 10 lower and is more solid than the one before, with opacity from 70 to 160.
    for (int i = 0; i < 4; ++i) {
        QPainterPath wave;
        const qreal y = 18 + i * 10;
        wave.moveTo(0, y);
        wave.cubicTo(50, y - 12, 110, y + 12, 180, y - 4);
        QColor c = i % 2 ? kTeal : kSky;
        c.setAlpha(70 + i * 30);
        p.setPen(QPen(c, 3));
        p.drawPath(wave);
    }
    return Png(image);
}

QByteArray ResourcePng(int32_t number) {
    // Numbers without a picture, negative ones included, give a null image and so an empty array.
    QImage image = number <= 8 ? Shared(number) : Icon(number);
    return image.isNull() ? QByteArray() : Png(image);
}

// Answers for any number, even one without a picture, so GetImageInfo checks ResourcePng first.
// The special cases must match the numbers drawn in Shared, and ResourceText repeats the same set.
QString ResourceFileName(int32_t number) {
    switch (number) {
        case 4:
            return QStringLiteral("Downloading.png");
        case 5:
            return QStringLiteral("Failed.png");
        case 8:
            return QStringLiteral("VideoPlayer.png");
        default:
            return QStringLiteral("Picture%1.png").arg(number);
    }
}

QString ResourceText(int32_t number) {
    switch (number) {
        case 4:
            return QStringLiteral("Downloading");
        case 5:
            return QStringLiteral("Failed");
        case 8:
            return QStringLiteral("Video Player");
        default:
            return QStringLiteral("Picture %1").arg(number);
    }
}

// Twelve frames of 90 ms make one pass last 1.08 seconds.
QByteArray ProgressGif() {
    return Animation(12, 90, ProgressFrame);
}

// Twelve frames for twelve spokes, so the lead moves by exactly one spoke every 80 ms.
QByteArray BusyGif() {
    return Animation(12, 80, BusyFrame);
}

QByteArray IntroTagPng() {
    QImage image = Canvas(120, 14);
    QPainter p(&image);
    p.setPen(QPen(kSky, 1, Qt::DashLine));
    p.drawLine(0, 7, 120, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(kSky);
    // Covers the middle of the dashed line, so the line has to be drawn first.
    p.drawRoundedRect(QRectF(40, 1, 40, 12), 3, 3);
    p.setPen(Qt::white);
    p.setFont(Font(9, true));
    p.drawText(QRectF(40, 1, 40, 12), Qt::AlignCenter, QStringLiteral("MORE"));
    return Png(image);
}

QByteArray AccountPicturePng(int32_t kind) {
    if (kind != 0 && kind != 1)
        return {};
    QImage image = Canvas(96, 96, kind == 0 ? QColor(0xD8, 0xE8, 0xF6) : kPaper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kind == 0 ? kSky : kTeal);
    p.drawEllipse(QPointF(48, 36), 18, 18);
    // Reaches to y 108 on a canvas of 96, so the lower edge cuts it off and it reads as shoulders.
    p.drawEllipse(QRectF(18, 58, 60, 50));
    return Png(image);
}

// Uses the same two colours, top to bottom, as the band in SplashImage.
QByteArray CalendarBackgroundPng() {
    QImage image = Canvas(200, 160, Qt::white);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 160);
    g.setColorAt(0, QColor(0xF4, 0xF7, 0xFC));
    g.setColorAt(1, QColor(0xE2, 0xEA, 0xF6));
    p.fillRect(image.rect(), g);
    return Png(image);
}

}  // namespace HarrowinImages
