/*
 * Examines a fully built restaurant and returns each problem as a line of text, so an empty list
 * means that nothing was found. The overlap and floor checks share one collected list of
 * footprints, flattened to rectangles and circles in x/z. The station check follows the unlock
 * chain, and the lane check measures walking routes with and without a full customer queue. The
 * checks don't need one another's results, but the lane check bakes the world's own navigation
 * again and leaves it that way, so whatever uses that world's navigation afterwards has to bake it
 * anew.
 */
#include "RestaurantCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/nav/NavMarkers.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/JsonFields.h"
#include "game/ads/BoostArea.h"
#include "game/dining/CounterController.h"
#include "game/dining/TableController.h"
#include "game/dining/TrashBoxController.h"
#include "game/drivethru/DriveCarCounterController.h"
#include "game/drivethru/PackagePick.h"
#include "game/drivethru/PackageTableController.h"
#include "game/guide/BeginnersGuide.h"
#include "game/kitchen/FoodMachine.h"
#include "game/specials/SpecialOrderController.h"
#include "game/stations/Area.h"
#include "game/stations/StageManager.h"
#include "game/stations/StageNode.h"

namespace restauranttest {

namespace {

using engine::GameObject;

// Searches from the root objects down. Passing true asks for components on hidden objects too,
// which the checks rely on: stations not yet shown must be examined, and a hidden guide can only
// be reported if it is found.
template <class T>
std::vector<T*> All(BuiltRestaurant& r) {
    std::vector<T*> out;
    for (GameObject* g : r.roots())
        for (T* c : g->GetComponentsInChildren<T>(true)) out.push_back(c);
    return out;
}

// Shortens paths for messages by dropping the leading holder name, so "/Restaurant/Kitchen/Oven"
// reads "/Kitchen/Oven". The rfind from position 0 is a test for a prefix; a path that starts
// otherwise is returned whole.
std::string PathOf(const GameObject* g) {
    std::string p = engine::ObjectPath(g);
    const std::string holder = "/Restaurant";
    return p.rfind(holder, 0) == 0 ? p.substr(holder.size()) : p;
}

// A place on the floor: a rectangle or a circle in x/z.
struct Place {
    // More than a label: CheckOverlaps and CheckOnFloor compare it with "queue" to leave queue
    // places out, so changing that word changes what is checked.
    std::string kind;
    std::string what;
    const game::StageNode* station = nullptr;  // the station it belongs to, if any
    const GameObject* owner = nullptr;         // the station's object, or the boost spot's
    // An upgrade pad is compared even with places of its own station, and an unlock pad is excused
    // from meeting what comes out after it. Both flags are set only for pads that the station
    // itself refers to.
    bool upgradePad = false;
    bool unlockPad = false;
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;  // rectangle
    bool circle = false;
    float cx = 0, cz = 0, r = 0;
    float CenterX() const { return circle ? cx : (x0 + x1) / 2; }
    float CenterZ() const { return circle ? cz : (z0 + z1) / 2; }
};

constexpr float kEps = 1e-3f;  // shapes that only touch along an edge do not overlap

// Extents are half sizes: a centre of 3 with an extent of 1 covers 2 to 4. Height is dropped, so
// places above one another count as overlapping.
Place Box(const std::string& kind, const engine::Collider& c) {
    Place p;
    p.kind = kind;
    p.what = PathOf(c.gameObject());
    engine::Bounds b = c.bounds();
    p.x0 = b.center.x - b.extents.x;
    p.x1 = b.center.x + b.extents.x;
    p.z0 = b.center.z - b.extents.z;
    p.z1 = b.center.z + b.extents.z;
    return p;
}

Place Circle(const std::string& kind, const std::string& what, engine::Vector3 at, float radius) {
    Place p;
    p.kind = kind;
    p.what = what;
    p.circle = true;
    p.cx = at.x;
    p.cz = at.z;
    p.r = radius;
    return p;
}

bool Overlap(const Place& a, const Place& b) {
    if (a.circle && b.circle) return std::hypot(a.cx - b.cx, a.cz - b.cz) < a.r + b.r - kEps;
    if (a.circle || b.circle) {
        const Place& c = a.circle ? a : b;
        const Place& q = a.circle ? b : a;
        // Distance from the circle's centre to the rectangle along each axis, 0 while the centre
        // lies within its span. For a span of 0 to 2 and a centre at 2.3, dx is 0.3; with dz 0, a
        // circle of radius 0.35 overlaps.
        float dx = std::max({q.x0 - c.cx, 0.f, c.cx - q.x1});
        float dz = std::max({q.z0 - c.cz, 0.f, c.cz - q.z1});
        return std::hypot(dx, dz) < c.r - kEps;
    }
    // Rectangles overlap only when their spans cross on both axes. With spans 0 to 2 and 2 to 4
    // the test is 2 < 1.999, which fails, so neighbours sharing an edge pass.
    return a.x0 < b.x1 - kEps && b.x0 < a.x1 - kEps && a.z0 < b.z1 - kEps && b.z0 < a.z1 - kEps;
}

// Looks at the object's own components, not its children, and takes the first trigger. Null means
// there is no spot to step on, and callers then leave the object out.
const engine::Collider* TriggerOn(const GameObject* g) {
    for (auto& c : g->components())
        if (auto* col = dynamic_cast<const engine::Collider*>(c.get()); col && col->isTrigger) return col;
    return nullptr;
}

// The nearest station at or above the object, or null when it stands outside every station.
const game::StageNode* StationOf(const GameObject* g) {
    for (const engine::Transform* t = g->transform(); t; t = t->parent())
        if (auto* n = t->gameObject()->GetComponent<game::StageNode>()) return n;
    return nullptr;
}

constexpr float kCustomerRadius = 0.35f;  // Prefabs/Customer's capsule

std::vector<Place> Places(BuiltRestaurant& r) {
    std::vector<Place> out;
    // Outside a station the owner stays null, and CheckOverlaps doesn't treat two null owners as
    // belonging together.
    auto add = [&out](Place p, const GameObject* g) {
        p.station = StationOf(g);
        p.owner = p.station ? p.station->gameObject() : nullptr;
        out.push_back(std::move(p));
    };
    for (game::Area* pad : All<game::Area>(r)) {
        const engine::Collider* c = TriggerOn(pad->gameObject());
        if (!c) continue;
        Place p = Box("pad", *c);
        const game::StageNode* n = StationOf(pad->gameObject());
        p.upgradePad = n && n->upgradeArea.get() == pad->gameObject();
        p.unlockPad = n && n->area.get() == pad->gameObject();
        add(p, pad->gameObject());
    }
    // A boost spot puts out one of its pads at a time, all in the same place.
    for (game::BoostArea* spot : All<game::BoostArea>(r))
        for (game::AdArea* boost : spot->gameObject()->GetComponentsInChildren<game::AdArea>(true))
            if (const engine::Collider* c = TriggerOn(boost->gameObject())) {
                add(Box("boost spot", *c), boost->gameObject());
                // Replaces the owner that add has just set, so that the alternating pads of one
                // spot, which share a place, don't report each other. It must directly follow the
                // add, since it changes the last entry.
                out.back().owner = spot->gameObject();
            }
    for (game::FoodMachine* m : All<game::FoodMachine>(r))
        if (const engine::Collider* c = TriggerOn(m->gameObject())) add(Box("pick-up spot", *c), m->gameObject());
    for (game::PackagePick* m : All<game::PackagePick>(r))
        if (const engine::Collider* c = TriggerOn(m->gameObject())) add(Box("pick-up spot", *c), m->gameObject());
    for (game::PackageTableController* m : All<game::PackageTableController>(r))
        if (const engine::Collider* c = TriggerOn(m->gameObject())) add(Box("pick-up spot", *c), m->gameObject());
    for (game::DriveCarCounterController* w : All<game::DriveCarCounterController>(r))
        if (const engine::Collider* c = TriggerOn(w->gameObject())) add(Box("selling spot", *c), w->gameObject());
    for (game::CounterController* counter : All<game::CounterController>(r)) {
        if (const engine::Collider* c = TriggerOn(counter->gameObject())) add(Box("pick-up spot", *c), counter->gameObject());
        if (GameObject* spot = counter->sellingArea.get())
            if (const engine::Collider* c = TriggerOn(spot)) add(Box("selling spot", *c), spot);
        // The queue: where its customers stand, one behind the other.
        if (counter->customerLine)
            for (int k = 0; k < counter->customerMaxCount; ++k)
                add(Circle("queue", PathOf(counter->customerLine->gameObject()) + " place " + std::to_string(k),
                           counter->Slot(k), kCustomerRadius),
                    counter->gameObject());
    }
    for (game::SpecialOrderController* s : All<game::SpecialOrderController>(r)) {
        // Grows to the widest capsule among the special customers, since any of them may stand
        // there. With no capsule it stays 0, and the area then cannot overlap a rectangle but is
        // still checked for floor.
        float radius = 0;
        for (const auto& who : s->specialCostumers)
            if (who)
                for (auto* cap : who->GetComponentsInChildren<engine::CapsuleCollider>(true))
                    radius = std::max(radius, cap->radius);
        if (s->endPos) add(Circle("special-order area", PathOf(s->endPos->gameObject()), s->endPos->position(), radius), s->gameObject());
    }
    return out;
}

}  // namespace

// The first station of a type stays in the map and later ones are reported as duplicates, so the
// chains below run through the first one only.
std::vector<std::string> CheckStations(BuiltRestaurant& r) {
    std::vector<std::string> out;
    std::map<game::StageType, const game::StageNode*> byType;
    for (game::StageNode* n : All<game::StageNode>(r))
        if (!byType.emplace(n->stageType, n).second)
            out.push_back("station type " + game::StageTypeName(n->stageType) + " twice: " + PathOf(byType[n->stageType]->gameObject()) +
                          " and " + PathOf(n->gameObject()));
    // The entrance is its own predecessor; every other station follows one that exists.
    for (const auto& [type, n] : byType) {
        // Fresh for each starting station. If A follows B and B follows A, the walk from A visits
        // A, then B, and fails to insert A again; without the set it would not end. Each station
        // that leads into the circle gets its own message.
        std::set<game::StageType> seen;
        game::StageType t = type;
        while (t != game::StageType::CustomerDoor) {
            if (!seen.insert(t).second) {
                out.push_back("the unlock chain of " + PathOf(n->gameObject()) + " goes round in a circle");
                break;
            }
            auto it = byType.find(t);
            if (it == byType.end()) {
                out.push_back("the unlock chain of " + PathOf(n->gameObject()) + " leads to " + game::StageTypeName(t) +
                              ", which this restaurant has not");
                break;
            }
            t = it->second->preType;
        }
    }
    // Needed separately, because the walk above stops on reaching the entrance's type without
    // looking it up, so chains leading there look complete even when no such station exists.
    if (!byType.count(game::StageType::CustomerDoor)) out.push_back("no entrance (CustomerDoor) to start the chain");
    return out;
}

std::vector<std::string> CheckOverlaps(BuiltRestaurant& r) {
    std::vector<std::string> out;
    std::vector<Place> places = Places(r);
    std::map<game::StageType, const game::StageNode*> byType;
    for (game::StageNode* n : All<game::StageNode>(r)) byType.emplace(n->stageType, n);
    // A station's unlock pad is gone once it is built, so it never meets what the stations
    // after it in the unlock chain bring out.
    auto before = [&byType](const game::StageNode* first, const game::StageNode* later) {
        // Walks back from the later station through its predecessors. The set ends the walk at the
        // entrance, which is its own predecessor, and in a circular chain.
        std::set<const game::StageNode*> seen;
        for (const game::StageNode* n = later; n && seen.insert(n).second;) {
            // Also true when both are the same station, which excuses a station's unlock pad from
            // meeting its own upgrade pad.
            if (n == first) return true;
            auto it = byType.find(n->preType);
            n = it == byType.end() ? nullptr : it->second;
        }
        return false;
    };
    // Two unlock pads are still compared with each other, even when one station follows the other.
    auto gone = [&before](const Place& pad, const Place& other) {
        return pad.unlockPad && other.station && !other.unlockPad && before(pad.station, other.station);
    };
    for (size_t i = 0; i < places.size(); ++i)
        for (size_t j = i + 1; j < places.size(); ++j) {
            const Place& a = places[i];
            const Place& b = places[j];
            // Customers in a line may stand closer than two body radii, 0.35 + 0.35 = 0.7, and
            // would otherwise report each other.
            if (a.kind == "queue" && b.kind == "queue") continue;
            // The places of one station (or one boost spot) work together, but nothing of it
            // may stand on its upgrade pad.
            if (a.owner && a.owner == b.owner && !a.upgradePad && !b.upgradePad) continue;
            if (gone(a, b) || gone(b, a)) continue;
            if (Overlap(a, b)) out.push_back("the " + a.kind + " " + a.what + " overlaps the " + b.kind + " " + b.what);
        }
    return out;
}

std::vector<std::string> CheckOnFloor(BuiltRestaurant& r) {
    std::vector<std::string> out;
    std::vector<engine::NavFloorQuad> floors;
    for (engine::NavFloor* f : All<engine::NavFloor>(r)) floors.push_back(f->WorldQuad());
    auto onFloor = [&floors](float x, float z) {
        for (const auto& q : floors) {
            // The quad's corners, in order: inside when on the same side of all four edges.
            int sign = 0;
            bool inside = true;
            for (int k = 0; k < 4 && inside; ++k) {
                const engine::Vector3& p = q.corners[k];
                const engine::Vector3& n = q.corners[(k + 1) % 4];
                // The sign tells on which side of the edge the point lies. For corners (0,0),
                // (4,0), (4,4), (0,4), the point (1,1) gives a positive value on all four edges,
                // while (5,1) gives 4 on the first and -4 on the second, so it is outside. Either
                // winding works, because the first nonzero sign sets the side, and a point on an
                // edge counts as inside.
                float cross = (n.x - p.x) * (z - p.z) - (n.z - p.z) * (x - p.x);
                int s = cross > 1e-4f ? 1 : cross < -1e-4f ? -1 : 0;
                if (s && sign && s != sign) inside = false;
                if (s) sign = s;
            }
            if (inside) return true;
        }
        return false;
    };
    // Only the centre is tested, so a place may reach past the floor's edge. Queue places are left
    // out.
    for (const Place& p : Places(r))
        if (p.kind != "queue" && !onFloor(p.CenterX(), p.CenterZ()))
            out.push_back("the " + p.kind + " " + p.what + " is off the walkable floor");
    return out;
}

namespace {

// A way round the line may be this much longer than the way over the empty floor.
constexpr float kLaneDetourShare = 0.2f;
constexpr float kLaneDetourMetres = 1.5f;
constexpr float kCustomerHeight = 1.8f;
constexpr float kTableReach = 2.5f;  // a table is its own work point: its nearest floor, as staff take it

float Length(const std::vector<engine::Vector3>& corners) {
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) length += engine::Distance(corners[i - 1], corners[i]);
    return length;
}

std::string Metres(float m) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(m));
    return text;
}

