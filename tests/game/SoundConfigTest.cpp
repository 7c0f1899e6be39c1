/*
 * Checks how a sound type is resolved to a clip name through small tables built in memory. A
 * lookup goes through a cache made from the list, falls back to the Button entry, and gives null
 * with an error line when that is missing too.
 */
#include "game/SoundConfig.h"

#include <gtest/gtest.h>

#include "game/GameTestSupport.h"

namespace {

// Entries keep the order given, which matters for repeated types and for access by index.
SoundConfig Table(std::initializer_list<std::pair<const char*, TypeSound>> entries) {
    SoundConfig config;
    for (const auto& [clip, type] : entries) config.listSfx.emplace_back(clip, type);
    return config;
}

TEST(SoundConfigTest, ASoundMissingFromTheTablePlaysTheButtonClip) {
    SoundConfig config =
        Table({{"click", TypeSound::Button}, {"thud", TypeSound::Hit1}, {"crash", TypeSound::BattleEnd}});
    ASSERT_NE(config.GetAudio(TypeSound::Hit1), nullptr);
    EXPECT_EQ(*config.GetAudio(TypeSound::Hit1), "thud");
    EXPECT_EQ(*config.GetAudio(TypeSound::BattleEnd), "crash");
    EXPECT_EQ(*config.GetAudio(TypeSound::Hit3), "click");
    EXPECT_EQ(*config.GetAudio(TypeSound::None), "click");
}

TEST(SoundConfigTest, WithoutAButtonEntryTheLookupFails) {
    SoundConfig config = Table({{"thud", TypeSound::Hit1}});
    // Must exist before the failing lookup, since it collects lines only while alive.
    gametest::LogCapture log;
    EXPECT_EQ(config.GetAudio(TypeSound::Hit2), nullptr);
    EXPECT_TRUE(gametest::LogCapture::Has(log.errors, {"Hit2", "Button"}));
    EXPECT_EQ(*config.GetAudio(TypeSound::Hit1), "thud");
}

TEST(SoundConfigTest, TheTableIsBuiltOnceUntilTheCacheIsReset) {
    SoundConfig config =
        Table({{"click", TypeSound::Button}, {"first", TypeSound::Dead1}, {"second", TypeSound::Dead1}});
    EXPECT_EQ(*config.GetAudio(TypeSound::Dead1), "first") << "a repeated type keeps its first entry";
    // Index 1 is the first of the two Dead1 entries, so after the reset its new name wins over
    // "second".
    config.listSfx[1].Audioclip("changed");
    EXPECT_EQ(*config.GetAudio(TypeSound::Dead1), "first") << "the cache is built on the first lookup";
    config.ResetCache();
    EXPECT_EQ(*config.GetAudio(TypeSound::Dead1), "changed");
    SoundConfig empty;
    empty.ResetCache(); // no cache yet: nothing happens
}

} // namespace
