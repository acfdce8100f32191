/*
 * Builds a small playable burger shop out of primitive shapes and runs its rules. BuildDemoScene
 * registers the components, creates floor, furniture, people, camera and HUD, then hands
 * references to them to one DemoGame, which must be wired before its first refresh. On each update
 * DemoGame reads the joystick, moves the player, passes burgers and money along, and rewrites the
 * labels from its counters. Sound leaves through the voices hook, which reads the last effect and
 * its count, while the optional autoplay hook steers the player from the same game state.
 */
#include "app/desktop/core/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Joystick.h"
#include "engine/visual/Camera.h"
#include "engine/visual/FigureVisual.h"
#include "engine/visual/LabelVisual.h"
#include "engine/visual/MeshVisual.h"
#include "engine/registry/EngineComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace desktop {

using namespace engine;

namespace {

// Takes the colour as 0xRRGGBB and scales each byte to 0..1: 0xFF7A59 gives 255/255, 122/255 and
// 89/255, or about 1.0, 0.48 and 0.35. Alpha is separate and is not read from the number.
Color Rgb(int hex, float a = 1.f) {
    return {((hex >> 16) & 255) / 255.f, ((hex >> 8) & 255) / 255.f, (hex & 255) / 255.f, a};
}

// Shortens amounts so they fit the labels: 120 stays "120", 1500 becomes "1.5K" and 2300000
// becomes "2.3M".
std::string MoneyText(long long v) {
    char buf[32];
    if (v < 1000) std::snprintf(buf, sizeof buf, "%lld", v);
    else if (v < 1000000) std::snprintf(buf, sizeof buf, "%.1fK", v / 1000.0);
    else std::snprintf(buf, sizeof buf, "%.1fM", v / 1000000.0);
    return buf;
}

// Glides its object towards a point at a fixed offset from the target. The velocity field is
// SmoothDamp's memory between frames, so it must persist and not be reset. A world position is
// written into localPosition, which is only right for an object without a parent, as the camera is
// here.
class DemoFollow : public Component {
public:
    Ref<Transform> target;
    Vector3 offset{0.f};
    Vector3 velocity{0.f};
    void LateUpdate() override {
        if (!target) return;
        transform()->localPosition =
            SmoothDamp(transform()->localPosition, target->position() + offset, velocity, 0.25f, Time::deltaTime());
    }
};

// Walks a closed loop of waypoints, given in the same space as the object's localPosition. After
// the last point the index wraps round to the first.
class DemoWalker : public Component {
public:
    std::vector<Vector3> path;
    float speed = 2.4f;
    size_t next = 0;
    void Update() override {
        if (path.empty()) return;
        Vector3 p = transform()->localPosition, goal = path[next];
        Vector3 d = goal - p;
        d.y = 0;
        float len = glm::length(d);
        // Reaching a waypoint costs one frame without movement. The early return also keeps the
        // division by len below away from zero, which matters at once here: the demo's walker
        // starts exactly on its first waypoint.
        if (len < 0.05f) {
            next = (next + 1) % path.size();
            return;
        }
        transform()->localPosition = MoveTowards(p, goal, speed * Time::deltaTime());
        transform()->localRotation = LookRotation(d / len);
        if (auto* a = GetComponent<Animator>()) a->SetBool("Run", true);
    }
};

GameObject* Make(World& w, const char* name, Vector3 pos, Transform* parent = nullptr) {
    GameObject* go = w.CreateGameObject(name, parent);
    go->transform()->localPosition = pos;
    return go;
}

// Each call adds another MeshVisual, so one object can be composed of several shapes. The offset
// places a shape within the object without needing a child for it.
MeshVisual* Mesh(GameObject* go, const char* shape, Vector3 size, Color color, Vector3 offset = Vector3(0.f),
                 bool shadow = true) {
    auto* m = go->AddComponent<MeshVisual>();
    m->shape = shape;
    m->size = size;
    m->color = color;
    m->offset = offset;
    m->castShadow = shadow;
    return m;
}

// Stacks bun, patty, lettuce and a rounded top around the object's origin. Its callers space the
// burgers of a pile 0.3 apart, so a change in thickness here means changing that step too.
GameObject* Burger(World& w, Transform* parent, Vector3 pos) {
    GameObject* b = Make(w, "Burger", pos, parent);
    Mesh(b, "cylinder", {0.5f, 0.09f, 0.5f}, Rgb(0xE8A84C), {0, -0.08f, 0});
    Mesh(b, "cylinder", {0.54f, 0.08f, 0.54f}, Rgb(0x7A3B1E), {0, 0.0f, 0});
    Mesh(b, "cylinder", {0.56f, 0.03f, 0.56f}, Rgb(0x8BD346), {0, 0.05f, 0});
    Mesh(b, "sphere", {0.5f, 0.24f, 0.5f}, Rgb(0xF0B65A), {0, 0.1f, 0});
    return b;
}

GameObject* Figure(World& w, const char* name, Vector3 pos, Color body, Color hat, Color apron) {
    GameObject* f = Make(w, name, pos);
    auto* fig = f->AddComponent<FigureVisual>();
    fig->bodyColor = body;
    fig->hatColor = hat;
    fig->apronColor = apron;
    f->AddComponent<Animator>();
    return f;
}

// Both anchors are set to the same point, so the element keeps the given size whatever its
// parent's size, and pos is measured from that point to the pivot.
GameObject* Ui(World& w, const char* name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos,
              Vector2 size) {
    GameObject* go = w.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return go;
}

Image* Img(GameObject* go, const char* sprite, Color c) {
    auto* i = go->AddComponent<Image>();
    i->sprite = sprite;
    i->color = c;
    return i;
}

Text* Label(GameObject* go, const std::string& text, int size, Color c, TextAnchor a = TextAnchor::MiddleCenter) {
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = c;
    t->alignment = a;
    return t;
}

// The demo's little economy: the machine bakes, the player carries, customers buy, money piles up.
class DemoGame : public Component {
public:
    // These are bound by BuildDemoScene. The player is used without a check in Update and must be
    // set, whereas the labels, ring and slider are tested before use and may be left empty.
    Ref<Transform> player, machine, counter, pile, pad, cameraT;
    Ref<GameObject> lockedTable;
    Ref<LabelVisual> pileLabel;
    Ref<Text> padLabel, moneyLabel, progressLabel, machineLabel;
    Ref<Image> padRing;
    Ref<Slider> progress;
    int served = 0;
    // Each vector holds the objects of one visible pile, bottom first. Objects are added and
    // removed at the end only, because a new one's place is worked out from the current size, and
    // removing from the middle would leave a gap.
    std::vector<GameObject*> machineStack, carried, counterStack, bills;
    long long money = 40, pileMoney = 0;
    int padPrice = 120, padPaid = 0;
    // Seconds gathered since each kind of step last happened. They keep growing while a step is
    // blocked, so it can happen as soon as its other conditions hold.
    float bake = 0, hand = 0, sell = 0, drain = 0;
    uint32_t effectCount = 0;
    std::string effect;
    Vector2 stick{0.f};
    bool running = false;

