#pragma once

// How close a text's lines may be is a matter of the lines that meet: the
// ink below every line but the last and above every line but the first.
// The whole text's ink stands in for it (TextLayout.h), and says too much
// where a glyph that reaches further than the rest ends up where no line
// meets it: GDI draws IPAexGothic at 12 px without smoothing, as the font
// asks, and 良's sweep then takes two rows below the baseline where Qt's
// smoothed one takes one, so verdict 2, its 良 in its last line, went to
// one line a pitch and a pixel smaller on Win32 alone.

#include "window/TextLayout.h"

#include <string_view>

namespace tamrivex::form {

// The font's measure with the ink of the lines that meet, where the whole
// text's ink keeps it from showing whole in its box and that ink lets it:
// the lines laid out with it are measured again (they must be the same
// ink), and the first line's ink and the last one's must lie inside the
// box as the lines are spread with its margin (inset). Otherwise the font
// as given. inkOf(std::u16string_view line) gives InkRows as drawn; measure
// is LayOutText's.
template <typename Measure, typename InkOf>
FontEm WithInkOfLinesThatMeet(std::u16string_view text, int width, int height, int inset,
                              FontEm font, Measure measure, InkOf inkOf)
{
    if (FitsWhole(text, width, height, font, measure))
        return font;
    constexpr int MostLines = 16;
    struct Line {
        std::u16string_view Text;
        int Baseline;
    };
    FontEm tried{font.Em, font.EmBoxAscent, {0, 0}}; // first, as close as an em allows
    for (int pass = 0; pass < 2; ++pass) {
        Line lines[MostLines];
        int count = 0;
        const bool whole = LayOutText(text, width, height, tried, inset, 0, measure,
                                      [&](std::u16string_view line, bool, int, int baseline) {
                                          if (count < MostLines)
                                              lines[count] = {line, baseline};
                                          ++count;
                                      });
        if (!whole || count < 2 || count > MostLines)
            return font;
        InkRows first{}, last{}, meet{0, 0};
        for (int k = 0; k < count; ++k) {
            const InkRows ink = inkOf(lines[k].Text);
            if (k == 0)
                first = ink;
            if (k == count - 1)
                last = ink;
            if (k > 0)
                meet.Above = std::max(meet.Above, ink.Above);
            if (k < count - 1)
                meet.Below = std::max(meet.Below, ink.Below);
        }
        if (pass == 1 && meet.Above == tried.Ink.Above && meet.Below == tried.Ink.Below) {
            const bool inside = lines[0].Baseline >= first.Above &&
                                lines[count - 1].Baseline + last.Below <= height;
            return inside ? tried : font;
        }
        tried.Ink = meet;
    }
    return font;
}

} // namespace tamrivex::form
