/*
 * Keeps two lists of work points, one that staff members draw from and one of tables for the
 * cleaning robot, and hires staff from a template. An offered point enters the lists and is
 * announced on the event bus; GetTarget or GetTargetRobot then draws one at random and takes it
 * out, so a drawn point must be offered again to be drawn again. For staff draws, staffsOnWork
 * remembers who was sent where, and the three Remove calls use that record to end a job.
 * References can outlive their objects, so the drawing and offering calls prune dead entries
 * first.
 */
#include "game/workforce/StaffManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "game/common/Tags.h"
#include "game/dining/TableController.h"
#include "game/state/GameManager.h"
#include "game/workforce/StaffController.h"
#include "game/workforce/WorkforceLinks.h"

namespace game {

void StaffManager::Awake() {
    instance = this;
    Presence<IStaffRegistry>::Set(this);
    Presence<IStaffTargets>::Set(this);
    Presence<IStaffStartHook>::Set(this);
}

void StaffManager::OnDestroy() {
    // Another manager may have put itself into `instance` since this one woke; its entry must
    // survive this one's end.
    if (instance.get() == this) instance.Reset();
    Presence<IStaffRegistry>::Clear(this);
    Presence<IStaffTargets>::Clear(this);
    Presence<IStaffStartHook>::Clear(this);
}

void StaffManager::Describe(engine::Describer& d) {
    d("birthPlace", birthPlace)("staffPrefab", staffPrefab);
    // Running state, for the state dump.
    d.State("AITargets", AITargets)
        .State("RobotTargets", RobotTargets)
        .State("finishSetWork", finishSetWork)
        .State("staffs", staffs);
}

void StaffManager::Prune() {
    auto gone = [](const engine::Ref<engine::Transform>& p) { return !p; };
    AITargets.erase(std::remove_if(AITargets.begin(), AITargets.end(), gone), AITargets.end());
    RobotTargets.erase(std::remove_if(RobotTargets.begin(), RobotTargets.end(), gone), RobotTargets.end());
    // An entry goes when either side is gone. If a vanished staff member's entry stayed, GetTarget
    // would take the point as already assigned and not record the next one sent there.
    staffsOnWork.erase(std::remove_if(staffsOnWork.begin(), staffsOnWork.end(),
                                      [](const OnWork& w) { return !w.point || !w.staff; }),
                       staffsOnWork.end());
}

void StaffManager::AddAITarget(engine::Transform* point) {
    if (!point) return;
    Prune();
    bool listed = std::any_of(AITargets.begin(), AITargets.end(), [point](auto& p) { return p.get() == point; });
    if (!listed) AITargets.emplace_back(point);
    // Unlike the staff list, this one is not checked for repeats: a table offered twice has one
    // entry in AITargets and two here, which also doubles its chance in the robot's draw.
    if (point->gameObject()->CompareTag(Tags::Table)) RobotTargets.emplace_back(point);
    // Cleared before the event goes out, so that a handler of this offer does not find the flag
    // still set by an earlier one.
    finishSetWork = false;
    engine::EventBus::Instance().Raise(SetWorkEvent);
}

engine::Transform* StaffManager::GetTarget(StaffController* staff) {
    Prune();
    if (AITargets.empty()) return nullptr;
    // The upper bound has to be exclusive, as the result is used directly as an index: with three
    // points it must be 0, 1 or 2. The empty list is ruled out above.
    int i = engine::Random::Range(0, static_cast<int>(AITargets.size()));
    engine::Transform* point = AITargets[static_cast<size_t>(i)].get();
    AITargets.erase(AITargets.begin() + i);
    // The first staff member sent stays on record. If the point is offered and drawn again before
    // its work is withdrawn, the later one walks there too but is not the one Redirect will reach.
    if (staff && !StaffOnWork(point)) staffsOnWork.push_back({engine::Ref<engine::Transform>(point), staff});
    return point;
}

engine::Transform* StaffManager::GetTargetRobot() {
    Prune();
    if (RobotTargets.empty()) return nullptr;
    int i = engine::Random::Range(0, static_cast<int>(RobotTargets.size()));
    engine::Transform* point = RobotTargets[static_cast<size_t>(i)].get();
    // Erases the first entry equal to the point, not necessarily entry i; repeats are identical,
    // so the list ends up with the same contents, one copy fewer.
    RemoveRobotTarget(point);
    return point;
}

bool StaffManager::NoWork() {
    Prune();
    return AITargets.empty();
}

StaffController* StaffManager::StaffOnWork(const engine::Transform* point) const {
    for (const OnWork& w : staffsOnWork)
        if (w.point && w.point.get() == point) return w.staff.get();
    return nullptr;
}

StaffController* StaffManager::TakeOnWork(const engine::Transform* point) {
    for (auto it = staffsOnWork.begin(); it != staffsOnWork.end(); ++it)
        if (it->point && it->point.get() == point) {
            StaffController* staff = it->staff.get();
            staffsOnWork.erase(it);
            return staff;
        }
    return nullptr;
}

void StaffManager::RemoveAITarget(const engine::Transform* point) {
    AITargets.erase(std::remove_if(AITargets.begin(), AITargets.end(), [point](auto& p) { return p.get() == point; }),
                    AITargets.end());
}

// Puts a table back for the robot alone: the staff list is untouched and no event is raised. The
// listed check keeps this path from adding repeats, though AddAITarget may.
void StaffManager::OfferRobotAgain(engine::Transform* table) {
    if (!table || !table->gameObject()->CompareTag(Tags::Table)) return;
    const TableController* t = table->gameObject()->GetComponent<TableController>();
    if (!t || t->TrashCount() == 0) return;
    if (std::any_of(RobotTargets.begin(), RobotTargets.end(), [table](auto& p) { return p.get() == table; })) return;
    RobotTargets.emplace_back(table);
}

void StaffManager::RemoveRobotTarget(const engine::Transform* point) {
    auto it = std::find_if(RobotTargets.begin(), RobotTargets.end(), [point](auto& p) { return p.get() == point; });
    if (it != RobotTargets.end()) RobotTargets.erase(it);
}

void StaffManager::Redirect(StaffController* staff, const engine::Transform* point) {
    // Only while it is still on that job: one that a station has since sent elsewhere
    // (to the counter, the trash box) goes on with what it does.
    if (staff && staff->target.get() == point) staff->SetSleep();
}

// Ends the work for everyone, staff and robot. The point leaves the lists and the on-work record
// before Redirect runs, because the redirected staff member may ask for new work at once and could
// otherwise draw the very point being withdrawn.
void StaffManager::RemoveTarget(engine::Transform* point) {
    if (!point) return;
    RemoveAITarget(point);
    RemoveRobotTarget(point);
    Redirect(TakeOnWork(point), point);
    if (IRobotTargets* robot = Presence<IRobotTargets>::Get()) robot->ResetTarget(point);
}

// Same as RemoveTarget, except that the staff member taken off the record is not redirected and
// carries on with what it is doing. The robot is still told.
void StaffManager::RemoveTargetDontStop(engine::Transform* point) {
    if (!point) return;
    RemoveAITarget(point);
    TakeOnWork(point);
    RemoveRobotTarget(point);
    if (IRobotTargets* robot = Presence<IRobotTargets>::Get()) robot->ResetTarget(point);
}

// For work the robot finished: the staff member heading there is redirected, but the robot gets no
// ResetTarget.
void StaffManager::CleanerRemoveTarget(engine::Transform* point) {
    if (!point) return;
    RemoveAITarget(point);
    // The robot took the table out of its own list when it chose it.
    Redirect(TakeOnWork(point), point);
}

int StaffManager::HiredCount() const {
    // `staffs` keeps the references of destroyed members, so its size would count too many: three
    // hired and one destroyed gives 2 here.
    return static_cast<int>(std::count_if(staffs.begin(), staffs.end(), [](auto& s) { return s.get() != nullptr; }));
}

StaffManager::Summary StaffManager::GetSummary() {
    Prune();
    Summary s;
    for (auto& ref : staffs)
        if (StaffController* staff = ref.get()) {
            ++s.hired;
            s.busy += staff->isBusy ? 1 : 0;
            s.foodTrips += staff->foodDelivered;
            s.trashTrips += staff->trashDelivered;
            s.packageTrips += staff->packagesDelivered;
        }
    s.openWork = static_cast<int>(AITargets.size());
    s.robotTables = static_cast<int>(RobotTargets.size());
    return s;
}

void StaffManager::StartGame() {
    GameManager* gm = GameManager::instance.get();
    int headCount = gm ? gm->staffEmployLevel : 0;
    // Hires the missing ones only, so a second restore does not double the staff.
    while (HiredCount() < headCount) {
        int before = HiredCount();
        // Create reports no result, so success is read from the head count. With a level of 3 and
        // one member alive it runs twice; if a hire fails, the count stands still and the loop
        // must end, or it would never stop.
        Create();
        if (HiredCount() == before) break;  // no template: said once by Create
    }
}

void StaffManager::Create() {
    if (!staffPrefab) {
        engine::Log::Warning("StaffManager: no staff template to hire from");
        return;
    }
    engine::Transform* at = birthPlace ? birthPlace.get() : transform();
    engine::GameObject* go = world().Instantiate(staffPrefab.get(), at->position(), at->rotation());
    if (!go) return;
    auto* staff = go->GetComponent<StaffController>();
    if (!staff) {
        engine::Log::Warning("StaffManager: the staff template has no StaffController");
        // The copy is already in the world by now, so it has to be destroyed or it would stay
        // there unmanaged.
        world().Destroy(go);
        return;
    }
    staff->Create();
    staffs.emplace_back(staff);
}

}  // namespace game
