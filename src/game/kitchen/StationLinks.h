#pragma once
// What the machines need of stations that live in other folders, before that code exists.
//
// IWorkPoint — a station with a point where a staff member stands to hand over or take
//   items. Implemented by CounterController (it calls WorkPoints::SetCounter(this) when it
//   becomes `Instance`) and by the packing table's intake point PackagePick (it calls
//   WorkPoints::SetPackageIntake(this) when it becomes `instanceStorage`).
//     AiTarget(): the station's `aiTarget`.
//
// IGuideHold — implemented by BeginnersGuide, which calls WorkPoints::SetGuide(this) when
//   it becomes `instance`.
//     StopCarryItem(): its `stopCarryItem` flag (a camera tour is under way; the burger
//     machine and the package pick-up give the player nothing meanwhile).
#include "engine/core/Transform.h"
#include "game/player/InterfaceRef.h"

namespace game {

class IWorkPoint {
public:
    virtual ~IWorkPoint() = default;
    virtual engine::Transform* AiTarget() const = 0;
};

class IGuideHold {
public:
    virtual ~IGuideHold() = default;
    virtual bool StopCarryItem() const = 0;
};

struct WorkPoints {
    // Each is nullptr while the scene has no such station.
    static IWorkPoint* Counter() { return CounterSlot().get(); }
    static IWorkPoint* PackageIntake() { return IntakeSlot().get(); }
    static IGuideHold* Guide() { return GuideSlot().get(); }

    template <class C>
    static void SetCounter(C* c) { CounterSlot().Set(c); }
    template <class C>
    static void SetPackageIntake(C* c) { IntakeSlot().Set(c); }
    template <class C>
    static void SetGuide(C* c) { GuideSlot().Set(c); }

private:
    static InterfaceRef<IWorkPoint>& CounterSlot() {
        static InterfaceRef<IWorkPoint> s;
        return s;
    }
    static InterfaceRef<IWorkPoint>& IntakeSlot() {
        static InterfaceRef<IWorkPoint> s;
        return s;
    }
    static InterfaceRef<IGuideHold>& GuideSlot() {
        static InterfaceRef<IGuideHold> s;
        return s;
    }
};

}  // namespace game
