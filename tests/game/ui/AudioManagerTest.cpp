// Audio switches, effects and music.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/state/TempDataDir.h"
#include "game/ui/AudioManager.h"

namespace {

using engine::AudioSource;
using engine::PlayerPrefs;
using game::AudioManager;

// Wires one AudioManager to three sources but runs no frame, so a test can still store preferences
// before the first Frame() lets the manager start. The temporary directory is declared first, so
// it is built before the world and outlives it.
struct AudioScene {
    testsupport::TempDataDir dir;
    engine::World world;
    AudioManager* audio = nullptr;
    AudioSource* music = nullptr;
    AudioSource* ground = nullptr;
    AudioSource* effects = nullptr;

    AudioScene() {
        world.MakeCurrent();
        engine::GameObject* go = world.CreateGameObject("AudioManager");
        audio = go->AddComponent<AudioManager>();
        // SoundPlay takes a position in this list: 0 is "click", 4 "pick", 6 "trash" and 7
        // "unlock". With eight names, 8 is the first number past the end.
        audio->audioClips = {"click", "a", "b", "c", "pick", "levelUp", "trash", "unlock"};
        music = Source("Music", true);
        ground = Source("Ground", true);
        effects = Source("Effects", false);
        audio->musicAudioSource = music;
        audio->groundAudioSource = ground;
        audio->soundAudioSource = effects;
    }
    // Each source starts with its own name as its clip, so finding "click" on the effects source
    // later proves that SoundPlay replaced it.
    AudioSource* Source(const std::string& name, bool loop) {
        auto* s = world.CreateGameObject(name)->AddComponent<AudioSource>();
        s->clip = name;
        s->loop = loop;
        return s;
    }
    void Frame() { world.Step(1.f / 60.f); }
};

TEST(AudioManager, FreshInstallHasEverythingOnAndPlaysTheMusic) {
    AudioScene s;
    s.Frame();
    EXPECT_TRUE(s.audio->musicFlag);
    EXPECT_TRUE(s.audio->soundFlag);
    EXPECT_TRUE(s.audio->isHaptic);
    EXPECT_TRUE(s.music->isPlaying());
    EXPECT_TRUE(s.ground->isPlaying());
    // The switches are on because no value is stored, and starting up must not write one.
    EXPECT_FALSE(PlayerPrefs::HasKey("Music"));
}

TEST(AudioManager, TheHudsMusicButtonSwitchesMusicAndEffectsTogetherAndStoresTheInverse) {
    AudioScene s;
    s.Frame();
    // The click is played before the switch, so it is heard when switching off.
    s.audio->SoundPlay(0);
    // The stored value is the opposite of the flag: switching off writes 1, switching on writes 0.
    s.audio->MusicSetting();
    s.audio->SoundSetting();
    EXPECT_EQ(s.effects->clip, "click");
    EXPECT_EQ(s.effects->playCount(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
    EXPECT_FALSE(s.music->isPlaying());
    EXPECT_FALSE(s.ground->isPlaying());
    s.audio->SoundPlay(7);
    EXPECT_EQ(s.effects->playCount(), 1);

    s.audio->SoundPlay(0);  // not heard: effects are still off
    s.audio->MusicSetting();
    s.audio->SoundSetting();
    EXPECT_EQ(s.effects->playCount(), 1);
    // The default of -1 tells a stored 0 from a missing key, which a plain GetInt would also read
    // as 0.
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
    EXPECT_TRUE(s.music->isPlaying());

    s.audio->HapticSetting();
    EXPECT_FALSE(s.audio->isHaptic);
    EXPECT_EQ(PlayerPrefs::GetInt("Haptic"), 1);
    s.audio->HapticSetting();
    EXPECT_EQ(PlayerPrefs::GetInt("Haptic", -1), 0);
}

TEST(AudioManager, StoredSwitchesAreReadAtStart) {
    AudioScene s;
    // These are written after the manager was added but before its first frame, which is when it
    // reads them.
    PlayerPrefs::SetInt("Music", 1);
    PlayerPrefs::SetInt("Sound", 1);
    PlayerPrefs::SetInt("Haptic", 0);
    s.Frame();
    EXPECT_FALSE(s.audio->musicFlag);
    EXPECT_FALSE(s.audio->soundFlag);
    EXPECT_TRUE(s.audio->isHaptic);
    EXPECT_FALSE(s.music->isPlaying());
}

TEST(AudioManager, TheLaterEffectCutsOffTheEarlierAndUnknownNumbersPlayNothing) {
    AudioScene s;
    s.Frame();
    s.audio->SoundPlay(4);
    s.audio->SoundPlay(6);
    // Both effects share one source, so "trash" replaces "pick" while the play count still reaches
    // 2.
    EXPECT_EQ(s.effects->clip, "trash");
    EXPECT_EQ(s.effects->playCount(), 2);
    s.audio->SoundPlay(8);
    s.audio->SoundPlay(-1);
    EXPECT_EQ(s.effects->playCount(), 2);
}

TEST(AudioManager, TheFirstManagerStaysTheInstanceWhileItLives) {
    AudioScene s;
    auto* second = s.world.CreateGameObject("Second")->AddComponent<AudioManager>();
    // No frame has run here, so the instance is already claimed when the component is added, and
    // the second manager leaves it alone.
    EXPECT_EQ(AudioManager::instance.get(), s.audio);
    s.world.DestroyImmediate(s.audio->gameObject());
    // The surviving second manager is not promoted. The slot stays empty until a new manager is
    // added and takes it.
    EXPECT_EQ(AudioManager::instance.get(), nullptr);
    auto* third = s.world.CreateGameObject("Third")->AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::instance.get(), third);
    (void)second;
}

}  // namespace
