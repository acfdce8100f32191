/*
 * Plays tweens by absolute time: Advance adds to the elapsed time, and GoTo turns it into a loop
 * and a position, which Render eases and passes to Apply. A Sequence is itself a tween whose
 * Render drives its items to the matching position, so nested tweens go through the same GoTo.
 * Begin waits for the delay to pass and for a live target. Once complete_ is set Advance stops,
 * yet GoTo can still move the tween back; killed_ makes both do nothing.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {
constexpr double kEps = 1e-6;
}

Tween::Tween(float duration)
    : duration_(duration > 0.f ? duration : 0.0), ease_(DOTween::defaultEase) {}

Tween::~Tween() = default;

// The setters return the tween's own shared handle, so they chain but need a tween already held by
// a shared_ptr.
TweenHandle Tween::SetEase(Ease e) {
    ease_ = e;
    return shared_from_this();
}
TweenHandle Tween::SetDelay(float seconds) {
    delay_ = seconds > 0.f ? seconds : 0.0;
    return shared_from_this();
}
TweenHandle Tween::SetLoops(int loops, LoopType type) {
    // Zero loops count as one, and a negative count becomes -1, which means endless.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return shared_from_this();
}
TweenHandle Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return shared_from_this();
}
TweenHandle Tween::SetId(std::string id) {
    id_ = std::move(id);
    return shared_from_this();
}
TweenHandle Tween::SetTarget(const Object* target) {
    target_.Reset(const_cast<Object*>(target));
    // Kept apart from the pointer, so a target destroyed later can be told from a tween that never
    // had one.
    hasTarget_ = target != nullptr;
    return shared_from_this();
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return static_cast<float>(duration_);
    return static_cast<float>(EndTime());
}

// An endless tween counts as one loop. A delay of 0.5, a duration of 2 and 3 loops give 6.5.
double Tween::EndTime() const {
    const int loops = loops_ < 0 ? 1 : loops_;
    return delay_ + duration_ * loops;
}

bool Tween::TargetAlive() const { return !hasTarget_ || target_.get() != nullptr; }

bool Tween::HasTarget(const Object* o) const {
    if (!o || !hasTarget_) return false;
    Object* t = target_.get();
    if (!t) return false;
    if (t == o) return true;
    if (auto* c = dynamic_cast<Component*>(t)) return c->gameObject() == o;
    return false;
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete && !complete_) {
        if (loops_ >= 0) {
            // Going past the end renders the final state and runs onComplete_ on the ordinary
            // path.
            GoTo(EndTime() + 1.0);
        } else if (TargetAlive()) {
            // An endless tween completes at the end of its first loop.
            if (!started_) {
                started_ = true;
                Begin();
            }
            Render(duration_, 0);
            // Set before the callback, so a Kill(true) inside it doesn't complete the tween again.
            complete_ = true;
            if (auto fn = std::move(onComplete_)) fn();
        }
    }
    killed_ = true;
    onComplete_ = nullptr;
}

void Tween::Advance(double dt) {
    if (killed_ || complete_ || dt <= 0) return;
    GoTo(elapsed_ + dt);
}

void Tween::GoTo(double t) {
    if (killed_) return;
    elapsed_ = std::max(0.0, t);
    if (elapsed_ + kEps < delay_) return;
    // A destroyed target ends the tween before Begin or Render can touch it, and onComplete_ is
    // dropped without running.
    if (!TargetAlive()) {
        killed_ = true;
        onComplete_ = nullptr;
        return;
    }
    const double a = std::max(0.0, elapsed_ - delay_);
    const double d = duration_;
    const bool endless = loops_ < 0;
    const int loops = endless ? 1 : loops_;
    bool done;
    int loop;
    double pos;
    // With no duration pos stays 0 and Tween::Render takes the share as 1, so the end value is
    // applied at once.
    if (d <= 0) {
        done = !endless;
        loop = endless ? 0 : loops - 1;
        pos = 0;
    } else if (!endless && a + kEps >= d * loops) {
        // The end belongs to the last loop: with d = 1 and 3 loops, a = 3 gives loop 2 and pos 1,
        // where the floor below would give loop 3 and pos 0.
        done = true;
        loop = loops - 1;
        pos = d;
    } else {
        done = false;
        loop = static_cast<int>(std::floor(a / d));
        pos = std::min(d, a - loop * d);
    }
    if (!started_) {
        started_ = true;
        Begin();
    }
    // Odd loops run backwards, so a Yoyo of 2 loops ends at pos 0, where it began.
    const bool back = loopType_ == LoopType::Yoyo && (loop % 2 == 1);
    Render(back ? d - pos : pos, loop);
    const bool was = complete_;
    complete_ = done;
    if (done && !was) {
        // A nested tween may complete again in a later loop of its sequence: keep it.
        if (nested_) {
            if (onComplete_) {
                auto fn = onComplete_;
                fn();
            }
        } else if (auto fn = std::move(onComplete_)) {
            fn();
        }
    }
}

void Tween::Render(double pos, int /*loop*/) {
    const float u = duration_ > 0 ? static_cast<float>(pos / duration_) : 1.f;
    Apply(EaseValue(ease_, u));
}

