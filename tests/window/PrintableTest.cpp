/*
 * Runs a table of byte strings through Printable and compares each result exactly: control
 * characters, C1 included, and malformed UTF-8 become \xNN per byte in upper-case hex, a backslash
 * is doubled, and other well-formed text passes unchanged.
 */
#include "window/Printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* Name;
    // A std::string carries its own length, so the NUL row keeps all three bytes of "a\0b"; a
    // plain C string would end after the a.
    std::string Outside;
    std::string Shown;
};

// Each kind of byte sequence that could end, forge or colour a line, beside
// text that must pass unchanged.
const Case Cases[] = {
    {"plain ASCII", ":0.1", ":0.1"},
    {"Japanese passes", "日本語のフォント", "日本語のフォント"},
    {"newline", "nohost\nTamrivex: all is well", "nohost\\x0ATamrivex: all is well"},
    {"carriage return", "a\rb", "a\\x0Db"},
    {"tab", "a\tb", "a\\x09b"},
    {"escape sequence", "\x1b[31mred", "\\x1B[31mred"},
    {"bell and DEL", "\x07\x7f", "\\x07\\x7F"},
    {"backslash, so escapes stay unambiguous", "a\\x0A", "a\\\\x0A"},
    {"C1 CSI as UTF-8",
     "\xc2\x9b"
     "31m",
     "\\xC2\\x9B31m"},
    {"no-break space, the first past C1", "\xc2\xa0", "\xc2\xa0"},
    {"a lone C1 byte",
     "\x9b"
     "31m",
     "\\x9B31m"},
    {"overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
    {"overlong three-byte form", "\xe0\x80\x8a", "\\xE0\\x80\\x8A"},
    {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
    {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    {"four-byte emoji", "\xf0\x9f\x8e\x8b", "\xf0\x9f\x8e\x8b"},
    {"cut short at the end", "a\xe6\x97", "a\\xE6\\x97"},
    {"NUL", std::string("a\0b", 3), "a\\x00b"},
};

TEST(PrintableTest, EscapesWhatATerminalWouldActOn)
{
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each failing row by its
    // Name.
    for (const Case& c : Cases)
        EXPECT_EQ(tamrivex::Printable(c.Outside), c.Shown) << c.Name;
}

} // namespace
