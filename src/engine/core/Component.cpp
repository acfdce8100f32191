/*
 * Forwards a component's calls to its object, its world and the world's scheduler, and holds
 * almost no logic of its own. Timers and routines are filed in the scheduler under this
 * component's pointer, which is how they are later found and cancelled. The accessors, timers and
 * routine starts go through gameObject_, which is null until the component is attached, so they
 * must not be called from a constructor.
 */
#include "engine/core/Component.h"

#include <typeinfo>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TypeNames.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    // The world changes the flag, not this method. Setting the value it already has returns above
    // and never reaches the world.
    world().SetComponentEnabled(this, on);
}

// typeid(*this) gives the concrete type, so a derived component gets its own name even when called
// through a Component pointer.
std::string Component::TypeName() const {
    const std::string& n = ComponentRegistry::Instance().NameOf(std::type_index(typeid(*this)));
    return n.empty() ? ReadableTypeName(typeid(*this)) : n;
}

void Component::Invoke(const std::string& method, float delay, std::function<void()> fn) {
    // The period of -1.0 marks a single call; InvokeRepeating passes a real period in its place.
    world().scheduler().AddTimer(this, method, delay, -1.0, std::move(fn));
}
void Component::InvokeRepeating(const std::string& method, float delay, float period,
                                std::function<void()> fn) {
    world().scheduler().AddTimer(this, method, delay, period, std::move(fn));
}
void Component::CancelInvoke(const std::string& method) { world().scheduler().CancelTimers(this, &method); }
// A null name stands for every timer of this component, here and in IsInvoking().
void Component::CancelInvoke() { world().scheduler().CancelTimers(this, nullptr); }
bool Component::IsInvoking(const std::string& method) const { return world().scheduler().HasTimer(this, &method); }
bool Component::IsInvoking() const { return world().scheduler().HasTimer(this, nullptr); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    // An invalid routine never reaches the scheduler; the caller gets a default handle.
    if (!routine.Valid()) return {};
    return world().scheduler().StartRoutine(this, routine.Release());
}
void Component::StopCoroutine(RoutineHandle handle) {
    if (handle) world().scheduler().StopRoutine(handle.id);
}
void Component::StopAllCoroutines() { world().scheduler().StopRoutines(this); }
bool Component::IsRunning(RoutineHandle handle) const {
    return handle && world().scheduler().RoutineAlive(handle.id);
}

}  // namespace engine
