#pragma once

// How a label's text is set in its fixed box, for every toolkit's window:
// Japanese one line per em rounded up to a whole pixel, or further apart
// where the text's ink needs it, so that at least one row of pixels stays
// clear between two lines' ink in every font; lines broken greedily
// by measured advance with the basic kinsoku rules (no line opens with
// closing punctuation or a small kana, none ends with an opening bracket);
// whole lines only, and "…" ending the last line where the text is cut.
// How many lines a box holds, and so what size of font fits, follows from
// those tightest lines alone. What height the box then has to spare for the
// lines it sets goes first to a clear margin at its top and bottom, then to
// leading, up to a line pitch of 1.5 em (what W3C's Requirements for
// Japanese Text Layout give for body text, at their tight end); a margin
// at its sides, one for all of a form's labels, where every label's lines
// stay as many in the narrower width.
// Where not even one line fits the box's height, the first line is still set,
// for the toolkit to cut at the box's bottom edge: a label is never blank.
// Text is UTF-16 in the Basic Multilingual Plane, as all of ours is.

#include <algorithm>
#include <cstddef>
#include <iterator>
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

// The first n characters. (substr would add a bounds check that can throw.)
constexpr std::u16string_view Head(std::u16string_view text, std::size_t n)
{
    return {text.data(), n < text.size() ? n : text.size()};
}

// What ends a line where a text is cut.
constexpr char16_t Ellipsis = u'…';

// (Integer steps, not std::ceil and std::lround: those are not constexpr.)
constexpr int RoundUp(double x)
{
    const int whole = int(x);
    return whole < x ? whole + 1 : whole;
}

// The rows of pixels a text's ink takes above and below its baseline, as
// drawn: a row counts where the ink covers at least half of some pixel in it.
// (A glyph's bounding box would count the faint antialiased fringe too, which
// no reader sees as touching: IPAexGothic's 12 px kanji would take 13 rows,
// two of them under a quarter grey.)
struct InkRows {
    int Above;
    int Below;
};

// A font's vertical measure, in pixels: its em, how far the top of its
// ideographic em box stands above the baseline (OpenType's typographic
// ascender; 0.88 em in the usual Japanese fonts, which a window assumes where
// a font does not say), and the ink of the text being set in it.
constexpr double UsualEmBoxAscent = 0.88;
struct FontEm {
    double Em;
    double EmBoxAscent;
    InkRows Ink; // {0, 0} where a text has none
};

constexpr int SolidPitch(FontEm font) { return RoundUp(font.Em); }
// Lines as close as they may be: an em apart, and a clear row between inks.
constexpr int TightestPitch(FontEm font)
{
    const int clear = font.Ink.Above + font.Ink.Below + 1;
    const int solid = SolidPitch(font);
    return clear > solid ? clear : solid;
}
constexpr int BaselineOffset(FontEm font) { return int(font.EmBoxAscent + 0.5); }
constexpr int LinesThatFit(int boxHeight, FontEm font)
{
    const int whole = boxHeight / TightestPitch(font);
    return whole > 0 ? whole : 1;
}
// The least pitch lines are ever set at: the tightest, with a little of the
// height a box holding as many lines as it can would have to spare (up to a
// fifth of an em).
constexpr int LinePitch(int boxHeight, FontEm font)
{
    const int tightest = TightestPitch(font);
    const int lines = LinesThatFit(boxHeight, font);
    const int spare = (boxHeight - lines * tightest) / lines;
    const int most = SolidPitch(font) / 5;
    return tightest + (spare < 0 ? 0 : spare < most ? spare : most);
}

// IPAexGothic's ink takes an em less a row from 9 to 32 px; Noto Sans CJK JP's a whole em.
static_assert(SolidPitch({12, 10.56, {}}) == 12 && BaselineOffset({12, 10.56, {}}) == 11);
static_assert(LinesThatFit(25, {12, 10.56, {10, 1}}) == 2 &&
              LinesThatFit(25, {13, 11.44, {}}) == 1);
static_assert(LinesThatFit(25, {12, 10.56, {11, 2}}) == 1); // 14 px apart: one line
static_assert(LinesThatFit(25, {26, 22.88, {}}) == 1 && LinesThatFit(49, {16, 14.08, {}}) == 3);
static_assert(LinePitch(25, {10, 8.8, {9, 1}}) == 12 && LinePitch(25, {11, 9.68, {10, 1}}) == 12);
static_assert(LinePitch(25, {12, 10.56, {10, 1}}) == 12 &&
              LinePitch(49, {12, 10.56, {10, 1}}) == 12);
static_assert(LinePitch(25, {26, 22.88, {}}) ==
              26); // one line taller than the box: no room to share

