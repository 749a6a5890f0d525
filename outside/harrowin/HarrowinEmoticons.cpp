/*
 * Serves two fixed tables of emoticons as interface objects and paints their pictures in code.
 * Callers come in through Entries, which wraps a whole table in order, or Find, which wraps one
 * row. A TEntry answers text questions straight from its row; a request for a picture goes through
 * Picture to DrawPicture, which picks the face or the sky painters by group and encodes the result
 * as PNG. The tables are constant, so the only state shared between threads is the picture cache,
 * which a mutex guards.
 */
#include "HarrowinEmoticons.h"

#include "HarrowinImages.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <QtMath>

#include <map>
#include <mutex>
#include <span>

namespace HarrowinEmoticons {

namespace {

// Edge length of the finished picture in pixels. The painters work in 100 units, so one unit is
// 0.24 pixels and a pen of 6 units comes out about 1.4 pixels wide.
constexpr int kSize = 24;

enum class TEyes { Dots, Arcs, Wink, Shades, Hearts, Closed, Wide };
enum class TMouth { Smile, Grin, Flat, Frown, Open, Side, Wavy };
enum class TExtra { None, AngryBrows, Tear, RaisedBrow, Blush };
enum class TSky { Sun, Cloud, Rain, Snow, Storm, PartlyCloudy, Wind, Fog };

struct TFace {
    TEyes Eyes;
    TMouth Mouth;
    TExtra Extra;
};

// One row of a table. Name and Alias are what Find compares; Key only goes into the tag text and
// the file name, so "partly-cloudy" finds nothing while "Partly Cloudy" does.
struct TEmoticonDef {
    int32_t Id;
    const char* Key;
    const char* Name;
    const char* Alias;
    const char* Shortcut;
    const char* Description;
    // The group, not the row, decides whether Face or Sky is painted; the other one is just
    // filler.
    TFace Face;  // moods
    TSky Sky;    // weather
};

// Display order. Every entry has two names, so name lookups can walk the
// same name index over every entry.
constexpr TEmoticonDef kMoods[] = {
    {101,
     "laughing",
     "Laughing",
     "Grin",
     ":D",
     "Laughing out loud",
     {TEyes::Arcs, TMouth::Grin, TExtra::None},
     TSky::Sun},
    {102,
     "wink",
     "Wink",
     "Tease",
     ";)",
     "A knowing wink",
     {TEyes::Wink, TMouth::Smile, TExtra::None},
     TSky::Sun},
    {103,
     "cool",
     "Cool",
     "Shades",
     "B)",
     "Cool and relaxed",
     {TEyes::Shades, TMouth::Side, TExtra::None},
     TSky::Sun},
    {104,
     "love",
     "In Love",
     "Hearts",
     "(love)",
     "Head over heels",
     {TEyes::Hearts, TMouth::Smile, TExtra::Blush},
     TSky::Sun},
    {105,
     "happy",
     "Happy",
     "Smile",
     ":)",
     "Happy and content",
     {TEyes::Dots, TMouth::Smile, TExtra::None},
     TSky::Sun},
    {106,
     "calm",
     "Calm",
     "Neutral",
     ":|",
     "Calm, nothing special",
     {TEyes::Dots, TMouth::Flat, TExtra::None},
     TSky::Sun},
    {107,
     "surprised",
     "Surprised",
     "Wow",
     ":o",
     "Taken by surprise",
     {TEyes::Wide, TMouth::Open, TExtra::None},
     TSky::Sun},
    {108,
     "thinking",
     "Thinking",
     "Pondering",
     ":-?",
     "Deep in thought",
     {TEyes::Dots, TMouth::Side, TExtra::RaisedBrow},
     TSky::Sun},
    {109,
     "sleepy",
     "Sleepy",
     "Tired",
     "|-)",
     "Tired and sleepy",
     {TEyes::Closed, TMouth::Flat, TExtra::None},
     TSky::Sun},
    {110,
     "sad",
     "Sad",
     "Down",
     ":(",
     "Feeling down",
     {TEyes::Dots, TMouth::Frown, TExtra::None},
     TSky::Sun},
    {111,
     "crying",
     "Crying",
     "Tears",
     ":'(",
     "In tears",
     {TEyes::Closed, TMouth::Wavy, TExtra::Tear},
     TSky::Sun},
    {112,
     "angry",
     "Angry",
     "Cross",
     "X(",
     "Angry and cross",
     {TEyes::Dots, TMouth::Frown, TExtra::AngryBrows},
     TSky::Sun},
};

// The empty braces give Face its zero values, Dots, Smile and None, a valid face that DrawPicture
// does not use for this group.
constexpr TEmoticonDef kWeather[] = {
    {201, "rainy", "Rainy", "Rain", "(rain)", "Rain", {}, TSky::Rain},
    {202, "snowy", "Snowy", "Snow", "(snow)", "Snow", {}, TSky::Snow},
    {203, "stormy", "Stormy", "Thunder", "(storm)", "Thunderstorm", {}, TSky::Storm},
    {204, "cloudy", "Cloudy", "Overcast", "(cloud)", "Overcast sky", {}, TSky::Cloud},
    {205, "sunny", "Sunny", "Clear", "(sun)", "Clear and sunny", {}, TSky::Sun},
    {206,
     "partly-cloudy",
     "Partly Cloudy",
     "Sun and Cloud",
     "(partly)",
     "Sun with some clouds",
     {},
     TSky::PartlyCloudy},
    {207, "windy", "Windy", "Wind", "(wind)", "Strong wind", {}, TSky::Wind},
    {208, "foggy", "Foggy", "Fog", "(fog)", "Fog and mist", {}, TSky::Fog},
};

const QColor kOutline(0x5A, 0x3A, 0x0C);
const QColor kFeature(0x3B, 0x25, 0x08);
const QColor kCloud(0xB8, 0xC2, 0xCE);
const QColor kRain(0x2F, 0x7F, 0xD8);

// The span points into a table with static storage, so references taken from it stay valid for the
// life of the process. TEntry and the picture cache depend on that.
std::span<const TEmoticonDef> Defs(TGroup group) {
    if (group == TGroup::Moods)
        return kMoods;
    return kWeather;
}

// Two mirrored curves run from the lower tip to the notch and back. For size 14 at (35, 40), s is
// 7, so the tip lies at y 47 and the notch at y 36.5. Pen and brush are left changed, so whatever
// draws next must set its own.
void DrawHeart(QPainter& p, const QPointF& centre, qreal size, const QColor& colour) {
    QPainterPath heart;
    const qreal s = size / 2;
    heart.moveTo(centre.x(), centre.y() + s);
    heart.cubicTo(centre.x() - s * 2, centre.y() - s * 0.2, centre.x() - s * 0.6,
                  centre.y() - s * 1.6, centre.x(), centre.y() - s * 0.5);
    heart.cubicTo(centre.x() + s * 0.6, centre.y() - s * 1.6, centre.x() + s * 2,
                  centre.y() - s * 0.2, centre.x(), centre.y() + s);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(heart);
}

// Faces are drawn in a 100 x 100 design space.
void DrawEyes(QPainter& p, TEyes eyes) {
    const QPen line(kFeature, 6, Qt::SolidLine, Qt::RoundCap);
    p.setBrush(kFeature);
    switch (eyes) {
        case TEyes::Dots:
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(35, 40), 6, 8);
            p.drawEllipse(QPointF(65, 40), 6, 8);
            break;
        case TEyes::Wide:
            p.setPen(QPen(kFeature, 3));
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(35, 38), 10, 12);
            p.drawEllipse(QPointF(65, 38), 10, 12);
            p.setBrush(kFeature);
            p.drawEllipse(QPointF(35, 40), 4, 5);
            p.drawEllipse(QPointF(65, 40), 4, 5);
            break;
        case TEyes::Arcs:
            p.setPen(line);
            p.setBrush(Qt::NoBrush);
            // drawArc counts in sixteenths of a degree from three o'clock, anticlockwise for
            // positive spans. 180 * 16 is therefore the upper half of the ellipse; the negative
            // span of the Closed case gives the lower half.
            p.drawArc(QRectF(25, 34, 20, 16), 0, 180 * 16);
            p.drawArc(QRectF(55, 34, 20, 16), 0, 180 * 16);
            break;
        case TEyes::Closed:
            p.setPen(line);
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(25, 30, 20, 16), 0, -180 * 16);
            p.drawArc(QRectF(55, 30, 20, 16), 0, -180 * 16);
            break;
        case TEyes::Wink:
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(35, 40), 6, 8);
            p.setPen(line);
            p.drawLine(QPointF(56, 41), QPointF(74, 41));
            break;
        case TEyes::Shades:
            p.setPen(QPen(kFeature, 4));
            // The bar bridges the gap between the lenses, which end at 47 and start at 53, and
            // sticks out on both sides.
            p.drawLine(QPointF(18, 36), QPointF(82, 36));
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(QRectF(22, 34, 25, 16), 5, 5);
            p.drawRoundedRect(QRectF(53, 34, 25, 16), 5, 5);
            break;
        case TEyes::Hearts:
            DrawHeart(p, QPointF(35, 40), 14, QColor(0xE0, 0x25, 0x3C));
            DrawHeart(p, QPointF(65, 40), 14, QColor(0xE0, 0x25, 0x3C));
            break;
    }
}

