#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tamrivex {

// Text from outside (an environment value, an X server's reason) as it may
// reach a terminal: each control character (C0, DEL, C1) and each byte that
// is no part of well-formed UTF-8 written as \xNN, the backslash as \\, so
// that no such text can end a line early, forge another or move the cursor.
inline std::string Printable(std::string_view text)
{
    std::string out;
    const auto escape = [&out](unsigned char byte) {
        char code[5];
        std::snprintf(code, sizeof code, "\\x%02X", byte);
        out += code;
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        if (lead < 0x80) {
            if (lead < 0x20 || lead == 0x7F)
                escape(lead);
            else
                out += char(lead);
            ++i;
            continue;
        }
        // The sequence's length and code point, refusing overlong forms,
        // surrogates and values past U+10FFFF.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        char32_t point = length == 4 ? lead & 0x07u : length == 3 ? lead & 0x0Fu : lead & 0x1Fu;
        bool wellFormed = length != 0 && lead <= 0xF4 && i + length <= text.size();
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            wellFormed = (next & 0xC0) == 0x80;
            point = point << 6 | (next & 0x3Fu);
        }
        wellFormed = wellFormed && !(length == 3 && point < 0x800) &&
                     !(length == 4 && point < 0x10000) && point <= 0x10FFFF &&
                     !(point >= 0xD800 && point <= 0xDFFF);
        if (!wellFormed) {
            escape(lead);
            ++i;
            continue;
        }
        if (point < 0xA0) // C1 controls, such as U+009B (CSI)
            for (std::size_t k = 0; k < length; ++k)
                escape(static_cast<unsigned char>(text[i + k]));
        else
            out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace tamrivex