    void Update() override {
        const float dt = Time::deltaTime();
        stick = Joystick::Direction();
        Vector3 pp = player->position();
        // Compares positions on the floor only, ignoring height, and answers false for a missing
        // transform. It uses pp, taken before the movement below, so the distance checks of this
        // frame lag the player's step by one frame.
        auto near = [&](Transform* t, float r) { return t && Distance(Vector3(pp.x, 0, pp.z), Vector3(t->position().x, 0, t->position().z)) < r; };

        // Player movement: up on the stick walks away from the camera along the floor.
        {
            // The camera looks downwards, so its forward is flattened and brought back to length
            // 1, otherwise the tilt would slow the player. If it looked straight down nothing
            // would be left to normalize, and world forward is used instead.
            Vector3 fwd = cameraT ? cameraT->forward() : Vec3::forward;
            fwd.y = 0;
            fwd = glm::length(fwd) > 1e-3f ? glm::normalize(fwd) : Vec3::forward;
            Vector3 right = glm::cross(Vec3::up, fwd);
            Vector3 move = right * stick.x + fwd * stick.y;
            auto* anim = player->gameObject()->GetComponent<Animator>();
            running = glm::length(move) > 0.01f;
            anim->SetBool("Run", running);
            anim->SetBool("Carry", !carried.empty());
            if (running) {
                // The limits keep the player on the floor tiles, which cover x from -7 to 7 and z
                // from -8 to 12, with a margin to the edges. Furniture does not block movement.
                Vector3 p = player->localPosition + move * 5.5f * dt;
                p.x = std::clamp(p.x, -6.3f, 6.3f);
                p.z = std::clamp(p.z, -7.5f, 11.f);
                player->localPosition = p;
                // Turns part of the way each frame. At dt 0.05 the share is 0.7, and the cap at 1
                // stops a long frame from turning past the goal. LookRotation gets a usable
                // direction because this runs only when move is not close to zero.
                player->localRotation = glm::slerp(player->localRotation, LookRotation(move), std::min(1.f, dt * 14.f));
            }
        }

        // While the machine is full the timer runs on past 0.9, so once a burger has been taken
        // the next update can bake a new one without a fresh wait. The limit of 6 is repeated in
        // the text of the machine's label.
        bake += dt;
        if (bake > 0.9f && machineStack.size() < 6) {
            bake = 0;
            machineStack.push_back(Burger(world(), machine, {0, 1.55f + 0.3f * machineStack.size(), -0.1f}));
        }
        hand += dt;
        // Taking and putting down share the hand timer. A pickup resets it, so the drop test below
        // can't also pass in the same frame, and burgers move one at a time. A burger isn't moved
        // between parents: the old object is destroyed and a new one is made on the next stack.
        if (hand > 0.18f && near(machine, 2.5f) && !machineStack.empty() && carried.size() < 5) {
            hand = 0;
            world().DestroyImmediate(machineStack.back());
            machineStack.pop_back();
            carried.push_back(Burger(world(), player, {0, 1.05f + 0.3f * carried.size(), 0.55f}));
            Play("pickup");
        }
        if (hand > 0.22f && near(counter, 2.6f) && !carried.empty() && counterStack.size() < 8) {
            hand = 0;
            world().DestroyImmediate(carried.back());
            carried.pop_back();
            counterStack.push_back(Burger(world(), counter, {1.8f, 0.65f + 0.3f * counterStack.size(), 0}));
            Play("pickup");
        }
        sell += dt;
        // Customers are not involved: a sale is purely a matter of time and stock. The timer also
        // runs while the counter is empty, so after a long gap the first burger put down can be
        // sold in the same update.
        if (sell > 1.6f && !counterStack.empty()) {
            sell = 0;
            world().DestroyImmediate(counterStack.back());
            counterStack.pop_back();
            pileMoney += 15;
            ++served;
        }
        if (pileMoney > 0 && near(pile, 1.4f)) {
            money += pileMoney;
            pileMoney = 0;
            Play("coins");
        }
        drain += dt;
        // The table's own active flag is the record of the purchase, so once it is switched on
        // this block can't run again. Paying needs the player to stand still, which keeps someone
        // merely crossing the pad from spending money.
        if (lockedTable && !lockedTable->activeSelf() && near(pad, 1.1f) && money > 0 && drain > 0.03f &&
            !running) {
            drain = 0;
            // A payment is at most 4 and never more than the purse or the rest of the price. The
            // starting 40 is gone after ten payments, leaving the pad at 40 of 120 and its label
            // at "$80".
            int step = static_cast<int>(std::min<long long>({money, 4, padPrice - padPaid}));
            money -= step;
            padPaid += step;
            if (padPaid >= padPrice) {
                lockedTable->SetActive(true);
                if (auto* fx = lockedTable->GetComponent<ParticleEffect>()) fx->Play();
                pad->gameObject()->SetActive(false);
                Play("unlock");
            }
        }
        RefreshLooks();
    }

