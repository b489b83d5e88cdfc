#include "window/win32/Commands.h"

#include "window/CopyCommand.h"
#include "window/win32/FortuneText.h"

#include <windowsx.h>

#include <string_view>

namespace tamrivex::win32 {

void CopyFortune(HWND form, const FormState& state)
{
    const FortuneText whole(state);
    const wchar_t* fortune = whole.Text;
    const int length = whole.Length;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(length + 1) * sizeof(wchar_t));
    if (!memory)
        return;
    auto* copy = static_cast<wchar_t*>(GlobalLock(memory));
    for (int i = 0; i < length; ++i)
        copy[i] = fortune[i];
    copy[length] = L'\0';
    GlobalUnlock(memory);
    if (OpenClipboard(form)) {
        EmptyClipboard();
        if (SetClipboardData(CF_UNICODETEXT, memory))
            memory = nullptr; // the clipboard owns it now
        CloseClipboard();
    }
    if (memory)
        GlobalFree(memory);
}

// One item, made when asked for. From the keyboard (Shift+F10, the Menu
// key) it opens at the labels with its item selected, so Return copies.
void ShowContextMenu(HWND form, const FormState& state, LPARAM at)
{
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (FromKeyboard(at)) {
        RECT label1;
        GetWindowRect(state.Label1, &label1);
        point = {label1.left, (label1.top + label1.bottom) / 2};
        // The menu's own loop takes this Down as its first key: the first item.
        PostMessageW(form, WM_KEYDOWN, VK_DOWN, 0);
    }
    HMENU menu = CreatePopupMenu();
    constexpr UINT CopyCommand = 1;
    wchar_t item[32] = {};
    wchar_t* end = item;
    for (std::u16string_view part : {form::CopyCommand, std::u16string_view(u"\tCtrl+C")})
        for (char16_t unit : part)
            *end++ = wchar_t(unit);
    AppendMenuW(menu, MF_STRING, CopyCommand, item);
    if (TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, form, nullptr) ==
        CopyCommand)
        CopyFortune(form, state);
    DestroyMenu(menu);
}

} // namespace tamrivex::win32
