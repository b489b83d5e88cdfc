#pragma once

// The basic kinsoku rules: no line opens with closing punctuation or a small
// kana, none ends with an opening bracket.

#include <string_view>

namespace tamrivex::form {

constexpr bool MayNotStartLine(char16_t c)
{
    return std::u16string_view(
               u"、。，．・：；？！ー」』）〕］｝〉》】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ")
               .find(c) != std::u16string_view::npos;
}

constexpr bool MayNotEndLine(char16_t c)
{
    return std::u16string_view(u"「『（〔［｛〈《【").find(c) != std::u16string_view::npos;
}

// Whether a line may break before text[at] (0 < at < text.size()).
constexpr bool KinsokuAllows(std::u16string_view text, std::size_t at)
{
    return !MayNotStartLine(text[at]) && !MayNotEndLine(text[at - 1]);
}

} // namespace tamrivex::form