    // Brings everything visible in line with the counters and can be called at any time, as
    // BuildDemoScene does once before the first update. Bundles are added or removed until their
    // number fits, so repeated calls with the same money change nothing.
    void RefreshLooks() {
        // One bundle of bills per 15 in the pile, four to a layer.
        int want = static_cast<int>(std::min<long long>(pileMoney / 15, 24));
        while (static_cast<int>(bills.size()) < want) {
            int i = static_cast<int>(bills.size());
            // Fills a layer two by two, then goes up. Bundle 5 has i % 2 = 1, i / 4 = 1 and (i /
            // 2) % 2 = 0, which puts it at (0.31, 0.21, -0.2). With the cap of 24 the pile stops
            // at six layers.
            GameObject* b = Make(world(), "Bill", {(i % 2) * 0.62f - 0.31f, 0.07f + (i / 4) * 0.14f, ((i / 2) % 2) * 0.4f - 0.2f},
                                   pile);
            Mesh(b, "box", {0.56f, 0.12f, 0.34f}, Rgb(0x5FCB6B));
            // The pale band is a touch taller and deeper than the bundle, so it shows on the
            // surface instead of sharing faces with it.
            Mesh(b, "box", {0.2f, 0.125f, 0.35f}, Rgb(0xE9F7D9), Vector3(0.f), false);
            bills.push_back(b);
        }
        while (static_cast<int>(bills.size()) > want) {
            world().DestroyImmediate(bills.back());
            bills.pop_back();
        }
        if (pileLabel) pileLabel->text = pileMoney > 0 ? "$" + MoneyText(pileMoney) : "";
        if (padLabel) padLabel->text = "$" + MoneyText(padPrice - padPaid);
        // The cast has to come before the division: as integers, 40 / 120 would give 0 and the
        // ring would stay empty until the full price was paid.
        if (padRing) padRing->fillAmount = static_cast<float>(padPaid) / padPrice;
        if (moneyLabel) moneyLabel->text = MoneyText(money);
        if (progress) progress->SetValue(static_cast<float>(std::min(served, 10)));
        if (progressLabel) progressLabel->text = "<color=#FFE066>" + std::to_string(std::min(served, 10)) + "</color>/10";
        if (machineLabel) machineLabel->text = std::to_string(machineStack.size()) + "/6";
    }

