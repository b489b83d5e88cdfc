#pragma once

// The seventeen texts a reading can show, stored as UTF-8 exactly as written:
// ideographic space, comma, full stop and corner brackets, and full-width
// digits, never their ASCII look-alikes.

#include <array>
#include <string_view>

namespace tamrivex {

// How far a wish is fulfilled, best first; VerdictTexts[VerdictIndex - 1].
constexpr std::array<std::u8string_view, 7> VerdictTexts{
    u8"大吉　希望は成就します。しかも、望んだ事は質的にも量的にも時間的にも自分が考えていた以上の成果をもたらします。",
    u8"中吉　望みは一応叶います。ただし、やや時間がかかりますし、八割程度で満足と考えておくのが良いでしょう。",
    u8"小吉　望みは一応叶います。ただし、やや時間がかかります。質的にも量的にも十分ではありませんが、納得できる範囲内でしょう。",
    u8"ぎりぎりの吉　始め凶にして後吉。時間的には遅く最低ラインで望みが叶います。ただし、「もたつき」の意味があるので、急ぐような場合は凶です。",
    u8"ぎりぎりの吉　やや凶意を含んでいます。結果は本人の心がけ次第の所があります。",
    u8"中凶です。希望は成就しにくいです。結果が出るまでには時間がかかりますので、それまでに十分対策を練っておきましょう。",
    u8"大凶です。希望は成就しにくいです。結果は自分の予想以上に悪い可能性がありますので、その問題を回避するか、次善策を用意しましょう。",
};

// Lucky numbers, person, direction, body and place of each stem; AttributeTexts[stem - 1].
constexpr std::array<std::u8string_view, 10> AttributeTexts{
    u8"数字は１、６。人物は目上の人。方角は東。身体は頭、肝臓。場所は平地。",
    u8"数字は２、７。人物は少女。方角は東南。身体は手足、腰。場所は平地。",
    u8"数字は３、８。人物は美人、派手な人。方角は南。身体は眼、心臓。場所は繁華街。",
    u8"数字は４、９。人物は中年の人、落ち着いた人。方角は南南西。身体は首、胸、耳。場所は静かな所。",
    u8"数字は５、１０。人物は中年の人、旅行者。方角は東北。身体は胴中、背。場所は山。",
    u8"数字は６、１。人物は中年女性。方角は南西。身体は腹部、消化器。場所は平地。",
    u8"数字は７、２。人物は少女、芸人。方角は西。身体は呼吸器。場所は遊興地。",
    u8"数字は８、３。人物は苦労人、警察、紳士。方角は西北。身体は肺。場所は官庁、警察。",
    u8"数字は９、４。人物は浮浪者、料理人。方角は北。身体は耳、腎臓。場所は海。",
    u8"数字は１０、５。人物は老婆、迷いやすい人。方角は東北。身体は胃腸。場所は小川。",
};

constexpr std::u8string_view VerdictText(int index) { return VerdictTexts[index - 1]; }
constexpr std::u8string_view AttributeText(int index) { return AttributeTexts[index - 1]; }

} // namespace tamrivex