// The clear margin kept between text and its box's edges where the box has
// room for it: 2 px at 96 DPI, scaled with the form.
constexpr int InsetAt96Dpi = 2;
constexpr int Inset(int layoutDpi) { return (InsetAt96Dpi * layoutDpi + 48) / 96; }
static_assert(Inset(96) == 2 && Inset(120) == 3 && Inset(144) == 3 && Inset(192) == 4);

// The line pitch aimed at where a box has room, in ems.
constexpr double AimedPitch = 1.5;

// Where a box's lines go: the first one's baseline from the box's top, and
// the pitch from each baseline to the next.
struct Leading {
    int FirstBaseline;
    int Pitch;
    friend constexpr bool operator==(Leading, Leading) = default;
};

// The lines set, spread over the box's height: never tighter than
// LinePitch, at most 1.5 em apart (or LinePitch, where that is more), the
// margin kept first at the top and bottom; what is left stays below them.
// Lines in a box with too little room for both margins keep to the middle
// of what it has; text taller than its box has its first baseline at the em
// box's ascent, for the toolkit to cut.
constexpr Leading SpreadLines(int lines, int boxHeight, int inset, FontEm font)
{
    const Leading least{BaselineOffset(font), LinePitch(boxHeight, font)};
    // The ink, or the em box for a text that has none.
    const bool inked = font.Ink.Above + font.Ink.Below > 0;
    const int above = inked ? font.Ink.Above : least.FirstBaseline;
    const int below = inked ? font.Ink.Below : SolidPitch(font) - least.FirstBaseline;
    const auto block = [&](int pitch) { return above + (lines - 1) * pitch + below; };
    if (lines < 1 || block(least.Pitch) > boxHeight)
        return least;
    int pitch = least.Pitch;
    if (lines > 1) {
        const int aimed = int(AimedPitch * font.Em);
        const int roomy = (boxHeight - 2 * inset - above - below) / (lines - 1);
        pitch = std::max(least.Pitch, std::min(roomy, aimed));
    }
    const int room = boxHeight - block(pitch);
    const int top = std::min(inset, (room + 1) / 2);
    return {top + above, pitch};
}

// IPAexGothic at 12 px: attributes in two lines 18 px apart, their ink 2 px
// below the box's top; a two-line verdict has 2 px to spare, one above it
// and one below.
static_assert(SpreadLines(2, 49, 2, {12, 10.56, {10, 1}}) == Leading{12, 18});
static_assert(SpreadLines(2, 25, 2, {12, 10.56, {10, 1}}) == Leading{11, 12});
static_assert(SpreadLines(1, 25, 2, {26, 22.88, {24, 2}}) == Leading{23, 27}); // cut at the edge

// How a text breaks into lines of a width, at most maxLines of them.
struct Broken {
    int Lines;
    bool Whole;
};

// Calls emit(std::u16string_view line, bool ellipsis) for each line from
// the top; ellipsis asks for "…" after the line. measure(std::u16string_view)
// gives an advance in pixels.
template <typename Measure, typename Emit>
Broken BreakLines(std::u16string_view text, int width, int maxLines, Measure&& measure, Emit emit)
{
    for (int lines = 0; !text.empty(); ++lines) {
        if (lines == maxLines)
            return {lines, false};
        // The longest head within the width, and at least one character, so
        // it always advances. A head's advance grows with each character, so
        // halving finds what walking would, in a few measures, not one per
        // character (each a shaping of the whole head).
        std::size_t fit = 1, over = text.size() + 1;
        while (over - fit > 1) {
            const std::size_t middle = fit + (over - fit) / 2;
            if (measure(Head(text, middle)) <= width)
                fit = middle;
            else
                over = middle;
        }
        // Kinsoku: pull a forbidden break back; where no allowed break is
        // left, break where the width ends after all.
        auto forbidden = [&](std::size_t at) {
            return at < text.size() && (MayNotStartLine(text[at]) || MayNotEndLine(text[at - 1]));
        };
        std::size_t length = fit;
        while (length > 1 && forbidden(length))
            --length;
        if (forbidden(length))
            length = fit;

        if (lines + 1 == maxLines && length < text.size()) {
            const auto ellipsis = measure(std::u16string_view(&Ellipsis, 1));
            std::u16string_view line = Head(text, length);
            while (!line.empty() && measure(line) + ellipsis > width)
                line.remove_suffix(1);
            emit(line, true);
            return {lines + 1, false};
        }
        emit(Head(text, length), false);
        text.remove_prefix(length);
        if (text.empty())
            return {lines + 1, true};
    }
    return {0, true}; // an empty text
}

