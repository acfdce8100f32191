#pragma once
// Tweens: values that change over time toward an end, and sequences of them.
//
//     DOLocalJump(item->transform(), {0, n * 0.3f, 0}, 2.f, 1, 0.5f);
//     auto s = DOTween::Sequence();
//     s->Append(DOMove(star, p1, 0.6f));
//     s->Append(DOMove(star, p2, 1.5f)->SetEase(Ease::InOutQuad));
//     s->OnComplete([] { ... });
//
// Tweens run in scaled time (a time scale of 0 holds them) in the world's TweenSystem,
// after the timers and routines of each frame. A tween made during a frame first moves in
// the next one, so it ends exactly its duration after it was made. Start values are taken
// when a tween first moves (in a sequence: when the sequence reaches it), end values when
// it is made. A tween whose target is destroyed dies silently and never touches it again.
// A finished tween is removed; its handle stays safe to use.
//
// Unless SetEase says otherwise a tween uses DOTween::defaultEase (Ease::Linear), and a
// sequence runs its own timeline linearly.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tween;
class Sequence;
class World;
using TweenHandle = std::shared_ptr<Tween>;
using SequenceHandle = std::shared_ptr<Sequence>;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    TweenHandle SetEase(Ease e);
    TweenHandle SetDelay(float seconds);
    // `loops` plays in all (-1: for ever); Yoyo plays every second loop backwards.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs once, when the tween reaches its end (after all loops), also through Complete().
    TweenHandle OnComplete(std::function<void()> fn);
    TweenHandle SetId(std::string id);
    // The object the tween belongs to: it dies with it and DOKill(target) finds it.
    TweenHandle SetTarget(const Object* target);

    // Stops the tween where it is; with `complete` it first jumps to its end (and its
    // completion callback runs).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Neither finished nor killed.
    bool IsActive() const { return !killed_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsKilled() const { return killed_; }
    // Has taken its start values and moved at least once.
    bool IsStarted() const { return started_; }
    // One loop, or all loops with the delay (infinite loops count once).
    float Duration(bool includeLoops = true) const;
    float Delay() const { return static_cast<float>(delay_); }
    // Time played so far, delay included.
    float Elapsed() const { return static_cast<float>(elapsed_); }
    Ease ease() const { return ease_; }
    const std::string& Id() const { return id_; }
    Object* Target() const { return target_.get(); }
    // True when `o` is the target, the object whose component is the target, or (for a
    // sequence) a target of any tween in it.
    virtual bool HasTarget(const Object* o) const;
    bool IsNested() const { return nested_; }

protected:
    explicit Tween(float duration);
    // Takes the start values; called once, just before the first Apply.
    virtual void Begin() {}
    // Sets the value for eased progress `u` (0 start, 1 end; may overshoot).
    virtual void Apply(float /*u*/) {}
    // Plays position `pos` (0..duration) of loop `loop`; the default eases and applies.
    virtual void Render(double pos, int loop);
    bool TargetAlive() const;

    double duration_;
    double delay_ = 0;
    Ease ease_;

private:
    friend class Sequence;
    friend class TweenSystem;
    friend void RegisterTween(const TweenHandle& t, World* world);
    // Moves the tween's clock by `dt` seconds and plays it there.
    void Advance(double dt);
    // Plays the tween at time `t` since its start (delay included).
    void GoTo(double t);
    double EndTime() const;
    double Span() const { return EndTime(); }

    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    double elapsed_ = 0;
    std::function<void()> onComplete_;
    std::string id_;
    Ref<Object> target_;
    bool hasTarget_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool nested_ = false;
    int bornFrame_ = -1;
    bool bornInStep_ = false;
};

class Sequence final : public Tween {
public:
    // Use DOTween::Sequence().
    Sequence();

    // At the current end of the sequence.
    SequenceHandle Append(const TweenHandle& t);
    // Together with the tween appended or inserted last.
    SequenceHandle Join(const TweenHandle& t);
    // At `atTime` seconds from the sequence's start; the sequence grows to hold it.
    SequenceHandle Insert(float atTime, const TweenHandle& t);
    SequenceHandle AppendInterval(float seconds);
    SequenceHandle AppendCallback(std::function<void()> fn);
    SequenceHandle InsertCallback(float atTime, std::function<void()> fn);

    bool HasTarget(const Object* o) const override;

protected:
    void Render(double pos, int loop) override;

private:
    struct Item {
        double at = 0;
        TweenHandle tween;             // or
        std::function<void()> callback;
        bool fired = false;
    };
    SequenceHandle Self();
    void Add(double at, const TweenHandle& t);
    void Drive(double p);

    std::vector<Item> items_;  // sorted by start time, in insertion order for equal times
    double lastAt_ = 0;
    double lastPos_ = -1;
    int lastLoop_ = -1;
};

// Places a freshly made tween in `world`'s tween system (its target's world, or the
// current one). The tween functions call this; custom tweens may too.
void RegisterTween(const TweenHandle& t, World* world);

}  // namespace engine
