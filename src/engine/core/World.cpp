/*
 * Owns the game objects, carries their components through the lifecycle callbacks and drives them
 * frame by frame in Step. An attached component is registered by OnComponentAttached, woken by
 * BringUp and queued for Start, which RunStartPass calls in attach order. While hold_ is above
 * zero these callbacks wait, so Instantiate can build and fill a whole tree before
 * ReleaseLifecycle wakes it. Destroy marks its target and queues it, and RunDeferredDestruction
 * removes it late in the frame. Removal leaves null holes so that loops by index stay valid until
 * Compact closes them.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateCopy.h"

namespace engine {

namespace {
World* g_current = nullptr;
constexpr double kTimeEps = 1e-6;  // as the scheduler's
}  // namespace

// The newest world becomes current; Step makes its own world current again, so with two worlds the
// shorthands below follow the one stepped last.
World::World() { g_current = this; }

World::~World() {
    // Tear down everything, children with their roots, without lifecycle callbacks
    // beyond OnDisable/OnDestroy.
    BeginBulkRemoval();
    auto roots = RootObjects();
    // Roots go in reverse order, the last one in objects_ first.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyImmediate(*it);
    // The scheduler and the systems must outlast the objects, because DestroyComponentNow still
    // calls both.
    scheduler_.Clear();
    systems_.clear();
    if (g_current == this) g_current = nullptr;
}

World* World::Current() { return g_current; }

size_t World::NextTypeSlot() {
    // One counter serves all worlds, so a slot number means the same type in each of them.
    static std::atomic<size_t> next{0};
    return next++;
}
void World::MakeCurrent() { g_current = this; }

// ---------------------------------------------------------------- objects

GameObject* World::CreateGameObject(const std::string& name, Transform* parent) {
    auto go = std::make_unique<GameObject>(*this, name);
    GameObject* raw = go.get();
    // The index into objects_ lets DestroyNow empty the place without a search; Compact rewrites
    // it when objects move.
    raw->slot_ = objects_.size();
    objects_.push_back(std::move(go));
    ++objectCount_;
    auto t = std::make_unique<Transform>();
    Transform* tr = t.get();
    tr->gameObject_ = raw;
    raw->transform_ = tr;
    tr->frameCalls_ = FrameCallsOf<Transform>();  // none: a transform hears nothing
    raw->components_.push_back(std::move(t));
    raw->frameCalls_ |= tr->frameCalls_;
    // The transform is put in directly, without OnComponentAttached, so it is marked here as
    // already awake, live and started.
    tr->awoken_ = tr->live_ = tr->started_ = true;
    raw->activeInHierarchy_ = true;
    raw->sceneId = currentSceneId;
    if (parent) {
        // Linking by hand needs no change mark on the transform, since a new one starts out marked
        // as changed.
        tr->parent_ = parent;
        parent->children_.push_back(tr);
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
        raw->sceneId = parent->gameObject()->sceneId;
    }
    return raw;
}

// Inactive objects and those waiting for destruction are included, unlike in the Find functions,
// which leave out the latter.
std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->transform_->parent_) out.push_back(o.get());
    return out;
}

GameObject* World::FindRoot(const std::string& name) const {
    for (auto& o : objects_)
        if (o && !o->transform_->parent_ && o->name == name && !o->IsDestroying()) return o.get();
    return nullptr;
}

GameObject* World::Find(const std::string& nameOrPath) const {
    // For "A/B/C" the root is "A" and "B/C" is looked up below it. FindRoot also accepts an
    // inactive root, so activity is tested on the object found. A name without a slash matches an
    // object at any depth.
    size_t slash = nameOrPath.find('/');
    if (slash != std::string::npos) {
        GameObject* root = FindRoot(nameOrPath.substr(0, slash));
        if (!root) return nullptr;
        Transform* t = root->transform()->Find(nameOrPath.substr(slash + 1));
        return (t && t->gameObject()->activeInHierarchy()) ? t->gameObject() : nullptr;
    }
    for (auto& o : objects_)
        if (o && o->name == nameOrPath && o->activeInHierarchy() && !o->IsDestroying()) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o && o->tag == tag && o->activeInHierarchy() && !o->IsDestroying()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && o->tag == tag && o->activeInHierarchy() && !o->IsDestroying()) out.push_back(o.get());
    return out;
}

size_t World::ObjectCount() const { return objectCount_; }

// ---------------------------------------------------------------- lifecycle

void World::OnComponentAttached(Component* c) {
    // The number grows with each attach and is not reused. The type indexes are searched by it and
    // the start pass is sorted by it.
    c->attachOrder_ = nextAttachOrder_++;
    components_.Add(c);
    for (TypeIndex& index : typeIndex_)
        if (!index.stale && index.is(c)) index.Add(c);
    if (c->frameCalls_ & kCallsUpdate) updates_.Add(c);
    if (c->frameCalls_ & kCallsLateUpdate) lateUpdates_.Add(c);
    if (c->frameCalls_ & kCallsFixedUpdate) fixedUpdates_.Add(c);
    // Under a hold, or on an inactive object, the component is only registered; ReleaseLifecycle
    // or ApplyActive brings it up later.
    if (hold_ == 0 && c->gameObject()->activeInHierarchy()) BringUp(c);
}

// Awake runs once, even for a disabled component, as soon as its object is active. OnEnable runs
// at each change from not live to live.
void World::BringUp(Component* c) {
    if (c->IsDestroying()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Tested after Awake, which may itself have disabled the component, deactivated its object or
    // destroyed it.
    if (c->enabled_ && !c->live_ && c->gameObject()->activeInHierarchy() && !c->IsDestroying()) {
        // Set before the callback, so that a nested BringUp from OnEnable does not enter here
        // again.
        c->live_ = true;
        QueueStart(c);
        c->OnEnable();
    }
}

// Disabling a component leaves its routines running; deactivating its object or destroying it
// stops them.
void World::BringDown(Component* c, bool stopRoutines) {
    if (c->live_) {
        c->live_ = false;
        c->OnDisable();
    }
    if (stopRoutines) scheduler_.StopRoutines(c);
}

void World::SetComponentEnabled(Component* c, bool on) {
    c->enabled_ = on;
    // Under a hold only the flag is kept, and BringUp reads it when the hold ends.
    if (hold_ > 0) return;
    if (on) {
        if (c->gameObject()->activeInHierarchy()) BringUp(c);
    } else {
        BringDown(c, false);
    }
}

void World::RefreshActive(GameObject* go) {
    Transform* p = go->transform_->parent_;
    ApplyActive(go, p ? p->gameObject()->activeInHierarchy() : true);
}

// Recomputes activity for the whole subtree. An object whose result does not change gets no
// callbacks: when a parent goes off, a child with activeSelf_ false was inactive before and stays
// so.
void World::ApplyActive(GameObject* go, bool parentActive) {
    bool now = parentActive && go->activeSelf_;
    bool was = go->activeInHierarchy_;
    go->activeInHierarchy_ = now;
    if (now != was) {
        if (hold_ == 0) {
            // Components can change the list while being called; walk by index.
            for (size_t i = 0; i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                if (c->isTransform_) continue;
                if (now) BringUp(c);
                else BringDown(c, true);
                // The callback's own ApplyActive has then already handled the components and
                // children for the newer state, so going on here would apply an outdated one.
                if (go->activeInHierarchy_ != now) return;  // a callback flipped it back
            }
        }
        for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnActiveChanged(go, now);
    }
    // Walks a copy, since callbacks below may add, remove or reparent children.
    auto children = go->transform_->children_;
    for (Transform* child : children) ApplyActive(child->gameObject(), now);
}

// Holds nest, and only the release that brings the count to zero wakes the trees. Parents are
// brought up before their children.
void World::ReleaseLifecycle(const std::vector<GameObject*>& roots) {
    if (hold_ > 0) --hold_;
    if (hold_ > 0) return;
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        if (!go->activeInHierarchy_ || go->IsDestroying()) return;
        // The size is read again on each round, so components attached by an Awake are reached
        // too.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (!c->isTransform_) BringUp(c);
        }
        auto children = go->transform_->children_;
        for (Transform* child : children) walk(child->gameObject());
    };
    for (GameObject* r : roots) walk(r);
}

// A component is queued for Start when it becomes live. A pass starts, in attach order,
// the queued components that are still live; one attached before the pass began that
// becomes live during it, after the pass's place, is started in the same pass.
void World::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    // The token tells the pass whether the component still exists, as the entry may outlive it.
    StartEntry e{c->attachOrder_, c, c->LifeToken()};
    // With the pass at order 5 and a limit of 10, a component of order 7 joins this pass, while
    // one of order 3 or 12 waits for the next. Inserting behind the cursor by order keeps the
    // remaining entries sorted.
    if (inStartPass_ && c->attachOrder_ < passLimit_ && c->attachOrder_ > startPass_[passCursor_].order) {
        auto at = std::upper_bound(startPass_.begin() + static_cast<long>(passCursor_) + 1, startPass_.end(),
                                   e.order, [](uint64_t o, const StartEntry& x) { return o < x.order; });
        startPass_.insert(at, std::move(e));
        return;
    }
    startQueue_.push_back(std::move(e));
}

void World::RunStartPass() {
    if (startQueue_.empty()) return;
    // The queue is moved out first, so that components queued by a Start call gather for the next
    // pass, apart from those QueueStart inserts into this one.
    startPass_ = std::move(startQueue_);
    startQueue_.clear();
    std::sort(startPass_.begin(), startPass_.end(),
              [](const StartEntry& a, const StartEntry& b) { return a.order < b.order; });
    passLimit_ = nextAttachOrder_;
    inStartPass_ = true;
    // The cursor is a member because QueueStart reads it. Entries can be inserted while Start
    // runs, so the loop goes by index and compares with the current size.
    for (passCursor_ = 0; passCursor_ < startPass_.size(); ++passCursor_) {
        if (startPass_[passCursor_].token.expired()) continue;  // gone, its memory may be reused
        Component* c = startPass_[passCursor_].component;
        // Cleared before the test below: a component that is no longer live is dropped from this
        // pass and must be able to queue again.
        c->startQueued_ = false;
        if (c->IsDestroying() || c->started_ || !c->live_) continue;  // queued again when live
        c->started_ = true;
        c->Start();
    }
    inStartPass_ = false;
    startPass_.clear();
}

// ---------------------------------------------------------------- destruction

void World::MarkDestroying(GameObject* go) {
    go->destroying_ = true;
    for (auto& c : go->components_) c->destroying_ = true;
    for (Transform* child : go->transform_->children_) MarkDestroying(child->gameObject());
}

void World::Destroy(GameObject* go, float delay) {
    if (!go || go->IsDestroying()) return;
    if (delay > 0.f) {
        Ref<GameObject> ref(go);
        // The transform owns the timer, so removing the object earlier cancels it. The negative
        // period makes it fire once.
        scheduler_.AddTimer(go->transform(), "__destroy", delay, -1.0, [this, ref] {
            if (GameObject* g = ref.get()) Destroy(g);
        });
        return;
    }
    MarkDestroying(go);
    destroyQueue_.emplace_back(go, go->LifeToken());
}

void World::Destroy(Component* c) {
    // A transform cannot be removed alone; it goes with its object.
    if (!c || c->IsDestroying() || c->isTransform_) return;
    c->destroying_ = true;
    destroyQueue_.emplace_back(c, c->LifeToken());
}

void World::ForgetReferences(Object& o) {
    // References hold the old token, so replacing it makes them read null although the object
    // lives on. Queued Start entries get the new token, or the pass would take the component for
    // gone.
    o.life_ = std::make_shared<char>(0);
    for (auto* list : {&startQueue_, &startPass_})
        for (StartEntry& e : *list)
            if (e.component == &o) e.token = o.life_;
}

void World::DestroyImmediate(GameObject* go) {
    if (!go) return;
    MarkDestroying(go);
    // The object is freed before this returns, so the caller's pointer is invalid afterwards.
    DestroyNow(go);
}

void World::DestroyComponentNow(Component* c) {
    // A component that never had Awake gets no OnDestroy.
    bool wasAwake = c->awoken_;
    BringDown(c, true);
    if (wasAwake) c->OnDestroy();
    // Timers and routines are ended after the callbacks, since OnDisable or OnDestroy may have
    // started new ones.
    scheduler_.CancelTimers(c, nullptr);
    scheduler_.StopRoutines(c);
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnComponentRemoved(c);
    if (c->slot_[Component::kAll] >= 0)
        for (TypeIndex& index : typeIndex_)
            if (!index.stale && index.is(c)) index.Remove(c);
    components_.Remove(c);
    updates_.Remove(c);
    lateUpdates_.Remove(c);
    fixedUpdates_.Remove(c);
    c->life_.reset();  // a queued Start sees the token gone
}

void World::DestroyNow(GameObject* go) {
    // Children first, so that a parent's OnDestroy sees its children gone.
    auto children = go->transform_->children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyNow((*it)->gameObject());
    // From last to first, so the transform, which CreateGameObject adds first, is torn down last.
    for (size_t i = go->components_.size(); i-- > 0;) {
        Component* c = go->components_[i].get();
        DestroyComponentNow(c);
    }
    Transform* t = go->transform_;
    if (t->parent_) {
        auto& sib = t->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
        t->parent_ = nullptr;
    }
    go->life_.reset();
    // Read out beforehand, because the reset below frees the object that holds it.
    const size_t slot = go->slot_;
    objects_[slot].reset();  // `go` is gone from here on
    // Tells Compact where the first hole is, so the places before it need no work.
    firstObjectHole_ = std::min(firstObjectHole_, slot);
    --objectCount_;
}

void World::RunDeferredDestruction() {
    // Callbacks during removal may destroy more, so this repeats until the queue stays empty.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& [o, token] : queue) {
            // Gone already (with a destroyed parent, or at once); its memory may be reused.
            if (token.expired()) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject* owner = c->gameObject();
                if (owner->IsDestroying()) continue;  // it goes with its object
                DestroyComponentNow(c);
                auto& list = owner->components_;
                // Erasing the owning pointer frees the component, so this must follow
                // DestroyComponentNow.
                list.erase(std::remove_if(list.begin(), list.end(), [c](auto& u) { return u.get() == c; }),
                           list.end());
                owner->RecountFrameCalls();
            }
        }
    }
}

// Attach orders only grow, so appending keeps the list sorted for the binary search in Remove.
void World::TypeIndex::Add(Component* c) {
    items.push_back(c);
    orders.push_back(c->attachOrder_);
}

void World::TypeIndex::Remove(const Component* c) {
    auto it = std::lower_bound(orders.begin(), orders.end(), c->attachOrder_);
    if (it == orders.end() || *it != c->attachOrder_) return;
    const size_t at = static_cast<size_t>(it - orders.begin());
    if (items[at] != c) return;
    // The order number stays behind in the hole, so later searches still work. Removing 7 from
    // orders 4, 7, 9 nulls the second item and leaves the orders as they are.
    items[at] = nullptr;
    firstHole = std::min(firstHole, at);
}

void World::TypeIndex::Compact() {
    // The order numbers move along with their items, so both lists keep matching by index.
    CloseHoles(items, firstHole, [this](size_t from, size_t to) { orders[to] = orders[from]; });
    orders.resize(items.size());
}

// Moves entries to new indexes, so it must not run while a loop walks one of these lists; Step
// calls it between its phases.
void World::Compact() {
    for (TypeIndex& index : typeIndex_) index.Compact();
    components_.Compact();
    updates_.Compact();
    lateUpdates_.Compact();
    fixedUpdates_.Compact();
    CloseHoles(objects_, firstObjectHole_, [this](size_t, size_t to) { objects_[to]->slot_ = to; });
}

// ---------------------------------------------------------------- templates

void World::CopyTree(const GameObject* src, GameObject* dst, std::map<const Object*, Object*>& map,
                     std::vector<std::pair<const Component*, Component*>>& pairs) {
    // The map takes the object, its transform and its components, so that a reference to any of
    // them can be redirected to the copy.
    map[src] = dst;
    map[src->transform()] = dst->transform();
    dst->tag = src->tag;
    dst->layer = src->layer;
    // Written without ApplyActive; Instantiate works out the resulting activity once the whole
    // tree is there.
    dst->activeSelf_ = src->activeSelf_;
    dst->transform()->SetLocalPosition(src->transform()->localPosition());
    dst->transform()->SetLocalRotation(src->transform()->localRotation());
    dst->transform()->SetLocalScale(src->transform()->localScale());
    for (auto& c : src->components_) {
        if (c->isTransform_) continue;
        std::unique_ptr<Component> copy = ComponentRegistry::Instance().CreateLike(*c);
        if (!copy) continue;  // unregistered types cannot be copied
        copy->enabled_ = c->enabled_;
        Component* raw = dst->AttachComponent(std::move(copy));
        map[c.get()] = raw;
        // Fields are not copied yet, since a reference may point to a part of the tree that comes
        // later.
        pairs.emplace_back(c.get(), raw);
    }
    for (Transform* child : src->transform()->children_) {
        GameObject* d = CreateGameObject(child->gameObject()->name, dst->transform());
        CopyTree(child->gameObject(), d, map, pairs);
    }
}

GameObject* World::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    // Without the hold, attaching a component would run its Awake before its fields are copied.
    HoldLifecycle();
    GameObject* root = CreateGameObject(CopyName(*original), parent);
    std::map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    CopyTree(original, root, map, pairs);
    if (!parent) {
        // A root copy keeps the template's world placement.
        root->transform()->SetPosition(original->transform()->position());
        root->transform()->SetRotation(original->transform()->rotation());
    }
    for (auto& [from, to] : pairs) CopyFields(const_cast<Component&>(*from), *to, map);
    // Goes from parent to child, because each result depends on the parent's.
    std::function<void(GameObject*)> refresh = [&](GameObject* g) {
        Transform* p = g->transform()->parent();
        g->activeInHierarchy_ = g->activeSelf_ && (p ? p->gameObject()->activeInHierarchy_ : true);
        for (Transform* c : g->transform()->children_) refresh(c->gameObject());
    };
    refresh(root);
    ReleaseLifecycle({root});
    return root;
}

GameObject* World::Instantiate(const GameObject* original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    if (!original) return nullptr;
    // The outer hold keeps Awake and OnEnable back until the position is set, so they see the
    // final placement. From zero, the count goes to 1 here, to 2 in the inner call, back to 1 when
    // that returns and to 0 below.
    HoldLifecycle();
    GameObject* go = Instantiate(original, parent);
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    // Instantiate released one hold level of its own; release ours now.
    ReleaseLifecycle({go});
    return go;
}

// ---------------------------------------------------------------- frame

void World::ForEachSystem(void (WorldSystem::*hook)()) {
    for (size_t i = 0; i < systems_.size(); ++i) (systems_[i].get()->*hook)();
}

void World::ForEachLiveComponent(const std::vector<Component*>& list, void (Component::*hook)()) {
    // By index: the calls may add components (appended) or destroy some (left as marked).
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // A component that became live after the start passes is skipped until its Start has run.
        if (c && c->live_ && c->started_ && !c->IsDestroying()) (c->*hook)();
    }
}

void World::RunFixedSteps() {
    time.fixedAccumulator += time.deltaTime;
    const double step = time.fixedDeltaTime;
    int guard = 0;
    // A scaled frame of 0.05 s with a step of 0.02 s runs two steps and carries about 0.01 s over.
    // The small tolerance lets a sum that rounding left just short of a step still count. At most
    // 100 steps run in one frame; time left beyond that stays in the accumulator.
    while (time.fixedAccumulator + kTimeEps >= step && guard++ < 100) {
        time.fixedAccumulator -= step;
        time.fixedTime += step;
        time.inFixedStep = true;
        ForEachLiveComponent(fixedUpdates_.items(), &Component::FixedUpdate);
        ForEachSystem(&WorldSystem::FixedStep);
        time.inFixedStep = false;
    }
    // The tolerance can leave a tiny negative remainder, which is dropped.
    if (time.fixedAccumulator < 0) time.fixedAccumulator = 0;
}

void World::BeginFrame(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    time.frameCount++;
    time.unscaledDeltaTime = unscaledDt;
    time.unscaledTime += unscaledDt;
    // The cap applies before the scale: a frame of 1 s at time scale 2 gives 1/3 * 2, about 0.67
    // s, while unscaledTime still grows by the full second.
    time.deltaTime = std::min(unscaledDt, time.maximumDeltaTime) * time.timeScale;
    time.time += time.deltaTime;
}

// The steps of one frame, as docs/architecture.md ("Frame order") lists them.
void World::Step(float unscaledDt) {
    MakeCurrent();
    inStep_ = true;
    BeginFrame(unscaledDt);                                       // 1. time
    RunStartPass();                                               // 2. start pass
    RunFixedSteps();                                              // 3. fixed steps
    // Catches components that became live during the fixed steps, so they can have their first
    // Update in this frame.
    RunStartPass();                                               // 4. start pass again
    ForEachSystem(&WorldSystem::BeforeUpdate);                    // 5. systems before update
    ForEachLiveComponent(updates_.items(), &Component::Update);      // 6. Update
    scheduler_.RunTimers();                                       // 7. timed calls
    scheduler_.RunRoutines();                                     // 8. routines
    ForEachSystem(&WorldSystem::AfterRoutines);                   // 9. systems after routines
    ForEachLiveComponent(lateUpdates_.items(), &Component::LateUpdate);  // 10. LateUpdate
    ForEachSystem(&WorldSystem::AfterLateUpdate);                 // 11. systems after late update
    scheduler_.RunEndOfFrameRoutines();                           // 12. end-of-frame routines
    RunDeferredDestruction();                                     // 13. deferred destruction
    // After the destruction, so that the holes it left are closed in the same frame.
    Compact();
    ForEachSystem(&WorldSystem::EndOfFrame);                      // 14. systems' end of frame
    inStep_ = false;
}

void World::Run(float seconds, float dt) {
    if (dt <= 0) return;
    // Rounds to the nearest whole number of frames: 1 s in steps of 0.3 s gives 3.33, so 3 frames.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) Step(dt);
}

// ---------------------------------------------------------------- shorthands

GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    // Needs a current world, unlike Destroy below, which uses the world of the object it is given.
    return World::Current()->Instantiate(original, position, rotation, parent);
}
GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return World::Current()->Instantiate(original, parent);
}
void Destroy(GameObject* go, float delay) {
    if (go) go->world().Destroy(go, delay);
}
void Destroy(Component* c) {
    if (c) c->world().Destroy(c);
}

}  // namespace engine
