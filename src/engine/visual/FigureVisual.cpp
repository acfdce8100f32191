/*
 * Decides a character's pose and lays out its primitive parts for one moment. ReadFigurePose gets
 * the flags from an installed reader or from an Animator, and BuildFigure turns flags and time
 * into matrices, appending to the caller's list without clearing it. Motion depends on time alone,
 * so a changed flag shows at once, with no blending. Head, torso and arms hang from a body frame
 * that bobs and tilts, while the legs hang from the root. The reader is shared by all figures.
 */
#include "engine/visual/FigureVisual.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

FigurePoseReader& Reader() {
    // Built on first use, so a reader can be installed before this file's own statics would be
    // ready.
    static FigurePoseReader r;
    return r;
}

glm::mat4 At(const glm::mat4& m, float x, float y, float z) { return glm::translate(m, Vector3(x, y, z)); }
glm::mat4 RotX(const glm::mat4& m, float deg) { return glm::rotate(m, glm::radians(deg), Vector3(1, 0, 0)); }
glm::mat4 RotZ(const glm::mat4& m, float deg) { return glm::rotate(m, glm::radians(deg), Vector3(0, 0, 1)); }

}  // namespace

void SetFigurePoseReader(FigurePoseReader reader) { Reader() = std::move(reader); }

FigurePoseInput ReadFigurePose(const GameObject& go) {
    auto& r = Reader();
    // An empty function counts as no reader, so setting one brings the Animator lookup back.
    if (r) return r(go);
    // The animator may sit on the figure's object, on a model below it or on the actor above.
    const Animator* a = go.GetComponent<Animator>();
    if (!a) a = go.GetComponentInChildren<Animator>();
    if (!a) a = go.GetComponentInParent<Animator>();
    FigurePoseInput p;
    if (!a) return p;
    auto on = [a](const char* name) {
        return a->GetBool(name) || a->GetFloat(name) > 0.1f || a->GetInteger(name) > 0;
    };
    p.run = on("Run");
    p.carry = on("Carry");
    p.sit = on("Sit");
    p.work = on("Work");
    p.dance = on("Dance");
    return p;
}

