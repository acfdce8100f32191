/*
 * Runs audio sources in a small world and checks the voices that Collect reports for them. Each
 * test sets up its sources, gives the bridge its clip lengths, steps the world and collects into a
 * vector that is cleared before reuse, then looks at the voices by sound name or index. Start
 * counts tell a restart from a clip that simply went on. The listener's volume and pause are
 * static and outlive a test's world, so the tests set or restore them around their checks.
 */
#include <gtest/gtest.h>

#include "app/desktop/core/AudioBridge.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// The result points into the vector, so it is dead after the next clear and Collect; nullptr means
// no voice has that sound.
const desktop::Voice* Find(const std::vector<desktop::Voice>& v, const std::string& clip) {
    for (auto& x : v)
        if (x.clip == clip) return &x;
    return nullptr;
}

TEST(AudioBridge, SourcesBecomeVoicesWithRestartsOneShotsAndVolume) {
    World w;
    AudioListener::SetVolume(1.f);
    auto* go = w.CreateGameObject("Speaker");
    auto* music = go->AddComponent<AudioSource>();
    music->clip = "BGM";
    music->loop = true;
    music->volume = 0.5f;
    auto* fx = w.CreateGameObject("Fx")->AddComponent<AudioSource>();
    fx->clip = "Coins01";
    desktop::AudioBridge bridge;
    // Lengths go by the sound's name, not the source's clip name: "Coins01" is reported as "coins"
    // and lasts 0.4 s.
    bridge.SetClipLengths({{"coins", 0.4f}, {"music", 16.f}, {"click", 0.05f}});

    std::vector<desktop::Voice> v;
    bridge.Collect(w, v);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FALSE(v[0].playing);
    EXPECT_FALSE(v[1].playing);

    music->Play();
    fx->Play();
    w.Step(0.02f);
    v.clear();
    bridge.Collect(w, v);
    const desktop::Voice* m = Find(v, "music");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->playing);
    EXPECT_TRUE(m->loop);
    EXPECT_FLOAT_EQ(m->volume, 0.5f);
    const desktop::Voice* c = Find(v, "coins");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->playing);
    // Copied out because c points into v, which is cleared before the next Collect.
    const uint32_t firstStart = c->startCount;

    // Playing again restarts (a new start count); the engine ends the clip after our length.
    fx->Play();
    fx->PlayOneShot("ButtonClick", 0.5f);
    w.Step(0.02f);
    v.clear();
    bridge.Collect(w, v);
    EXPECT_GT(Find(v, "coins")->startCount, firstStart);
    const desktop::Voice* shot = Find(v, "click");
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->playing);
    EXPECT_NE(shot->id, Find(v, "coins")->id);
    EXPECT_FLOAT_EQ(shot->volume, 0.5f);
    // Half a second outlasts the 0.4 s of coins and the 0.05 s of click, while the music loops.
    w.Run(0.5f, 0.02f);
    v.clear();
    bridge.Collect(w, v);
    EXPECT_FALSE(Find(v, "coins")->playing);  // 0.4 s clip is over
    EXPECT_EQ(Find(v, "click"), nullptr);     // one-shot gone
    EXPECT_TRUE(Find(v, "music")->playing);

    // Mute and the listener's volume scale the gain; a stop or a hidden object silences.
    music->mute = true;
    v.clear();
    bridge.Collect(w, v);
    EXPECT_FLOAT_EQ(Find(v, "music")->volume, 0.f);
    music->mute = false;
    AudioListener::SetVolume(0.5f);
    v.clear();
    bridge.Collect(w, v);
    // The source's own 0.5 times the listener's 0.5.
    EXPECT_FLOAT_EQ(Find(v, "music")->volume, 0.25f);
    AudioListener::SetVolume(1.f);
    go->SetActive(false);
    v.clear();
    bridge.Collect(w, v);
    EXPECT_FALSE(Find(v, "music")->playing);

    // A clip name with no sound of ours stays silent.
    fx->clip = "mystery";
    fx->Play();
    w.Step(0.02f);
    v.clear();
    bridge.Collect(w, v);
    // The source on the inactive object still has its voice, so fx stays at index 1. It is reached
    // by index because its voice now has an empty clip name.
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FALSE(v[1].playing);
    EXPECT_EQ(v[1].clip, "");
}

TEST(AudioBridge, PauseHoldsTheClipWithoutRestarting) {
    World w;
    auto* s = w.CreateGameObject("Hum")->AddComponent<AudioSource>();
    s->clip = "machine";
    s->loop = true;
    desktop::AudioBridge bridge;
    bridge.SetClipLengths({{"hum", 1.f}});
    s->Play();
    w.Step(0.1f);
    std::vector<desktop::Voice> v;
    bridge.Collect(w, v);
    const uint32_t start = v[0].startCount;
    EXPECT_TRUE(v[0].playing);
    s->Pause();
    w.Step(0.1f);
    v.clear();
    bridge.Collect(w, v);
    EXPECT_TRUE(v[0].playing);
    // A held voice stays playing with paused set as well, which tells it from a stopped one, where
    // playing is false.
    EXPECT_TRUE(v[0].paused);
    s->UnPause();
    v.clear();
    bridge.Collect(w, v);
    EXPECT_TRUE(v[0].playing);
    EXPECT_FALSE(v[0].paused);
    EXPECT_EQ(v[0].startCount, start);  // resumed, not started again
    s->Stop();
    v.clear();
    bridge.Collect(w, v);
    EXPECT_FALSE(v[0].playing);
    EXPECT_FALSE(desktop::AudioBridge::Paused());
    AudioListener::SetPause(true);
    EXPECT_TRUE(desktop::AudioBridge::Paused());
    AudioListener::SetPause(false);
}

TEST(AudioBridge, EffectsSwitchSilencesAllButTheMusicAndBringsThemBack) {
    World w;
    AudioListener::SetVolume(1.f);
    auto* music = w.CreateGameObject("Music")->AddComponent<AudioSource>();
    music->clip = "BGM";
    music->loop = true;
    auto* hum = w.CreateGameObject("Oven")->AddComponent<AudioSource>();
    hum->clip = "hum";
    hum->loop = true;
    hum->volume = 0.5f;
    desktop::AudioBridge bridge;
    bridge.SetClipLengths({{"hum", 1.f}, {"music", 16.f}});
    music->Play();
    hum->Play();
    w.Step(0.1f);
    // Compares addresses, so exactly one source counts as the music, whatever its clip is called.
    auto isMusic = [&](const AudioSource& s) { return &s == music; };

    std::vector<desktop::Voice> v;
    bridge.Collect(w, v, true, isMusic);
    EXPECT_FLOAT_EQ(Find(v, "hum")->volume, 0.f);
    EXPECT_FLOAT_EQ(Find(v, "music")->volume, 1.f);
    // Taken while the effects are silenced, to compare with the count once they are back.
    const uint32_t start = Find(v, "hum")->startCount;
    v.clear();
    bridge.Collect(w, v, false, isMusic);
    EXPECT_FLOAT_EQ(Find(v, "hum")->volume, 0.5f);
    EXPECT_EQ(Find(v, "hum")->startCount, start);  // the hum went on underneath, not restarted
}

}  // namespace
