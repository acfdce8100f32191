#pragma once
// A boost spot (BoostArea) with its three pads (AdArea): glove, money and shoes. At most
// one pad is out on a spot. Standing still on a pad opens the HUD's offer for its kind;
// the close button comes after 3 s on the pad; stepping off and on again opens it anew.
#include <array>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/visual/LabelVisual.h"
#include "game/ui/UiLinks.h"

namespace game {

class BoostArea : public engine::Component {
public:
    // Glove pad, money pad, shoes pad.
    std::vector<engine::Ref<engine::GameObject>> adArea;
    std::map<AdAreaType, engine::Ref<engine::GameObject>> adAreas;
    bool isActive = false;

    void Awake() override;
    void Describe(engine::Describer& d) override;

    // The pad of `kind` comes out here.
    void CreateItem(AdAreaType kind);
    // The floor its pads take, hidden ones included: the bounds of their trigger volumes.
    std::vector<engine::Bounds> Footprint() const;
};

class AdArea : public engine::Component, public IAdArea {
public:
    AdAreaType adAreaType = AdAreaType::Money;
    engine::Ref<engine::LabelVisual> effectText;
    engine::Ref<BoostArea> father;  // the spot on the pad's parent
    bool canTrigger = true;
    float time = 0.f;

    static constexpr float kCloseButtonDelay = 3.f;
    static constexpr const char* ShowTextEvent = "ShowText";

    void Awake() override;
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Describe(engine::Describer& d) override;

    void ShowText();
    // The pad goes and its spot is free again.
    void Close() override;

private:
    void CountTime();
};

}  // namespace game
