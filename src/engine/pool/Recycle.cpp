#include "engine/pool/Recycle.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateCopy.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {

void ForEachObject(GameObject& obj, const std::function<void(GameObject&)>& fn) {
    fn(obj);
    // The children are read after the object's own call, which may have taken some away.
    Transform* t = obj.transform();
    for (int i = 0; i < t->childCount(); ++i) ForEachObject(*t->GetChild(i)->gameObject(), fn);
}

// The components of the tree that are not transforms, in tree order.
std::vector<Component*> ComponentsOf(GameObject& obj) {
    std::vector<Component*> out;
    ForEachObject(obj, [&](GameObject& go) {
        for (auto& c : go.components())
            if (!dynamic_cast<Transform*>(c.get())) out.push_back(c.get());
    });
    return out;
}

// Visits every reference field (scene data and running state, inside lists and records).
class RefWalk final : public Describer {
public:
    explicit RefWalk(std::function<void(RefSlot&)> fn) : fn_(std::move(fn)) {}
    void Int(const char*, int&) override {}
    void Float(const char*, float&) override {}
    void Bool(const char*, bool&) override {}
    void String(const char*, std::string&) override {}
    void Floats(const char*, float*, int) override {}
    void Reference(const char*, RefSlot& r) override { fn_(r); }
    void List(const char*, ListSlot& l) override {
        for (size_t k = 0; k < l.Size(); ++k) l.Element(k, *this);
    }
    void BeginRecord(const char*) override {}
    void EndRecord() override {}

private:
    std::function<void(RefSlot&)> fn_;
};

// Cuts the references others hold to the tree (its objects, transforms and components), and
// points the tree's own fields that named a part of it at that part again. Colliders keep
// theirs: the Exits owed to the other side of their ended contacts still name them.
void ForgetOutsideReferences(GameObject& obj) {
    std::set<Object*> parts;
    ForEachObject(obj, [&](GameObject& go) {
        parts.insert(&go);
        for (auto& c : go.components())
            if (!dynamic_cast<Collider*>(c.get())) parts.insert(c.get());
    });
    std::vector<Component*> components = ComponentsOf(obj);
    std::vector<std::pair<size_t, Object*>> own;  // (field number, target)
    size_t n = 0;
    RefWalk find([&](RefSlot& r) {
        Object* t = r.Target();
        if (t && parts.count(t)) own.emplace_back(n, t);
        ++n;
    });
    for (Component* c : components) c->Describe(find);

    for (Object* o : parts) obj.world().ForgetReferences(*o);
    if (own.empty()) return;

    size_t k = 0, next = 0;
    RefWalk put([&](RefSlot& r) {
        if (next < own.size() && own[next].first == k) r.AssignExact(own[next++].second);
        ++k;
    });
    for (Component* c : components) c->Describe(put);
}

// Pairs the template's objects and components with the copy's, by position in the tree.
void Pair(const GameObject& from, GameObject& to, std::map<const Object*, Object*>& map,
          std::vector<std::pair<Component*, Component*>>& parts, bool root) {
    map[&from] = &to;
    map[from.transform()] = to.transform();
    if (!root) {
        to.SetActive(from.activeSelf());
        to.transform()->SetLocalPosition(from.transform()->localPosition());
        to.transform()->SetLocalRotation(from.transform()->localRotation());
    }
    to.transform()->SetLocalScale(from.transform()->localScale());
    const auto& a = from.components();
    const auto& b = to.components();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        Component* x = a[i].get();
        Component* y = b[i].get();
        if (dynamic_cast<Transform*>(x) || typeid(*x) != typeid(*y)) continue;
        map[x] = y;
        parts.emplace_back(x, y);
    }
    Transform* ft = from.transform();
    Transform* tt = to.transform();
    for (int i = 0; i < ft->childCount() && i < tt->childCount(); ++i)
        Pair(*ft->GetChild(i)->gameObject(), *tt->GetChild(i)->gameObject(), map, parts, false);
}

}  // namespace

void Despawn(GameObject& obj) {
    // Object by object, reading the children as it goes: an OnDespawn that hands held items
    // back to the pool takes them out of the tree, and they are reset as parked on their own.
    ForEachObject(obj, [](GameObject& go) {
        std::vector<Component*> own;
        for (auto& c : go.components())
            if (!dynamic_cast<Transform*>(c.get())) own.push_back(c.get());
        for (Component* c : own) c->OnDespawn();
    });
    for (Component* c : ComponentsOf(obj)) {
        c->CancelInvoke();
        c->StopAllCoroutines();
    }
    ForEachObject(obj, [](GameObject& go) { DOKill(go.transform()); });
    ForgetOutsideReferences(obj);
}

void AfterParked(GameObject& obj) {
    PhysicsSystem* physics = obj.world().Find<PhysicsSystem>();
    if (!physics) return;
    for (Component* c : ComponentsOf(obj))
        if (auto* collider = dynamic_cast<Collider*>(c)) physics->DropOwnExits(collider);
}

void Respawn(GameObject& obj, const GameObject* original) {
    if (!original) return;
    std::map<const Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> parts;
    Pair(*original, obj, map, parts, true);
    for (auto& [from, to] : parts) {
        to->SetEnabled(from->enabled());
        CopyFields(*from, *to, map);
    }
}

void SpawnCalls(GameObject& obj) {
    for (Component* c : ComponentsOf(obj)) c->OnSpawn();
}

}  // namespace engine