// A measure that asks the toolkit about each head of the text once: the
// passes of LayOutText probe much the same heads, and each probe shapes the
// whole head. (A fixed table: nothing is allocated.)
template <typename Measure> class MeasureOnce {
public:
    explicit MeasureOnce(Measure& measure) : measure_(measure) {}
    double operator()(std::u16string_view part)
    {
        for (int i = 0; i < count_; ++i)
            if (known_[i].Data == part.data() && known_[i].Size == part.size())
                return known_[i].Advance;
        const double advance = double(measure_(part));
        if (count_ < int(std::size(known_)))
            known_[count_++] = {part.data(), part.size(), advance};
        return advance;
    }

private:
    struct Known {
        const char16_t* Data;
        std::size_t Size;
        double Advance;
    };
    Measure& measure_;
    Known known_[64]{};
    int count_ = 0;
};

// The side margin a text can keep in its box: the inset, where the text
// set that much narrower at both sides still shows whole in as many lines;
// otherwise none. A form keeps the least of its labels' on all of them, so
// that their lines share one left edge and the margin costs no label a line.
template <typename Measure>
int SideMarginFor(std::u16string_view text, int width, int height, FontEm font, int inset,
                  Measure measure)
{
    if (inset <= 0 || width <= 2 * inset)
        return 0;
    const int maxLines = LinesThatFit(height, font);
    const auto count = [](std::u16string_view, bool) {};
    MeasureOnce<Measure> once(measure);
    const Broken full = BreakLines(text, width, maxLines, once, count);
    if (!full.Whole)
        return 0;
    const Broken narrow = BreakLines(text, width - 2 * inset, maxLines, once, count);
    return narrow.Whole && narrow.Lines == full.Lines ? inset : 0;
}

// Lays text out in a box of the given width and height, calling
// emit(std::u16string_view line, bool ellipsis, int left, int baseline) for
// each line from the top; ellipsis asks for "…" after the line, left and
// baseline place it from the box's top left. inset is the margin kept at the
// top and bottom where the box has room (Inset); side the one kept at the
// left and right, the form's one for all its labels (SideMarginFor).
// measure(std::u16string_view) gives an advance in pixels. Returns whether
// the whole text is shown. Nothing is allocated: native windows draw
// straight from it.
template <typename Measure, typename Emit>
bool LayOutText(std::u16string_view text, int width, int height, FontEm font, int inset, int side,
                Measure measure, Emit emit)
{
    const int maxLines = LinesThatFit(height, font);
    const auto count = [](std::u16string_view, bool) {};
    MeasureOnce<Measure> once(measure);
    const int left = width > 2 * side ? side : 0;
    const Broken set = BreakLines(text, width - 2 * left, maxLines, once, count);
    const Leading leading = SpreadLines(set.Lines, height, inset, font);
    int line = 0;
    return BreakLines(text, width - 2 * left, maxLines, once,
                      [&](std::u16string_view part, bool ellipsis) {
                          emit(part, ellipsis, left,
                               leading.FirstBaseline + line++ * leading.Pitch);
                      })
        .Whole;
}

// Whether the whole text fits the box, in its tightest lines: what the font's
// size is chosen by, whatever leading the box then has room for.
template <typename Measure>
bool FitsWhole(std::u16string_view text, int width, int height, FontEm font, Measure measure)
{
    return BreakLines(text, width, LinesThatFit(height, font), measure,
                      [](std::u16string_view, bool) {})
        .Whole;
}

// The smallest em either label is made to take, at 96 DPI: below it Japanese
// stops being comfortable to read, and a cut text with its tooltip is better.
constexpr int FloorEmAt96Dpi = 10;
constexpr int FloorEm(int dpi) { return (FloorEmAt96Dpi * dpi + 48) / 96; }
static_assert(FloorEm(96) == 10 && FloorEm(120) == 13 && FloorEm(144) == 15 && FloorEm(192) == 20);

// The one em, in whole pixels, that both labels take: the desktop's own,
// made a pixel smaller at a time until fitsAt(em) says every text is whole,
// but not below the floor. A desktop em already below the floor stays.
template <typename FitsAt> constexpr int FittingEm(int desktopEm, int floorEm, FitsAt fitsAt)
{
    int em = desktopEm;
    while (em > floorEm && !fitsAt(em))
        --em;
    return em;
}

static_assert(FittingEm(16, 10, [](int em) { return em <= 12; }) == 12);
static_assert(FittingEm(16, 10, [](int) { return false; }) == 10);
static_assert(FittingEm(9, 10, [](int) { return false; }) == 9);

} // namespace tamrivex::form
