#pragma once
// Scene markers the navigation mesh is baked from.
//
// NavFloor: a walkable box `size` centred on the object; its top face is the ground agents
// walk on (give size.y = 0 for a flat area at the object's height). Position, rotation and
// scale of the object apply. A scene has one or more (the dining room, the drive-thru lane).
//
// NavObstacle: a solid box `size` around `center` (object space) that carves the floor:
// counters, machines, tables, walls. Agents keep their radius away from it.
//
// Only active, enabled markers count, and only when the mesh is baked (NavSystem::Bake).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

class NavFloor : public Component {
public:
    Vector3 size{10.f, 0.f, 10.f};

    void Describe(Describer& d) override { d("size", size); }

    // The walkable top face in world space.
    NavFloorQuad WorldQuad() const;
};

class NavObstacle : public Component {
public:
    Vector3 size{1.f, 1.f, 1.f};
    Vector3 center{0.f, 0.f, 0.f};

    void Describe(Describer& d) override { d("size", size)("center", center); }

    NavSolidBox WorldBox() const;
};

// Registers NavFloor, NavObstacle and NavMeshAgent. Safe to call more than once.
void RegisterNavComponents();

}  // namespace engine
