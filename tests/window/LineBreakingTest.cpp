#include "engine/ReadingTexts.h"
#include "window/LineBreaking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tamrivex::form;

namespace {

// Every character one unit wide: widths count characters.
int Monospace(std::u16string_view text) { return int(text.size()); }

struct FittedText {
    std::vector<std::u16string> Lines;
    bool Fits;
};

FittedText Fit(std::u16string_view text, int width, int maxLines)
{
    FittedText fitted;
    fitted.Fits = FitText(text, width, maxLines, Monospace, [&](std::u16string_view line, bool ellipsis) {
        fitted.Lines.emplace_back(line);
        if (ellipsis)
            fitted.Lines.back() += u"…";
    });
    return fitted;
}

std::u16string Join(const std::vector<std::u16string>& lines)
{
    std::u16string all;
    for (const auto& line : lines)
        all += line;
    return all;
}

// The program's texts are all in the Basic Multilingual Plane: widen UTF-8 byte triples.
std::u16string Utf16(std::u8string_view text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        auto b = [&](size_t k) { return char16_t(static_cast<unsigned char>(text[i + k])); };
        out += char16_t(((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F));
        i += 3;
    }
    return out;
}

} // namespace

TEST(LineBreaking, FitsWholeTextInLinesOfTheWidth)
{
    FittedText fitted = Fit(u"あいうえおかきくけこさし", 5, 3);
    EXPECT_TRUE(fitted.Fits);
    EXPECT_EQ(fitted.Lines, (std::vector<std::u16string>{u"あいうえお", u"かきくけこ", u"さし"}));
}

TEST(LineBreaking, KinsokuRules)
{
    struct Case {
        std::u16string_view text;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        // "。" may not open a line: the break moves back one.
        {u"あいうえお。かき", {u"あいうえ", u"お。かき"}},
        // Neither may a small kana.
        {u"あいうえおょかき", {u"あいうえ", u"おょかき"}},
        // "「" may not close one.
        {u"あいうえ「かき」", {u"あいうえ", u"「かき」"}},
        // A run that cannot be broken at all still advances.
        {u"あ。。。。。。", {u"あ。。。。", u"。。"}},
    };
    for (const Case& c : cases) {
        FittedText fitted = Fit(c.text, 5, 10);
        EXPECT_EQ(fitted.Lines, c.lines);
        EXPECT_TRUE(fitted.Fits);
    }
}

TEST(LineBreaking, CutTextEndsItsLastWholeLineWithAnEllipsis)
{
    FittedText fitted = Fit(u"あいうえおかきくけこさし", 5, 2);
    EXPECT_FALSE(fitted.Fits);
    EXPECT_EQ(fitted.Lines, (std::vector<std::u16string>{u"あいうえお", u"かきくけ…"}));

    FittedText none = Fit(u"あいう", 5, 0);
    EXPECT_FALSE(none.Fits);
    EXPECT_TRUE(none.Lines.empty());
}

// Every text of the program at a box of 27 characters: in two lines, either
// whole or cut with the ellipsis inside the width, never out of order.
TEST(LineBreaking, ProgramTexts)
{
    std::vector<std::u8string_view> texts(tamrivex::VerdictTexts.begin(),
                                          tamrivex::VerdictTexts.end());
    texts.insert(texts.end(), tamrivex::AttributeTexts.begin(), tamrivex::AttributeTexts.end());
    for (std::u8string_view utf8 : texts) {
        std::u16string text = Utf16(utf8);
        FittedText fitted = Fit(text, 27, 2);
        ASSERT_LE(fitted.Lines.size(), 2u);
        for (const auto& line : fitted.Lines) {
            EXPECT_LE(line.size(), 27u);
            EXPECT_FALSE(MayNotStartLine(line.front()));
            EXPECT_FALSE(MayNotEndLine(line.back()));
        }
        std::u16string shown = Join(fitted.Lines);
        if (!fitted.Fits) {
            ASSERT_EQ(shown.back(), u'…');
            shown.pop_back();
            EXPECT_EQ(text.substr(0, shown.size()), shown);
        } else {
            EXPECT_EQ(shown, text);
        }
    }
}
