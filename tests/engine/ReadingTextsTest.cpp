/*
 * Holds the engine's verdict and attribute texts to a second copy and to rules that do not depend
 * on that copy. Each test fetches texts through VerdictText and AttributeText, numbered from 1, or
 * walks VerdictTexts and AttributeTexts whole, and decodes them with CodePoints, so positions and
 * lengths count characters rather than UTF-8 bytes. The tests share no mutable state and run in
 * any order. A deliberate rewording has to be made in the expected array too, and in the length
 * table if the character count changes.
 */
#include "engine/ReadingTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

using namespace tamrivex;

namespace {

// Decodes UTF-8, failing the test on a malformed sequence.
std::u32string CodePoints(std::u8string_view text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of bytes that follow; 0x80 to 0xBF cannot start a
        // character and yields -1.
        int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        EXPECT_GE(extra, 0) << "stray continuation byte at " << i;
        EXPECT_LE(i + extra, text.size() - 1) << "truncated sequence at " << i;
        // EXPECT only records a failure, so this return is what stops reads past the end. The
        // caller gets the characters decoded so far.
        if (extra < 0 || i + extra >= text.size())
            return out;
        // The mask keeps the lead's payload bits, and each following byte adds six more. For 吉,
        // bytes E5 90 89: E5 & 0F = 5, then 0x150, then 0x5409.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += c;
        i += 1 + extra;
    }
    return out;
}

// The seventeen texts as the window must show them, kept here apart from the
// engine's copy, so that a change of one character in either fails a test.
constexpr std::u8string_view ExpectedVerdicts[] = {
    u8"大吉　希望は成就します。しかも、望んだ事は質的にも量的にも時間的にも自分が考えていた以上の成果をもたらします。",
    u8"中吉　望みは一応叶います。ただし、やや時間がかかりますし、八割程度で満足と考えておくのが良いでしょう。",
    u8"小吉　望みは一応叶います。ただし、やや時間がかかります。質的にも量的にも十分ではありませんが、納得できる範囲内でしょう。",
    u8"ぎりぎりの吉　始め凶にして後吉。時間的には遅く最低ラインで望みが叶います。ただし、「もたつき」の意味があるので、急ぐような場合は凶です。",
    u8"ぎりぎりの吉　やや凶意を含んでいます。結果は本人の心がけ次第の所があります。",
    u8"中凶です。希望は成就しにくいです。結果が出るまでには時間がかかりますので、それまでに十分対策を練っておきましょう。",
    u8"大凶です。希望は成就しにくいです。結果は自分の予想以上に悪い可能性がありますので、その問題を回避するか、次善策を用意しましょう。",
};
constexpr std::u8string_view ExpectedAttributes[] = {
    u8"数字は１、６。人物は目上の人。方角は東。身体は頭、肝臓。場所は平地。",
    u8"数字は２、７。人物は少女。方角は東南。身体は手足、腰。場所は平地。",
    u8"数字は３、８。人物は美人、派手な人。方角は南。身体は眼、心臓。場所は繁華街。",
    u8"数字は４、９。人物は中年の人、落ち着いた人。方角は南南西。身体は首、胸、耳。場所は静かな所。",
    u8"数字は５、１０。人物は中年の人、旅行者。方角は東北。身体は胴中、背。場所は山。",
    u8"数字は６、１。人物は中年女性。方角は南西。身体は腹部、消化器。場所は平地。",
    u8"数字は７、２。人物は少女、芸人。方角は西。身体は呼吸器。場所は遊興地。",
    u8"数字は８、３。人物は苦労人、警察、紳士。方角は西北。身体は肺。場所は官庁、警察。",
    u8"数字は９、４。人物は浮浪者、料理人。方角は北。身体は耳、腎臓。場所は海。",
    u8"数字は１０、５。人物は老婆、迷いやすい人。方角は東北。身体は胃腸。場所は小川。",
};

