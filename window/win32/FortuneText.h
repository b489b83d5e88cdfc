#pragma once

#include "window/Fortune.h"
#include "window/win32/FormState.h"

namespace tamrivex::win32 {

// The fortune as the clipboard and assistive tools take it: the verdict, a
// line break, the attribute text.
struct FortuneText {
    wchar_t Text[2 * MaxTextLength + 3];
    int Length;
    explicit FortuneText(const FormState& state)
    {
        wchar_t verdict[MaxTextLength + 1], attributes[MaxTextLength + 1];
        const wchar_t* end = form::WriteFortune(TextOf(state.Label1, verdict),
                                                TextOf(state.Label2, attributes), u"\r\n", Text);
        Length = int(end - Text);
        Text[Length] = L'\0';
    }
};

} // namespace tamrivex::win32
