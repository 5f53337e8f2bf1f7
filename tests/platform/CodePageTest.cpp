/*
 * Converts texts between UTF-8, UTF-16 and code page 936 and compares the results byte for byte.
 * The round-trip table is first checked against plain iconv, then used in both directions and
 * through UTF-16. Further tables and tests cover input that cannot be converted, which is either
 * replaced or, with OnBadCharacter::Stop, ends the result. The rest deals with NULs, surrogates
 * and texts of many thousand bytes.
 */
#include "platform/CodePage.h"

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <iconv.h>

using platform::AnsiToUtf16;
using platform::AnsiToUtf8;
using platform::OnBadCharacter;
using platform::Utf16ToAnsi;
using platform::Utf16ToUtf8;
using platform::Utf8ToAnsi;
using platform::Utf8ToUtf16;

namespace {

// iconv called directly and strictly: checks the byte sequences written in the tables.
std::string IconvStrict(const char* from, const char* to, const std::string& text)
{
    // iconv_open takes the target encoding first, so the arguments are swapped here.
    iconv_t handle = iconv_open(to, from);
    if (handle == (iconv_t)-1) {
        ADD_FAILURE() << "iconv cannot convert " << from << " to " << to;
        return std::string();
    }
    // Four bytes for each input byte leave ample room, and the added four keep the buffer from
    // being empty for an empty text.
    std::vector<char> out(text.size() * 4 + 4);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    // iconv moves outPtr past what it wrote, so the distance from out.data() to outPtr is the
    // length of the result.
    const std::size_t result = iconv(handle, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(handle);
    EXPECT_NE(result, static_cast<std::size_t>(-1)) << "iconv refused the text, errno " << errno;
    return std::string(out.data(), outPtr);
}

// In the literals, a hex escape takes in every hex digit that follows it. A text is therefore
// split where the next character is such a digit: "\x93" "1" is two characters, while "\x80z"
// needs no split.
struct RoundTripCase {
    const char* name;
    std::string utf8;
    std::string ansi;
};

// Texts that both encodings hold, so they convert both ways unchanged.
const RoundTripCase kRoundTrips[] = {
    {"empty", "", ""},
    {"ascii", "ReadVIN 0x22 F1 90 ~!@#$%^&*()_+{}|:<>?", "ReadVIN 0x22 F1 90 ~!@#$%^&*()_+{}|:<>?"},
    {"chinese", "\xE6\x89\x93\xE5\xBC\x80\xE5\xB7\xA5\xE7\xA8\x8B" /* 打开工程 */,
     "\xB4\xF2\xBF\xAA\xB9\xA4\xB3\xCC"},
    {"mixed", "A\xE6\x89\x93" "1 \xE5\xBC\x80z" /* A打1 开z */, "A\xB4\xF2" "1 \xBF\xAAz"},
    {"full-width mark", "\xEF\xBC\x81" /* ！ */, "\xA3\xA1"},
    {"euro sign", "\xE2\x82\xAC", "\x80"},
};

class CodePageRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Checks the table rather than the converters, so that a mistyped byte shows up here and is not
// taken for a conversion error.
TEST_P(CodePageRoundTrip, TableBytesAgreeWithIconv)
{
    const RoundTripCase& c = GetParam();
    EXPECT_EQ(IconvStrict("UTF-8", "CP936", c.utf8), c.ansi);
}

TEST_P(CodePageRoundTrip, ConvertsBothWays)
{
    const RoundTripCase& c = GetParam();
    EXPECT_EQ(Utf8ToAnsi(c.utf8.c_str()), c.ansi);
    EXPECT_EQ(AnsiToUtf8(c.ansi.c_str()), c.utf8);
}

// The table has no UTF-16 column: the units come from the UTF-8 text, and the code-page text must
// then give the same units and both ways back the original bytes.
TEST_P(CodePageRoundTrip, Utf16FormsAgree)
{
    const RoundTripCase& c = GetParam();
    const std::u16string units = Utf8ToUtf16(c.utf8);
    EXPECT_EQ(AnsiToUtf16(c.ansi), units);
    EXPECT_EQ(Utf16ToUtf8(units), c.utf8);
    EXPECT_EQ(Utf16ToAnsi(units), c.ansi);
}

INSTANTIATE_TEST_SUITE_P(Texts, CodePageRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<RoundTripCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "full-width mark" becomes "full_width_mark". Two cases
                             // must not become equal this way, as test names have to be unique.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// The lossy tables below spell out '?' and code page 936 bytes, so they hold only as long as these
// two constants do.
TEST(CodePage, AnsiCodePageIs936)
{
    EXPECT_STREQ(platform::kAnsiCodePage, "CP936");
    EXPECT_EQ(platform::kAnsiDefaultChar, '?');
}

struct OneWayCase {
    const char* name;
    std::string input;
    std::string expected;
};

// UTF-8 that the code page cannot hold whole: every lacking character and every byte that
// starts no valid sequence becomes one '?'.
const OneWayCase kUtf8ToAnsiLossy[] = {
    {"character the code page lacks", "A\xE0\xB8\x81" "B" /* U+0E01 */, "A?B"},
    {"character outside the BMP", "A\xF0\x9F\x98\x80" "B" /* U+1F600 */, "A?B"},
    {"invalid byte", "A\xFF" "B", "A?B"},
    {"stray continuation byte", "\x80" "A", "?A"},
    {"truncated sequence inside", "A\xE6\x89" "B", "A??B"},
    {"truncated sequence at the end", "A\xE6\x89", "A?"},
    {"overlong form", "\xC0\xAF", "??"},
    {"encoded surrogate", "\xED\xA0\x80" "A", "???A"},
    {"replacement character itself", "\xEF\xBF\xBD", "?"},
};

// A cut sequence counts differently by its place: E6 89 before "B" gives two marks, one for each
// byte, but the same two bytes at the end of the text give a single one.
TEST(CodePageLossy, Utf8ToAnsiReplacesWhatItCannotConvert)
{
    for (const OneWayCase& c : kUtf8ToAnsiLossy)
        EXPECT_EQ(Utf8ToAnsi(c.input.c_str()), c.expected) << c.name;
}

// Code-page bytes that form no character become U+FFFD in UTF-8.
const OneWayCase kAnsiToUtf8Lossy[] = {
    {"invalid byte", "A\xFF" "B", "A\xEF\xBF\xBD" "B"},
    {"lead byte at the end", "A\xB4", "A\xEF\xBF\xBD"},
    {"lead byte before a byte that is no trail", "\xB4" "01", "\xEF\xBF\xBD" "01"},
};

// In the last case 0x30, the digit 0, cannot be a trail byte, so only B4 is replaced and "01"
// comes through untouched.
TEST(CodePageLossy, AnsiToUtf8ReplacesInvalidBytes)
{
    for (const OneWayCase& c : kAnsiToUtf8Lossy)
        EXPECT_EQ(AnsiToUtf8(c.input.c_str()), c.expected) << c.name;
}

// These forms take a bare pointer, so the first NUL ends the text and the second character of each
// array is not converted. A null pointer counts as an empty text.
TEST(CodePage, NulTerminatedFormsStopAtTheFirstNul)
{
    const char utf8[] = "\xE6\x89\x93\0\xE5\xBC\x80";
    const char ansi[] = "\xB4\xF2\0\xBF\xAA";
    EXPECT_EQ(Utf8ToAnsi(utf8), "\xB4\xF2");
    EXPECT_EQ(AnsiToUtf8(ansi), "\xE6\x89\x93");
    EXPECT_EQ(Utf8ToAnsi(nullptr), "");
    EXPECT_EQ(AnsiToUtf8(nullptr), "");
}

TEST(CodePage, StringFormsKeepEmbeddedNuls)
{
    // The length is passed because a string made from the literal alone would end at the NUL. It
    // counts A, the NUL and three bytes of one character, 5 in all.
    const std::string utf8("A\0\xE6\x89\x93", 5);
    const std::u16string units(u"A\0\u6253", 3);
    EXPECT_EQ(Utf8ToUtf16(utf8), units);
    EXPECT_EQ(Utf16ToUtf8(units), utf8);
    EXPECT_EQ(Utf16ToAnsi(units), std::string("A\0\xB4\xF2", 4));
}

TEST(CodePage, Utf16HandlesSurrogates)
{
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    // An unpaired surrogate is no character: one replacement, then the rest.
    const std::u16string lowFirst{u'A', char16_t(0xDC00), u'B'};
    const std::u16string highLast{u'A', char16_t(0xD800)};
    EXPECT_EQ(Utf16ToUtf8(lowFirst), "A\xEF\xBF\xBD" "B");
    EXPECT_EQ(Utf16ToUtf8(highLast), "A\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToAnsi(lowFirst), "A?B");
}

TEST(CodePage, InvalidUtf8BecomesReplacementUnits)
{
    EXPECT_EQ(Utf8ToUtf16("A\xFF" "B"), u"A\uFFFDB");
    EXPECT_EQ(AnsiToUtf16("A\xFF" "B"), u"A\uFFFDB");
}

TEST(CodePageStop, EndsBeforeTheFirstBadCharacter)
{
    EXPECT_EQ(Utf16ToAnsi(u"A\u0E01B", OnBadCharacter::Stop), "A");
    EXPECT_EQ(Utf16ToAnsi(u"\u0E01B", OnBadCharacter::Stop), "");
    EXPECT_EQ(Utf16ToAnsi(u"\u6253\U0001F600", OnBadCharacter::Stop), "\xB4\xF2");
    EXPECT_EQ(AnsiToUtf16("A\xB4\xF2\xFF" "B", OnBadCharacter::Stop), u"A\u6253");
    // A lead byte with nothing after it counts as bad as well, so the incomplete character is left
    // out without an error.
    EXPECT_EQ(AnsiToUtf16("A\xB4", OnBadCharacter::Stop), u"A");
    EXPECT_EQ(Utf8ToUtf16("A\xE6\x89", OnBadCharacter::Stop), u"A");
    EXPECT_EQ(Utf16ToUtf8({u'A', char16_t(0xDC00), u'B'}, OnBadCharacter::Stop), "A");
    // Invalid UTF-8 replaced by U+FFFD, which the code page lacks: the text ends there.
    EXPECT_EQ(Utf16ToAnsi(Utf8ToUtf16("AB\xC0\xAF" "C"), OnBadCharacter::Stop), "AB");
}

TEST(CodePage, LongTextConvertsWhole)
{
    // Several thousand characters, well past any internal buffer, Chinese and ASCII mixed so
    // that multi-byte characters straddle every boundary.
    std::string utf8;
    std::string ansi;
    // Every third step adds two Chinese characters, the others a letter and one Chinese character.
    // With "END" this makes 14,003 bytes of UTF-8 and 10,003 of the code page.
    for (int i = 0; i < 3000; ++i) {
        utf8 += (i % 3 == 0) ? "\xE6\x89\x93\xE5\xBC\x80" : "x\xE5\xB7\xA5";
        ansi += (i % 3 == 0) ? "\xB4\xF2\xBF\xAA" : "x\xB9\xA4";
    }
    utf8 += "END";
    ansi += "END";
    EXPECT_EQ(AnsiToUtf8(ansi.c_str()), utf8);
    EXPECT_EQ(Utf8ToAnsi(utf8.c_str()), ansi);
    EXPECT_EQ(Utf16ToUtf8(AnsiToUtf16(ansi)), utf8);

    // Bad bytes spread through a long text are each replaced, none is lost.
    std::string bad;
    for (int i = 0; i < 5000; ++i)
        bad += "\xFF" "a";
    const std::string converted = Utf8ToAnsi(bad.c_str());
    // This must stop the test on a short result, since substr(9994) throws when the text ends
    // before that position.
    ASSERT_EQ(converted.size(), 10000u);
    EXPECT_EQ(converted.substr(0, 6), "?a?a?a");
    EXPECT_EQ(converted.substr(9994), "?a?a?a");
}

}  // namespace
