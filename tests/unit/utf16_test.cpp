// UTF-8 <-> UTF-16 as Windows paths and command lines need it: every valid text both ways, lone surrogates
// kept through a round trip, malformed UTF-8 replaced byte by byte.
#include <gtest/gtest.h>

#include "platform/utf16.h"

namespace {

// A label for failure messages and the same text in both encodings.
struct Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

// Lone surrogates appear as three-byte forms such as ED A0 80, which strict UTF-8 refuses; here
// they must convert both ways.
const Case validCases[] = {
    {"empty", "", u""},
    {"ASCII path", "data\\sky.jpg", u"data\\sky.jpg"},
    {"the music's two-byte letter", "data\\Vro\xC3\xA9.mp3", u"data\\Vro\u00E9.mp3"},
    {"the last one-byte and first two-byte points", "\x7F\xC2\x80", u"\u007F\u0080"},
    {"the last two-byte and first three-byte points", "\xDF\xBF\xE0\xA0\x80", u"\u07FF\u0800"},
    {"three bytes: euro sign, CJK", "\xE2\x82\xAC\xE6\x96\x87", u"\u20AC\u6587"},
    {"the last point before the surrogates and the first after", "\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},
    {"four bytes become a surrogate pair", "\xF0\x9F\xA6\x86", u"\xD83E\xDD86"},
    {"the first and the last four-byte points", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\xD800\xDC00\xDBFF\xDFFF"},
    {"a lone high surrogate", "a\xED\xA0\x80z", u"a\xD800z"},
    {"a lone low surrogate", "\xED\xBF\xBF", u"\xDFFF"},
    {"a low surrogate before a high one is no pair", "\xED\xB0\x80\xED\xA0\x80", u"\xDC00\xD800"},
};

TEST(Utf16, ValidTextConvertsBothWays) {
    for (const Case& c : validCases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.what;
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.what;
    }
}

// Each bad byte yields one U+FFFD, so the overlong C0 AF gives two and the four bytes beyond
// U+10FFFF give four.
const Case malformedCases[] = {
    {"a stray continuation byte", "a\x80z", u"a\uFFFDz"},
    {"a Windows-1252 letter", "Vro\xE9.mp3", u"Vro\uFFFD.mp3"},
    {"an overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"an overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"a sequence cut off at the end", "a\xE2\x82", u"a\uFFFD\uFFFD"},
    {"a sequence cut off by ASCII", "\xE2\x82z", u"\uFFFD\uFFFDz"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"a byte no sequence starts with", "\xF8\xFF", u"\uFFFD\uFFFD"},
};

TEST(Utf16, MalformedUtf8BecomesOneReplacementPerBadByte) {
    for (const Case& c : malformedCases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.what;
}

TEST(Utf16, EveryUnitSequenceSurvivesTheRoundTrip) {
    // Windows allows any 16-bit units in a file name: each must come back as it was.
    std::u16string all;
    // Starting at 1 leaves out the zero unit; the run holds every lone surrogate but also puts
    // 0xDBFF right before 0xDC00, so one valid pair appears in it.
    for (char32_t unit = 1; unit <= 0xFFFF; ++unit) all.push_back(static_cast<char16_t>(unit));
    EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(all)), all);
}

} // namespace
