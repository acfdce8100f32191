/*
 * Checks the named parameters and triggers of Animator, and when a ParticleEffect counts as
 * playing. Each test builds its own World. The Animator values are written and read back without a
 * single frame, while the effects are stepped with World::Run, because a burst runs out as world
 * time passes. Showing, hiding and copying the owning object are tried as well, since they start
 * or end an effect without a call to Play or Stop.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

TEST(AnimatorTest, ParametersAndTriggers) {
    World w;
    auto* anim = w.CreateGameObject("Customer")->AddComponent<Animator>();
    EXPECT_FALSE(anim->GetBool("Run"));  // unset parameters read as their kind's zero
    EXPECT_EQ(anim->GetFloat("Carry"), 0.f);
    anim->SetBool("Run", true);
    anim->SetFloat("Carry", 3.f);
    anim->SetInteger("Pose", 2);
    EXPECT_TRUE(anim->GetBool("Run"));
    EXPECT_EQ(anim->GetFloat("Carry"), 3.f);
    EXPECT_EQ(anim->GetInteger("Pose"), 2);

    // A trigger stays set until the figure takes it; each setting is counted.
    anim->SetTrigger("IsComplete");
    anim->SetTrigger("IsComplete");
    EXPECT_TRUE(anim->GetTrigger("IsComplete"));
    EXPECT_TRUE(anim->ConsumeTrigger("IsComplete"));
    EXPECT_FALSE(anim->ConsumeTrigger("IsComplete"));
    // Two settings with no take between them leave one pending trigger, so the second
    // ConsumeTrigger above finds nothing, yet the count still holds both.
    EXPECT_EQ(anim->TriggerCount("IsComplete"), 2);
    anim->SetTrigger("IsAppear");
    anim->ResetTrigger("IsAppear");
    EXPECT_FALSE(anim->GetTrigger("IsAppear"));
}

TEST(ParticleEffectTest, PlaysForItsDurationAndStopsWhenHidden) {
    RegisterAnimComponents();
    World w;
    GameObject* machine = w.CreateGameObject("machine");
    auto* burst = machine->AddComponent<ParticleEffect>();
    burst->duration = 0.5f;
    EXPECT_FALSE(burst->isPlaying());
    burst->Play();
    EXPECT_TRUE(burst->isPlaying());
    w.Run(0.4f);
    EXPECT_TRUE(burst->isPlaying());
    // 0.4 s and 0.2 s make 0.6 s, past the duration of 0.5 s.
    w.Run(0.2f);
    EXPECT_FALSE(burst->isPlaying());  // a burst ends by itself
    burst->loop = true;
    burst->Play();
    w.Run(2.f);
    EXPECT_TRUE(burst->isPlaying());
    burst->Stop();
    EXPECT_FALSE(burst->isPlaying());
    // One Play for the burst and one for the loop: repeating for 2 s adds nothing to the count,
    // nor does Stop.
    EXPECT_EQ(burst->playCount(), 2);

    burst->Play();
    machine->SetActive(false);
    EXPECT_FALSE(burst->isPlaying());
    burst->Play();  // hidden: nothing to see
    EXPECT_EQ(burst->playCount(), 3);

    // playOnAwake effects start whenever their object is shown, copies included.
    GameObject* smoke = w.CreateGameObject("smoke");
    // Hidden before the component is added, so that playOnAwake can still be set before the effect
    // first wakes.
    smoke->SetActive(false);
    auto* s = smoke->AddComponent<ParticleEffect>();
    s->playOnAwake = true;
    s->loop = true;
    EXPECT_EQ(s->playCount(), 0);
    smoke->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    GameObject* copy = w.Instantiate(smoke);
    EXPECT_TRUE(copy->GetComponent<ParticleEffect>()->isPlaying());
}

}  // namespace
