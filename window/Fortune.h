#pragma once

// What both windows make of a reading besides its two labels: the fortune as
// one text (for the clipboard and for assistive tools), the copy command's
// label, and the line said when there is no reading.

#include <string_view>

namespace tamrivex::form {

// The verdict, a line break (the platform's), the attribute text, written to
// out one UTF-16 unit at a time (a QString's back inserter, a wchar_t buffer).
template <typename Out>
Out WriteFortune(std::u16string_view verdict, std::u16string_view attributes,
                 std::u16string_view newline, Out out)
{
    for (std::u16string_view part : {verdict, newline, attributes})
        for (char16_t unit : part)
            *out++ = unit;
    return out;
}

// The context menu's one item, with its access key, as Japanese desktops write it.
constexpr std::u16string_view CopyCommand = u"コピー(&C)";

// Where the system gives no local time; each platform adds where to look.
constexpr char NoReading[] = "the system gives no local date and time to read the fortune from.";

} // namespace tamrivex::form
