#pragma once

// The fortune as one text, as both windows give it to the clipboard and to
// assistive tools.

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

} // namespace tamrivex::form