// A route's end, already moved onto the walkable floor; the name is kept for messages.
struct LanePoint {
    std::string what;
    engine::Vector3 at;
};

}  // namespace

std::vector<std::string> CheckLane(BuiltRestaurant& r) {
    std::vector<std::string> out;
    // The whole restaurant built: every floor and obstacle, whatever is shown yet.
    std::vector<engine::NavFloorQuad> floors;
    // Kept unchanged as the base to which each counter's line is added.
    std::vector<engine::NavSolidBox> solids;
    for (engine::NavFloor* f : All<engine::NavFloor>(r))
        if (f->enabled()) floors.push_back(f->WorldQuad());
    for (engine::NavObstacle* o : All<engine::NavObstacle>(r))
        if (o->enabled()) solids.push_back(o->WorldBox());
    engine::NavSystem& nav = r.world().Get<engine::NavSystem>();
    // Without a floor no route can be measured, so this one message replaces all others.
    if (!nav.BakeFrom(floors, solids)) return {"no walkable floor to lay a lane on"};

    // Moves a point to walkable floor within reach. A point that has none is reported once and
    // dropped, so it doesn't bring a further message for every pair it would be in.
    auto onFloor = [&nav, &out](const std::string& what, engine::Vector3 p, float reach, std::vector<LanePoint>& into) {
        engine::Vector3 at;
        if (nav.SamplePosition(p, reach, at)) into.push_back({what, at});
        else out.push_back("no floor to walk to at " + what);
    };
    std::vector<LanePoint> from, to;
    for (game::FoodMachine* m : All<game::FoodMachine>(r))
        if (m->aiTarget) onFloor(PathOf(m->aiTarget->gameObject()), m->aiTarget->position(), 0.5f, from);
    for (game::TrashBoxController* t : All<game::TrashBoxController>(r))
        if (t->aiTarget) onFloor(PathOf(t->aiTarget->gameObject()), t->aiTarget->position(), 0.5f, from);
    for (game::TableController* t : All<game::TableController>(r))
        onFloor(PathOf(t->gameObject()), t->transform()->position(), kTableReach, to);
    for (game::SpecialOrderController* s : All<game::SpecialOrderController>(r))
        if (s->endPos) onFloor(PathOf(s->endPos->gameObject()), s->endPos->position(), 0.5f, to);

    // Route lengths on the empty floor, with -1 for no route. They have to be measured before the
    // loop over counters, which bakes the queues into the same navigation.
    std::vector<std::vector<float>> free(from.size(), std::vector<float>(to.size(), -1.f));
    std::vector<engine::Vector3> corners;
    for (size_t i = 0; i < from.size(); ++i)
        for (size_t j = 0; j < to.size(); ++j)
            if (nav.CalculatePath(from[i].at, to[j].at, corners)) free[i][j] = Length(corners);

    // Each counter's line is tested alone, on a fresh copy of the obstacles, so the queues of
    // several counters don't add up.
    for (game::CounterController* counter : All<game::CounterController>(r)) {
        if (!counter->customerLine) continue;
        const std::string line = PathOf(counter->customerLine->gameObject());
        // A full line: a customer on every place, each a post as wide as its body.
        std::vector<engine::NavSolidBox> withLine = solids;
        const glm::mat4 turn = glm::mat4_cast(counter->customerLine->rotation());
        for (int k = 0; k < counter->customerMaxCount; ++k) {
            // Read from right to left: a unit cube is scaled to 0.7 by 1.8 by 0.7, turned with the
            // line, and moved to its place, raised by 0.9 so that it stands on the slot instead of
            // being sunk halfway into it.
            glm::mat4 m = glm::translate(glm::mat4(1.f), counter->Slot(k) + engine::Vector3(0, kCustomerHeight / 2, 0)) *
                          turn * glm::scale(glm::mat4(1.f), engine::Vector3(2 * kCustomerRadius, kCustomerHeight, 2 * kCustomerRadius));
            withLine.push_back({m});
        }
        if (!nav.BakeFrom(floors, withLine)) {
            out.push_back("nothing walkable is left beside the full line of " + line);
            continue;
        }
        for (size_t i = 0; i < from.size(); ++i)
            for (size_t j = 0; j < to.size(); ++j) {
                if (free[i][j] < 0) continue;  // no way even on the empty floor: not the line's doing
                const std::string pair = "from " + from[i].what + " to " + to[j].what;
                if (!nav.CalculatePath(from[i].at, to[j].at, corners)) {
                    out.push_back("no lane " + pair + " past the full line of " + line);
                    continue;
                }
                const float round = Length(corners);
                // A 10 m route may grow to 10 * 1.2 + 1.5 = 13.5 m. The fixed part matters for
                // short routes: 1 m may become 2.7 m, where the share alone would allow 1.2 m.
                if (round > free[i][j] * (1 + kLaneDetourShare) + kLaneDetourMetres)
                    out.push_back("no lane " + pair + " through the full line of " + line + ": " + Metres(round) +
                                  " round it against " + Metres(free[i][j]) + " on the empty floor");
            }
    }
    return out;
}

