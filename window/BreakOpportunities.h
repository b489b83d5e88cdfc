#pragma once

// Where each of the program's seventeen texts may break between lines, as a
// Japanese editor would break them: between phrases (文節) first, and between
// words inside a phrase where no set broken between phrases fits. Each text
// is a constant, so where it may break is a property of the text, written
// out once here and checked against the engine's texts when this compiles.
//
// In the marked texts below "|" stands between two phrases and "/" between
// two words inside one; neither character occurs in any text. A heading
// word ("ぎりぎりの吉") counts as one phrase, and so does a noun compound
// with its particle ("心がけ次第の", "予想以上に"); a verb's auxiliary
// after て stands apart ("考えて|いた", "練って|おきましょう"), as school
// grammar has it.

#include "engine/ReadingTexts.h"
#include "window/Kinsoku.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace tamrivex::form {

enum class BreakKind : unsigned char { Word = 1, Phrase = 2 };

struct BreakOpportunity {
    unsigned char At; // the break stands before the character at this offset
    BreakKind Kind;
};

// Room for the longest text (68 characters) and its breaks.
constexpr std::size_t MaxBrokenText = 72;

struct TextBreaks {
    char16_t Text[MaxBrokenText]{};
    std::size_t Length = 0;
    BreakOpportunity Breaks[MaxBrokenText]{};
    std::size_t Count = 0;
    bool Malformed = false; // a mark at an end, two marks together, or too long

    constexpr std::u16string_view View() const { return {Text, Length}; }
};

namespace detail {

// One character of UTF-8 (our texts are all in the Basic Multilingual
// Plane: three bytes at most), advancing at.
constexpr char16_t DecodeUtf8(std::u8string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return char16_t(i < text.size() ? text[i] : 0); };
    const char16_t lead = byte(at);
    if (lead < 0x80) {
        at += 1;
        return lead;
    }
    if (lead < 0xE0) {
        const char16_t c = char16_t(((lead & 0x1F) << 6) | (byte(at + 1) & 0x3F));
        at += 2;
        return c;
    }
    const char16_t c =
        char16_t(((lead & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F));
    at += 3;
    return c;
}

constexpr TextBreaks Marked(std::u8string_view marked)
{
    TextBreaks breaks;
    bool afterMark = true; // no mark before the first character
    for (std::size_t at = 0; at < marked.size();) {
        const char16_t c = DecodeUtf8(marked, at);
        if (c == u'|' || c == u'/') {
            if (afterMark || breaks.Count == MaxBrokenText)
                breaks.Malformed = true;
            else
                breaks.Breaks[breaks.Count++] = {(unsigned char)breaks.Length,
                                                 c == u'|' ? BreakKind::Phrase : BreakKind::Word};
            afterMark = true;
            continue;
        }
        if (breaks.Length == MaxBrokenText) {
            breaks.Malformed = true;
            break;
        }
        breaks.Text[breaks.Length++] = c;
        afterMark = false;
    }
    if (afterMark) // a mark after the last character, or no text
        breaks.Malformed = true;
    return breaks;
}

constexpr bool SameText(std::u16string_view text, std::u8string_view utf8)
{
    std::size_t i = 0;
    for (std::size_t at = 0; at < utf8.size(); ++i)
        if (i == text.size() || text[i] != DecodeUtf8(utf8, at))
            return false;
    return i == text.size();
}

} // namespace detail

