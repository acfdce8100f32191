#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/CameraTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/visual/Camera.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

// Runs a function from inside the next frame's Update, as game code does.
struct Starter : Component {
    std::function<void()> fn;
    void Update() override {
        if (fn) std::exchange(fn, nullptr)();
    }
};

class TweenTest : public ::testing::Test {
protected:
    TweenTest() {
        go = w.CreateGameObject("item");
        t = go->transform();
    }
    // Steps until `pred` holds (at most `limit` frames); returns the frames stepped.
    int StepUntil(const std::function<bool()>& pred, int limit = 1000) {
        int n = 0;
        while (!pred() && n < limit) {
            w.Step(kDt);
            ++n;
        }
        return n;
    }
    World w;
    GameObject* go;
    Transform* t;
    std::vector<std::string> log;
};

TEST_F(TweenTest, JumpLandsExactlyOnItsEndAtItsDuration) {
    const Vector3 end(0.f, 0.9f, 0.f);
    t->SetLocalPosition(Vector3(2.f, 0.f, -1.f));
    TweenHandle jump;
    double madeAt = 0;
    auto* s = w.CreateGameObject("starter")->AddComponent<Starter>();
    s->fn = [&] {
        madeAt = w.time.time;
        jump = DOLocalJump(t, end, 2.f, 1, 0.5f)->OnComplete([&] { log.push_back("landed"); });
    };
    w.Step(kDt);
    ASSERT_TRUE(jump);
    EXPECT_EQ(t->localPosition(), Vector3(2.f, 0.f, -1.f));  // made this frame: not moved yet

    float highest = 0.f;
    while (jump->IsActive() && w.time.time - madeAt < 1.0) {
        w.Step(kDt);
        if (jump->IsActive()) {
            EXPECT_NE(t->localPosition(), end);
            highest = std::max(highest, t->localPosition().y);
        }
    }
    EXPECT_NEAR(w.time.time - madeAt, 0.5, 1e-6);
    EXPECT_EQ(t->localPosition(), end);  // exactly
    EXPECT_EQ(log, std::vector<std::string>{"landed"});
    EXPECT_GT(highest, 1.5f);  // it really jumped
    w.Run(0.5f);
    EXPECT_EQ(t->localPosition(), end);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TweenTest, JumpArcsRiseByThePowerAndLandBetweenJumps) {
    struct Case {
        int jumps;
        float power;
    };
    for (Case c : {Case{1, 5.f}, Case{2, 3.f}, Case{3, 6.f}}) {
        GameObject* o = w.CreateGameObject("jumper");
        Transform* tr = o->transform();
        tr->SetPosition(Vector3(0.f, 1.f, 0.f));
        const Vector3 end(6.f, 1.f, 0.f);
        // 1.2 s at 60 frames a second: every sixtieth of the way is a frame.
        DOJump(tr, end, c.power, c.jumps, 1.2f)->SetEase(Ease::Linear);
        const int frames = 72;
        for (int f = 1; f <= frames; ++f) {
            w.Step(kDt);
            const float u = f / static_cast<float>(frames);
            const float phase = u * c.jumps - std::floor(u * c.jumps);
            const float expectY = 1.f + c.power * 4.f * phase * (1.f - phase);
            ASSERT_NEAR(tr->position().x, 6.f * u, 2e-3f) << c.jumps << " jumps, frame " << f;
            ASSERT_NEAR(tr->position().y, expectY, 2e-2f) << c.jumps << " jumps, frame " << f;
        }
        EXPECT_EQ(tr->position(), end);
    }
}

TEST_F(TweenTest, TimeScaleZeroHoldsTweens) {
    float v = 0.f;
    auto move = DOMove(t, Vector3(10.f, 0.f, 0.f), 1.f)->SetEase(Ease::Linear);
    auto num = DOTween::To([&] { return v; }, [&](float x) { v = x; }, 4.f, 1.f)->SetEase(Ease::Linear);
    w.Run(0.5f);
    const float x = t->position().x, held = v;
    EXPECT_NEAR(x, 5.f, 0.1f);

    w.time.timeScale = 0.f;
    w.Run(3.f);
    EXPECT_EQ(t->position().x, x);
    EXPECT_EQ(v, held);
    EXPECT_TRUE(move->IsActive());

    w.time.timeScale = 1.f;
    w.Run(0.5f);
    EXPECT_EQ(t->position().x, 10.f);
    EXPECT_EQ(v, 4.f);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(num->IsActive());
}

