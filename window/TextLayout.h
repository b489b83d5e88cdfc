#pragma once

// How a label's text is set in its fixed box, for every toolkit's window:
// Japanese one line per em rounded up to a whole pixel, or further apart
// where the text's ink needs it, so that at least one row of pixels stays
// clear between two lines' ink in every font; how many lines a text takes
// as a greedy break by measured advance with the basic kinsoku rules would
// set it, and within those lines, for our own texts, breaks between phrases
// where they fit, else between words, else by character; whole lines only,
// and "…" ending the last line where the text is cut. A comma or full stop
// before an opening bracket stands half an em closer to it, measured so.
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

#include "window/BreakOpportunities.h"
#include "window/Kinsoku.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace tamrivex::form {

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

namespace detail {

// A part of a text from one offset to another. (substr would add a bounds
// check that can throw.)
constexpr std::u16string_view Part(std::u16string_view text, std::size_t from, std::size_t to)
{
    return {text.data() + from, to - from};
}

// The most characters from the start of text within the width, and at least
// one, so a line always advances. A head's advance grows with each
// character, so halving finds what walking would, in a few measures, not
// one per character (each a shaping of the whole head); a last line, the
// whole rest, takes one.
template <typename Measure>
std::size_t MostThatFit(std::u16string_view text, int width, Measure& measure)
{
    if (measure(text) <= width)
        return text.size();
    std::size_t fit = 1, over = text.size();
    while (over - fit > 1) {
        const std::size_t middle = fit + (over - fit) / 2;
        if (measure(Head(text, middle)) <= width)
            fit = middle;
        else
            over = middle;
    }
    return fit;
}

// The length of the line a greedy break by character takes from the start
// of text: the most that fit, a break kinsoku forbids pulled back, and
// where no allowed break is left, made where the width ends after all.
template <typename Measure>
std::size_t GreedyLine(std::u16string_view text, int width, Measure& measure)
{
    const std::size_t fit = MostThatFit(text, width, measure);
    auto forbidden = [&](std::size_t at) { return at < text.size() && !KinsokuAllows(text, at); };
    std::size_t length = fit;
    while (length > 1 && forbidden(length))
        --length;
    return forbidden(length) ? fit : length;
}

// The breaks a line may end at: the table's of at least a kind, or any
// character's (Char) as GreedyLine takes them.
enum class Least { Char, Word, Phrase };

// A text of the table as the caller holds it, and its breaks: lines are
// views of, and measures are of, the caller's characters (which MeasureOnce
// knows from the break by character), not the table's copy.
struct TableText {
    std::u16string_view Text;
    const TextBreaks& Table;
};

// Where the line from `from` ends at its furthest, within the width, at a
// break of at least the kind; the text's end counts as every kind. 0 where
// no such break is within the width. (From the most characters that fit, as
// the break by character finds them: from the same start, the same
// measures.)
template <typename Measure>
std::size_t LineEnd(TableText text, std::size_t from, int width, Least least, Measure& measure)
{
    const std::u16string_view rest = Part(text.Text, from, text.Text.size());
    if (least == Least::Char)
        return from + GreedyLine(rest, width, measure);
    const std::size_t most = from + MostThatFit(rest, width, measure);
    if (most == text.Text.size())
        return most;
    const TextBreaks& table = text.Table;
    std::size_t end = 0;
    for (std::size_t i = 0; i < table.Count && table.Breaks[i].At <= most; ++i)
        if (table.Breaks[i].At > from && int(table.Breaks[i].Kind) >= int(least))
            end = table.Breaks[i].At;
    return end;
}

// Whether the text from `from` can be set in so many lines at breaks of at
// least the kind. (Taking the furthest break each line needs the fewest.)
template <typename Measure>
bool Settable(TableText text, std::size_t from, int lines, int width, Least least, Measure& measure)
{
    for (; from < text.Text.size(); --lines) {
        if (lines == 0)
            return false;
        from = LineEnd(text, from, width, least, measure);
        if (from == 0)
            return false;
    }
    return true;
}

// The text of the table in at most `lines` lines, at the best breaks that
// set it so: between phrases only, where that fits; else between phrases
// and words; else by character too. Each line then ends at the furthest
// break between phrases, else between words, else by character, from which
// the rest can still be set so. Emits the lines and returns how many.
template <typename Measure, typename Emit>
int BreakBetweenPhrases(TableText text, int width, int lines, Measure& measure, Emit& emit)
{
    Least least = Least::Phrase;
    while (least != Least::Char && !Settable(text, 0, lines, width, least, measure))
        least = Least(int(least) - 1);
    const std::size_t length = text.Text.size();
    int count = 0;
    for (std::size_t from = 0; from < length; ++count) {
        std::size_t to = 0;
        for (Least kind = Least::Phrase;; kind = Least(int(kind) - 1)) {
            const std::size_t end = LineEnd(text, from, width, kind, measure);
            if (kind == least ||
                (end != 0 && Settable(text, end, lines - count - 1, width, least, measure))) {
                to = end;
                break;
            }
        }
        if (to <= from) // (only where a measure is not monotonic)
            to = from + GreedyLine(Part(text.Text, from, length), width, measure);
        emit(Part(text.Text, from, to), false);
        from = to;
    }
    return count;
}

} // namespace detail

