#pragma once

// Fits Japanese text into a fixed box, for toolkits that have no line breaker
// of their own: greedy lines by measured width, with the basic kinsoku rules
// (no line opens with closing punctuation or a small kana, none ends with an
// opening bracket), whole lines only, and "…" on the last line when the text
// is cut. Text is UTF-16 in the Basic Multilingual Plane, as all of ours is.

#include <string_view>

namespace tamrivex::form {

constexpr bool MayNotStartLine(char16_t c)
{
    return std::u16string_view(u"、。，．・：；？！ー」』）〕］｝〉》】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ")
               .find(c) != std::u16string_view::npos;
}

constexpr bool MayNotEndLine(char16_t c)
{
    return std::u16string_view(u"「『（〔［｛〈《【").find(c) != std::u16string_view::npos;
}

// Lays text out in at most maxLines lines of the given width, calling
// emit(std::u16string_view line, bool ellipsis) for each line from the top;
// ellipsis asks for "…" after the line, where the text is cut. Returns
// whether the whole text fits. measure(std::u16string_view) gives a width in
// the box's units. Nothing is allocated: native windows draw straight from it.
// The first n characters. (substr would add a bounds check that can throw.)
constexpr std::u16string_view Head(std::u16string_view text, size_t n)
{
    return {text.data(), n < text.size() ? n : text.size()};
}

template <typename Measure, typename Emit>
bool FitText(std::u16string_view text, int width, int maxLines, Measure measure, Emit emit)
{
    for (int lines = 0; !text.empty(); ++lines) {
        if (lines == maxLines)
            return false;
        size_t fit = 1; // at least one character per line, so it always advances
        while (fit < text.size() && measure(Head(text, fit + 1)) <= width)
            ++fit;
        // Kinsoku: pull a forbidden break back; where no allowed break is
        // left, break where the width ends after all.
        auto forbidden = [&](size_t at) {
            return at < text.size() && (MayNotStartLine(text[at]) || MayNotEndLine(text[at - 1]));
        };
        size_t length = fit;
        while (length > 1 && forbidden(length))
            --length;
        if (forbidden(length))
            length = fit;

        if (lines + 1 == maxLines && length < text.size()) {
            const int ellipsis = measure(u"…");
            std::u16string_view line = Head(text, length);
            while (!line.empty() && measure(line) + ellipsis > width)
                line.remove_suffix(1);
            emit(line, true);
            return false;
        }
        emit(Head(text, length), false);
        text.remove_prefix(length);
    }
    return true;
}

} // namespace tamrivex::form