std::vector<std::string> CheckOfferAndSetup(BuiltRestaurant& r) {
    std::vector<std::string> out;
    std::vector<game::StartShowAreaAds*> markers = All<game::StartShowAreaAds>(r);
    if (markers.empty()) out.push_back("no StartShowAreaAds marker: the free-level offer never starts");
    for (game::StartShowAreaAds* m : markers)
        if (!StationOf(m->gameObject()))
            out.push_back("the StartShowAreaAds marker " + PathOf(m->gameObject()) + " comes out with no station");
    std::vector<game::BeginnersGuide*> guides = All<game::BeginnersGuide>(r);
    if (guides.empty()) out.push_back("no BeginnersGuide: the free-level offer asks for one and stops");
    for (game::BeginnersGuide* g : guides)
        if (!g->gameObject()->activeSelf()) out.push_back("the BeginnersGuide " + PathOf(g->gameObject()) + " is hidden");
    // Looks only at the first root object itself, so the component on a child or a later root
    // doesn't count. The empty test must come first, as front() needs an element.
    if (r.roots().empty() || !r.roots().front()->GetComponent<game::Restaurant>())
        out.push_back("no Restaurant component on the first root object: prices and station count are not worked out");
    return out;
}

std::vector<std::string> CheckRestaurant(BuiltRestaurant& r) {
    std::vector<std::string> out;
    // The array order is the order of the messages. A check added here needs the same signature,
    // and one that uses navigation must not count on the bake that CheckLane leaves behind.
    for (auto* check : {&CheckStations, &CheckOverlaps, &CheckOnFloor, &CheckLane, &CheckOfferAndSetup}) {
        std::vector<std::string> found = (*check)(r);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace restauranttest
