#pragma once

#include <string_view>

namespace tamrivex::form {

// The context menu's one item, with its access key, as Japanese desktops write it.
constexpr std::u16string_view CopyCommand = u"コピー(&C)";

} // namespace tamrivex::form