// Compares code points, whatever encoding the engine keeps, and names the
// first character that differs.
void ExpectSameText(std::u8string_view actual, std::u8string_view expected, const char* which,
                    int index)
{
    const std::u32string got = CodePoints(actual);
    const std::u32string want = CodePoints(expected);
    if (got == want)
        return;
    // The four-iterator form stops at the shorter string's end. If one text is a prefix of the
    // other, the missing character is reported as U+0.
    const auto [g, w] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    ADD_FAILURE() << which << " text " << index << " differs at character " << (g - got.begin() + 1)
                  << ": U+" << std::hex << std::uppercase << (g == got.end() ? 0u : unsigned(*g))
                  << " where U+" << (w == want.end() ? 0u : unsigned(*w)) << " belongs" << std::dec
                  << "\n  got:  " << std::string(actual.begin(), actual.end())
                  << "\n  want: " << std::string(expected.begin(), expected.end());
}

// Digits U+FF10 to U+FF19 are consecutive, so an offset from '0' carries over: 10 becomes １０, two
// characters.
std::u32string FullWidth(int number)
{
    std::u32string digits;
    for (char d : std::to_string(number))
        digits += char32_t(U'０' + (d - '0'));
    return digits;
}

} // namespace

TEST(ReadingTexts, EveryTextCharacterForCharacter)
{
    // ASSERT ends the test here on a size mismatch, before the loops below index the arrays.
    ASSERT_EQ(VerdictTexts.size(), std::size(ExpectedVerdicts));
    ASSERT_EQ(AttributeTexts.size(), std::size(ExpectedAttributes));
    for (int i = 1; i <= 7; ++i)
        ExpectSameText(VerdictText(i), ExpectedVerdicts[i - 1], "verdict", i);
    for (int i = 1; i <= 10; ++i)
        ExpectSameText(AttributeText(i), ExpectedAttributes[i - 1], "attribute", i);
}

TEST(ReadingTexts, LengthsInCodePoints)
{
    // Literal counts, so a character dropped from both copies alike still fails here.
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
        // U+3000, the ideographic space, is the lowest character allowed; the punctuation 、 and 。
        // follows directly after it.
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
    // Verdicts 4 and 5 share a heading on purpose.
    const std::u32string headings[] = {U"大吉", U"中吉", U"小吉", U"ぎりぎりの吉", U"ぎりぎりの吉"};
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(CodePoints(VerdictText(i)).starts_with(headings[i - 1] + U"\u3000")) << i;
    EXPECT_TRUE(CodePoints(VerdictText(6)).starts_with(U"中凶です\u3002"));
    EXPECT_TRUE(CodePoints(VerdictText(7)).starts_with(U"大凶です\u3002"));
    // These two open with a full sentence instead of a heading, so no ideographic space may occur
    // in them.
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
        // 3 pairs with 8, and 10 with 5. The closing 。 in the check below keeps １ from matching
        // the start of １０.
        int partner = k <= 5 ? k + 5 : k - 5;
        EXPECT_TRUE(text.starts_with(U"数字は" + FullWidth(k) + U"\u3001" + FullWidth(partner) +
                                     U"\u3002"));
        size_t at = 0;
        for (const auto& topic : topics) {
            // Searching from the end of the previous topic makes a misplaced topic come back as
            // npos.
            size_t found = text.find(topic, at);
            ASSERT_NE(found, std::u32string::npos) << "missing or out of order";
            // A topic must open the text or follow a full stop; testing for 0 first avoids reading
            // before the start.
            EXPECT_TRUE(found == 0 || text[found - 1] == U'\u3002');
            at = found + topic.size();
        }
        EXPECT_TRUE(text.ends_with(U'\u3002'));
    }
    // Stems 5 and 10 both have northeast; the repetition is expected.
    EXPECT_NE(CodePoints(AttributeText(5)).find(U"方角は東北。"), std::u32string::npos);
    EXPECT_NE(CodePoints(AttributeText(10)).find(U"方角は東北。"), std::u32string::npos);
}