// ---------------------------------------------------------------- sequences

Sequence::Sequence() : Tween(0.f) { ease_ = Ease::Linear; }

SequenceHandle Sequence::Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }

void Sequence::Add(double at, const TweenHandle& t) {
    if (!t || t.get() == this) return;
    t->nested_ = true;
    Item item;
    item.at = std::max(0.0, at);
    item.tween = t;
    // Items stay sorted by start time, and equal times keep the order they were added in; Drive
    // relies on this to stop early.
    auto pos = std::upper_bound(items_.begin(), items_.end(), item.at,
                                [](double v, const Item& i) { return v < i.at; });
    items_.insert(pos, std::move(item));
    // Join starts at this time. After appending spans of 2 and 1, a joined span of 3 also starts
    // at 2 and stretches the sequence to 5.
    lastAt_ = std::max(0.0, at);
    duration_ = std::max(duration_, lastAt_ + t->Span());
}

SequenceHandle Sequence::Append(const TweenHandle& t) {
    Add(duration_, t);
    return Self();
}
SequenceHandle Sequence::Join(const TweenHandle& t) {
    Add(lastAt_, t);
    return Self();
}
SequenceHandle Sequence::Insert(float atTime, const TweenHandle& t) {
    Add(atTime, t);
    return Self();
}
SequenceHandle Sequence::AppendInterval(float seconds) {
    if (seconds > 0.f) duration_ += seconds;
    return Self();
}
SequenceHandle Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(static_cast<float>(duration_), std::move(fn));
}
SequenceHandle Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    Item item;
    item.at = std::max(0.0, static_cast<double>(atTime));
    item.callback = std::move(fn);
    auto pos = std::upper_bound(items_.begin(), items_.end(), item.at,
                                [](double v, const Item& i) { return v < i.at; });
    items_.insert(pos, std::move(item));
    // lastAt_ is left alone, so a Join after a callback still lines up with the last added tween.
    duration_ = std::max(duration_, item.at);
    return Self();
}

bool Sequence::HasTarget(const Object* o) const {
    if (Tween::HasTarget(o)) return true;
    for (auto& i : items_)
        if (i.tween && i.tween->HasTarget(o)) return true;
    return false;
}

void Sequence::Render(double pos, int loop) {
    if (loop != lastLoop_) {
        if (lastLoop_ >= 0 && loopType_ == LoopType::Restart) {
            // Finish the loop that ended, then put every tween back to its start.
            Drive(duration_);
            // Rewinding runs from last to first, so where several tweens change the same value the
            // earliest has the final word.
            for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
                it->fired = false;
                if (it->tween && it->tween->started_ && !it->tween->killed_ && it->tween->Span() > 0)
                    it->tween->GoTo(0);
                // Drive skips completed tweens when going forward, so the flag must be cleared for
                // the new loop.
                if (it->tween) it->tween->complete_ = false;
            }
            lastPos_ = 0;
        } else if (lastLoop_ >= 0) {
            // In a Yoyo the position simply turns round; only the callbacks need to be armed
            // again.
            for (auto& i : items_) i.fired = false;
        }
        lastLoop_ = loop;
    }
    const double d = duration_;
    double p = pos;
    if (ease_ != Ease::Linear && d > 0) p = d * EaseValue(ease_, static_cast<float>(pos / d));
    Drive(p);
}

void Sequence::Drive(double p) {
    const bool backwards = p + kEps < lastPos_;
    lastPos_ = p;
    if (!backwards) {
        // Index loop: a callback may add to the sequence.
        for (size_t k = 0; k < items_.size(); ++k) {
            if (items_[k].at > p + kEps) break;
            if (items_[k].callback) {
                if (!items_[k].fired) {
                    // Marked first, so a callback that drives the sequence again can't fire itself
                    // twice.
                    items_[k].fired = true;
                    auto fn = items_[k].callback;
                    fn();
                    if (killed_) return;
                }
                continue;
            }
            TweenHandle t = items_[k].tween;
            if (!t || t->killed_ || t->complete_) continue;
            // Capped at the span, so a step that jumps over a tween still finishes it: start 1,
            // span 2 and p = 5 give 2.
            t->GoTo(std::min(p - items_[k].at, t->Span()));
        }
    } else {
        // Going back undoes later tweens first and fires no callbacks. Tweens starting after p are
        // clamped to their own time 0.
        for (size_t k = items_.size(); k-- > 0;) {
            TweenHandle t = items_[k].tween;
            if (!t || t->killed_ || !t->started_) continue;
            t->GoTo(std::clamp(p - items_[k].at, 0.0, t->Span()));
        }
    }
}

// ---------------------------------------------------------------- registration

void RegisterTween(const TweenHandle& t, World* world) {
    if (!t) return;
    if (!world) world = World::Current();
    // With no world given and none current, the tween is left unregistered.
    if (!world) return;
    t->bornFrame_ = world->time.frameCount;
    t->bornInStep_ = world->InStep();
    world->Get<TweenSystem>().Add(t);
}

}  // namespace engine