// Verdicts 1 to 7, then attributes 1 to 10.
constexpr std::array<TextBreaks, 17> TextBreakTable{
    detail::Marked(u8"大吉　|希望/は|成就/します。|しかも、|望んだ|事/は|質的/にも|量的/にも|"
                   u8"時間的/にも|自分/が|考えて|いた|以上/の|成果/を|もたらし/ます。"),
    detail::Marked(u8"中吉　|望み/は|一応|叶い/ます。|ただし、|やや|時間/が|かかり/ますし、|"
                   u8"八割/程度/で|満足/と|考えて|おく/のが|良い/でしょう。"),
    detail::Marked(u8"小吉　|望み/は|一応|叶い/ます。|ただし、|やや|時間/が|かかり/ます。|"
                   u8"質的/にも|量的/にも|十分/では|ありません/が、|納得|できる|範囲内/でしょう。"),
    detail::Marked(u8"ぎりぎりの/吉　|始め|凶/にして|後吉。|時間的/には|遅く|最低/ライン/で|"
                   u8"望み/が|叶い/ます。|ただし、|「もたつき」/の|意味/が|ある/ので、|急ぐ/ような|"
                   u8"場合/は|凶/です。"),
    detail::Marked(u8"ぎりぎりの/吉　|やや|凶意/を|含んで|います。|結果/は|本人/の|心がけ/次第/の|"
                   u8"所/が|あり/ます。"),
    detail::Marked(u8"中凶/です。|希望/は|成就/しにくい/です。|結果/が|出る/までには|時間/が|"
                   u8"かかり/ますので、|それ/までに|十分|対策/を|練って|おき/ましょう。"),
    detail::Marked(
        u8"大凶/です。|希望/は|成就/しにくい/です。|結果/は|自分/の|予想/以上/に|悪い|"
        u8"可能性/が|あり/ますので、|その|問題/を|回避/するか、|次善策/を|用意/しましょう。"),
    detail::Marked(u8"数字/は|１、|６。|人物/は|目上の|人。|方角/は|東。|身体/は|頭、|肝臓。|"
                   u8"場所/は|平地。"),
    detail::Marked(u8"数字/は|２、|７。|人物/は|少女。|方角/は|東南。|身体/は|手足、|腰。|"
                   u8"場所/は|平地。"),
    detail::Marked(
        u8"数字/は|３、|８。|人物/は|美人、|派手/な|人。|方角/は|南。|身体/は|眼、|心臓。|"
        u8"場所/は|繁華街。"),
    detail::Marked(u8"数字/は|４、|９。|人物/は|中年/の|人、|落ち着いた|人。|方角/は|南南西。|"
                   u8"身体/は|首、|胸、|耳。|場所/は|静か/な|所。"),
    detail::Marked(u8"数字/は|５、|１０。|人物/は|中年/の|人、|旅行者。|方角/は|東北。|身体/は|"
                   u8"胴中、|背。|場所/は|山。"),
    detail::Marked(u8"数字/は|６、|１。|人物/は|中年/女性。|方角/は|南西。|身体/は|腹部、|消化器。|"
                   u8"場所/は|平地。"),
    detail::Marked(u8"数字/は|７、|２。|人物/は|少女、|芸人。|方角/は|西。|身体/は|呼吸器。|"
                   u8"場所/は|遊興地。"),
    detail::Marked(u8"数字/は|８、|３。|人物/は|苦労人、|警察、|紳士。|方角/は|西北。|身体/は|肺。|"
                   u8"場所/は|官庁、|警察。"),
    detail::Marked(u8"数字/は|９、|４。|人物/は|浮浪者、|料理人。|方角/は|北。|身体/は|耳、|腎臓。|"
                   u8"場所/は|海。"),
    detail::Marked(u8"数字/は|１０、|５。|人物/は|老婆、|迷い/やすい|人。|方角/は|東北。|身体/は|"
                   u8"胃腸。|場所/は|小川。"),
};

// The table's breaks of a text, or none for a text not in it (the English
// lines shown where no Japanese font is found).
constexpr const TextBreaks* BreaksOf(std::u16string_view text)
{
    for (const TextBreaks& breaks : TextBreakTable)
        if (breaks.View() == text)
            return &breaks;
    return nullptr;
}

namespace detail {

// Each text is the engine's, character for character, its marks well formed,
// its breaks inside it and ascending, none where kinsoku forbids a break.
constexpr bool Sound(const TextBreaks& breaks, std::u8string_view engineText)
{
    if (breaks.Malformed || !SameText(breaks.View(), engineText))
        return false;
    std::size_t previous = 0;
    for (std::size_t i = 0; i < breaks.Count; ++i) {
        const std::size_t at = breaks.Breaks[i].At;
        if (at <= previous || at >= breaks.Length || !KinsokuAllows(breaks.View(), at))
            return false;
        previous = at;
    }
    return true;
}

// Every text of the engine has its entry, in the engine's order.
constexpr bool AllSound()
{
    for (std::size_t i = 0; i < TextBreakTable.size(); ++i)
        if (!Sound(TextBreakTable[i], i < 7 ? VerdictTexts[i] : AttributeTexts[i - 7]))
            return false;
    return true;
}

} // namespace detail

static_assert(TextBreakTable.size() == VerdictTexts.size() + AttributeTexts.size(),
              "a table entry for each text");
static_assert(detail::AllSound(), "each entry is its text, broken where kinsoku allows");
static_assert(detail::Marked(u8"あ|い").Count == 1 && detail::Marked(u8"あ|い").Breaks[0].At == 1);
static_assert(detail::Marked(u8"あ||い").Malformed && detail::Marked(u8"|あ").Malformed &&
              detail::Marked(u8"あ/").Malformed);
static_assert(!detail::Sound(detail::Marked(u8"あ|。"), u8"あ。")); // kinsoku
static_assert(!detail::Sound(detail::Marked(u8"あ|い"), u8"あう")); // not the text

} // namespace tamrivex::form