void DrawMouth(QPainter& p, TMouth mouth) {
    const QPen line(kFeature, 6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    switch (mouth) {
        case TMouth::Smile:
            // From 200 degrees to 340, passing the lowest point of the ellipse at 270; the frown
            // goes from 30 to 150 over the top instead.
            p.drawArc(QRectF(28, 44, 44, 30), 200 * 16, 140 * 16);
            break;
        case TMouth::Grin: {
            QPainterPath grin;
            grin.moveTo(26, 58);
            grin.lineTo(74, 58);
            // arcTo takes whole degrees, unlike drawArc. The arc starts at (74, 59), just under
            // the end of the straight lip, and swings clockwise through the bottom at y 80 to (26,
            // 59); filling closes the path by itself.
            grin.arcTo(QRectF(26, 38, 48, 42), 0, -180);
            p.setPen(QPen(kFeature, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(QColor(0x9C, 0x2A, 0x1E));
            p.drawPath(grin);
            break;
        }
        case TMouth::Flat:
            p.drawLine(QPointF(36, 68), QPointF(64, 68));
            break;
        case TMouth::Frown:
            p.drawArc(QRectF(30, 64, 40, 24), 30 * 16, 120 * 16);
            break;
        case TMouth::Open:
            p.setPen(Qt::NoPen);
            p.setBrush(kFeature);
            p.drawEllipse(QPointF(50, 70), 8, 10);
            break;
        case TMouth::Side:
            p.drawLine(QPointF(38, 70), QPointF(62, 64));
            break;
        case TMouth::Wavy: {
            QPainterPath wave;
            wave.moveTo(32, 70);
            wave.cubicTo(38, 62, 44, 62, 50, 70);
            wave.cubicTo(56, 78, 62, 78, 68, 70);
            p.drawPath(wave);
            break;
        }
    }
}

void DrawExtra(QPainter& p, TExtra extra) {
    const QPen line(kFeature, 5, Qt::SolidLine, Qt::RoundCap);
    switch (extra) {
        case TExtra::None:
            break;
        case TExtra::AngryBrows:
            p.setPen(line);
            p.drawLine(QPointF(24, 24), QPointF(44, 32));
            p.drawLine(QPointF(76, 24), QPointF(56, 32));
            break;
        case TExtra::RaisedBrow:
            p.setPen(line);
            p.drawLine(QPointF(56, 24), QPointF(74, 20));
            break;
        case TExtra::Tear: {
            QPainterPath drop;
            drop.moveTo(28, 48);
            drop.cubicTo(20, 62, 22, 70, 28, 70);
            drop.cubicTo(34, 70, 36, 62, 28, 48);
            p.setPen(Qt::NoPen);
            p.setBrush(kRain);
            p.drawPath(drop);
            break;
        }
        case TExtra::Blush:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xF2, 0x7A, 0x7A, 150));
            p.drawEllipse(QPointF(22, 58), 8, 5);
            p.drawEllipse(QPointF(78, 58), 8, 5);
            break;
    }
}

// The disc has to come first because it is opaque and would cover the features. Radius 46 plus
// half of the 4 unit pen reaches 48 from the middle, which leaves 2 units free at each edge.
void DrawFace(QPainter& p, const TFace& face) {
    QRadialGradient skin(QPointF(40, 35), 60);
    skin.setColorAt(0, QColor(0xFF, 0xE8, 0x6B));
    skin.setColorAt(1, QColor(0xF5, 0xB3, 0x1A));
    p.setPen(QPen(kOutline, 4));
    p.setBrush(skin);
    p.drawEllipse(QPointF(50, 50), 46, 46);
    DrawEyes(p, face.Eyes);
    DrawMouth(p, face.Mouth);
    DrawExtra(p, face.Extra);
}

// Rays reach from 1.3 to 1.75 radii, clear of the disc. With radius 26 they end 45.5 from the
// centre and the round cap adds under 3, so a sun in the middle just fits the 100 units; check
// this again when changing a radius or centre.
void DrawSun(QPainter& p, const QPointF& centre, qreal radius) {
    p.setPen(QPen(QColor(0xF2, 0x9E, 0x0C), radius * 0.22, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const qreal angle = i * M_PI / 4;
        const QPointF direction(qCos(angle), qSin(angle));
        p.drawLine(centre + direction * radius * 1.3, centre + direction * radius * 1.75);
    }
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, QColor(0xFF, 0xE0, 0x4A));
    glow.setColorAt(1, QColor(0xF7, 0xB5, 0x14));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
}

// Draws a cloud 48 units high, downwards from top. Callers choose top to leave room for what hangs
// below: with 8 the body ends at y 56, and the rain starts at 66.
void DrawCloud(QPainter& p, qreal top, const QColor& colour) {
    QPainterPath cloud;
    // The lobes overlap, and with the default odd-even rule the overlaps could become holes.
    cloud.setFillRule(Qt::WindingFill);
    cloud.addEllipse(QRectF(10, top + 18, 36, 30));
    cloud.addEllipse(QRectF(28, top, 44, 44));
    cloud.addEllipse(QRectF(56, top + 14, 36, 34));
    cloud.addRoundedRect(QRectF(16, top + 26, 70, 22), 11, 11);
    p.setPen(QPen(colour.darker(130), 3));
    p.setBrush(colour);
    // Merging the shapes into one outline keeps the pen from tracing the edges inside the cloud.
    p.drawPath(cloud.simplified());
}

void DrawSky(QPainter& p, TSky sky) {
    switch (sky) {
        case TSky::Sun:
            DrawSun(p, QPointF(50, 50), 26);
            break;
        case TSky::PartlyCloudy:
            // The sun goes first because the opaque cloud, starting at y 40, has to hide its lower
            // part.
            DrawSun(p, QPointF(62, 36), 18);
            DrawCloud(p, 40, QColor(0xEE, 0xF2, 0xF6));
            break;
        case TSky::Cloud:
            DrawCloud(p, 22, kCloud);
            break;
        case TSky::Rain:
            DrawCloud(p, 8, kCloud);
            p.setPen(QPen(kRain, 6, Qt::SolidLine, Qt::RoundCap));
            for (const qreal x : {30.0, 50.0, 70.0})
                p.drawLine(QPointF(x, 66), QPointF(x - 8, 88));
            break;
        case TSky::Snow:
            DrawCloud(p, 8, kCloud);
            p.setPen(QPen(QColor(0x6F, 0xA8, 0xDC), 4, Qt::SolidLine, Qt::RoundCap));
            for (const QPointF& flake : {QPointF(30, 76), QPointF(50, 86), QPointF(70, 76)})
                for (int i = 0; i < 3; ++i) {
                    // Three lines through the centre, 60 degrees apart, make the six arms of a
                    // flake.
                    const qreal angle = i * M_PI / 3;
                    const QPointF arm(qCos(angle) * 8, qSin(angle) * 8);
                    p.drawLine(flake - arm, flake + arm);
                }
            break;
        case TSky::Storm: {
            DrawCloud(p, 6, QColor(0x7A, 0x84, 0x92));
            // The bolt begins at y 52 and the cloud ends at 54, so drawing the bolt second lets it
            // come out of the cloud without a gap.
            const QPolygonF bolt({QPointF(54, 52), QPointF(38, 76), QPointF(50, 76),
                                  QPointF(42, 96), QPointF(66, 68), QPointF(54, 68),
                                  QPointF(62, 52)});
            p.setPen(QPen(QColor(0xB8, 0x7A, 0x00), 2));
            p.setBrush(QColor(0xFF, 0xD2, 0x1F));
            p.drawPolygon(bolt);
            break;
        }
        case TSky::Wind: {
            p.setPen(QPen(QColor(0x5C, 0x8D, 0xB8), 7, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            for (const auto& [y, length] : {std::pair{30.0, 70.0}, {52.0, 84.0}, {74.0, 60.0}}) {
                QPainterPath gust;
                gust.moveTo(10, y);
                gust.lineTo(10 + length - 12, y);
                // The arc continues the line without a corner: for y 30 and length 70 the line
                // ends at (68, 30), the lowest point of the circle around (68, 18). From there 240
                // degrees anticlockwise curl the gust up and back, with its right edge at 10 +
                // length.
                gust.arcTo(QRectF(10 + length - 24, y - 24, 24, 24), -90, 240);
                p.drawPath(gust);
            }
            break;
        }
        case TSky::Fog:
            p.setPen(QPen(QColor(0x9A, 0xA4, 0xB0), 8, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 4; ++i) {
                const qreal y = 26 + i * 16;
                const qreal inset = (i % 2) ? 18 : 8;
                p.drawLine(QPointF(inset, y), QPointF(100 - inset - 4, y));
            }
            break;
    }
}

// group must be the one whose table holds def; with the other one, the filler face or sky would be
// painted.
QByteArray DrawPicture(TGroup group, const TEmoticonDef& def) {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds arbitrary pixels, so the clear background has to be written first.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is encoded.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(kSize / 100.0, kSize / 100.0);
        if (group == TGroup::Moods)
            DrawFace(p, def.Face);
        else
            DrawSky(p, def.Sky);
    }
    return HarrowinImages::Png(image);
}

// Drawn and encoded once per process: every start asks for each picture
// twice, as a file and as the grids' copy. Any thread may ask.
QByteArray Picture(TGroup group, const TEmoticonDef& def) {
    static std::mutex lock;
    // Keyed by the row's address, which does not change, so separate entries for the same row
    // share one picture.
    static std::map<const TEmoticonDef*, QByteArray> pictures;
    {
        std::lock_guard guard(lock);
        if (const auto known = pictures.find(&def); known != pictures.end())
            return known->second;
    }
    // Painted outside the lock so that requests for other pictures are not held up. Two threads
    // may then draw the same row at once; try_emplace keeps whichever came first and both callers
    // get that one. The returned copy is made while the lock is still held.
    QByteArray bytes = DrawPicture(group, def);
    std::lock_guard guard(lock);
    return pictures.try_emplace(&def, std::move(bytes)).first->second;
}

// Does nothing for a null stream or empty bytes. A closed stream is opened here and stays open
// afterwards; an open one is written at its current position.
void Put(QIODevice* stream, const QByteArray& bytes) {
    if (!stream || bytes.isEmpty())
        return;
    if (!stream->isOpen() && !stream->open(QIODevice::ReadWrite))
        return;
    stream->write(bytes);
}

class TEntry : public TInterfacedObjectOf<IHarrowinEmoticon> {
public:
    TEntry(TGroup group, const TEmoticonDef& def) : group_(group), def_(def) {}

    void GetPicture(QIODevice* Stream) override { Put(Stream, Picture(group_, def_)); }
    // The picture the grids and the editor keep in memory: the same one.
    void GetSecondPicture(QIODevice* Stream) override { Put(Stream, Picture(group_, def_)); }
    int32_t GetId() override { return def_.Id; }
    // The first mood gives mood_laughing, and GetFileName adds .png to the same stem, so the two
    // have to change together.
    QString GetTagText() override { return Prefix() + QLatin1String(def_.Key); }
    QStringList GetNames() override {
        return {QString::fromLatin1(def_.Name), QString::fromLatin1(def_.Alias)};
    }
    QString GetFileName() override {
        return Prefix() + QLatin1String(def_.Key) + QStringLiteral(".png");
    }
    QString GetShortcut() override { return QString::fromLatin1(def_.Shortcut); }
    QString GetFurtherText() override { return QString::fromLatin1(def_.Description); }
    // Height, then width.
    int32_t GetValue1() override { return kSize; }
    int32_t GetValue2() override { return kSize; }

private:
    QString Prefix() const {
        return group_ == TGroup::Moods ? QStringLiteral("mood_") : QStringLiteral("weather_");
    }

    const TGroup group_;
    // Must refer to a row of the static tables, since the entry can outlive the call that made it.
    const TEmoticonDef& def_;
};

}  // namespace

// Wraps the rows anew on every call, in table order. Nothing is painted here; that waits until an
// entry is asked for its picture.
THarrowinEmoticonArray Entries(TGroup group) {
    THarrowinEmoticonArray entries;
    for (const TEmoticonDef& def : Defs(group))
        entries.append(MakeInterfaced<TEntry>(group, def));
    return entries;
}

// The first matching row wins, so names and aliases should stay distinct within a group. "RAIN"
// finds Rainy through its alias. An empty name matches nothing, as no row has an empty string.
IPtr<IHarrowinEmoticon> Find(TGroup group, const QString& name) {
    for (const TEmoticonDef& def : Defs(group))
        if (name.compare(QLatin1String(def.Name), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String(def.Alias), Qt::CaseInsensitive) == 0)
            return MakeInterfaced<TEntry>(group, def);
    return {};
}

}  // namespace HarrowinEmoticons
