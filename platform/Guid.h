/*
 * Holds a 128-bit identifier as one 32-bit, two 16-bit and eight 8-bit fields and converts it to
 * and from braced hexadecimal text. One constexpr parser serves both the compile-time literals and
 * the run-time QString path, so both follow the same rules.
 */
#pragma once

#include <QString>
#include <cstdint>

// A Windows-style GUID; parsed at compile time so that interface ids can be
// written as their registry texts.
struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    uint8_t D4[8] = {};

    static constexpr int HexValue(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    template <typename Char>
    static constexpr bool ParseChars(const Char* s, int length, TGUID& g) {
        // The length is tested first, so s[37] is read only when there are 38 characters. g is
        // written only after the whole text has passed.
        if (length != 38 || s[0] != '{' || s[37] != '}')
            return false;
        uint8_t bytes[16] = {};
        int byte = 0;
        for (int i = 1; i < 37;) {
            // The groups of 8, 4, 4, 4 and 12 digits are all even, so a pair read at i and i + 1
            // never straddles a dash.
            if (i == 9 || i == 14 || i == 19 || i == 24) {
                if (s[i] != '-')
                    return false;
                ++i;
                continue;
            }
            const int hi = HexValue(static_cast<char>(s[i]));
            const int lo = HexValue(static_cast<char>(s[i + 1]));
            // The cast to char drops the high byte of a UTF-16 unit, so U+0141 would pass for the
            // letter A; the tests against 127 reject it.
            if (hi < 0 || lo < 0 || s[i] > 127 || s[i + 1] > 127)
                return false;
            bytes[byte++] = static_cast<uint8_t>(hi * 16 + lo);
            i += 2;
        }
        g.D1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
               bytes[3];
        g.D2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
        g.D3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
        for (int i = 0; i < 8; ++i)
            g.D4[i] = bytes[8 + i];
        return true;
    }

    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; a malformed literal fails to compile.
    static consteval TGUID Literal(const char (&text)[39]) {
        TGUID g;
        if (!ParseChars(text, 38, g))
            throw "malformed GUID literal";
        return g;
    }

    // Parses the braced 38-character form; false on anything else.
    static bool TryParse(const QString& text, TGUID& out);
    // Raises Exception("Invalid GUID string format.") on a malformed text.
    static TGUID FromString(const QString& text);
    static TGUID Create();

    [[nodiscard]] QString ToString() const;  // braced, upper case
    [[nodiscard]] bool IsNull() const { return *this == TGUID{}; }

    friend constexpr bool operator==(const TGUID& a, const TGUID& b) {
        if (a.D1 != b.D1 || a.D2 != b.D2 || a.D3 != b.D3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.D4[i] != b.D4[i])
                return false;
        return true;
    }
};
