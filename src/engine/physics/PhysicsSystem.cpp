/*
 * Works out which collider pairs touch in each fixed step, turns the changes into Enter, Stay and
 * Exit callbacks, and answers ray, sphere and solid-shape queries from the same collider list. A
 * step runs from the broad phase to a sorted list of touching pairs, compares that list with the
 * contact map, builds an event list and only then calls listeners. Unregistering a collider erases
 * its contacts straight away and either queues their Exits for the next step or delivers them on
 * the spot. Two version counters, for the registry and for the bodies, decide when the kept grid
 * of bodiless parts is stale, so code that changes either set must raise its counter. Queries
 * bypass the grid and read each collider's current shape.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

PhysicsSystem::PhysicsSystem(World& w) : WorldSystem(w) {}

PhysicsSystem::~PhysicsSystem() {
    // An index of -1 means unregistered, so colliders that outlive the system no longer claim a
    // place in a list that is gone.
    for (Collider* c : colliders_) c->registryIndex_ = -1;
}

// The lower id goes in the high half, so both argument orders give the same key: ids 9 and 4
// become (4 << 32) | 9 either way round.
uint64_t PhysicsSystem::KeyOf(const Collider* a, const Collider* b) {
    auto ia = static_cast<uint32_t>(a->InstanceId()), ib = static_cast<uint32_t>(b->InstanceId());
    if (ia > ib) std::swap(ia, ib);
    return (static_cast<uint64_t>(ia) << 32) | ib;
}

// A null or unregistered collider gives -1 and so sorts ahead of every registered one.
int PhysicsSystem::OrderOf(const Collider* c) const { return c ? c->registryIndex_ : -1; }

// ---------------------------------------------------------------- registration

void PhysicsSystem::Register(Collider* c) {
    if (c->registryIndex_ >= 0) return;
    // The index must equal the collider's position in colliders_: Unregister erases by it, and
    // event order is read from it.
    c->registryIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    ++registryVersion_;
}

void PhysicsSystem::Unregister(Collider* c) {
    if (c->registryIndex_ < 0) return;
    // Take its contacts out while the registration order still includes it.
    struct Ended {
        PendingExit exit;
        int order;
    };
    std::vector<Ended> ended;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        Contact& k = it->second;
        if (k.a.get() != c && k.b.get() != c) {
            ++it;
            continue;
        }
        if (k.entered[0] || k.entered[1]) {  // else it ended before anyone heard Enter
            // The earlier-registered side has to hear first, and the entered flags swap along with
            // the references. With a at order 5, b at order 2 and only a having heard Enter, the
            // exit becomes (b, a) with toA false and toB true.
            bool aFirst = OrderOf(k.a.get()) <= OrderOf(k.b.get());
            PendingExit p{aFirst ? k.a : k.b, aFirst ? k.b : k.a, aFirst ? k.entered[0] : k.entered[1],
                          aFirst ? k.entered[1] : k.entered[0]};
            // What is kept for sorting is the other collider's place, since c is common to all of
            // these contacts.
            ended.push_back({p, OrderOf(k.a.get() == c ? k.b.get() : k.a.get())});
        }
        it = contacts_.erase(it);
    }
    // contacts_ is a hash map with no useful order, so sorting by the other side's registration
    // makes the Exit order repeatable.
    std::stable_sort(ended.begin(), ended.end(), [](const Ended& x, const Ended& y) { return x.order < y.order; });

    colliders_.erase(colliders_.begin() + c->registryIndex_);
    ++registryVersion_;
    // Closing the gap moves each later collider down by one: taking out index 1 of four turns 2
    // and 3 into 1 and 2. Relative order is unchanged.
    for (size_t i = c->registryIndex_; i < colliders_.size(); ++i) colliders_[i]->registryIndex_ = static_cast<int>(i);
    c->registryIndex_ = -1;

    if (!c->IsDestroying()) {
        // Nothing is called from here; the next FixedStep puts these at the front of its events.
        for (Ended& e : ended) pendingExits_.push_back(e.exit);
        return;
    }
    // Being destroyed: the other side hears Exit now, while the collider can still be read.
    if (quietRemoval_ || world_.InBulkRemoval()) return;
    // The contacts are erased and the index is already -1, so a callback that comes back into this
    // system finds the collider fully unregistered. The loop reads a local list that callbacks
    // cannot alter.
    for (Ended& e : ended) DeliverExit(e.exit.a, e.exit.b, e.exit.toA, e.exit.toB);
}

// Only the flag of c's own side is cleared. The entry stays queued, so the other side still gets
// its Exit.
void PhysicsSystem::DropOwnExits(const Collider* c) {
    for (PendingExit& p : pendingExits_) {
        if (p.a.get() == c) p.toA = false;
        if (p.b.get() == c) p.toB = false;
    }
}

void PhysicsSystem::DeliverExit(const Ref<Collider>& a, const Ref<Collider>& b, bool toA, bool toB) {
    if (toA && a && b) Deliver(EventKind::Exit, a.get(), b.get());
    // Both references are tested again because the first callback may have destroyed either
    // collider.
    if (toB && a && b) Deliver(EventKind::Exit, b.get(), a.get());
}

void PhysicsSystem::AddBody(const GameObject* go) {
    // This is a count rather than a flag, since one object can carry more than one body component;
    // it stays a body until the last of them is removed.
    ++bodies_[go];
    ++bodiesVersion_;
}

void PhysicsSystem::RemoveBody(const GameObject* go) {
    auto it = bodies_.find(go);
    // Erasing at zero lets BodyOf treat mere presence in the map as being a body.
    if (it != bodies_.end() && --it->second <= 0) bodies_.erase(it);
    ++bodiesVersion_;
}

// The walk starts at the object itself and goes up, so the nearest body wins over one further up.
GameObject* PhysicsSystem::BodyOf(const GameObject* go) const {
    if (bodies_.empty()) return nullptr;
    for (Transform* t = go->transform(); t; t = t->parent())
        if (bodies_.count(t->gameObject())) return t->gameObject();
    return nullptr;
}

GameObject* PhysicsSystem::BodyOf(const Collider* c) const { return BodyOf(c, c->transform()->PlacementVersion()); }

GameObject* PhysicsSystem::BodyOf(const Collider* c, uint64_t placement) const {
    Collider::KeptBody& k = c->keptBody_;
    // bodiesVersion_ starts at 1 and a new KeptBody holds 0, so the first call always does the
    // walk. A null answer is kept as well, which spares bodiless colliders the walk each time.
    if (k.placement != placement || k.bodies != bodiesVersion_) {
        k.placement = placement;
        k.bodies = bodiesVersion_;
        k.body = BodyOf(c->gameObject());
    }
    return k.body;
}

// Exits for a dying collider can sit in three places: contacts_ (handled by Unregister),
// pendingExits_, and the undelivered rest of events_ when a callback of the running step caused
// the removal. All three are emptied here.
void PhysicsSystem::FlushRemoved(Collider* c) {
    if (c->registryIndex_ >= 0) Unregister(c);
    // Exits still owed for contacts of this collider must go out now, while it exists.
    std::vector<PendingExit> owed;
    for (auto it = pendingExits_.begin(); it != pendingExits_.end();) {
        if (it->a.get() == c || it->b.get() == c) {
            owed.push_back(*it);
            it = pendingExits_.erase(it);
        } else {
            ++it;
        }
    }
    // Events before cursor_ are already dealt with. Outside a step events_ is empty and the loop
    // does nothing.
    for (size_t i = cursor_; i < events_.size(); ++i) {
        Event& e = events_[i];
        if (e.done || e.kind != EventKind::Exit || (e.a.get() != c && e.b.get() != c)) continue;
        // Marking it done keeps the delivery loop in FixedStep from sending the same Exit a second
        // time.
        e.done = true;
        owed.push_back({e.a, e.b, e.toA, e.toB});
    }
    // The test comes after the collecting, so in a quiet removal the owed Exits are dropped rather
    // than left queued.
    if (quietRemoval_ || world_.InBulkRemoval()) return;
    for (PendingExit& p : owed) DeliverExit(p.a, p.b, p.toA, p.toB);
}

void PhysicsSystem::OnComponentRemoved(Component* comp) {
    if (auto* c = dynamic_cast<Collider*>(comp)) FlushRemoved(c);
}

bool PhysicsSystem::InContact(const Collider& a, const Collider& b) const {
    auto it = contacts_.find(KeyOf(&a, &b));
    // FixedStep adds a contact to the map before anyone is told of it; until one side's Enter goes
    // out, the pair does not count as in contact.
    return it != contacts_.end() && (it->second.entered[0] || it->second.entered[1]);
}

// ---------------------------------------------------------------- delivery

void PhysicsSystem::Deliver(EventKind kind, Collider* self, Collider* other) {
    GameObject* own = self->gameObject();
    GameObject* body = BodyOf(self);
    const FrameCall call = kind == EventKind::Enter  ? kCallsTriggerEnter
                           : kind == EventKind::Stay ? kCallsTriggerStay
                                                     : kCallsTriggerExit;
    // When the body is the collider's own object the second slot is null, so its components are
    // not called twice for one event.
    GameObject* receivers[2] = {own, body != own ? body : nullptr};
    Ref<Collider> otherRef;  // taken once someone listens
    for (GameObject* r : receivers) {
        if (!r) continue;
        if (r->IsDestroying() || !r->activeInHierarchy()) continue;
        // Most objects have nobody listening for most calls (Stay above all).
        if (!r->AnyHandles(call)) continue;
        if (!otherRef) otherRef.Reset(other);
        Ref<GameObject> alive(r);
        // The component list is walked by index and its size read again each time round, because a
        // callback may add or remove components and invalidate an iterator. If the receiver or the
        // other collider has gone, the whole delivery stops, as `other` could no longer be passed
        // on.
        for (size_t i = 0;; ++i) {
            if (!alive || !otherRef) return;
            if (i >= r->components().size()) break;
            Component* c = r->components()[i].get();
            if (!c->isActiveAndEnabled() || c->IsDestroying() || !c->Handles(call)) continue;
            switch (kind) {
                case EventKind::Enter: c->OnTriggerEnter(*other); break;
                case EventKind::Stay: c->OnTriggerStay(*other); break;
                case EventKind::Exit: c->OnTriggerExit(*other); break;
            }
        }
    }
}

// ---------------------------------------------------------------- the step

namespace {
// An object marked for destruction can still be registered until it is removed, so the marks are
// tested as well as the enabled state.
bool TakesPart(const Collider* c) {
    return !c->IsDestroying() && !c->gameObject()->IsDestroying() && c->isActiveAndEnabled();
}
}  // namespace

// Whether the kept fixed parts no longer hold: checked before any of their pointers is read.
bool PhysicsSystem::FixedPartsChanged() {
    if (fixedRegistry_ != registryVersion_ || fixedBodies_ != bodiesVersion_) return true;
    for (size_t i = 0; i < fixedCount_; ++i) {
        // Kept() makes the shape again if the collider moved or its fields changed, which raises
        // `made`. An entry taken at count 3 whose collider now reports 4 is therefore stale.
        const Entry& e = entries_[i];
        if (!TakesPart(e.collider) || e.collider->Kept().made != e.made || e.collider->IsTriggerVolume() != e.trigger)
            return true;
    }
    // These have no entry yet, so the loop above cannot notice one of them becoming active.
    for (Collider* c : waiting_)
        if (TakesPart(c)) return true;
    // A moving collider taken off its body is seen while the moving ones are read (FindTouching).
    return false;
}

// Sorts every registered collider into one of three groups: waiting (not active), moving (has a
// body) or fixed (no body). Only the fixed ones get entries here; FindTouching appends the moving
// ones each step.
void PhysicsSystem::RebuildFixedParts() {
    entries_.clear();
    moving_.clear();
    waiting_.clear();
    for (Collider* c : colliders_) {
        if (c->IsDestroying() || c->gameObject()->IsDestroying()) continue;  // leaves the registry soon
        if (!c->isActiveAndEnabled()) {
            waiting_.push_back(c);
            continue;
        }
        const Collider::KeptShape& kept = c->Kept();
        if (BodyOf(c, kept.placement)) {
            moving_.push_back(c);
            continue;
        }
        // The entry points at the shape kept inside the collider and copies its registry index.
        // Both hold only while the registry is unchanged, which is why a new registry version
        // forces a rebuild.
        entries_.push_back({c, &kept.shape, kept.box, nullptr, c->IsTriggerVolume(), c->registryIndex_, kept.made});
    }
    fixedCount_ = entries_.size();
    fixed_.clear();
    wide_.clear();
    std::vector<float>& widths = widths_;
    widths.clear();
    auto widthOf = [](const Span& f) { return std::max(f.maxX - f.minX, f.maxZ - f.minZ); };
    for (size_t i = 0; i < fixedCount_; ++i) {
        const Entry& e = entries_[i];
        Vector3 mn = e.box.min(), mx = e.box.max();
        fixed_.push_back({mn.x, mx.x, mn.y, mx.y, mn.z, mx.z, static_cast<int>(i), e.trigger, nullptr});
        widths.push_back(widthOf(fixed_.back()));
    }
    // A few parts span much of the room (a floor-wide zone): filed by cells they would sit in
    // nearly every one, so those few are kept apart and tried against every body.
    if (!widths.empty()) {
        std::nth_element(widths.begin(), widths.begin() + static_cast<long>(widths.size() / 2), widths.end());
        // A part is wide when it exceeds four times the median width, and at least 1. Widths 1, 1,
        // 2, 2, 20 have median 2, so the limit is 8 and only the 20 is set apart; a median of 0.1
        // would give 0.4, raised to 1.
        const float wideFrom = std::max(4.f * widths[widths.size() / 2], 1.f);
        auto isWide = [&](const Span& f) { return widthOf(f) > wideFrom; };
        for (const Span& f : fixed_)
            if (isWide(f)) wide_.push_back(f);
        // This must come before BuildFixedGrid, whose cells store positions in fixed_. Each span
        // carries its own entry index, so moving it between lists does not break the link.
        fixed_.erase(std::remove_if(fixed_.begin(), fixed_.end(), isWide), fixed_.end());
    }
    BuildFixedGrid();
    fixedRegistry_ = registryVersion_;
    fixedBodies_ = bodiesVersion_;
}

namespace {
// The cell of `v` along one axis of a grid of `n` cells from `origin`, clamped to the grid.
int CellOf(float v, float origin, float cell, int n) {
    const float c = (v - origin) / cell;
    // Written as a negated test so that NaN also lands in cell 0. With origin -4, cell size 2 and
    // 5 cells, 1.5 gives 2.75 and so cell 2, -9 gives cell 0 and 30 gives cell 4.
    if (!(c >= 0.f)) return 0;
    // Compared as a float before the cast, since converting a value too large for int is
    // undefined.
    if (c >= static_cast<float>(n - 1)) return n - 1;
    return static_cast<int>(c);
}
}  // namespace

// The kept fixed parts filed by the ground cells (x, z) their spans cover, so that a body
// looks only at those in the cells it covers itself.
void PhysicsSystem::BuildFixedGrid() {
    // Made again whenever a collider or body comes or goes: the cells' lists are kept and
    // refilled rather than made anew.
    grid_.nx = grid_.nz = 0;
    fixedSeen_.assign(fixed_.size(), 0);
    seenStamp_ = 0;
    // With nothing to file, nx stays 0, which tells FindTouching to skip the grid.
    if (fixed_.empty()) return;
    float x1 = fixed_[0].maxX, z1 = fixed_[0].maxZ;
    grid_.x0 = fixed_[0].minX;
    grid_.z0 = fixed_[0].minZ;
    for (const Span& f : fixed_) {
        grid_.x0 = std::min(grid_.x0, f.minX);
        grid_.z0 = std::min(grid_.z0, f.minZ);
        x1 = std::max(x1, f.maxX);
        z1 = std::max(z1, f.maxZ);
    }
    constexpr int kMaxCells = 64;  // along each axis; a larger world gets larger cells
    // Extents of 40 by 40 keep the 2-unit cell and need 21 cells a side. At 200 the cell grows to
    // 3.125; the count would come to 65, is capped at 64, and CellOf clamps the far edge into the
    // last cell.
    grid_.cell = std::max({kGridCell, (x1 - grid_.x0) / kMaxCells, (z1 - grid_.z0) / kMaxCells});
    if (!std::isfinite(grid_.cell)) grid_.cell = kGridCell, grid_.x0 = grid_.z0 = 0.f;
    grid_.nx = std::max(1, std::min(kMaxCells, static_cast<int>((x1 - grid_.x0) / grid_.cell) + 1));
    grid_.nz = std::max(1, std::min(kMaxCells, static_cast<int>((z1 - grid_.z0) / grid_.cell) + 1));
    const size_t cells = static_cast<size_t>(grid_.nx * grid_.nz);
    if (grid_.cells.size() < cells) grid_.cells.resize(cells);
    for (size_t i = 0; i < cells; ++i) grid_.cells[i].clear();
    for (size_t k = 0; k < fixed_.size(); ++k) {
        const Span& f = fixed_[k];
        const int ax = CellOf(f.minX, grid_.x0, grid_.cell, grid_.nx), bx = CellOf(f.maxX, grid_.x0, grid_.cell, grid_.nx);
        const int az = CellOf(f.minZ, grid_.z0, grid_.cell, grid_.nz), bz = CellOf(f.maxZ, grid_.z0, grid_.cell, grid_.nz);
        // A span is filed in every cell it covers: from x = 1 to 5 with origin 0 and cell size 2,
        // that is cells 0, 1 and 2. A body in any of them will find it.
        for (int z = az; z <= bz; ++z)
            for (int x = ax; x <= bx; ++x) grid_.cells[static_cast<size_t>(z * grid_.nx + x)].push_back(static_cast<int>(k));
    }
}

// The pairs whose shapes touch now, as (entry, entry) with the earlier-registered first.
void PhysicsSystem::FindTouching() {
    if (FixedPartsChanged()) RebuildFixedParts();

    // Shapes of the moving colliders as they are now (nothing moves meanwhile).
    entries_.resize(fixedCount_);
    sweep_.clear();
    for (size_t i = 0; i < moving_.size(); ++i) {
        Collider* c = moving_[i];
        // It stays in moving_, so it is picked up again without a rebuild once it takes part.
        if (!TakesPart(c)) continue;
        const Collider::KeptShape& kept = c->Kept();
        GameObject* body = BodyOf(c, kept.placement);  // the placement the shape was just checked at
        if (!body) {
            // Taken off its body (moved under another parent): a fixed part now. The parts are
            // made again, which puts every collider that has a body back among the moving ones.
            RebuildFixedParts();
            entries_.resize(fixedCount_);
            sweep_.clear();
            // The loop's ++i wraps this to 0, restarting on the new moving_ list. After the
            // rebuild that list holds only colliders with a body, so the restart does not repeat.
            i = static_cast<size_t>(-1);
            continue;
        }
        const int entry = static_cast<int>(entries_.size());
        entries_.push_back({c, &kept.shape, kept.box, body, c->IsTriggerVolume(), c->registryIndex_, kept.made});
        Vector3 mn = kept.box.min(), mx = kept.box.max();
        sweep_.push_back({mn.x, mx.x, mn.y, mx.y, mn.z, mx.z, entry, entries_.back().trigger, body});
    }
    // Ordering by minX lets the inner loop below stop at the first span that starts beyond A's
    // maxX.
    std::sort(sweep_.begin(), sweep_.end(), [](const Span& x, const Span& y) { return x.minX < y.minX; });

    touching_.clear();
    // A before B along x (the exact test takes them in that order).
    auto consider = [this](const Span& A, const Span& B) {
        // Cheap rejections come before the exact shape test. Callers have already established
        // overlap along x, so only y and z are compared, and boxes that merely meet still go on to
        // the exact test.
        if (!A.trigger && !B.trigger) return;
        if (A.body && A.body == B.body) return;
        if (B.minY > A.maxY || A.minY > B.maxY || B.minZ > A.maxZ || A.minZ > B.maxZ) return;
        int x = A.entry, y = B.entry;
        if (!shapes::Overlap(*entries_[x].shape, *entries_[y].shape)) return;
        if (entries_[x].order > entries_[y].order) std::swap(x, y);
        touching_.emplace_back(x, y);
    };
    for (size_t si = 0; si < sweep_.size(); ++si) {
        const Span& A = sweep_[si];
        for (size_t sj = si + 1; sj < sweep_.size() && sweep_[sj].minX <= A.maxX; ++sj) consider(A, sweep_[sj]);
        auto against = [&](const Span& f) {
            // Sharing a grid cell, or being in wide_, does not prove overlap along x, so it is
            // tested here.
            if (f.maxX < A.minX || f.minX > A.maxX) return;
            if (f.minX <= A.minX) consider(f, A);
            else consider(A, f);
        };
        // The fixed parts filed in the cells the body covers, each once.
        if (grid_.nx > 0) {
            // Each body gets a new stamp, so fixedSeen_ need not be cleared between bodies. When
            // the counter wraps to 0, old marks could match new stamps, so they are wiped and
            // counting resumes at 1.
            if (++seenStamp_ == 0) {
                std::fill(fixedSeen_.begin(), fixedSeen_.end(), 0u);
                seenStamp_ = 1;
            }
            const int ax = CellOf(A.minX, grid_.x0, grid_.cell, grid_.nx), bx = CellOf(A.maxX, grid_.x0, grid_.cell, grid_.nx);
            const int az = CellOf(A.minZ, grid_.z0, grid_.cell, grid_.nz), bz = CellOf(A.maxZ, grid_.z0, grid_.cell, grid_.nz);
            for (int z = az; z <= bz; ++z)
                for (int x = ax; x <= bx; ++x)
                    for (int k : grid_.cells[static_cast<size_t>(z * grid_.nx + x)]) {
                        // A part filed in several of the body's cells would otherwise add the same
                        // pair several times.
                        if (fixedSeen_[static_cast<size_t>(k)] == seenStamp_) continue;
                        fixedSeen_[static_cast<size_t>(k)] = seenStamp_;
                        against(fixed_[static_cast<size_t>(k)]);
                    }
        }
        for (const Span& f : wide_) against(f);
    }
    // Pairs come out of the sweep in an order that depends on positions; sorting by registration
    // gives the delivery order listeners are promised.
    std::sort(touching_.begin(), touching_.end(), [&](auto& p, auto& q) {
        if (entries_[p.first].order != entries_[q.first].order)
            return entries_[p.first].order < entries_[q.first].order;
        return entries_[p.second].order < entries_[q.second].order;
    });
}

void PhysicsSystem::FixedStep() {
    ++step_;
    FindTouching();

    // Events: owed exits, then parted contacts, then enter and stay.
    events_.clear();
    cursor_ = 0;
    for (PendingExit& p : pendingExits_) events_.push_back({EventKind::Exit, 0, p.a, p.b, p.toA, p.toB});
    // Emptied before any callback runs, so colliders switched off during delivery queue their
    // Exits for the next step.
    pendingExits_.clear();

    // Mark the contacts that still touch; the rest have parted.
    for (auto& [x, y] : touching_) {
        auto it = contacts_.find(KeyOf(entries_[x].collider, entries_[y].collider));
        if (it != contacts_.end()) it->second.seenStep = step_;
    }
    // Only events from here on are sorted below; the owed Exits before it keep the order in which
    // they were queued.
    const size_t partedFrom = events_.size();
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        Contact& k = it->second;
        if (k.seenStep == step_) {
            ++it;
            continue;
        }
        if (k.entered[0] || k.entered[1]) {
            bool aFirst = OrderOf(k.a.get()) <= OrderOf(k.b.get());
            events_.push_back({EventKind::Exit, it->first, aFirst ? k.a : k.b, aFirst ? k.b : k.a,
                               aFirst ? k.entered[0] : k.entered[1], aFirst ? k.entered[1] : k.entered[0]});
        }
        it = contacts_.erase(it);
    }
    std::sort(events_.begin() + static_cast<long>(partedFrom), events_.end(), [&](const Event& p, const Event& q) {
        int p0 = OrderOf(p.a.get()), q0 = OrderOf(q.a.get());
        if (p0 != q0) return p0 < q0;
        return OrderOf(p.b.get()) < OrderOf(q.b.get());
    });

    // Enter for new contacts, Stay for the others.
    for (auto& [x, y] : touching_) {
        Collider* a = entries_[x].collider;
        Collider* b = entries_[y].collider;
        uint64_t key = KeyOf(a, b);
        // A collider switched off and on since the last step had its old contact erased, so the
        // pair counts as fresh here while the old Exit waits earlier in the list.
        auto [it, fresh] = contacts_.try_emplace(key);
        if (fresh) {
            // Contact order goes by instance id while event order goes by registration, so a and
            // pa may be different colliders. The delivery loop maps between them with `flag`.
            bool aLow = a->InstanceId() < b->InstanceId();
            it->second.a.Reset(aLow ? a : b);
            it->second.b.Reset(aLow ? b : a);
            it->second.seenStep = step_;
        }
        Event& e = events_.emplace_back();
        e.kind = fresh ? EventKind::Enter : EventKind::Stay;
        e.key = key;
        e.pa = a;
        e.pb = b;
    }

    // Deliver. Callbacks may end contacts or remove colliders; every event is checked again
    // just before each side hears it.
    for (cursor_ = 0; cursor_ < events_.size(); ++cursor_) {
        // events_ does not grow while delivering, so the reference stays good.
        Event& e = events_[cursor_];
        if (e.done) continue;
        // Set before the callbacks, so that FlushRemoved, if one of them triggers it, does not
        // collect this event again.
        e.done = true;
        if (e.kind == EventKind::Exit) {
            DeliverExit(e.a, e.b, e.toA, e.toB);
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            // The contact is gone once either collider is switched off or removed.
            auto it = contacts_.find(e.key);
            // The lookup is repeated for each side because the first side's callback may have
            // erased the contact. The raw pa and pb are used only after it passes.
            if (it == contacts_.end() || !it->second.a || !it->second.b) break;
            Collider* self = side == 0 ? e.pa : e.pb;
            Collider* other = side == 0 ? e.pb : e.pa;
            int flag = it->second.a.get() == self ? 0 : 1;
            // The kind is chosen per side from what that side has heard; the event's own kind
            // matters only for telling Exits apart.
            EventKind kind = it->second.entered[flag] ? EventKind::Stay : EventKind::Enter;
            // Set before delivering, so that if this callback switches a collider off, Unregister
            // sees that this side has heard Enter and owes it an Exit. The side not yet reached
            // keeps false and hears neither.
            it->second.entered[flag] = true;
            Deliver(kind, self, other);
        }
    }
    events_.clear();
    cursor_ = 0;
}

// ---------------------------------------------------------------- queries

namespace {
// Mask 5 has bits 0 and 2 set, so it admits layers 0 and 2 but not 1. A layer outside 0 to 31 has
// no bit, and shifting by it would be undefined, so it matches only the full mask.
bool LayerIn(const Collider* c, int mask) {
    int layer = c->gameObject()->layer;
    if (layer < 0 || layer > 31) return mask == PhysicsLayers::All;
    return (static_cast<unsigned>(mask) >> layer) & 1u;
}
}  // namespace

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                  float maxDistance, bool hitTriggers, int layerMask) const {
    std::vector<RaycastHit> hits;
    float len = glm::length(direction);
    // The negated comparisons turn away NaN along with near-zero directions and negative
    // distances.
    if (!(len > 1e-8f) || !(maxDistance >= 0.f)) return hits;
    // With a unit direction, t is a world distance: (0, 0, 10) with maxDistance 5 reaches 5 units,
    // not 50.
    Vector3 dir = direction / len;
    for (Collider* c : colliders_) {
        if (c->IsDestroying() || c->gameObject()->IsDestroying() || !c->isActiveAndEnabled()) continue;
        if (!hitTriggers && c->IsTriggerVolume()) continue;
        if (!LayerIn(c, layerMask)) continue;
        float t;
        Vector3 n;
        if (!shapes::RayHit(origin, dir, maxDistance, c->CurrentShape(), t, n)) continue;
        RaycastHit h;
        h.collider = c;
        h.distance = t;
        h.point = origin + dir * t;
        h.normal = n;
        hits.push_back(h);
    }
    // Stable, so hits at equal distance stay in registration order and Raycast picks the same one
    // each time.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                            float maxDistance, bool hitTriggers, int layerMask) const {
    std::vector<RaycastHit> hits = RaycastAll(origin, direction, maxDistance, hitTriggers, layerMask);
    // On a miss the caller's `hit` is left untouched.
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vector3& center, float radius, bool hitTriggers,
                                                    int layerMask) const {
    std::vector<Collider*> out;
    // A negative radius is treated as its absolute value.
    shapes::Shape probe = shapes::Shape::Sphere(center, std::fabs(radius));
    Bounds area = shapes::BoundsOf(probe);
    for (Collider* c : colliders_) {
        if (c->IsDestroying() || c->gameObject()->IsDestroying() || !c->isActiveAndEnabled()) continue;
        if (!hitTriggers && c->IsTriggerVolume()) continue;
        if (!LayerIn(c, layerMask)) continue;
        // The box test is the cheaper one and spares most distant colliders the exact overlap.
        if (!c->CurrentBounds().Intersects(area) || !shapes::Overlap(probe, c->CurrentShape())) continue;
        out.push_back(c);
    }
    return out;
}

// `out` is cleared first, so callers can reuse one vector between calls. A null `ignore` leaves no
// collider out.
void PhysicsSystem::CollectSolids(const Bounds& area, const Collider* ignore, std::vector<Solid>& out) const {
    out.clear();
    for (Collider* c : colliders_) {
        if (c == ignore || c->IsTriggerVolume()) continue;
        if (c->IsDestroying() || c->gameObject()->IsDestroying() || !c->isActiveAndEnabled()) continue;
        if (!c->CurrentBounds().Intersects(area)) continue;
        if (ignore && c->transform()->IsChildOf(ignore->transform())) continue;
        // The shape is stored by value, so the list keeps the shapes as they were at this call
        // even if colliders move afterwards.
        out.push_back({c, c->CurrentShape()});
    }
}

}  // namespace engine
