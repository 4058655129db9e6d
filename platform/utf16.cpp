// UTF-8 <-> UTF-16, with lone surrogates carried through as their three-byte forms.
#include "platform/utf16.h"

static const char16_t REPLACEMENT = 0xFFFD;

static bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

static size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0; // a continuation byte, or a lead byte that only overlong or too large sequences have
}

// The code point of the sequence at text[i] and its length; 0 when the sequence is malformed.
static size_t decodeOne(const std::string& text, size_t i, char32_t& point) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = sequenceLength(lead);
    // A sequence cut off by the end of the text is malformed as a whole, and the caller then moves
    // on by a single byte.
    if (length == 0 || i + length > text.size()) return 0;
    static const unsigned char leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // For E2 82 AC the length is 3 and the lead gives 0x2; shifting in 0x02 and then 0x2C makes
    // 0x20AC, which is at least 0x800, so 3 is returned.
    point = lead & leadBits[length];
    for (size_t k = 1; k < length; ++k) {
        unsigned char byte = static_cast<unsigned char>(text[i + k]);
        if (!continuation(byte)) return 0;
        point = point << 6 | (byte & 0x3F);
    }
    // Overlong forms fail the lower bound (E0 80 80 gives 0, below 0x800), and F4 90 80 80 gives
    // 0x110000, past the top. Values from 0xD800 to 0xDFFF pass, which is how a lone surrogate's
    // three-byte form comes through.
    return point >= smallest[length] && point <= 0x10FFFF ? length : 0;
}

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string wide;
    // This is enough, because each byte gives at most one unit and a four-byte sequence gives two.
    wide.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t point = 0;
        size_t length = decodeOne(text, i, point);
        if (length == 0) {
            wide.push_back(REPLACEMENT);
            // Skipping one byte rather than the whole sequence means E2 82 at the end gives two
            // replacements: E2 is cut off, and 82 is a continuation byte.
            ++i;
            continue;
        }
        // U+1F600 leaves 0xF600 after the subtraction, so the pair is D83D (0xF600 >> 10 is 0x3D)
        // and DE00 (the low ten bits are 0x200).
        if (point >= 0x10000) {
            point -= 0x10000;
            wide.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
        } else {
            wide.push_back(static_cast<char16_t>(point));
        }
        i += length;
    }
    return wide;
}

// A lone surrogate such as 0xD800 takes the three-byte branch and comes out as ED A0 80.
static void encodeOne(char32_t point, std::string& out) {
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | point >> 6));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | point >> 12));
        out.push_back(static_cast<char>(0x80 | (point >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | point >> 18));
        out.push_back(static_cast<char>(0x80 | (point >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        bool high = unit >= 0xD800 && unit <= 0xDBFF;
        // A high unit pairs only with a low unit right after it; any other surrogate, high or low,
        // is encoded on its own.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            encodeOne(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00), narrow);
            ++i;
        } else {
            encodeOne(unit, narrow);
        }
    }
    return narrow;
}
