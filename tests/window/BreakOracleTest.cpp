// The table of breaks against ICU's Japanese breakers, as oracles that are
// not our own judgement: every break must be one of the line breaker's
// opportunities, and none may fall inside a word of the word breaker,
// except where its dictionary is wrong, listed below with the reason.

#include "window/BreakOpportunities.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace tamrivex::form;

namespace {

// Where ICU's word dictionary joins what are two words.
struct DictionaryWrong {
    std::size_t Text; // 0-based in TextBreakTable
    std::size_t At;
    const char* Why;
};
const DictionaryWrong Wrong[] = {
    {0, 40,
     "考えて|いた: ICU reads \"てい\" as one word, the particle て and the verb い(る) run "
     "together; いた stands apart as the auxiliary verb of 考えて"},
};

std::unique_ptr<icu::BreakIterator> Japanese(bool words)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale ja("ja");
    std::unique_ptr<icu::BreakIterator> breaker(
        words ? icu::BreakIterator::createWordInstance(ja, status)
              : icu::BreakIterator::createLineInstance(ja, status));
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return breaker;
}

icu::UnicodeString ToIcu(std::u16string_view text)
{
    return icu::UnicodeString(text.data(), int32_t(text.size()));
}

std::string Around(const TextBreaks& table, std::size_t at)
{
    const std::u16string_view text = table.View();
    const std::size_t from = at < 4 ? 0 : at - 4;
    std::string out;
    ToIcu(text.substr(from, at - from)).toUTF8String(out);
    out += "|";
    ToIcu(text.substr(at, 4)).toUTF8String(out);
    return out;
}

const DictionaryWrong* Listed(std::size_t text, std::size_t at)
{
    for (const DictionaryWrong& wrong : Wrong)
        if (wrong.Text == text && wrong.At == at)
            return &wrong;
    return nullptr;
}

} // namespace

TEST(BreakOracle, EveryBreakIsALineBreakOpportunity)
{
    const auto lines = Japanese(false);
    ASSERT_TRUE(lines);
    for (std::size_t i = 0; i < TextBreakTable.size(); ++i) {
        const TextBreaks& table = TextBreakTable[i];
        const icu::UnicodeString text = ToIcu(table.View());
        lines->setText(text);
        for (std::size_t k = 0; k < table.Count; ++k)
            EXPECT_TRUE(lines->isBoundary(int32_t(table.Breaks[k].At)))
                << "text " << i + 1 << ": " << Around(table, table.Breaks[k].At);
    }
}

TEST(BreakOracle, NoBreakInsideAWord)
{
    const auto words = Japanese(true);
    ASSERT_TRUE(words);
    for (std::size_t i = 0; i < TextBreakTable.size(); ++i) {
        const TextBreaks& table = TextBreakTable[i];
        const icu::UnicodeString text = ToIcu(table.View());
        words->setText(text);
        for (std::size_t k = 0; k < table.Count; ++k) {
            const std::size_t at = table.Breaks[k].At;
            const bool boundary = words->isBoundary(int32_t(at));
            // A listed place must still be one where ICU disagrees, or the
            // list would hide nothing and say something untrue.
            if (Listed(i, at))
                EXPECT_FALSE(boundary) << "listed, yet ICU agrees: " << Around(table, at);
            else
                EXPECT_TRUE(boundary) << "text " << i + 1 << ": inside an ICU word at " << at
                                      << ": " << Around(table, at);
        }
    }
    for (const DictionaryWrong& wrong : Wrong) {
        ASSERT_LT(wrong.Text, TextBreakTable.size());
        const TextBreaks& table = TextBreakTable[wrong.Text];
        EXPECT_TRUE(std::any_of(table.Breaks, table.Breaks + table.Count,
                                [&](BreakOpportunity b) { return b.At == wrong.At; }))
            << "listed, but not a break of the table: " << wrong.Why;
    }
}
