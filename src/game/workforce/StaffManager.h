#pragma once
// The restaurant's staff office: hires staff members and keeps the registry of open work.
// A station that wants help offers its work point (AddAITarget); an idle staff member takes
// a random open point and walks there; the station serves it on arrival and sends it on.
// The same registry keeps the dirty tables for the cleaning robot (RobotTargets), and the
// three Remove calls end the work at a point, depending on who finished it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/dining/DiningLinks.h"
#include "game/player/PlayerLinks.h"
#include "game/state/StateLinks.h"

namespace game {

class StaffController;

class StaffManager : public engine::Component,
                     public IStaffRegistry,
                     public IStaffTargets,
                     public IStaffStartHook {
public:
    inline static engine::Ref<StaffManager> instance;
    static constexpr const char* SetWorkEvent = "SetWork";

    // The staff member first sent to a point. It stays until the point's work is
    // withdrawn; later sends to the same point do not replace it.
    struct OnWork {
        engine::Ref<engine::Transform> point;
        engine::Ref<StaffController> staff;
    };

    std::vector<engine::Ref<engine::Transform>> AITargets;     // open work, each at most once
    std::vector<engine::Ref<engine::Transform>> RobotTargets;  // dirty tables, repeats allowed
    std::vector<OnWork> staffsOnWork;
    bool finishSetWork = false;  // the latest offer has been taken
    engine::Ref<engine::Transform> birthPlace;  // where new staff members appear
    engine::Ref<engine::GameObject> staffPrefab;  // the template hiring copies
    std::vector<engine::Ref<StaffController>> staffs;  // everyone hired here, in order

    // IStaffRegistry.
    void AddAITarget(engine::Transform* point) override;
    void Create() override;
    // IStaffTargets.
    void RemoveTarget(engine::Transform* point) override;
    void RemoveTargetDontStop(engine::Transform* point) override;
    void CleanerRemoveTarget(engine::Transform* point) override;
    // IStaffStartHook: hires the restaurant's saved head count.
    void StartGame() override;

    // Takes a random open point out of the list for `staff` (nullptr when none is open).
    engine::Transform* GetTarget(StaffController* staff);
    // A random dirty table for the robot, taken out of its list; nullptr when none.
    engine::Transform* GetTargetRobot();
    // A table the robot took and left dirty (its time ran out on the way or at the table)
    // goes back on its list, unless it is clean by now or listed already.
    void OfferRobotAgain(engine::Transform* table);
    bool NoWork();

    // What the staff have done so far, for the state dump.
    struct Summary {
        int hired = 0;
        int busy = 0;
        int foodTrips = 0;     // loads of food handed in (counter, packing table)
        int trashTrips = 0;    // loads of trash thrown away
        int packageTrips = 0;  // loads of packages handed in at the drive-thru
        int openWork = 0;      // points waiting in AITargets
        int robotTables = 0;   // entries in RobotTargets
    };
    Summary GetSummary();

    // Who was first sent to `point`, or nullptr.
    StaffController* StaffOnWork(const engine::Transform* point) const;
    int HiredCount() const;

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

private:
    void Prune();
    // Forgets who was sent to `point`; returns that staff member.
    StaffController* TakeOnWork(const engine::Transform* point);
    void RemoveRobotTarget(const engine::Transform* point);
    void RemoveAITarget(const engine::Transform* point);
    // Sends the staff member that was heading to `point` on to other work (or to rest).
    void Redirect(StaffController* staff, const engine::Transform* point);
};

}  // namespace game
