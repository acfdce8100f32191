/*
 * Builds a CleanerController by hand on top of StaffRoom: its agent, charger, mouth, sleep mark
 * and bar are linked while the robot is inactive, then it is switched on and one frame runs. The
 * time left lives in the static StaticData::RobotTime, so the constructor sets it and the
 * destructor clears it for the next test.
 */
#pragma once
// The staff test restaurant with the cleaning robot parked at its charger in the far
// corner, and nobody hired: the robot has the tables to itself.
#include "engine/anim/ParticleEffect.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/MeshVisual.h"
#include "game/ui/StaticData.h"
#include "game/workforce/CleanerController.h"
#include "game/workforce/StaffRoom.h"

namespace stafftest {

struct RobotRoom : StaffRoom {
    CleanerController* robot = nullptr;
    Transform* charger = nullptr;
    engine::MeshVisual* bar = nullptr;

    explicit RobotRoom(int robotTime = 0) : StaffRoom(Levels{}) {
        // Set before the robot exists, so that RobotRoom(120) is already counting down when the
        // constructor returns.
        StaticData::RobotTime = robotTime;
        StopMachine();
        charger = world.CreateGameObject("ChargePos")->transform();
        charger->SetPosition({-10.f, 0.f, -10.f});
        // The robot itself is left unturned, so a test that finds it facing as the charger does
        // knows it took on that rotation.
        charger->SetRotation(engine::QuatEuler(0.f, 90.f, 0.f));
        GameObject* go = world.CreateGameObject("Robot");
        go->SetActive(false);
        go->tag = "Robot";
        go->transform()->SetPosition({-10.f, 0.f, -10.f});
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->speed = 4.f;
        agent->stoppingDistance = 0.1f;
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* body = go->AddComponent<engine::CapsuleCollider>();
        body->isTrigger = true;
        robot = go->AddComponent<CleanerController>();
        robot->meshAgent.Reset(agent);
        robot->chargePos.Reset(charger);
        robot->trashPos.Reset(world.CreateGameObject("Mouth", go->transform())->transform());
        GameObject* sleep = world.CreateGameObject("Sleep", go->transform());
        sleep->SetActive(false);
        robot->sleepEffect.Reset(sleep);
        GameObject* barObject = world.CreateGameObject("ChargeBar", go->transform());
        bar = barObject->AddComponent<engine::MeshVisual>();
        robot->chargeEffect.Reset(barObject);
        go->SetActive(true);
        Frame();
    }
    ~RobotRoom() { StaticData::RobotTime = 0; }

    float RobotTo(const Transform* point) const { return Ground(robot->transform()->position(), point->position()); }
    bool Resting() const { return robot->sleepEffect->activeSelf(); }
    // The bar shrinks by its y scale: 1 for 180 s left, 89 / 180 = 0.494 for 89 s.
    float BarHeight() const { return robot->chargeEffect->transform()->localScale().y; }
};

}  // namespace stafftest
