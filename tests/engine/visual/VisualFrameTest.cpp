/*
 * Builds small worlds, gathers them into a VisualFrame with GatherVisuals and checks the
 * instances, matrices, colours and labels that come out. Instances are sorted by shape into
 * casters, others and blended, with figure parts in lists of their own. Figures and particles are
 * also built directly, without a world. The time passed to GatherVisuals drives animation, so
 * tests of moving things choose it with care. Two things outlive a single test: the installed
 * figure pose reader and the component registry.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/visual/Camera.h"
#include "engine/visual/FigureVisual.h"
#include "engine/visual/LabelVisual.h"
#include "engine/visual/PileVisual.h"
#include "engine/visual/PoseVisual.h"
#include "engine/visual/RegisterVisual.h"
#include "engine/visual/VisualFrame.h"

using namespace engine;

namespace {

// The fourth component is 1, so the matrix's translation counts: p is moved as a point, not turned
// as a direction.
Vector3 Apply(const glm::mat4& m, Vector3 p) { return Vector3(m * glm::vec4(p, 1.f)); }

// Returns the component so that a caller can change one more field in the same statement. The
// position is local, so a scaled parent stretches it too.
MeshVisual* AddMesh(World& w, const char* name, const char* shape, Vector3 pos, Transform* parent = nullptr) {
    auto* go = w.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(pos);
    auto* m = go->AddComponent<MeshVisual>();
    m->shape = shape;
    return m;
}

// A casts a shadow, B does not and C is half transparent, so each lands in a different list. The
// other three are left out for three separate reasons: inactive object, disabled component, zero
// alpha. That leaves 1 + 1 + 1 = 3 instances.
TEST(GatherVisuals, GroupsShapesAndSkipsHiddenOnes) {
    World w;
    AddMesh(w, "A", "box", {0, 0, 0});
    AddMesh(w, "B", "box", {1, 0, 0})->castShadow = false;
    AddMesh(w, "C", "sphere", {2, 0, 0})->color.a = 0.5f;
    AddMesh(w, "Hidden", "box", {3, 0, 0})->gameObject()->SetActive(false);
    AddMesh(w, "Off", "box", {4, 0, 0})->SetEnabled(false);
    AddMesh(w, "Clear", "box", {5, 0, 0})->color.a = 0.f;

    VisualFrame f;
    GatherVisuals(w, f, 0.f);
    EXPECT_EQ(f[MeshShape::Box].casters.size(), 1u);
    EXPECT_EQ(f[MeshShape::Box].others.size(), 1u);
    EXPECT_EQ(f[MeshShape::Sphere].blended.size(), 1u);
    EXPECT_EQ(f.InstanceCount(), 3u);

    // Gathering again replaces the previous frame.
    GatherVisuals(w, f, 0.f);
    // Lists that were appended to instead of cleared would give 6 here.
    EXPECT_EQ(f.InstanceCount(), 3u);
}

// The offset lies in the object's space, so the parent's scale of 2 doubles it, while the shape's
// own rotation and size leave the centre where it is.
TEST(GatherVisuals, ShapeMatrixCombinesObjectOffsetRotationAndSize) {
    World w;
    auto* parent = w.CreateGameObject("P");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalScale(Vector3(2.f));
    auto* m = AddMesh(w, "M", "box", {1, 0, 0}, parent->transform());
    m->offset = {0, 1, 0};
    m->rotation = {0, 90, 0};
    m->size = {2, 1, 1};

    VisualFrame f;
    GatherVisuals(w, f, 0.f);
    ASSERT_EQ(f[MeshShape::Box].casters.size(), 1u);
    const glm::mat4& model = f[MeshShape::Box].casters[0].model;
    // Centre: parent (10,0,0) + 2 * ((1,0,0) + (0,1,0)).
    EXPECT_NEAR(glm::length(Apply(model, {0, 0, 0}) - Vector3(12, 2, 0)), 0.f, 1e-4f);
    // The long side (size.x = 2, object scale 2) now runs along world Z after the 90 degree turn.
    Vector3 end = Apply(model, {0.5f, 0, 0});
    // The unit box ends at 0.5, so its half length is 0.5 * 2 (size) * 2 (scale) = 2. A turn of
    // +90 degrees about Y takes +X to -Z, which gives z = -2.
    EXPECT_NEAR(glm::length(end - Vector3(12, 2, -2)), 0.f, 1e-4f);
    // The component's own ShapeMatrix must agree with the gathered matrix, or code using one would
    // be out of step with what is drawn from the other.
    EXPECT_NEAR(glm::length(m->ShapeMatrix() * glm::vec4(0.5f, 0, 0, 1) - glm::vec4(end, 1)), 0.f, 1e-4f);
}

// A capsule is drawn as a cylinder with a sphere at each end, so nothing is listed under Capsule
// itself.
TEST(GatherVisuals, CapsuleKeepsRoundEnds) {
    World w;
    auto* m = AddMesh(w, "Pill", "capsule", {0, 1, 0});
    m->size = {0.5f, 2.f, 0.5f};
    auto* ball = AddMesh(w, "Short", "capsule", {5, 0, 0});
    // Lower than it is wide, so no straight part remains and one sphere is enough. With the two
    // caps of the pill that makes three spheres and a single cylinder.
    ball->size = {1.f, 0.8f, 1.f};

    VisualFrame f;
    GatherVisuals(w, f, 0.f);
    ASSERT_EQ(f[MeshShape::Cylinder].casters.size(), 1u);
    ASSERT_EQ(f[MeshShape::Sphere].casters.size(), 3u);
    EXPECT_EQ(f[MeshShape::Capsule].size(), 0u);
    // The cylinder spans the straight part, the caps reach the full height.
    const glm::mat4& cyl = f[MeshShape::Cylinder].casters[0].model;
    // The straight part is 2 - 0.5 = 1.5 high, so it reaches 0.75 above the centre at y = 1.
    EXPECT_NEAR(Apply(cyl, {0, 0.5f, 0}).y, 1.f + 0.75f, 1e-4f);
    float top = -1e9f, bottom = 1e9f;
    // Looks at the first two spheres only, which relies on the pill, created first, being gathered
    // before the short capsule.
    for (int i = 0; i < 2; ++i) {
        const glm::mat4& s = f[MeshShape::Sphere].casters[i].model;
        top = std::max(top, Apply(s, {0, 0.5f, 0}).y);
        bottom = std::min(bottom, Apply(s, {0, -0.5f, 0}).y);
        // Caps are as tall as they are wide.
        EXPECT_NEAR(Apply(s, {0, 0.5f, 0}).y - Apply(s, {0, -0.5f, 0}).y, 0.5f, 1e-4f);
    }
    // The centre at y = 1 plus half the height of 2; the lower cap ends at 1 - 1 = 0.
    EXPECT_NEAR(top, 2.f, 1e-4f);
    EXPECT_NEAR(bottom, 0.f, 1e-4f);
}

TEST(GatherVisuals, UnknownShapeIsReportedOnceAndNotDrawn) {
    World w;
    AddMesh(w, "Odd1", "teapot", {0, 0, 0});
    AddMesh(w, "Odd2", "teapot", {1, 0, 0});
    LogCapture log;
    VisualFrame f;
    GatherVisuals(w, f, 0.f);
    GatherVisuals(w, f, 0.f);
    EXPECT_EQ(f.InstanceCount(), 0u);
    // Two objects over two gathers meet the unknown name four times, yet one message is logged.
    // Without that limit a bad scene would log on each frame.
    EXPECT_EQ(log.Count("unknown shape \"teapot\""), 1u);
}

TEST(GatherVisuals, LabelsSitAtTheirWorldOffset) {
    World w;
    auto* go = w.CreateGameObject("Pad");
    go->transform()->SetLocalPosition({3, 0, 4});
    auto* l = go->AddComponent<LabelVisual>();
    l->text = "$25";
    l->offset = {0, 0.5f, 0};
    go->AddComponent<LabelVisual>();  // empty text: nothing to draw
    VisualFrame f;
    GatherVisuals(w, f, 0.f);
    ASSERT_EQ(f.labels.size(), 1u);
    EXPECT_EQ(f.labels[0].text, "$25");
    EXPECT_NEAR(glm::length(f.labels[0].position - Vector3(3, 0.5f, 4)), 0.f, 1e-5f);
}

// Parts of a figure in object space, by the height of their lowest and highest point.
struct Extent {
    // Starts inside out, so the first measured point sets both ends. An empty part list leaves low
    // above high.
    float low = 1e9f, high = -1e9f;
};
// Takes the middle of each part's lower and upper end along its own Y axis. The base matrix does
// not hold the size, so it is multiplied in here. Corners of a tilted part are not measured, which
// makes the result approximate.
Extent Measure(const std::vector<FigurePart>& parts) {
    Extent e;
    for (auto& p : parts)
        for (float y : {-0.5f, 0.5f}) {
            float v = Apply(p.base, {0, y * p.size.y, 0}).y;
            e.low = std::min(e.low, v);
            e.high = std::max(e.high, v);
        }
    return e;
}

TEST(Figure, StandsOnItsOriginAndPoses) {
    FigureVisual fig;
    // An opaque hat puts the hat's parts into the idle figure, which the part count at the end of
    // the test depends on.
    fig.hatColor = {1, 1, 1, 1};
    std::vector<FigurePart> idle, run, sit, bare;
    BuildFigure(fig, {}, 0.3f, idle);
    Extent e = Measure(idle);
    EXPECT_NEAR(e.low, 0.f, 0.08f);
    EXPECT_GT(e.high, 1.7f);
    EXPECT_LT(e.high, 2.3f);

    FigurePoseInput running;
    running.run = true;
    BuildFigure(fig, running, 0.3f, run);
    // The comparison below pairs parts by index, so a pose may move parts but must not add or drop
    // them.
    ASSERT_EQ(run.size(), idle.size());
    // Running swings the legs: some part moves noticeably.
    float moved = 0.f;
    for (size_t i = 0; i < run.size(); ++i)
        moved = std::max(moved, glm::length(Vector3(run[i].base[3]) - Vector3(idle[i].base[3])));
    // Column 3 of a matrix is its translation, so this measures how far part centres travel; a
    // part that only turns in place adds nothing.
    EXPECT_GT(moved, 0.1f);

    FigurePoseInput seated;
    seated.sit = true;
    BuildFigure(fig, seated, 0.3f, sit);
    EXPECT_LT(Measure(sit).high, e.high - 0.05f);

    // Scale grows the figure; a clear hat colour leaves the hat off.
    fig.scale = 2.f;
    fig.hatColor.a = 0.f;
    BuildFigure(fig, {}, 0.3f, bare);
    // The hat is made of two parts.
    EXPECT_EQ(bare.size(), idle.size() - 2);
    // The bound is 2 * 1.6 = 3.2, a little under twice the idle minimum of 1.7, because the hat no
    // longer adds to the height.
    EXPECT_GT(Measure(bare).high, 2.f * 1.6f);
}

TEST(Figure, PoseComesFromTheInstalledReader) {
    World w;
    auto* go = w.CreateGameObject("Cook");
    go->AddComponent<FigureVisual>();
    VisualFrame still, moving;
    // Both gathers use the same time, so a difference between the frames can come only from the
    // pose.
    GatherVisuals(w, still, 0.25f);
    SetFigurePoseReader([](const GameObject& o) {
        FigurePoseInput p;
        p.run = o.name == "Cook";
        return p;
    });
    GatherVisuals(w, moving, 0.25f);
    // The reader is shared by the whole program; left installed, it would go on posing figures in
    // the tests that run afterwards.
    SetFigurePoseReader(nullptr);
    // Equal counts matter because the loop below walks the still frame's parts and uses the same
    // index in the moving one.
    EXPECT_EQ(still.InstanceCount(), moving.InstanceCount());
    EXPECT_GT(still.InstanceCount(), 10u);
    bool differs = false;
    for (int s = 0; s < kMeshShapeCount; ++s) {
        EXPECT_TRUE(still.shapes[s].casters.empty()) << "a figure's parts are kept apart from the world's";
        for (size_t i = 0; i < still.figureParts[s].size(); ++i)
            differs |= still.figureParts[s][i].model != moving.figureParts[s][i].model;
    }
    EXPECT_TRUE(differs);
}

TEST(VisualRegistry, TemplateCopiesKeepEveryField) {
    RegisterVisualComponents();
    // Registering a second time must do no harm, since several callers may each ask for it.
    RegisterVisualComponents();
    for (const char* n : {"MeshVisual", "FigureVisual", "LabelVisual", "Camera"})
        EXPECT_TRUE(ComponentRegistry::Instance().Has(n)) << n;

    World w;
    auto* tpl = w.CreateGameObject("Tpl");
    auto* m = tpl->AddComponent<MeshVisual>();
    m->shape = "cone";
    // Size, offset and rotation get nine different numbers, so a copy that mixes up fields or axes
    // fails as surely as one that loses them.
    m->size = {1, 2, 3};
    m->color = {0.1f, 0.2f, 0.3f, 0.4f};
    m->offset = {4, 5, 6};
    m->rotation = {7, 8, 9};
    m->castShadow = false;
    auto* f = tpl->AddComponent<FigureVisual>();
    f->apronColor = {0, 1, 0, 1};
    f->scale = 1.5f;
    auto* l = tpl->AddComponent<LabelVisual>();
    l->text = "MAX";
    l->size = 2.f;
    auto* c = tpl->AddComponent<Camera>();
    c->orthographicSize = 13.f;
    c->backgroundColor = {1, 0, 0, 1};

    auto* copy = w.Instantiate(tpl);
    auto* m2 = copy->GetComponent<MeshVisual>();
    // Stops the test here if the copy has no mesh, since the lines below read through the pointer.
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(m2->shape, "cone");
    EXPECT_EQ(m2->size, m->size);
    EXPECT_EQ(m2->color, m->color);
    EXPECT_EQ(m2->offset, m->offset);
    EXPECT_EQ(m2->rotation, m->rotation);
    EXPECT_FALSE(m2->castShadow);
    EXPECT_EQ(copy->GetComponent<FigureVisual>()->apronColor, f->apronColor);
    EXPECT_EQ(copy->GetComponent<FigureVisual>()->scale, 1.5f);
    EXPECT_EQ(copy->GetComponent<LabelVisual>()->text, "MAX");
    EXPECT_EQ(copy->GetComponent<LabelVisual>()->size, 2.f);
    EXPECT_EQ(copy->GetComponent<Camera>()->orthographicSize, 13.f);
    EXPECT_EQ(copy->GetComponent<Camera>()->backgroundColor, c->backgroundColor);
}

}  // namespace

namespace {

// A figure takes its pose from an animator on its own object, on a child or on its parent. Each
// case sets one parameter and expects that flag alone to come on.
TEST(Figure, PoseFollowsTheAnimatorNearby) {
    struct Case {
        const char* where;
        const char* param;
        bool asFloat;
    };
    const Case cases[] = {{"self", "Run", false}, {"child", "Carry", false}, {"parent", "Sit", true},
                          {"self", "Work", true}, {"child", "Dance", false}};
    for (const Case& c : cases) {
        World w;
        auto* actor = w.CreateGameObject("Actor");
        auto* model = w.CreateGameObject("Model", actor->transform());
        // Model is the child of Actor. For "parent" the figure sits on Model and the animator on
        // Actor; for "child" it is the other way round; for "self" both are on Actor.
        GameObject* figureAt = std::string(c.where) == "parent" ? model : actor;
        figureAt->AddComponent<FigureVisual>();
        GameObject* animAt = std::string(c.where) == "self" ? figureAt : std::string(c.where) == "child" ? model : actor;
        auto* anim = animAt->AddComponent<engine::Animator>();
        // Read while the animator has none of the parameters set: that must mean the rest pose.
        const FigurePoseInput before = ReadFigurePose(*figureAt);
        EXPECT_FALSE(before.run || before.carry || before.sit || before.work || before.dance);
        // A float of 1 has to count as switched on, just like a bool that is true.
        if (c.asFloat) anim->SetFloat(c.param, 1.f);
        else anim->SetBool(c.param, true);
        FigurePoseInput p = ReadFigurePose(*figureAt);
        std::string n = c.param;
        EXPECT_EQ(p.run, n == "Run") << c.where << " " << n;
        EXPECT_EQ(p.carry, n == "Carry") << c.where << " " << n;
        EXPECT_EQ(p.sit, n == "Sit") << c.where << " " << n;
        EXPECT_EQ(p.work, n == "Work") << c.where << " " << n;
        EXPECT_EQ(p.dance, n == "Dance") << c.where << " " << n;
    }
}

}  // namespace

#include "engine/anim/ParticleEffect.h"
#include "engine/visual/ParticleLook.h"

namespace {

TEST(Particles, BurstsEndLoopsGoOnAndEffectsDrawOnlyWhilePlaying) {
    struct Case {
        const char* effect;
        ParticleKind kind;
    };
    // Several names may lead to one kind: Smoke and machine_steam both give Smoke, UnlockFx and
    // ribbon both give Confetti.
    const Case names[] = {{"Smoke", ParticleKind::Smoke},       {"machine_steam", ParticleKind::Smoke},
                          {"MoneyPop", ParticleKind::Money},    {"UnlockFx", ParticleKind::Confetti},
                          {"ribbon", ParticleKind::Confetti},   {"", ParticleKind::Sparkle}};
    for (const Case& c : names) EXPECT_EQ(ParticleKindFor(c.effect), c.kind) << c.effect;

    for (ParticleKind k : {ParticleKind::Sparkle, ParticleKind::Smoke, ParticleKind::Money, ParticleKind::Confetti}) {
        std::vector<Particle> early, again, late, looping;
        // The particles depend on nothing but the arguments, so the second identical call must
        // give the same positions. At 0.3 s of a 1 s burst some are still in the air; at 1.5 s
        // none are.
        BuildParticles(k, 0.3f, 1.f, false, 7, early);
        BuildParticles(k, 0.3f, 1.f, false, 7, again);
        BuildParticles(k, 1.5f, 1.f, false, 7, late);
        BuildParticles(k, 30.3f, 1.f, true, 7, looping);
        EXPECT_FALSE(early.empty());
        ASSERT_EQ(early.size(), again.size());
        for (size_t i = 0; i < early.size(); ++i) EXPECT_EQ(early[i].position, again[i].position);  // no drift between frames
        for (auto& p : early) EXPECT_GE(p.position.y, 0.f);
        EXPECT_TRUE(late.empty());      // a burst is over after its duration
        EXPECT_FALSE(looping.empty());  // a loop keeps going
    }

    World w;
    auto* go = w.CreateGameObject("Fx");
    go->transform()->SetLocalPosition({5, 0, 0});
    auto* fx = go->AddComponent<engine::ParticleEffect>();
    fx->effect = "confetti";
    VisualFrame f;
    GatherVisuals(w, f, 0.f);
    EXPECT_EQ(f.InstanceCount(), 0u);  // not playing
    fx->Play();
    w.Step(0.1f);
    GatherVisuals(w, f, 0.f);
    // Confetti is drawn as boxes that go to the others list, not to the casters. Asserting the
    // count first also makes reading element 0 below safe.
    ASSERT_GT(f[MeshShape::Box].others.size(), 10u);
    EXPECT_NEAR(f[MeshShape::Box].others[0].model[3].x, 5.f, 3.f);  // around the object
    // With the step before it that is 1.6 s of play, by which time the burst has ended and draws
    // nothing, though its object still exists.
    w.Run(1.5f);
    GatherVisuals(w, f, 0.f);
    EXPECT_EQ(f.InstanceCount(), 0u);
}

}  // namespace

namespace {

TEST(GatherVisuals, AShapeSquashedToNothingIsLeftOutButFlatShapesStay) {
    // An empty fill bar: scaled to zero along the axis it grows on.
    World w;
    AddMesh(w, "EmptyBar", "box", {0, 0, 0})->gameObject()->transform()->SetLocalScale({1, 0, 1});
    AddMesh(w, "Floor", "quad", {0, 0, 0})->size = {4, 0, 4};  // flat by design: kept
    // Half full rather than empty, so it is the one box of the two that remains.
    AddMesh(w, "Full", "box", {0, 0, 0})->gameObject()->transform()->SetLocalScale({1, 0.5f, 1});
    VisualFrame f;
    GatherVisuals(w, f, 0.f);
    EXPECT_EQ(f[MeshShape::Box].casters.size(), 1u);
    EXPECT_EQ(f[MeshShape::Quad].casters.size(), 1u);
}

TEST(PoseVisual, TurnsTintsAndEasesWithTheAnimatorsParameters) {
    World w;
    GameObject* door = w.CreateGameObject("Door");
    // The animator is on the door while the PoseVisual is on its child, so the parameters have to
    // be found further up.
    auto* anim = door->AddComponent<Animator>();
    MeshVisual* leaf = AddMesh(w, "Leaf", "box", {0, 0, 0}, door->transform());
    // The offset is what makes the turn visible: +90 degrees about Y carries the centre from
    // (0,0,1) to (1,0,0), and -90 degrees carries it to (-1,0,0).
    leaf->offset = {0, 0, 1};  // the leaf hangs off its hinge along +Z
    auto* pose = leaf->gameObject()->AddComponent<PoseVisual>();
    pose->parameter = "Open";
    pose->rotation = {0, 90, 0};
    pose->parameter2 = "OutOpen";
    pose->rotation2 = {0, -90, 0};
    pose->tint = {1, 0, 0, 1};
    pose->speed = 10.f;

    // Gathering moves the pose on towards its target, so the times passed in must rise from call
    // to call. With nothing drawn it returns a far-off point, which fails the checks without
    // reading an empty list.
    auto leafCentre = [&](float time) {
        VisualFrame f;
        GatherVisuals(w, f, time);
        const auto& l = f[MeshShape::Box].casters;
        return l.empty() ? Vector3(99.f) : Vector3(l[0].model[3]);
    };
    auto leafColour = [&](float time) {
        VisualFrame f;
        GatherVisuals(w, f, time);
        return f[MeshShape::Box].casters[0].color;
    };
    EXPECT_NEAR(leafCentre(0.f).z, 1.f, 1e-4f);  // at rest: shut, untinted
    anim->SetBool("Open", true);
    // After 0.05 s at speed 10 the leaf must be strictly between shut and open: neither a jump nor
    // a standstill passes.
    const Vector3 soon = leafCentre(0.05f);  // on its way
    EXPECT_GT(soon.x, 0.05f);
    EXPECT_LT(soon.x, 0.95f);
    const Vector3 open = leafCentre(2.f);  // there: turned 90 degrees about the hinge
    EXPECT_NEAR(open.x, 1.f, 1e-2f);
    EXPECT_NEAR(open.z, 0.f, 1e-2f);
    // The tint is pure red, so the green channel fades to 0 once the door is open.
    EXPECT_NEAR(leafColour(2.1f).g, 0.f, 1e-2f);
    anim->SetBool("Open", false);
    anim->SetBool("OutOpen", true);  // the other way
    // The first rotation has to ease out completely while the second eases in; a remainder of
    // either would keep x away from -1.
    EXPECT_NEAR(leafCentre(5.f).x, -1.f, 1e-2f);
    anim->SetBool("OutOpen", false);
    EXPECT_NEAR(leafCentre(8.f).z, 1.f, 1e-2f);  // shut again
    // The leaf's colour was never set, so 0.8 is the mesh's own green, back after the tint has
    // faded.
    EXPECT_NEAR(leafColour(8.1f).g, 0.8f, 1e-2f);
}

TEST(GatherVisuals, LabelsCarryTheirIconsAndBadgesNeedNoText) {
    World w;
    auto* price = w.CreateGameObject("Price")->AddComponent<LabelVisual>();
    price->text = "80";
    price->icon = "counter";
    price->coin = true;
    auto* badge = w.CreateGameObject("Badge")->AddComponent<LabelVisual>();
    badge->icon = "hire";
    w.CreateGameObject("Blank")->AddComponent<LabelVisual>();  // neither: nothing to draw
    VisualFrame f;
    GatherVisuals(w, f, 0.f);
    // An icon alone is enough for a label to be kept. The checks below rely on the labels coming
    // in the order the objects were created.
    ASSERT_EQ(f.labels.size(), 2u);
    EXPECT_EQ(f.labels[0].icon, "counter");
    EXPECT_TRUE(f.labels[0].coin);
    EXPECT_EQ(f.labels[1].icon, "hire");
    EXPECT_TRUE(f.labels[1].text.empty());
}

}  // namespace

namespace {

// The cost is bounded: at most 8 blocks for the full layers and 7 loose items, each with a band,
// so 30 boxes however large the count.
TEST(PileVisual, AnyNumberOfItemsIsAFewBoxes) {
    struct Case {
        int count, expectedBoxes;  // items and bands
    };
    // 2 x 4 cells per layer: full layers are one block per cell, loose items one each.
    const Case cases[] = {{0, 0}, {3, 6}, {8, 16}, {11, 22}, {320, 16}, {5000, 16}};
    for (const Case& c : cases) {
        World w;
        auto* pile = w.CreateGameObject("Pile")->AddComponent<PileVisual>();
        pile->count = c.count;
        VisualFrame f;
        GatherVisuals(w, f, 0.f);
        EXPECT_EQ(f[MeshShape::Box].size(), static_cast<size_t>(c.expectedBoxes)) << c.count << " items";
    }
}

TEST(PileVisual, BlocksReachTheTopOfTheFullLayersAndLooseItemsLieOnThem) {
    World w;
    auto* pile = w.CreateGameObject("Pile")->AddComponent<PileVisual>();
    pile->columns = 1;
    pile->rows = 1;
    pile->spacing = {0, 0.1f, 0};
    pile->itemSize = {0.3f, 0.08f, 0.6f};
    pile->bandColor.a = 0.f;  // no bands: one box per block
    pile->count = 5;          // five layers of one
    VisualFrame f;
    GatherVisuals(w, f, 0.f);
    ASSERT_EQ(f[MeshShape::Box].casters.size(), 1u);
    const glm::mat4& m = f[MeshShape::Box].casters[0].model;
    // The length of the matrix's Y column is the block's height, as the box is one unit high; half
    // of it on either side of the centre gives the ends.
    const float top = m[3][1] + 0.5f * glm::length(glm::vec3(m[1]));
    const float bottom = m[3][1] - 0.5f * glm::length(glm::vec3(m[1]));
    EXPECT_NEAR(bottom, -0.04f, 1e-4f);       // the first item's underside
    // Layers are 0.1 apart and the first is centred on y = 0, so the fifth is centred at 0.4 and
    // ends half a thickness, 0.04, higher.
    EXPECT_NEAR(top, 0.4f + 0.04f, 1e-4f);    // the fifth item's top
    pile->maxLayers = 3;                      // it stops growing at three layers
    // Three layers of one cell show 3 of the 5 items; count itself is not changed.
    EXPECT_EQ(pile->ShownCount(), 3);
}

}  // namespace
