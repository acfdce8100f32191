#pragma once
// What the stations need of classes that live in other folders and may be missing from a
// scene.
//
// ISpecialSeats — implemented by SpecialCoustomerData (the special customers' shared data),
//   which registers with Presence<ISpecialSeats>::Set(this) when it is created.
//     SetBigKingPos(chair): remember the chair reserved for the big eater (`bigKingPos`).
//   StageManager::GetSpeicalCostumerChair stores every chair it reserves there.
//
// The beginner's guide is found through WorkPoints::Guide() (game/kitchen/StationLinks.h):
// the free-level offer of the stage manager runs only in scenes that have one.
// The dining tables implement ITableSeats (game/stations/ITableSeats.h).
#include "engine/core/Transform.h"
#include "game/state/StateHooks.h"

namespace game {

class ISpecialSeats {
public:
    virtual ~ISpecialSeats() = default;
    virtual void SetBigKingPos(engine::Transform* chair) = 0;
};

struct SpecialSeats {
    static ISpecialSeats* Get() { return Presence<ISpecialSeats>::Get(); }
};

}  // namespace game
