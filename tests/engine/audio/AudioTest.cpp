/*
 * Checks how an AudioSource plays, pauses and counts its sounds, with no real output involved. The
 * fixture gives each test a fresh World with one source; the tests call Play or PlayOneShot, run
 * the world for a stretch shorter or longer than the clip, and read the state back. Clip lengths
 * and the listener's pause are static, shared by the whole process, and so are reset around each
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A length set for a clip, or a pause left on by a test that failed halfway, would
        // otherwise change the timing in the next test.
        AudioClips::Clear();
        AudioListener::SetPause(false);
        src = w.CreateGameObject("sound")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        AudioClips::Clear();
        AudioListener::SetPause(false);
    }
    World w;
    AudioSource* src;
};

TEST_F(AudioTest, AClipEndsAfterItsLengthAtItsPitch) {
    src->clip = "coin";
    src->Play();
    w.Run(0.45f);
    EXPECT_TRUE(src->isPlaying());
    w.Run(0.1f);
    EXPECT_FALSE(src->isPlaying());  // the default length is half a second

    AudioClips::SetLength("tone", 1.f);
    src->clip = "tone";
    src->pitch = 2.f;  // twice as fast
    src->Play();
    // A length of 1 s at pitch 2 lasts 0.5 s, so the clip still plays at 0.45 s and is over at
    // 0.55 s.
    w.Run(0.45f);
    EXPECT_TRUE(src->isPlaying());
    w.Run(0.1f);
    EXPECT_FALSE(src->isPlaying());

    src->loop = true;
    src->Play();
    w.Run(3.f);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    // The coin, the tone and the loop make three plays; the rounds of a looping clip are not
    // counted.
    EXPECT_EQ(src->playCount(), 3);
}

TEST_F(AudioTest, PausesHoldThePlayPosition) {
    AudioClips::SetLength("music", 10.f);
    src->clip = "music";
    src->Play();
    w.Run(1.f);
    const float at = src->time();
    AudioListener::SetPause(true);  // a full-screen ad
    w.Run(5.f);
    EXPECT_EQ(src->time(), at);
    AudioListener::SetPause(false);
    w.time.timeScale = 0.f;  // game time stopped: sound goes on
    w.Run(1.f);
    // One second was run; the 0.1 s of slack keeps frame rounding from failing the check.
    EXPECT_GT(src->time(), at + 0.9f);

    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    const float paused = src->time();
    w.Run(1.f);
    EXPECT_EQ(src->time(), paused);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioTest, TheFrontEndSeesEveryPlayAndOneShot) {
    // Two effects in one frame: the counter moves by two and the source holds the later clip.
    const int before = src->playCount();
    src->clip = "click";
    src->Play();
    src->clip = "pop";
    src->Play();
    EXPECT_EQ(src->playCount() - before, 2);
    EXPECT_EQ(src->clip, "pop");

    src->Stop();
    src->PlayOneShot("trash");
    src->PlayOneShot("coin", 0.5f);
    EXPECT_TRUE(src->isPlaying());
    // Stops the test here on a wrong size, as the lines below index the second entry.
    ASSERT_EQ(src->oneShots().size(), 2u);
    EXPECT_EQ(src->oneShots()[1].clip, "coin");
    // Serials count up from 1 within the source, so "trash" has 1 and "coin" 2.
    EXPECT_EQ(src->oneShots()[1].serial, 2);
    w.Run(0.6f);
    EXPECT_TRUE(src->oneShots().empty());
    EXPECT_FALSE(src->isPlaying());

    auto sources = AudioSystem::Sources();
    EXPECT_NE(std::find(sources.begin(), sources.end(), src), sources.end());
    w.Destroy(src->gameObject());
    // Destroy takes effect at the end of a frame, so one must run before the source leaves the
    // list; src dangles from then on.
    w.Step(1 / 60.f);
    EXPECT_TRUE(AudioSystem::Sources().empty());
}

TEST_F(AudioTest, HiddenSourcesAreSilent) {
    GameObject* go = w.CreateGameObject("hidden");
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = "beep";
    s->Play();
    s->PlayOneShot("beep");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->playCount(), 0);

    s->playOnAwake = true;
    s->loop = true;
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);  // hiding stops it
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // One play for each showing; the two calls made while hidden left the count at 0.
    EXPECT_EQ(s->playCount(), 2);
}

}  // namespace