TEST_F(TweenTest, SequenceInsertsAndCompletesOnTime) {
    auto seq = DOTween::Sequence();
    seq->Append(DOLocalMove(t, Vector3(1.f, 0.f, 0.f), 1.f)->SetEase(Ease::Linear)->OnComplete([&] {
        log.push_back("move");
    }));
    seq->Insert(0.5f, DOScale(t, 2.f, 1.f)->SetEase(Ease::Linear)->OnComplete([&] { log.push_back("scale"); }));
    seq->AppendCallback([&] { log.push_back("callback"); });
    seq->OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(seq->Duration(), 1.5f);

    w.Run(0.25f);
    EXPECT_EQ(t->localScale(), Vector3(1.f));  // not reached yet
    t->SetLocalScale(Vector3(1.5f));           // so its start value is taken when it is reached
    w.Run(0.5f);                              // 0.75 s
    EXPECT_NEAR(t->localScale().x, 1.5f + 0.5f * 0.25f, 1e-3f);
    EXPECT_NEAR(t->localPosition().x, 0.75f, 1e-3f);
    EXPECT_TRUE(log.empty());

    const int frames = StepUntil([&] { return !log.empty(); });
    EXPECT_NEAR(w.time.time, 1.0, 1e-5);
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(log, std::vector<std::string>{"move"});

    StepUntil([&] { return !seq->IsActive(); });
    EXPECT_NEAR(w.time.time, 1.5, 1e-5);
    EXPECT_EQ(log, (std::vector<std::string>{"move", "scale", "callback", "done"}));
    EXPECT_EQ(t->localScale(), Vector3(2.f));
    w.Run(0.5f);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TweenTest, SequencedMovesStartWhereThePreviousOneEnded) {
    // The flying star: the second move's start is wherever the first one left it.
    t->SetPosition(Vector3(100.f, 200.f, 0.f));
    auto seq = DOTween::Sequence();
    seq->Append(DOMove(t, Vector3(150.f, 120.f, 0.f), 0.6f));
    seq->Append(DOMove(t, Vector3(900.f, 1800.f, 0.f), 1.5f)->SetEase(Ease::InOutQuad));
    w.Run(0.6f);
    EXPECT_EQ(t->position(), Vector3(150.f, 120.f, 0.f));
    w.Run(0.75f);  // halfway through the second move; in-out-quad is at half the way there
    EXPECT_NEAR(t->position().x, 525.f, 0.5f);
    EXPECT_NEAR(t->position().y, 960.f, 0.5f);
    w.Run(0.75f);
    EXPECT_EQ(t->position(), Vector3(900.f, 1800.f, 0.f));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, KillStopsAndCompleteFinishesATargetsTweens) {
    GameObject* other = w.CreateGameObject("other");
    auto m = DOLocalMove(t, Vector3(4.f, 0.f, 0.f), 1.f)->OnComplete([&] { log.push_back("m"); });
    auto s = DOScale(t, 3.f, 1.f)->OnComplete([&] { log.push_back("s"); });
    auto o = DOLocalMove(other->transform(), Vector3(0.f, 4.f, 0.f), 1.f);
    w.Run(0.5f);
    const Vector3 at = t->localPosition();

    EXPECT_EQ(DOKill(t), 2);
    w.Run(1.f);
    EXPECT_EQ(t->localPosition(), at);  // stopped where it was
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(m->IsActive());
    EXPECT_EQ(other->transform()->localPosition(), Vector3(0.f, 4.f, 0.f));  // others go on

    // Completing through the object finds the tweens of its transform.
    auto j = DOLocalJump(t, Vector3(0.f, 3.f, 0.f), 2.f, 1, 0.5f)->OnComplete([&] { log.push_back("j"); });
    w.Step(kDt);
    EXPECT_EQ(DOComplete(go), 1);
    EXPECT_EQ(t->localPosition(), Vector3(0.f, 3.f, 0.f));
    EXPECT_EQ(log, std::vector<std::string>{"j"});
    j->Kill(true);  // already over: nothing more
    EXPECT_EQ(log.size(), 1u);

    // A sequence that moves the target stops as a whole; others and ids are separate.
    auto seq = DOTween::Sequence();
    seq->Append(DOLocalMove(t, Vector3(9.f), 1.f));
    auto free = DOTween::To([] { return 0.f; }, [](float) {}, 1.f, 5.f)->SetId("clock");
    EXPECT_EQ(DOKill(go), 1);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_TRUE(free->IsActive());
    EXPECT_EQ(DOTween::Kill("clock"), 1);
    EXPECT_FALSE(free->IsActive());
    EXPECT_EQ(DOKill(t), 0);
}

