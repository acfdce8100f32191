#pragma once
// What the machines need of stations above them (see game/common/Presence.h).
//
// IWorkPoint — a station with a point where a staff member stands to hand over or take
//   items: its `aiTarget`. A machine sends the staff who took its food on to one of:
//     ICounterPoint — CounterController, registered when it becomes `Instance`;
//     IPackageIntake — the packing table's intake PackagePick, registered when it becomes
//       `instanceStorage`.
// The guide's hold on the player (IGuideHold) is named in game/stations/StationsLinks.h.
#include "engine/core/Transform.h"
#include "game/common/Presence.h"

namespace game {

class IWorkPoint {
public:
    virtual ~IWorkPoint() = default;
    virtual engine::Transform* AiTarget() const = 0;
};

class ICounterPoint : public IWorkPoint {};
class IPackageIntake : public IWorkPoint {};

}  // namespace game