// How a greedy break by character sets the text: how many lines, and
// whether it is whole in them.
template <typename Measure>
Broken GreedyLines(std::u16string_view text, int width, int maxLines, Measure& measure)
{
    int lines = 0;
    for (; !text.empty() && lines < maxLines; ++lines)
        text.remove_prefix(detail::GreedyLine(text, width, measure));
    return {lines, text.empty()};
}

// Calls emit(std::u16string_view line, bool ellipsis) for each line from
// the top; ellipsis asks for "…" after the line. measure(std::u16string_view)
// gives an advance in pixels. How many lines a text takes, and whether it
// shows whole, is what a greedy break by character gives, as it always did;
// a text of the table (BreakOpportunities.h) shown whole then breaks at its
// best breaks within those lines, which so never cost a line or a pixel.
template <typename Measure, typename Emit>
Broken BreakLines(std::u16string_view text, int width, int maxLines, Measure&& measure, Emit emit)
{
    if (const TextBreaks* table = BreaksOf(text)) {
        const Broken greedy = GreedyLines(text, width, maxLines, measure);
        if (greedy.Whole)
            return {detail::BreakBetweenPhrases({text, *table}, width, greedy.Lines, measure, emit),
                    true};
    }
    for (int line = 0; !text.empty(); ++line) {
        if (line == maxLines)
            return {line, false};
        const std::size_t length = detail::GreedyLine(text, width, measure);
        if (line + 1 == maxLines && length < text.size()) {
            const auto ellipsis = measure(std::u16string_view(&Ellipsis, 1));
            std::u16string_view shown = Head(text, length);
            while (!shown.empty() && measure(shown) + ellipsis > width)
                shown.remove_suffix(1);
            emit(shown, true);
            return {line + 1, false};
        }
        emit(Head(text, length), false);
        text.remove_prefix(length);
        if (text.empty())
            return {line + 1, true};
    }
    return {0, true}; // an empty text
}

// Where a comma or full stop meets an opening bracket (、「 and 。「 in our
// texts), the white between them is half an em, not the whole em that two
// full-width characters' halves would leave (JLREQ's adjacent punctuation):
// what follows the pair is drawn that much further left, and measured so.
constexpr bool TightPair(char16_t before, char16_t after)
{
    return (before == u'、' || before == u'。') && MayNotEndLine(after);
}
// Half the em, in whole pixels: at an odd em the half pixel stays white.
constexpr int PairSqueeze(FontEm font) { return int(font.Em / 2); }
constexpr int TightPairs(std::u16string_view text)
{
    int pairs = 0;
    for (std::size_t i = 1; i < text.size(); ++i)
        pairs += TightPair(text[i - 1], text[i]) ? 1 : 0;
    return pairs;
}
static_assert(TightPairs(u"ただし、「もたつき」の") == 1 && TightPairs(u"、」。「") == 1);
static_assert(PairSqueeze({12, 10.56, {}}) == 6 && PairSqueeze({13, 11.44, {}}) == 6);

// A toolkit's measure, with the pairs inside the part set half an em closer.
template <typename Measure> class PairMeasure {
public:
    PairMeasure(Measure& measure, int squeeze) : measure_(measure), squeeze_(squeeze) {}
    double operator()(std::u16string_view part)
    {
        return double(measure_(part)) - double(squeeze_ * TightPairs(part));
    }

private:
    Measure& measure_;
    int squeeze_;
};

// Calls draw(std::u16string_view run, double x) for the runs of a line that
// a toolkit draws as they come, x from the line's left: the line is cut
// after each pair's comma, and each run after one starts where the toolkit's
// measure of the line up to it ends, less half an em for each pair so far.
template <typename Measure, typename Draw>
void ForEachRun(std::u16string_view line, int squeeze, Measure&& measure, Draw draw)
{
    std::size_t start = 0;
    int pairs = 0;
    for (std::size_t i = 1; i <= line.size(); ++i) {
        if (i < line.size() && !TightPair(line[i - 1], line[i]))
            continue;
        draw(detail::Part(line, start, i),
             start == 0 ? 0.0 : double(measure(Head(line, start))) - double(pairs * squeeze));
        start = i;
        ++pairs;
    }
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
    PairMeasure<Measure> paired(measure, PairSqueeze(font));
    MeasureOnce<PairMeasure<Measure>> once(paired);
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
    PairMeasure<Measure> paired(measure, PairSqueeze(font));
    MeasureOnce<PairMeasure<Measure>> once(paired);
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
    PairMeasure<Measure> paired(measure, PairSqueeze(font));
    return GreedyLines(text, width, LinesThatFit(height, font), paired).Whole;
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
