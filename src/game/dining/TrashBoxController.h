#pragma once
// The trash box: staff members with trash walk to its `aiTarget`; the carry stacks empty
// themselves in its trigger volume (tag "TrashBox").
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class TrashBoxController : public engine::Component {
public:
    inline static engine::Ref<TrashBoxController> instance;

    engine::Ref<engine::Transform> aiTarget;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance.get() == this) instance.Reset();
    }
    void Describe(engine::Describer& d) override { d("aiTarget", aiTarget); }
};

}  // namespace game