    // Only the latest name is kept, so of two effects in one update just the second is heard. The
    // count is what makes the same clip start over when it is asked for twice in a row.
    void Play(const char* clip) {
        effect = clip;
        ++effectCount;
    }
};

// Plays the game by producing stick input only, so an automatic run goes through the same movement
// and distance rules as a player. It keeps no state and picks its goal anew on each call.
class DemoAutopilot {
public:
    Vector2 Steer(DemoGame& g) {
        Vector3 p = g.player->position();
        // Later tests override earlier ones. At the start the pile holds 45, so the pile is the
        // first goal. Collecting it makes 85, which sends the player to the pad, and when payments
        // bring the purse below 60 the goal changes again.
        Transform* goal = g.carried.size() >= 4 ? g.counter.get() : g.machine.get();
        if (g.pileMoney >= 45) goal = g.pile.get();
        if (g.lockedTable && !g.lockedTable->activeSelf() && g.money >= 60) goal = g.pad.get();
        if (!goal) return Vector2(0.f);
        Vector3 target = goal->position();
        // Aims beside the counter and the machine rather than at their centres. The points lie
        // about 2.28 and 1.84 from those centres, inside the ranges of 2.6 and 2.5 that DemoGame
        // tests.
        if (goal == g.counter.get()) target += Vector3(1.8f, 0, -1.4f);
        if (goal == g.machine.get()) target += Vector3(1.4f, 0, -1.2f);
        Vector3 d = target - p;
        d.y = 0;
        // Arriving means letting go of the stick. The unlock pad depends on this, since it takes
        // money only while the player isn't running.
        if (glm::length(d) < 0.35f) return Vector2(0.f);
        // Back into stick space: the inverse of the camera-relative move.
        Vector3 fwd = g.cameraT->forward();
        fwd.y = 0;
        fwd = glm::normalize(fwd);
        Vector3 right = glm::cross(Vec3::up, fwd);
        // Right and forward are perpendicular and of length 1, so the two dot products undo the
        // mix made in DemoGame::Update. The result is normalized, which means full tilt at any
        // distance, and the arrival test above rules out a zero length.
        Vector2 s(glm::dot(d, right), glm::dot(d, fwd));
        return glm::normalize(s);
    }
};

}  // namespace

