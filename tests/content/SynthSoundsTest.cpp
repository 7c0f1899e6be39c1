// The synthesised sounds: one audible clip per sound type under the sound table's names,
// five distinct deaths, and a music track that loops without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "content/SynthSounds.h"
#include "engine/audio/AudioClipRegistry.h"

namespace {

float Peak(const eng::AudioClip& clip) {
    int peak = 0;
    for (int16_t v : clip.Samples()) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return static_cast<float>(peak) / 32768.0f;
}

TEST(SynthSoundsTest, EverySoundTypeHasAnAudibleClickFreeClipUnderItsName) {
    SynthSounds::RegisterAll();
    for (int i = 0; i < kTypeSoundCount; ++i) {
        const auto type = static_cast<TypeSound>(i);
        const eng::AudioClipPtr clip = eng::AudioClipRegistry::Find(std::string(TypeSoundName(type)));
        ASSERT_TRUE(clip) << TypeSoundName(type);
        EXPECT_GT(Peak(*clip), 0.5f) << TypeSoundName(type);
        EXPECT_LT(clip->Length(), 2.5f) << TypeSoundName(type) << " is an effect, not a track";
        EXPECT_EQ(clip->Samples().front(), 0) << TypeSoundName(type);
        EXPECT_EQ(clip->Samples().back(), 0) << TypeSoundName(type) << " ends without a click";
    }
    EXPECT_FALSE(SynthSounds::Make(TypeSound::None));
}

TEST(SynthSoundsTest, TheHitsAndTheDeathsAreAllDifferent) {
    std::set<std::vector<int16_t>> distinct;
    for (TypeSound t :
         {TypeSound::Hit1, TypeSound::Hit2, TypeSound::Hit3, TypeSound::Hit4, TypeSound::Hit5,
          TypeSound::Dead1, TypeSound::Dead2, TypeSound::Dead3, TypeSound::Dead4, TypeSound::Dead5})
        distinct.insert(SynthSounds::Make(t)->Samples());
    EXPECT_EQ(distinct.size(), 10u);
}

TEST(SynthSoundsTest, TheMusicIsWholeBarsAndLoopsWithoutASeam) {
    const eng::AudioClipPtr music = SynthSounds::MakeMusic();
    EXPECT_EQ(music->GetName(), "Bg");
    EXPECT_FLOAT_EQ(music->Length(), 16.0f) << "eight bars at 120 beats per minute";
    const auto& s = music->Samples();
    // The jump from the last sample back to the first is no bigger than a step inside the track.
    int largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    EXPECT_GT(Peak(*music), 0.5f);
}

} // namespace
