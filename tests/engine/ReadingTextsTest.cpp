#include "engine/ReadingTexts.h"

#include <gtest/gtest.h>

#include <string>

using namespace tamrivex;

namespace {

// Decodes UTF-8, failing the test on a malformed sequence.
std::u32string CodePoints(std::u8string_view text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        EXPECT_GE(extra, 0) << "stray continuation byte at " << i;
        EXPECT_LE(i + extra, text.size() - 1) << "truncated sequence at " << i;
        if (extra < 0 || i + extra >= text.size())
            return out;
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += c;
        i += 1 + extra;
    }
    return out;
}

std::u32string FullWidth(int number)
{
    std::u32string digits;
    for (char d : std::to_string(number))
        digits += char32_t(U'０' + (d - '0'));
    return digits;
}

} // namespace

TEST(ReadingTexts, LengthsInCodePoints)
{
    constexpr size_t verdictLengths[] = {55, 51, 60, 68, 38, 57, 64};
    constexpr size_t attributeLengths[] = {34, 33, 38, 46, 39, 37, 35, 40, 36, 39};
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(CodePoints(VerdictText(i)).size(), verdictLengths[i - 1]) << "verdict " << i;
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(CodePoints(AttributeText(i)).size(), attributeLengths[i - 1])
            << "attribute " << i;
}

// Every character is a Japanese or full-width one; an ASCII space, comma,
// bracket or digit would be a look-alike.
TEST(ReadingTexts, NoAsciiLookAlikes)
{
    auto check = [](std::u8string_view text) {
        for (char32_t c : CodePoints(text))
            EXPECT_GE(c, U'\u3000') << "U+" << std::hex << unsigned(c);
    };
    for (auto text : VerdictTexts)
        check(text);
    for (auto text : AttributeTexts)
        check(text);
}

TEST(ReadingTexts, VerdictHeadings)
{
    const std::u32string headings[] = {U"大吉", U"中吉", U"小吉", U"ぎりぎりの吉", U"ぎりぎりの吉"};
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(CodePoints(VerdictText(i)).starts_with(headings[i - 1] + U"\u3000")) << i;
    EXPECT_TRUE(CodePoints(VerdictText(6)).starts_with(U"中凶です\u3002"));
    EXPECT_TRUE(CodePoints(VerdictText(7)).starts_with(U"大凶です\u3002"));
    for (int i = 6; i <= 7; ++i)
        EXPECT_EQ(CodePoints(VerdictText(i)).find(U'\u3000'), std::u32string::npos) << i;

    EXPECT_NE(CodePoints(VerdictText(4)).find(U"\u300Cもたつき\u300D"), std::u32string::npos);
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(CodePoints(VerdictText(i)).ends_with(U'\u3002')) << i;
}

// Five sentences in a fixed order; stem k's lucky numbers are k and its partner five apart.
TEST(ReadingTexts, AttributeSentences)
{
    const std::u32string topics[] = {U"数字は", U"人物は", U"方角は", U"身体は", U"場所は"};
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        std::u32string text = CodePoints(AttributeText(k));
        int partner = k <= 5 ? k + 5 : k - 5;
        EXPECT_TRUE(text.starts_with(U"数字は" + FullWidth(k) + U"\u3001" + FullWidth(partner) +
                                     U"\u3002"));
        size_t at = 0;
        for (const auto& topic : topics) {
            size_t found = text.find(topic, at);
            ASSERT_NE(found, std::u32string::npos) << "missing or out of order";
            EXPECT_TRUE(found == 0 || text[found - 1] == U'\u3002');
            at = found + topic.size();
        }
        EXPECT_TRUE(text.ends_with(U'\u3002'));
    }
    EXPECT_NE(CodePoints(AttributeText(5)).find(U"方角は東北。"), std::u32string::npos);
    EXPECT_NE(CodePoints(AttributeText(10)).find(U"方角は東北。"), std::u32string::npos);
}