void RegisterDemoComponents() {
    RegisterEngineComponents();
    auto& r = ComponentRegistry::Instance();
    r.Register<DemoFollow>("DemoFollow");
    r.Register<DemoWalker>("DemoWalker");
    r.Register<DemoGame>("DemoGame");
}

// The error string is left unnamed because nothing here reports a failure: the function returns
// true on every path.
bool BuildDemoScene(World& w, const LaunchOptions& options, SceneHooks& hooks, std::string*) {
    RegisterDemoComponents();

    // Ground outside, then a tiled floor.
    GameObject* ground = Make(w, "Ground", {0, -0.06f, 2});
    Mesh(ground, "quad", {60, 1, 60}, Rgb(0x9BD47A), Vector3(0.f), false);
    GameObject* floor = Make(w, "Floor", {0, 0, 0});
    for (int ix = 0; ix < 7; ++ix)
        for (int iz = 0; iz < 10; ++iz) {
            // Tile centres run from -6 to 6 in x and from -7 to 11 in z. With 2 x 2 tiles the
            // floor ends at x = -7 and z = 12, just where the inner faces of the left and back
            // walls stand.
            GameObject* t = Make(w, "Tile", {-6 + ix * 2.f, 0, -7 + iz * 2.f}, floor->transform());
            Mesh(t, "quad", {2, 1, 2}, (ix + iz) % 2 ? Rgb(0xFFF1DC) : Rgb(0xF6DDBE), Vector3(0.f), false);
        }
    GameObject* walls = Make(w, "Walls", {0, 0, 0});
    Mesh(Make(w, "Back", {0, 1.2f, 12.2f}, walls->transform()), "box", {14.8f, 2.4f, 0.4f}, Rgb(0x8EC9E8));
    Mesh(Make(w, "Left", {-7.2f, 1.2f, 2.f}, walls->transform()), "box", {0.4f, 2.4f, 20.8f}, Rgb(0xA4D5EE));
    Mesh(Make(w, "Stripe", {0, 2.45f, 12.2f}, walls->transform()), "box", {14.9f, 0.12f, 0.46f}, Rgb(0xFFFFFF));
    GameObject* sign = Make(w, "Sign", {0, 1.4f, 11.95f});
    Mesh(sign, "box", {5.f, 1.1f, 0.12f}, Rgb(0xFF7A59));
    auto* signText = sign->AddComponent<LabelVisual>();
    signText->text = "SNACKYARD";
    signText->size = 0.7f;
    signText->color = Rgb(0xFFF6D8);
    signText->offset = {0, 0, -0.1f};

    // Kitchen: the burger machine and the counter.
    GameObject* machine = Make(w, "BurgerMachine", {-4.6f, 0, 9.f});
    Mesh(machine, "box", {2.0f, 1.3f, 1.4f}, Rgb(0xE25B4B), {0, 0.65f, 0});
    Mesh(machine, "box", {2.1f, 0.12f, 1.5f}, Rgb(0xC9CED6), {0, 1.36f, 0});
    Mesh(machine, "box", {1.2f, 0.5f, 0.05f}, Rgb(0x3A3F4A), {0, 0.8f, -0.71f});
    Mesh(machine, "cylinder", {0.3f, 0.5f, 0.3f}, Rgb(0xC9CED6), {0.7f, 1.6f, 0.4f});
    GameObject* steam = Make(w, "Steam", {0.7f, 1.8f, 0.4f}, machine->transform());
    auto* steamFx = steam->AddComponent<ParticleEffect>();
    steamFx->effect = "steam";
    steamFx->loop = true;
    steamFx->Play();

    GameObject* machineCount = Make(w, "Count", {0, 3.6f, 0}, machine->transform());
    auto* countText = machineCount->AddComponent<WorldText>();
    countText->height = 0.55f;
    countText->color = Rgb(0xFFFFFF);

    GameObject* counter = Make(w, "Counter", {-0.5f, 0, 4.5f});
    Mesh(counter, "box", {5.f, 1.0f, 1.2f}, Rgb(0xF2A541), {0, 0.5f, 0});
    Mesh(counter, "box", {5.2f, 0.12f, 1.4f}, Rgb(0xFFFFFF), {0, 1.06f, 0});
    Mesh(counter, "box", {0.8f, 0.5f, 0.6f}, Rgb(0x3E4C5E), {-1.4f, 1.37f, 0});

    // Dining: tables and chairs, one more behind an unlock pad.
    auto table = [&](const char* name, Vector3 pos) {
        GameObject* t = Make(w, name, pos);
        Mesh(t, "cylinder", {1.7f, 0.12f, 1.7f}, Rgb(0xFFFFFF), {0, 0.86f, 0});
        Mesh(t, "cylinder", {0.22f, 0.8f, 0.22f}, Rgb(0x8A6E5A), {0, 0.4f, 0});
        Mesh(t, "cylinder", {0.9f, 0.06f, 0.9f}, Rgb(0x8A6E5A), {0, 0.03f, 0});
        // The two chairs mirror each other: side flips both the chair's place and its backrest, so
        // the backrests end up on the outer sides, away from the table.
        for (int side = -1; side <= 1; side += 2) {
            GameObject* c = Make(w, "Chair", {1.35f * side, 0, 0}, t->transform());
            Mesh(c, "box", {0.7f, 0.12f, 0.7f}, Rgb(0x4FB0C6), {0, 0.5f, 0});
            Mesh(c, "box", {0.12f, 0.75f, 0.7f}, Rgb(0x4FB0C6), {0.32f * side, 0.85f, 0});
            Mesh(c, "box", {0.5f, 0.45f, 0.5f}, Rgb(0x3A8EA3), {0, 0.22f, 0});
        }
        return t;
    };
    table("Table1", {3.2f, 0, -0.5f});
    GameObject* t2 = table("Table2", {3.2f, 0, -4.6f});
    Burger(w, t2->transform(), {-0.3f, 1.05f, 0.2f});
    Burger(w, t2->transform(), {0.25f, 1.05f, -0.2f});
    // The table is built in full and then hidden on the very spot where the unlock pad lies.
    // Buying it swaps the two, and the confetti effect sits on the table itself because DemoGame
    // looks for it there.
    GameObject* t3 = table("Table3", {-3.2f, 0, -4.6f});
    auto* confetti = t3->AddComponent<ParticleEffect>();
    confetti->effect = "confetti";
    confetti->duration = 1.6f;
    t3->SetActive(false);

    GameObject* pad = Make(w, "UnlockPad", {-3.2f, 0.02f, -4.6f});
    Mesh(pad, "box", {2.0f, 0.04f, 2.0f}, Rgb(0xFFFFFF), Vector3(0.f), false);
    Mesh(pad, "box", {1.75f, 0.05f, 1.75f}, Rgb(0x4C7BD9), Vector3(0.f), false);
    // The pad's ring and price lie flat on it, on a canvas in the world (1 unit = 1 cm).
    GameObject* padCanvas = Make(w, "PadCanvas", {0, 0.06f, 0}, pad->transform());
    // Turning by 90 degrees lays the canvas flat, and the scale makes its 170 units 1.7 wide,
    // which stays within the pad's blue area of 1.75.
    padCanvas->transform()->localRotation = QuatEuler(90, 0, 0);
    padCanvas->transform()->localScale = Vector3(0.01f);
    padCanvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    padCanvas->AddComponent<RectTransform>()->sizeDelta = {170, 170};
    Img(Ui(w, "RingBack", padCanvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 160}), "circle",
        Rgb(0x2F5AB8));
    auto* ring = Img(Ui(w, "Ring", padCanvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 160}),
                     "circle", Rgb(0x7FD36B));
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = 2;
    ring->fillAmount = 0.f;
    // A disc in the pad's own blue covers the middle of the two larger ones, leaving a ring (160 -
    // 118) / 2 = 21 units wide. It has to be drawn over them, so it is created after them.
    Img(Ui(w, "RingHole", padCanvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {118, 118}), "circle",
        Rgb(0x4C7BD9));
    auto* padText = Label(Ui(w, "Price", padCanvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 60}),
                          "$120", 38, Rgb(0xFFFFFF));

    GameObject* pile = Make(w, "MoneyPile", {-0.5f, 0, 1.6f});
    Mesh(pile, "box", {1.5f, 0.03f, 1.1f}, Rgb(0xD9E7C6), Vector3(0.f), false);
    auto* pileText = pile->AddComponent<LabelVisual>();
    pileText->size = 0.6f;
    pileText->offset = {0, 1.3f, 0};
    pileText->color = Rgb(0xFFF27A);

    // Plants in the corners.
    for (Vector3 p : {Vector3(-6.2f, 0, 11.2f), Vector3(6.2f, 0, 11.2f), Vector3(-6.2f, 0, -7.2f)}) {
        GameObject* plant = Make(w, "Plant", p);
        Mesh(plant, "cylinder", {0.7f, 0.6f, 0.7f}, Rgb(0xC7774A), {0, 0.3f, 0});
        Mesh(plant, "cone", {1.0f, 1.6f, 1.0f}, Rgb(0x4CAF50), {0, 1.35f, 0});
    }

    // People.
    GameObject* player = Figure(w, "Player", {0.5f, 0, 7.f}, Rgb(0xFF6B5B), Rgb(0xFFFFFF), Rgb(0xFFFFFF));
    player->tag = "Player";
    GameObject* cook = Figure(w, "Cook", {-2.4f, 0, 9.3f}, Rgb(0x5B8DEF), Rgb(0xFFFFFF), Rgb(0xFFF3B0));
    cook->transform()->localRotation = QuatEuler(0, 180, 0);
    cook->GetComponent<Animator>()->SetBool("Work", true);
    GameObject* c1 = Figure(w, "Customer", {-0.5f, 0, 2.8f}, Rgb(0x9C6ADE), Color(0), Color(0));
    c1->transform()->localRotation = QuatEuler(0, 0, 0);
    GameObject* c2 = Figure(w, "Customer", {2.f, 0, -2.5f}, Rgb(0x3CC3A2), Color(0), Color(0));
    auto* walk = c2->AddComponent<DemoWalker>();
    walk->path = {{2.f, 0, -2.5f}, {-1.f, 0, -2.5f}, {-1.f, 0, 0.3f}, {2.f, 0, 0.3f}};
    // The left chair of Table2 has its centre at x = 3.2 - 1.35 = 1.85, so this customer sits 0.2
    // closer to the table.
    GameObject* c3 = Figure(w, "Customer", {2.05f, 0.05f, -4.6f}, Rgb(0xF2C14E), Color(0), Color(0));
    c3->transform()->localRotation = QuatEuler(0, 90, 0);
    c3->GetComponent<Animator>()->SetBool("Sit", true);

    // The camera looks down the floor's diagonal and follows the player.
    GameObject* cam = Make(w, "Main Camera", {0, 0, 0});
    cam->tag = "MainCamera";
    cam->transform()->localRotation = QuatEuler(40.f, 28.f, 0.f);
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 8.5f;
    camera->backgroundColor = Rgb(0x7CC6E8);
    auto* follow = cam->AddComponent<DemoFollow>();
    follow->target = player->transform();
    // Steps 30 units back against the view direction, then up by 1. The rotation must already be
    // set, since the offset is derived from it. The camera is also put at its final place at once,
    // or the scene would open with a long glide from the origin.
    follow->offset = -(cam->transform()->localRotation * Vec3::forward) * 30.f + Vector3(0, 1.f, 0);
    cam->transform()->localPosition = player->transform()->position() + follow->offset;

    // The HUD, on a screen canvas of 1080 x 1920 units.
    GameObject* hud = w.CreateGameObject("HUD");
    hud->AddComponent<Canvas>();
    hud->AddComponent<RectTransform>();
    Transform* H = hud->transform();
    GameObject* moneyPanel = Ui(w, "Money", H, {0, 1}, {0, 1}, {28, -28}, {330, 116});
    Img(moneyPanel, "panel_round", Color(0.13f, 0.17f, 0.27f, 0.88f));
    Img(Ui(w, "Coin", moneyPanel->transform(), {0, 0.5f}, {0, 0.5f}, {14, 0}, {92, 92}), "coin", Color(1));
    auto* moneyText = Label(Ui(w, "Amount", moneyPanel->transform(), {0, 0.5f}, {0, 0.5f}, {122, 0}, {200, 100}),
                            "40", 64, Color(1), TextAnchor::MiddleLeft);
    GameObject* bar = Ui(w, "Progress", H, {0.5f, 1}, {0.5f, 1}, {150, -52}, {440, 60});
    Img(bar, "bar_bg", Color(0.13f, 0.17f, 0.27f, 0.88f));
    GameObject* fillGo = Ui(w, "Fill", bar->transform(), {0, 0}, {0, 0.5f}, {0, 0}, {0, 0});
    Img(fillGo, "bar_fill", Rgb(0x6CCB5F));
    auto* slider = bar->AddComponent<Slider>();
    // Matches the 10 at which RefreshLooks caps both the slider value and the text, so the three
    // must change together.
    slider->maxValue = 10;
    slider->fillRect = fillGo->GetComponent<RectTransform>();
    auto* progressText = Label(Ui(w, "Count", bar->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, {300, 60}),
                               "0/10", 44, Color(1));
    Img(Ui(w, "Star", bar->transform(), {0, 0.5f}, {0.5f, 0.5f}, {0, 4}, {110, 110}), "star", Rgb(0xFFD23F));
    GameObject* boost = Ui(w, "Boost", H, {1, 0.5f}, {1, 0.5f}, {-30, 120}, {160, 160});
    Img(boost, "button_round", Rgb(0xFF8A3D));
    Label(Ui(w, "Label", boost->transform(), {0.5f, 0}, {0.5f, 0}, {0, 16}, {160, 50}), "+25", 40, Color(1));
    Img(Ui(w, "Icon", boost->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 18}, {80, 80}), "coin", Color(1));
    auto* boostButton = boost->AddComponent<Button>();

    GameObject* rules = Make(w, "Demo", {0, 0, 0});
    auto* game = rules->AddComponent<DemoGame>();
    game->player = player->transform();
    game->machine = machine->transform();
    game->counter = counter->transform();
    game->pile = pile->transform();
    game->pad = pad->transform();
    game->cameraT = cam->transform();
    game->lockedTable = t3;
    game->pileLabel = pileText;
    game->padLabel = padText;
    game->padRing = ring;
    game->moneyLabel = moneyText;
    game->progress = slider;
    game->progressLabel = progressText;
    game->machineLabel = countText;
    // The listener holds a Ref and tests it, so a click after the game component is gone does
    // nothing.
    Ref<DemoGame> clicked(game);
    boostButton->onClick.AddListener([clicked] {
        if (!clicked) return;
        clicked->money += 25;
        clicked->Play("coins");
    });
    game->pileMoney = 45;
    game->RefreshLooks();

    Ref<DemoGame> g(game);
    // Each voice keeps a fixed id, and the loops keep startCount at 1 so they aren't restarted
    // from frame to frame. Music and ambience are listed even when the game is gone, while the
    // effect and the hum need its state.
    hooks.voices = [g, lastEffect = std::string()](std::vector<Voice>& out) mutable {
        out.push_back({.id = 1, .clip = "music", .playing = true, .loop = true, .volume = 0.35f, .startCount = 1});
        out.push_back({.id = 2, .clip = "ambience", .playing = true, .loop = true, .volume = 0.5f, .startCount = 1});
        if (!g) return;
        out.push_back({.id = 3, .clip = g->effect, .playing = !g->effect.empty(), .volume = 0.8f,
                       .startCount = g->effectCount});
        float d = Distance(g->player->position(), g->machine->position());
        // The hum fades with distance: 3 units from the machine gives (1 - 3 / 6) * 0.5 = 0.25,
        // and from 6 units on it is off.
        out.push_back({.id = 4, .clip = "hum", .playing = d < 6.f, .loop = true,
                       .volume = std::clamp(1.f - d / 6.f, 0.f, 1.f) * 0.5f, .startCount = 1});
    };
    if (options.autoplay) {
        auto pilot = std::make_shared<DemoAutopilot>();
        // The hook owns the pilot through the shared pointer, so it outlives this function. If the
        // game is gone, the stick stays at rest.
        hooks.autoplay = [g, pilot](float) { return g ? pilot->Steer(*g) : Vector2(0.f); };
    }
    return true;
}

}  // namespace desktop