TEST_F(TweenTest, TweensDieWithTheirTarget) {
    GameObject* fill = w.CreateGameObject("fill");
    auto* img = fill->AddComponent<Image>();
    img->fillAmount = 0.f;
    auto f = DOFillAmount(img, 1.f, 1.f)->OnComplete([&] { log.push_back("fill"); });
    auto j = DOJump(t, Vector3(5.f), 1.f, 1, 1.f)->OnComplete([&] { log.push_back("jump"); });
    auto seq = DOTween::Sequence();
    seq->Append(DOScale(t, 2.f, 0.5f));
    seq->AppendCallback([&] { log.push_back("seq callback"); });
    w.Run(0.25f);
    EXPECT_GT(img->fillAmount, 0.f);
    auto* cam = w.CreateGameObject("Main Camera")->AddComponent<Camera>();
    cam->orthographicSize = 11.f;
    auto zoom = DOOrthoSize(cam, 5.f, 0.6f);
    EXPECT_TRUE(DOKill(cam->gameObject()) == 1 && !zoom->IsActive());  // found through its object

    w.Destroy(go);
    w.Destroy(fill);
    w.Run(1.f);
    EXPECT_FALSE(f->IsActive());
    EXPECT_FALSE(j->IsActive());
    EXPECT_FALSE(j->IsComplete());
    // The sequence itself has no target; it skips the dead tween and goes on.
    EXPECT_EQ(log, std::vector<std::string>{"seq callback"});
    EXPECT_EQ(DOKill(static_cast<Object*>(nullptr)), 0);
    // Completing a tween whose target is gone touches nothing and calls nothing.
    f->Kill(true);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TweenTest, DelayAndLoops) {
    auto d = DOLocalMove(t, Vector3(2.f, 0.f, 0.f), 0.5f)->SetDelay(0.5f)->SetEase(Ease::Linear);
    w.Run(0.25f);
    t->SetLocalPosition(Vector3(1.f, 0.f, 0.f));  // moved during the delay: the tween starts here
    w.Run(0.5f);                                 // 0.25 s into the move
    EXPECT_NEAR(t->localPosition().x, 1.5f, 1e-3f);
    w.Run(0.25f);
    EXPECT_EQ(t->localPosition().x, 2.f);
    EXPECT_FALSE(d->IsActive());

    int ends = 0;
    auto yoyo = DOScale(t, 3.f, 0.5f)->SetLoops(2, LoopType::Yoyo)->OnComplete([&] { ++ends; });
    EXPECT_FLOAT_EQ(yoyo->Duration(), 1.f);
    w.Run(0.5f);  // the turning point, within a frame's rounding
    EXPECT_NEAR(t->localScale().x, 3.f, 1e-4f);
    w.Run(0.5f);
    EXPECT_EQ(t->localScale(), Vector3(1.f));  // back where it began
    EXPECT_EQ(ends, 1);

    float v = 0.f;
    auto restart = DOTween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.5f)
                       ->SetEase(Ease::Linear)
                       ->SetLoops(3, LoopType::Restart);
    w.Run(1.25f);  // halfway through the third loop
    EXPECT_NEAR(v, 0.5f, 1e-3f);
    w.Run(0.25f);
    EXPECT_EQ(v, 1.f);
    EXPECT_FALSE(restart->IsActive());

    auto forever = DOLocalRotate(t, Vector3(0.f, 90.f, 0.f), 0.5f)->SetLoops(-1, LoopType::Yoyo);
    w.Run(10.f);
    EXPECT_TRUE(forever->IsActive());
    forever->Complete();
    EXPECT_NEAR(t->localEulerAngles().y, 90.f, 1e-3f);
    EXPECT_FALSE(forever->IsActive());
}

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndPassTheirKnownPoints) {
    // Just inside both ends, each curve must already be close to 0 and 1: a wrong formula
    // shows there even though the very ends are pinned.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(EaseValue(ease, 0.f), 0.f) << e;
        EXPECT_EQ(EaseValue(ease, 1.f), 1.f) << e;
        EXPECT_NEAR(EaseValue(ease, 1e-4f), 0.f, 0.02f) << e;  // circ curves start steeply
        EXPECT_NEAR(EaseValue(ease, 1.f - 1e-4f), 1.f, 0.02f) << e;
    }
    struct Point {
        Ease ease;
        float t, v;
    };
    const Point points[] = {
        {Ease::Linear, 0.3f, 0.3f},      {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 1.f / 2.75f, 1.f}, {Ease::InOutCubic, 0.5f, 0.5f},
    };
    for (const Point& p : points) EXPECT_NEAR(EaseValue(p.ease, p.t), p.v, 1e-5f) << static_cast<int>(p.ease);
    // Back overshoots past the end before settling; InBack dips below the start.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.f);
    EXPECT_EQ(DOTween::defaultEase, Ease::Linear);
}

}  // namespace