void BuildFigure(const FigureVisual& f, const FigurePoseInput& pose, float time, std::vector<FigurePart>& out) {
    const float s = f.scale;
    // Scale sits in the root matrix, so the offsets and sizes below are all written for scale 1.
    glm::mat4 root = glm::scale(glm::mat4(1.f), Vector3(s));
    auto add = [&](MeshShape shape, const glm::mat4& base, Vector3 size, const Color& c) {
        if (c.a <= 0.f) return;
        out.push_back({shape, base, size, c});
    };

    const float runPhase = time * 11.f;
    // Sitting wins over running.
    const bool running = pose.run && !pose.sit;
    const float swing = running ? std::sin(runPhase) : 0.f;
    // The absolute value gives two hops per swing cycle, one for each step. An idle figure only
    // rises and sinks by 0.012.
    float bob = running ? 0.05f * std::abs(std::sin(runPhase)) : 0.012f * std::sin(time * 2.2f);
    float hipY = 0.62f;
    if (pose.sit) hipY = 0.5f;

    if (pose.dance && !running && !pose.sit) bob = 0.06f * std::abs(std::sin(time * 7.f));
    glm::mat4 body = At(root, 0.f, bob, 0.f);
    if (pose.dance && !running && !pose.sit)
        body = At(RotZ(At(body, 0.f, hipY, 0.f), 8.f * std::sin(time * 3.5f)), 0.f, -hipY, 0.f);  // sway
    // Moving to hip height, turning and moving back makes the hips the pivot; a bare rotation
    // would tip the body about the feet.
    if (running) body = At(RotX(At(body, 0.f, hipY, 0.f), 7.f), 0.f, -hipY, 0.f);  // lean into the run

    // Legs hang from the hips; sitting swings them forward.
    for (int side = -1; side <= 1; side += 2) {
        // Taken from the root, not the body, so the legs follow the bob but not the sway or lean.
        // Seated legs stay still.
        glm::mat4 hip = At(root, 0.13f * side, hipY + (pose.sit ? 0.f : bob), 0.f);
        // A negative turn about X brings a hanging leg forward, so -85 is almost level.
        // Multiplying by side sets the legs against each other: at swing 1 they stand at -38 and
        // 38 degrees.
        float legAngle = pose.sit ? -85.f : 38.f * swing * side;
        glm::mat4 leg = RotX(hip, legAngle);
        add(MeshShape::Cylinder, At(leg, 0.f, -0.26f, 0.f), {0.21f, 0.56f, 0.21f}, f.legColor);
        // Feet are the leg colour darkened to 60 percent with its alpha kept, pushed forward past
        // the leg.
        add(MeshShape::Box, At(leg, 0.f, -0.56f, 0.06f), {0.2f, 0.1f, 0.3f}, f.legColor * Color(0.6f, 0.6f, 0.6f, 1.f));
    }

    // Torso, apron, head.
    // The torso: a rounded top on a short column (its underside sits on the legs, out of view).
    add(MeshShape::Cylinder, At(body, 0.f, hipY + 0.27f, 0.f), {0.62f, 0.5f, 0.46f}, f.bodyColor);
    // Its centre lies near the column's top edge at hipY + 0.52, so the upper half forms the
    // shoulders.
    add(MeshShape::Sphere, At(body, 0.f, hipY + 0.52f, 0.f), {0.62f, 0.62f, 0.46f}, f.bodyColor);
    add(MeshShape::Box, At(body, 0.f, hipY + 0.26f, 0.215f), {0.48f, 0.5f, 0.06f}, f.apronColor);
    glm::mat4 head = At(body, 0.f, hipY + 0.98f, 0.f);
    add(MeshShape::Sphere, head, {0.56f, 0.54f, 0.54f}, f.skinColor);
    const Color eye{0.12f, 0.1f, 0.12f, 1.f};
    add(MeshShape::Box, At(head, -0.1f, 0.03f, 0.25f), {0.07f, 0.1f, 0.05f}, eye);
    add(MeshShape::Box, At(head, 0.1f, 0.03f, 0.25f), {0.07f, 0.1f, 0.05f}, eye);
    // A chef's hat: a band and a puff.
    add(MeshShape::Cylinder, At(head, 0.f, 0.27f, 0.f), {0.44f, 0.16f, 0.44f}, f.hatColor);
    add(MeshShape::Sphere, At(head, 0.f, 0.4f, 0.f), {0.54f, 0.3f, 0.54f}, f.hatColor);

    // Arms from the shoulders: swinging when running, held out when carrying or working.
    for (int side = -1; side <= 1; side += 2) {
        // Shoulders belong to the body frame, so the arms share its bob, sway and lean.
        glm::mat4 shoulder = At(body, 0.37f * side, hipY + 0.62f, 0.f);
        float armX, armZ = 10.f * side;
        // The order of the cases is the priority: carrying beats dancing, working and running, so
        // a running carrier keeps its arms out while its legs swing.
        if (pose.dance && !pose.carry) {
            // Arms up, waving in turn.
            armX = -10.f;
            // Swings between 130 and 170 degrees, mirrored by side; the 1.6 radians put one arm
            // about a quarter cycle off the other.
            armZ = side * (150.f + 20.f * std::sin(time * 7.f + (side > 0 ? 0.f : 1.6f)));
        } else if (pose.carry) {
            armX = -78.f;
            armZ = 4.f * side;
        } else if (pose.work) {
            // Moves between -78 and -46 degrees; 3.1 radians is nearly half a cycle, so one arm
            // rises as the other falls.
            armX = -62.f + 16.f * std::sin(time * 9.f + (side > 0 ? 0.f : 3.1f));
            armZ = 6.f * side;
        } else if (running) {
            // The sign is opposite to the leg's, so each arm swings against the leg on its side.
            armX = -34.f * swing * side;
        } else {
            armX = 3.f * std::sin(time * 2.2f);
        }
        glm::mat4 arm = RotZ(RotX(shoulder, armX), armZ);
        add(MeshShape::Cylinder, At(arm, 0.f, -0.22f, 0.f), {0.17f, 0.5f, 0.17f}, f.bodyColor);
        add(MeshShape::Sphere, At(arm, 0.f, -0.52f, 0.f), {0.18f, 0.18f, 0.18f}, f.skinColor);
    }
}

}  // namespace engine
