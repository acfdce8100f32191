#pragma once
// What the special customers remember across scene loads: the chair reserved for the big
// eater (`bigKingPos`). The stage manager stores every chair it reserves for it here. One
// lives for the whole run (made by the first scheduler if no scene brought one); a second
// one removes itself.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/stations/StationsLinks.h"

namespace game {

class SpecialCoustomerData : public engine::Component, public ISpecialSeats {
public:
    inline static engine::Ref<SpecialCoustomerData> Instance;

    engine::Ref<engine::Transform> bigKingPos;

    // The one of this run, made and kept across loads when there is none yet.
    static SpecialCoustomerData* Ensure();

    // The remembered chair, or a chair of a free table newly reserved for the big eater
    // (then remembered); null when every table is taken.
    engine::Transform* GetBigKingPos();
    void SetBigKingPos(engine::Transform* chair) override { bigKingPos.Reset(chair); }

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override { d("bigKingPos", bigKingPos); }
};

}  // namespace game
