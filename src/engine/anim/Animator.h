#pragma once
// Animation parameters of a figure: named bools, floats, ints and triggers. The engine
// keeps the state only; the front end poses the figure from it.
//
// A trigger stays set until the figure's animation takes it (ConsumeTrigger, called by the
// front end) or ResetTrigger clears it; TriggerCount tells how often it was set.
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class Animator final : public Component {
public:
    // The figure's set of animations (the front end picks poses by it).
    std::string controller;
    float speed = 1.f;

    void Describe(Describer& d) override { d("controller", controller)("speed", speed); }

    void SetBool(const std::string& name, bool v) { bools_[name] = v; }
    bool GetBool(const std::string& name) const { return Get(bools_, name, false); }
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(const std::string& name) const { return Get(floats_, name, 0.f); }
    void SetInteger(const std::string& name, int v) { ints_[name] = v; }
    int GetInteger(const std::string& name) const { return Get(ints_, name, 0); }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { triggers_[name] = false; }
    bool GetTrigger(const std::string& name) const { return Get(triggers_, name, false); }
    // Clears the trigger; true when it was set.
    bool ConsumeTrigger(const std::string& name);
    int TriggerCount(const std::string& name) const { return Get(triggerCounts_, name, 0); }

    // Starts a named animation state at once.
    void Play(const std::string& state);
    const std::string& currentState() const { return state_; }
    int playCount() const { return plays_; }

    const std::map<std::string, bool>& bools() const { return bools_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, int>& ints() const { return ints_; }
    const std::map<std::string, bool>& triggers() const { return triggers_; }

    // Back in the pool: the parameters and the state go, as on a new copy. The counts of
    // plays and triggers keep rising, so that a front end following them sees every new one.
    void OnDespawn() override {
        bools_.clear();
        floats_.clear();
        ints_.clear();
        triggers_.clear();
        state_.clear();
    }

private:
    template <class M, class V>
    static V Get(const M& m, const std::string& k, V def) {
        auto it = m.find(k);
        return it == m.end() ? def : it->second;
    }

    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, bool> triggers_;
    std::map<std::string, int> triggerCounts_;
    std::string state_;
    int plays_ = 0;
};

}  // namespace engine
