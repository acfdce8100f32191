#pragma once
// What going into the pool and coming out of it does to an object, so that a reused object
// starts exactly as a new copy of its template would. This is the one place where the pool
// resets what it hands out; each component type adds its own running state in OnDespawn.
//
// Parking (Despawn), while the object is still shown:
//   1. OnDespawn of every component of the tree, in tree order: each type puts its running
//      state back (counters, flags, seats, orders, money) and lets go of what it holds
//      (items in hand go back to the pool, registrations are cleared).
//   2. The tree's timed calls and routines stop, and the tweens on its transforms are killed,
//      so nothing started for the last visitor runs on the next one.
//   3. References to the tree (its objects, transforms and components) taken by others read
//      null from now on, as after a destroy (the guide's camera, a counter's "made last" and
//      the customer it serves, a line's head, an event-bus listener's owner); the tree's own
//      references into itself are kept, and so are the colliders' (see ForgetOutsideReferences).
//   The pool then hides it: its colliders end their contacts as a destroyed object's do (the
//   other side hears Exit at the next fixed step, the object itself hears nothing and has no
//   contact left to Stay in, even when it is handed out again before that step: AfterParked),
//   and its navigation agents leave the crowd with their path and velocity.
//
// Handing out (Respawn), while still hidden: the template's scene data, component switches,
// the active flags and local placement of the children and the root's scale are copied onto
// the tree again. The pool then shows it and calls OnSpawn of every component (in place of
// the Awake a new copy gets).
#include "engine/core/GameObject.h"

namespace engine {

void Despawn(GameObject& obj);
// Once the pool has hidden it: the Exits owed to its own colliders are dropped.
void AfterParked(GameObject& obj);
// `original` may be null (a key without a template): the copy is then left as it is.
void Respawn(GameObject& obj, const GameObject* original);
// OnSpawn of every component of the tree, once it is shown.
void SpawnCalls(GameObject& obj);

}  // namespace engine
