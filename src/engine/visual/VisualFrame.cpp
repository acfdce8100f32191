/*
 * Turns the world's visual components into flat instance lists, per shape, for one frame.
 * GatherVisuals clears the frame, advances the poses, then goes through meshes, piles, figures,
 * particles and labels in that order. Meshes, figure parts and particles go through AddShape,
 * which splits capsules, drops invisible or collapsed shapes and picks a list by alpha and shadow
 * flag. Poses must be advanced before the meshes are read, and the figure step needs the caster
 * counts from just before its parts are added.
 */
#include "engine/visual/VisualFrame.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/visual/FigureVisual.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/visual/LabelVisual.h"
#include "engine/visual/ParticleLook.h"
#include "engine/visual/PileVisual.h"
#include "engine/visual/PoseVisual.h"

namespace engine {

// The figures' opaque parts are counted from their own lists because GatherVisuals moves them out
// of `shapes`; labels and figure spots are not instances and stay out of the sum.
size_t VisualFrame::InstanceCount() const {
    size_t n = 0;
    for (auto& b : shapes) n += b.size();
    for (auto& f : figureParts) n += f.size();
    return n;
}

// Empties the lists but keeps the vectors' storage, so a frame object that is filled again and
// again soon stops allocating.
void VisualFrame::Clear() {
    for (auto& b : shapes) {
        b.casters.clear();
        b.others.clear();
        b.blended.clear();
    }
    labels.clear();
    figures.clear();
    for (auto& f : figureParts) f.clear();
}

void VisualFrame::AddShape(MeshShape shape, const glm::mat4& base, const Vector3& size, const Color& color,
                           bool castShadow) {
    if (color.a <= 0.f) return;
    if (shape == MeshShape::Capsule) {
        // The diameter is taken from the x size alone. For size (0.4, 1, 0.4) the cylinder is 0.6
        // high and the spheres sit at +0.3 and -0.3; each reaches 0.2 further, so the whole is 1
        // high again. With no height left for a cylinder, one sphere of the full size does.
        float d = size.x;
        if (size.y <= d) {
            AddShape(MeshShape::Sphere, base, size, color, castShadow);
            return;
        }
        float half = (size.y - d) * 0.5f;
        AddShape(MeshShape::Cylinder, base, {size.x, size.y - d, size.z}, color, castShadow);
        AddShape(MeshShape::Sphere, glm::translate(base, Vector3(0, half, 0)), {size.x, d, size.z}, color, castShadow);
        AddShape(MeshShape::Sphere, glm::translate(base, Vector3(0, -half, 0)), {size.x, d, size.z}, color, castShadow);
        return;
    }
    ShapeBatch& b = (*this)[shape];
    ShapeInstance inst{glm::scale(base, size), color};
    // Squashed to nothing on an axis it is made along (flat shapes have no height to lose).
    const bool flat = shape == MeshShape::Quad || shape == MeshShape::Disc;
    // Tests the columns of the finished matrix, so a zero scale in `base` counts as much as a zero
    // in `size`. The limit is on the squared length: an axis shorter than 0.00001 drops the shape.
    // A quad or disc may be flat in y and is still drawn.
    for (int axis = 0; axis < 3; ++axis) {
        if (flat && axis == 1) continue;
        const glm::vec3 v(inst.model[axis]);
        if (glm::dot(v, v) < 1e-10f) return;
    }
    // Alpha is looked at before the shadow flag, so a see-through shape does not cast even when
    // `castShadow` is set. From 0.999 up a colour counts as opaque, which leaves room for rounding
    // in a faded or tinted alpha.
    if (color.a < 0.999f) b.blended.push_back(inst);
    else if (castShadow) b.casters.push_back(inst);
    else b.others.push_back(inst);
}

void GatherVisuals(const World& world, VisualFrame& out, float time) {
    out.Clear();
    // Lives as long as the program and holds shape names, not objects: a second mesh with the same
    // unknown name is skipped without another warning.
    static std::unordered_set<std::string> warned;
    // The few posed objects, looked up by each of their MeshVisuals.
    std::unordered_map<const GameObject*, const PoseVisual*> poses;
    for (PoseVisual* p : world.FindObjectsOfType<PoseVisual>()) {
        if (!p->enabled()) continue;
        // Advance moves the eased weights to `time`; Pose and Tinted are const and are read per
        // mesh further down, so every mesh of one object sees the same weights in this frame.
        p->Advance(time);
        poses[p->gameObject()] = p;
    }
    for (MeshVisual* m : world.FindObjectsOfType<MeshVisual>()) {
        if (!m->enabled()) continue;
        MeshShape shape;
        if (!ParseMeshShape(m->shape, shape)) {
            if (warned.insert(m->shape).second)
                Log::Warning("MeshVisual on " + m->transform()->Path() + ": unknown shape \"" + m->shape +
                             "\" (box, cylinder, sphere, capsule, cone, quad, disc); not drawn");
            continue;
        }
        glm::mat4 placed = m->transform()->localToWorldMatrix();
        Color color = m->color;
        if (!poses.empty()) {
            auto it = poses.find(m->gameObject());
            if (it != poses.end()) {
                // The pose goes between the object's matrix and the mesh's own offset and
                // rotation. It therefore turns the mesh about the object's origin, not about the
                // mesh's centre, and several meshes on one object move as one piece.
                placed *= it->second->Pose(time);
                color = it->second->Tinted(color);
            }
        }
        glm::mat4 base = glm::translate(placed, m->offset) * glm::mat4_cast(QuatEuler(m->rotation));
        out.AddShape(shape, base, m->size, color, m->castShadow);
    }

    for (PileVisual* p : world.FindObjectsOfType<PileVisual>())
        if (p->enabled()) p->AddTo(out, p->transform()->localToWorldMatrix());

    std::vector<FigurePart> parts;
    for (FigureVisual* f : world.FindObjectsOfType<FigureVisual>()) {
        if (!f->enabled()) continue;
        parts.clear();
        // Each figure runs its cycles a little out of step with the others.
        float phase = static_cast<float>(f->InstanceId() % 97) * 0.37f;
        // The phase comes from the instance id, so it stays the same from frame to frame: id 100
        // gives 3 * 0.37 = 1.11 seconds. Ids that differ by 97 share a phase.
        BuildFigure(*f, ReadFigurePose(*f->gameObject()), time + phase, parts);
        glm::mat4 toWorld = f->transform()->localToWorldMatrix();
        std::array<size_t, kMeshShapeCount> before;
        // Remembers where each shape's caster list ends before this figure, since AddShape only
        // appends; what lies beyond that mark afterwards belongs to the figure. See-through parts
        // go to `blended` and are not moved.
        for (int k = 0; k < kMeshShapeCount; ++k) before[k] = out.shapes[k].casters.size();
        for (auto& p : parts) out.AddShape(p.shape, toWorld * p.base, p.size, p.color, true);
        // The opaque parts just added move to the figures' own lists.
        for (int k = 0; k < kMeshShapeCount; ++k) {
            auto& casters = out.shapes[k].casters;
            // The copy has to come before the erase, which invalidates the range. Cutting off the
            // tail leaves the world's own casters untouched.
            const auto from = casters.begin() + static_cast<std::ptrdiff_t>(before[k]);
            out.figureParts[k].insert(out.figureParts[k].end(), from, casters.end());
            casters.erase(from, casters.end());
        }
        // The head and the chest of the standing pose (seated figures sit a little lower).
        const float s = f->scale;
        const bool sit = ReadFigurePose(*f->gameObject()).sit;
        const float hip = sit ? 0.5f : 0.62f;
        // At scale 1 a standing figure's head centre is at 0.62 + 0.98 = 1.6 and its chest at
        // 1.02; seated they are at 1.48 and 0.9. The radius also takes the length of the matrix's
        // y axis, so it follows the object's world scale.
        out.figures.push_back({Vector3(toWorld * glm::vec4(0.f, (hip + 0.98f) * s, 0.f, 1.f)),
                               Vector3(toWorld * glm::vec4(0.f, (hip + 0.4f) * s, 0.f, 1.f)),
                               0.27f * s * glm::length(glm::vec3(toWorld[1]))});
    }

    std::vector<Particle> particles;
    for (ParticleEffect* e : world.FindObjectsOfType<ParticleEffect>()) {
        if (!e->isPlaying()) continue;
        particles.clear();
        // Age is measured on the world's clock, the one the start time is compared with, and not
        // on the `time` argument.
        const float t = static_cast<float>(world.time.time - e->playStartTime());
        BuildParticles(ParticleKindFor(e->effect), t, e->duration, e->loop, static_cast<uint32_t>(e->InstanceId()),
                       particles);
        // Particles keep their own size whatever the object's scale; they follow its place.
        const Vector3 origin = e->transform()->position();
        for (const Particle& p : particles)
            out.AddShape(p.shape, glm::translate(glm::mat4(1.f), origin + p.position) * glm::mat4_cast(p.rotation), p.size,
                         p.color, false);
    }

    for (LabelVisual* l : world.FindObjectsOfType<LabelVisual>()) {
        // A label needs a text or an icon; the coin flag alone does not make one.
        if (!l->enabled() || (l->text.empty() && l->icon.empty()) || l->color.a <= 0.f) continue;
        out.labels.push_back({l->WorldPosition(), l->text, l->color, l->size, l->icon, l->coin, l->overWorld});
    }
}

}  // namespace engine
