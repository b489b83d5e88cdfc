#pragma once

#include <string>
#include <string_view>

// The program's texts are all in the Basic Multilingual Plane: widen UTF-8 byte triples.
inline std::u16string Utf16(std::u8string_view text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); i += 3) {
        auto b = [&](size_t k) { return char16_t(static_cast<unsigned char>(text[i + k])); };
        out += char16_t(((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F));
    }
    return out;
}
