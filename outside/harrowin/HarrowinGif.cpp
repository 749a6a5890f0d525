/*
 * Turns a list of images into the bytes of a looping GIF. EncodeAnimatedGif writes the header and
 * one shared colour table, then maps each frame to table indexes and passes them to EncodeLzw,
 * which compresses them through a TBitWriter of its own. Everything is appended to one byte array
 * in file order, so the steps cannot be rearranged.
 */
#include "HarrowinGif.h"

#include <QImage>

#include <unordered_map>

namespace {

class TBitWriter {
public:
    explicit TBitWriter(QByteArray& out) : out_(out) {}

    // Packs codes from the low bit up. Fewer than 8 bits stay behind between calls, so with 12 bit
    // codes the buffer holds at most 19. Writing 256 and then 5, both 9 bits wide, gives the bytes
    // 0x00 and 0x0B with 2 bits left over.
    void Write(int code, int width) {
        buffer_ |= static_cast<uint32_t>(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            Byte(static_cast<char>(buffer_ & 0xFF));
            buffer_ >>= 8;
            bits_ -= 8;
        }
    }

    // Call once after the last code: it pads the last byte with zeros, writes the open block and
    // then the empty block that ends the data.
    void Finish() {
        if (bits_ > 0)
            Byte(static_cast<char>(buffer_ & 0xFF));
        Flush();
        out_.append('\0');
    }

private:
    void Byte(char b) {
        block_.append(b);
        if (block_.size() == 255)
            Flush();
    }
    void Flush() {
        if (block_.isEmpty())
            return;
        out_.append(static_cast<char>(block_.size()));
        out_.append(block_);
        block_.clear();
    }

    QByteArray& out_;
    QByteArray block_;
    uint32_t buffer_ = 0;
    int bits_ = 0;
};

// GIF's variable-width LZW over 8-bit indexes.
void EncodeLzw(const uchar* pixels, qsizetype count, QByteArray& out) {
    constexpr int kMinCodeSize = 8;
    constexpr int kClear = 1 << kMinCodeSize;
    constexpr int kEnd = kClear + 1;
    out.append(static_cast<char>(kMinCodeSize));
    TBitWriter writer(out);
    std::unordered_map<uint32_t, int> table;
    int next = kEnd + 1;
    int width = kMinCodeSize + 1;
    writer.Write(kClear, width);
    if (count == 0) {
        writer.Write(kEnd, width);
        writer.Finish();
        return;
    }
    // prefix is the code of the longest run matched so far. Four pixels of value 7 give clear, 7,
    // 258, 7, end: the pair 7 7 becomes code 258 when first met and stands for the next two
    // pixels.
    int prefix = pixels[0];
    for (qsizetype i = 1; i < count; ++i) {
        const uint32_t key = (static_cast<uint32_t>(prefix) << 8) | pixels[i];
        if (const auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        writer.Write(prefix, width);
        if (next < 4096) {
            table.emplace(key, next);
            // The code just assigned no longer fits, as 512 needs 10 bits. A reader learns each
            // entry one code later, so widening any earlier would put it out of step.
            if (next == (1 << width) && width < 12)
                ++width;
            ++next;
        } else {
            // Codes end at 4095. The clear code still goes out at the old width, before table and
            // width start again.
            writer.Write(kClear, width);
            table.clear();
            next = kEnd + 1;
            width = kMinCodeSize + 1;
        }
        prefix = pixels[i];
    }
    writer.Write(prefix, width);
    writer.Write(kEnd, width);
    writer.Finish();
}

// Low byte first: 300 becomes 0x2C 0x01.
void AppendWord(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

}  // namespace

QByteArray EncodeAnimatedGif(const QList<QImage>& frames, const QVector<QRgb>& palette, int delayMs,
                             bool transparent) {
    if (frames.isEmpty() || palette.isEmpty())
        return {};
    // The header promises 256 colours, so a longer palette is cut and a shorter one filled with
    // black.
    QVector<QRgb> colours = palette.mid(0, 256);
    while (colours.size() < 256)
        colours.append(qRgb(0, 0, 0));
    const QSize size = frames.first().size();

    QByteArray out("GIF89a");
    AppendWord(out, size.width());
    AppendWord(out, size.height());
    out.append(static_cast<char>(0xF7));  // global table of 256 colours
    out.append('\0');
    out.append('\0');
    for (const QRgb c : colours) {
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    AppendWord(out, 0);  // loop for ever
    out.append('\0');

    for (const QImage& frame : frames) {
        QImage indexed = frame.convertToFormat(QImage::Format_ARGB32).scaled(size);
        QImage mapped = indexed.convertToFormat(QImage::Format_Indexed8, colours,
                                                Qt::ThresholdDither | Qt::AvoidDither);
        if (transparent) {
            for (int y = 0; y < size.height(); ++y) {
                uchar* line = mapped.scanLine(y);
                const QRgb* source = reinterpret_cast<const QRgb*>(indexed.constScanLine(y));
                for (int x = 0; x < size.width(); ++x) {
                    if (qAlpha(source[x]) < 128)
                        line[x] = 0;
                }
            }
        }
        out.append("\x21\xF9\x04", 3);
        // With transparency each frame is wiped before the next, or old pixels would show through
        // the clear ones.
        out.append(static_cast<char>(transparent ? 0x09 : 0x04));  // disposal, transparency
        // Hundredths of a second, rounded: 84 ms becomes 8 and 85 becomes 9.
        AppendWord(out, (delayMs + 5) / 10);
        out.append('\0');
        out.append('\0');
        out.append(',');
        AppendWord(out, 0);
        AppendWord(out, 0);
        AppendWord(out, size.width());
        AppendWord(out, size.height());
        out.append('\0');
        QByteArray pixels;
        pixels.reserve(size.width() * size.height());
        // Copied row by row because QImage pads rows to 4 bytes and the encoder needs pixels
        // without gaps.
        for (int y = 0; y < size.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(mapped.constScanLine(y)), size.width());
        EncodeLzw(reinterpret_cast<const uchar*>(pixels.constData()), pixels.size(), out);
    }
    out.append(';');
    return out;
}
