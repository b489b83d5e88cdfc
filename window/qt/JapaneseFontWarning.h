#pragma once

namespace tamrivex {

// Where no font can show the texts, says why on standard error (in English,
// then Japanese) and returns false.
bool WarnWithoutJapaneseFont();

} // namespace tamrivex
