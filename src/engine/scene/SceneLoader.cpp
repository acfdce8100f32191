/*
 * Builds objects from scene and prefab JSON in two steps: the tree with its plain values first,
 * then ResolveReferences, since a reference may point at an object made later. BuildChildren and
 * BuildObject recurse through the file, and ReadFields queues in refs_ the components whose fields
 * it read. For a variant, ReadVariant fills lookup tables that are consulted while the base is
 * walked, and ApplyVariantOverrides runs last, on the finished tree. Faults collect in problems_
 * and the walk goes on, so a caller has to check Failed() after each step and remove a failed
 * build with DestroyBuilt.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"

namespace engine {

using nlohmann::json;

namespace {

// Error() lists this many problems and counts the rest: 35 problems give 30 lines and "... and 5
// more problems".
constexpr size_t kMaxReported = 30;

bool KeyAllowed(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

// Reads exactly n numbers. Nothing is written to out unless all of them convert, so a caller can
// try another length afterwards.
bool ReadVec(const json& j, float* out, int n) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    float read[16];
    if (n > 16) return false;
    for (int i = 0; i < n; ++i)
        if (!JsonToFloat(j[static_cast<size_t>(i)], read[i])) return false;
    std::copy(read, read + n, out);
    return true;
}

// A slash separates the parts of a path, so Resolve could not reach an object with one in its
// name.
bool ValidName(const std::string& n) { return n.find('/') == std::string::npos; }

}  // namespace

// What a variant changes in its base, read before the base is built: the objects it leaves
// out, the instances that take another prefab and the objects it adds are all decided while
// the tree is built, so the objects keep the order (and creation order) of a written-out file.
struct TreeBuilder::Variant {
    struct Addition {
        std::string parent;  // "" for the scene's top
        std::string before;  // a sibling's name; "" for the end
        // Points into the variant's JSON, which therefore has to outlive the build.
        const json* object = nullptr;
        std::string label;
        // Set when the object is built, so it is built once; an addition still unset after the
        // base walk is reported.
        bool done = false;
    };
    std::string file;
    std::string baseFile;
    const json* overrides = nullptr;
    std::map<std::string, std::string> removed;  // path -> label
    // The removed paths that were met during the walk; the others are reported as naming nothing
    // in the base.
    std::set<std::string> removedSeen;
    std::map<std::string, std::string> prefabs;  // instance path -> prefab resource path
    std::set<std::string> prefabsSeen;
    std::vector<Addition> additions;
    // While set, the tables are not consulted: added objects are built as written, are not subject
    // to "remove" or "prefab" entries, and cannot be the parent of another addition.
    bool buildingAddition = false;
};

TreeBuilder::TreeBuilder(World& world, std::string file, TemplateSource templates)
    : world_(world), file_(std::move(file)), templates_(std::move(templates)) {}

// Defined here, where Variant is a complete type, because the unique_ptr that holds it needs that
// to delete it.
TreeBuilder::~TreeBuilder() = default;

void TreeBuilder::Problem(const std::string& path, const std::string& what) {
    problems_.push_back(file_ + ": " + (path.empty() ? "" : path + ": ") + what);
}

std::string TreeBuilder::Error() const {
    std::string out;
    for (size_t i = 0; i < problems_.size() && i < kMaxReported; ++i) {
        if (i) out += "\n";
        out += problems_[i];
    }
    if (problems_.size() > kMaxReported)
        out += "\n... and " + std::to_string(problems_.size() - kMaxReported) + " more problems";
    return out;
}

// Goes from the last top object to the first. The queued references are dropped along with the
// objects they were for.
void TreeBuilder::DestroyBuilt() {
    for (auto it = tops_.rbegin(); it != tops_.rend(); ++it) world_.DestroyImmediate(*it);
    tops_.clear();
    refs_.clear();
}

void TreeBuilder::BuildScene(const json& doc, Transform* parent) {
    // Makes "/" in a reference mean the top of the scene and not a prefab's root object; see
    // Resolve.
    prefabFile_ = false;
    if (!doc.is_object()) {
        Problem("", "a scene file must be a JSON object with an \"objects\" array");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") Problem("", "unknown key \"" + it.key() + "\" (a scene has only \"objects\")");
    auto objs = doc.find("objects");
    if (objs == doc.end() || !objs->is_array()) {
        Problem("", "\"objects\" must be an array of objects");
        return;
    }
    BuildChildren(*objs, parent, "", true);
}

// Builds a whole scene directly, or a variant as its base with the changes mixed in. The queue in
// refs_ keeps pointers into d.doc and d.base, so d has to stay alive until ResolveReferences has
// run.
void TreeBuilder::BuildScene(const SceneDocument& d, Transform* parent) {
    if (!d.IsVariant()) {
        file_ = d.file;
        BuildScene(d.doc, parent);
        return;
    }
    variant_ = std::make_unique<Variant>();
    variant_->file = d.file;
    variant_->baseFile = d.baseFile;
    // Problem puts file_ before each message, so it is switched to the file whose JSON is being
    // looked at.
    file_ = d.file;
    ReadVariant(d.doc);
    file_ = d.baseFile;
    BuildScene(d.base, parent);
    file_ = d.file;
    Variant& v = *variant_;
    // The base has been walked by now, so an entry that was not met names nothing there. Without
    // these checks a mistyped path would be ignored silently.
    for (const auto& [path, label] : v.removed)
        if (!v.removedSeen.count(path)) Problem("", label + ": the base has no object \"" + path + "\" to remove");
    for (const auto& [path, prefab] : v.prefabs)
        if (!v.prefabsSeen.count(path))
            Problem(path, "\"prefab\" can only replace the prefab of an instance written in the base file");
    for (const auto& a : v.additions)
        if (!a.done)
            Problem("", a.label + ": no object \"" + (a.parent.empty() ? "/" : a.parent) + "\"" +
                            (a.before.empty() ? "" : " with a child \"" + a.before + "\"") + " to add to");
    // Last, so that overrides can also reach the objects the variant added.
    ApplyVariantOverrides();
    variant_.reset();
}

void TreeBuilder::ReadVariant(const json& doc) {
    Variant& v = *variant_;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!KeyAllowed(it.key(), {"base", "overrides", "add", "remove"}))
            Problem("", "unknown key \"" + it.key() + "\" (a variant has \"base\", \"overrides\", \"add\" and \"remove\")");
    // A path of the merged scene: "/Root/Child"; "/" is the scene's top.
    auto scenePath = [](const json& j, std::string& out) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        if (out.empty() || out[0] != '/') return false;
        // The top is kept as "", the parent path that BuildScene passes for top-level objects, so
        // the paths compare equal later. "/Root/" is refused for its trailing slash.
        if (out == "/") out.clear();
        return out.empty() || out.back() != '/';
    };
    if (auto it = doc.find("remove"); it != doc.end()) {
        if (!it->is_array()) Problem("", "\"remove\" must be an array of object paths");
        else
            for (size_t i = 0; i < it->size(); ++i) {
                std::string path, label = "remove[" + std::to_string(i) + "]";
                // An empty path here was "/", which cannot be removed as it is not an object.
                if (!scenePath((*it)[i], path) || path.empty()) Problem("", label + " must be a path \"/Root/Child\", got " + JsonBrief((*it)[i]));
                else v.removed[path] = label;
            }
    }
    if (auto it = doc.find("add"); it != doc.end()) {
        if (!it->is_array()) Problem("", "\"add\" must be an array");
        else
            for (size_t i = 0; i < it->size(); ++i) {
                const json& e = (*it)[i];
                Variant::Addition a;
                a.label = "add[" + std::to_string(i) + "]";
                // The key is tested first because operator[] on a const JSON object requires it to
                // exist.
                if (!e.is_object() || !e.contains("object")) {
                    Problem("", a.label + " must be an object with \"object\" (and \"parent\", \"before\")");
                    continue;
                }
                for (auto k = e.begin(); k != e.end(); ++k)
                    if (!KeyAllowed(k.key(), {"parent", "before", "object"}))
                        Problem("", a.label + ": unknown key \"" + k.key() + "\" (parent, before, object)");
                // Without "parent" the path stays "", so the object goes to the scene's top.
                if (auto p = e.find("parent"); p != e.end() && !scenePath(*p, a.parent)) {
                    Problem("", a.label + ".parent must be a path \"/Root/Child\" or \"/\", got " + JsonBrief(*p));
                    continue;
                }
                if (auto b = e.find("before"); b != e.end()) {
                    if (!b->is_string() || !ValidName(b->get<std::string>())) {
                        Problem("", a.label + ".before must be the name of a child, got " + JsonBrief(*b));
                        continue;
                    }
                    a.before = b->get<std::string>();
                }
                a.object = &e["object"];
                v.additions.push_back(a);
            }
    }
    if (auto it = doc.find("overrides"); it != doc.end()) {
        if (!it->is_array()) {
            Problem("", "\"overrides\" must be an array");
            return;
        }
        // Kept for ApplyVariantOverrides. Only prefab swaps are picked out below, as they must be
        // known when the instance is made.
        v.overrides = &*it;
        for (size_t i = 0; i < it->size(); ++i) {
            const json& e = (*it)[i];
            std::string path;
            // An entry without "path" yields null here, which scenePath refuses.
            if (!e.is_object() || !scenePath(e.value("path", json()), path) || path.empty()) {
                Problem("", "overrides[" + std::to_string(i) + "] must be an object with a \"path\" \"/Root/Child\"");
                continue;
            }
            if (auto p = e.find("prefab"); p != e.end()) {
                if (p->is_string()) v.prefabs[path] = p->get<std::string>();
                else Problem(path, "\"prefab\" must be a resource path string, got " + JsonBrief(*p));
            }
        }
    }
}

void TreeBuilder::ApplyVariantOverrides() {
    const json* list = variant_->overrides;
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        std::string label = "overrides[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("path") || !e["path"].is_string()) continue;  // reported when read
        const std::string path = e["path"].get<std::string>();
        // Repeats the conditions of ReadVariant, "/" being too short, so that an entry it refused
        // is not reported a second time.
        if (path.size() < 2 || path[0] != '/' || path.back() == '/') continue;  // reported when read
        for (auto it = e.begin(); it != e.end(); ++it)
            if (!KeyAllowed(it.key(), {"path", "prefab", "type", "index", "fields", "name", "tag", "layer", "active", "transform"}))
                Problem(path, label + ": unknown key \"" + it.key() + "\"");
        std::string error;
        // Looks the path up in the tree as it stands now. An entry that renames an object
        // therefore changes the path that later entries must use. The path is absolute, so no
        // starting object is needed.
        GameObject* target = Resolve(nullptr, path, error);
        if (!target) {
            Problem("", label + ": " + error);
            continue;
        }
        ApplyOverride(target, e, path, label);
    }
}

// The name an object of the file will have: its "name", or its prefab's.
std::string TreeBuilder::NameOf(const json& j) const {
    if (!j.is_object()) return "";
    // A name in the file wins over the prefab's. One that is not a string gives "" here and is
    // reported by BuildObject.
    if (auto n = j.find("name"); n != j.end()) return n->is_string() ? n->get<std::string>() : "";
    if (auto p = j.find("prefab"); p != j.end() && p->is_string() && templates_) {
        std::string error;
        // Asking for the template may load it; an unnamed instance has no other source for its
        // name.
        if (GameObject* t = templates_(p->get<std::string>(), error)) return t->name;
        return "";
    }
    // Must stay the same as the default name BuildChildren passes to BuildObject, or paths would
    // not match the objects made.
    return "GameObject";
}

// Builds a list in file order, mixing in the variant's additions. They are met only while a list
// is walked, so an addition's parent must be an object of the base file that has a "children"
// array, or the scene's top.
void TreeBuilder::BuildChildren(const json& list, Transform* parent, const std::string& parentPath, bool top) {
    const bool patch = variant_ && !variant_->buildingAddition;
    for (size_t i = 0; i < list.size(); ++i) {
        // Comes before the child is built: with base children A and B, an addition before "B"
        // gives A, the new object, B. The name is taken from the JSON, so a child that the variant
        // removes still marks the place, which lets an addition stand in for it.
        if (patch) BuildAdditions(parentPath, NameOf(list[i]), parent, top);
        BuildObject(list[i], parent, parentPath, "GameObject", i, top);
    }
    // Additions without "before" follow the last child.
    if (patch) BuildAdditions(parentPath, "", parent, top);
}

// The variant's objects that go under `parentPath` before the child `before` ("" at the end).
void TreeBuilder::BuildAdditions(const std::string& parentPath, const std::string& before, Transform* parent,
                                 bool top) {
    Variant& v = *variant_;
    for (size_t i = 0; i < v.additions.size(); ++i) {
        Variant::Addition& a = v.additions[i];
        // Several additions for the same place are built in the order of the "add" list. With two
        // siblings of the same name, the first one met takes them all.
        if (a.done || a.parent != parentPath || a.before != before) continue;
        a.done = true;
        const std::string baseFile = file_;
        // The added object's JSON is in the variant's file, so its messages must name that file
        // and not the base; the old name is put back below.
        file_ = v.file;
        v.buildingAddition = true;
        BuildObject(*a.object, parent, parentPath, "GameObject", i, top);
        v.buildingAddition = false;
        file_ = baseFile;
    }
}

GameObject* TreeBuilder::BuildPrefab(const json& doc, Transform* parent, const std::string& defaultName) {
    // Makes "/" in the prefab's references mean its root object, which is the one entry in tops_.
    prefabFile_ = true;
    return BuildObject(doc, parent, "", defaultName, 0, true);
}

// Makes one object with its components and children, and returns null when the entry is malformed,
// its prefab cannot be used or the variant removes it. Other faults are reported and the object is
// still made, so that the rest of its entry is checked in the same run.
GameObject* TreeBuilder::BuildObject(const json& j, Transform* parent, const std::string& parentPath,
                                     const std::string& defaultName, size_t index, bool top) {
    if (!j.is_object()) {
        Problem(parentPath + "/[" + std::to_string(index) + "]", "expected an object, got " + JsonBrief(j));
        return nullptr;
    }
    const bool instance = j.contains("prefab");
    std::string name = defaultName;
    bool named = false;
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string() || !ValidName(it->get<std::string>())) {
            Problem(parentPath + "/[" + std::to_string(index) + "]",
                    "\"name\" must be a string without '/', got " + JsonBrief(*it));
        } else {
            // An invalid name is reported above and the default kept, so building goes on under
            // that name.
            name = it->get<std::string>();
            named = true;
        }
    }

    // A variant leaves out or re-prefabs objects of its base file as they are met.
    Variant* patch = variant_ && !variant_->buildingAddition ? variant_.get() : nullptr;
    GameObject* go = nullptr;
    if (instance) {
        const json& p = j["prefab"];
        std::string where = parentPath + "/" + name;
        if (!p.is_string()) {
            Problem(where, "\"prefab\" must be a resource path string, got " + JsonBrief(p));
            return nullptr;
        }
        std::string prefab = p.get<std::string>();
        // The lookup path uses the name the instance has in the base: an unnamed copy of a
        // template named Burger under "/Root" is "/Root/Burger", whatever prefab replaces it.
        if (patch) {
            where = parentPath + "/" + (named ? name : NameOf(j));
            // Tested before the template is fetched, so the prefab of a removed instance with a
            // name of its own need not load.
            if (patch->removed.count(where)) {
                patch->removedSeen.insert(where);
                return nullptr;
            }
            if (auto swap = patch->prefabs.find(where); swap != patch->prefabs.end()) {
                // Another prefab in the same place: the object keeps its name and path.
                patch->prefabsSeen.insert(where);
                prefab = swap->second;
                // Without this the instance would take the new template's name below, and
                // references or overrides using the old path would miss it.
                if (!named) {
                    name = NameOf(j);
                    named = true;
                }
            }
        }
        std::string error;
        GameObject* tmpl = templates_ ? templates_(prefab, error) : nullptr;
        if (!tmpl) {
            Problem(where, "prefab \"" + prefab + "\" cannot be used: " +
                               (error.empty() ? std::string("no prefab store") : error));
            return nullptr;
        }
        go = world_.Instantiate(tmpl, parent);
        // Set in both cases, so the copy is found under the file's name or the template's,
        // whatever Instantiate called it.
        go->name = named ? name : tmpl->name;
    } else {
        if (patch && patch->removed.count(parentPath + "/" + name)) {
            patch->removedSeen.insert(parentPath + "/" + name);
            return nullptr;
        }
        go = world_.CreateGameObject(name, parent);
    }
    // Recorded as soon as the object exists, so DestroyBuilt reaches it even if something fails
    // further on. Resolve also uses the list as the limit of its search.
    if (top) tops_.push_back(go);
    // Uses the object's name and not the local one, which for an unnamed instance is still the
    // default.
    const std::string path = parentPath + "/" + go->name;

    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        bool ok = KeyAllowed(k, {"name", "tag", "layer", "active", "transform", "components", "children"}) ||
                  (instance && KeyAllowed(k, {"prefab", "overrides"}));
        if (!ok) Problem(path, "unknown key \"" + k + "\"");
    }
    // The order matters. Components come before overrides, so an override can name one that this
    // entry adds. Children come last, so an override path finds the prefab's own parts and not the
    // children written here.
    ApplyProps(go, j, path);
    if (auto it = j.find("components"); it != j.end()) AddComponents(go, *it, path);
    if (instance)
        if (auto it = j.find("overrides"); it != j.end()) ApplyOverrides(go, *it, path);
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) Problem(path, "\"children\" must be an array of objects");
        else BuildChildren(*it, go->transform(), path, false);
    }
    return go;
}

// Sets only the values that are present. An absent key keeps what the object had, which for an
// instance or an override target is the template's value. A bad value is reported and the others
// are still applied.
bool TreeBuilder::ApplyProps(GameObject* go, const json& j, const std::string& path) {
    bool ok = true;
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string()) go->tag = it->get<std::string>();
        else { Problem(path, "\"tag\" must be a string, got " + JsonBrief(*it)); ok = false; }
    }
    if (auto it = j.find("layer"); it != j.end()) {
        // Only whole-number JSON passes: 3.0 is refused here, unlike in JsonFieldReader::Int.
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() < 32)
            go->layer = it->get<int>();
        else { Problem(path, "\"layer\" must be an integer 0..31, got " + JsonBrief(*it)); ok = false; }
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) go->SetActive(it->get<bool>());
        else { Problem(path, "\"active\" must be true or false, got " + JsonBrief(*it)); ok = false; }
    }
    // The call stands to the left of && so that it runs even when an earlier value was bad.
    if (auto it = j.find("transform"); it != j.end()) ok = ReadTransform(go->transform(), *it, path) && ok;
    return ok;
}

bool TreeBuilder::ReadTransform(Transform* t, const json& j, const std::string& path) {
    if (!j.is_object()) {
        Problem(path, "\"transform\" must be an object, got " + JsonBrief(j));
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        float v[4];
        if (k == "position" || k == "scale") {
            // On failure the part keeps its old value and the loop moves to the next key, so each
            // bad key gets its own message.
            if (!ReadVec(*it, v, 3)) {
                Problem(path, "transform." + k + ": expected an array of 3 numbers, got " + JsonBrief(*it));
                ok = false;
                continue;
            }
            if (k == "position") t->SetLocalPosition(Vector3(v[0], v[1], v[2]));
            else t->SetLocalScale(Vector3(v[0], v[1], v[2]));
        } else if (k == "rotation") {
            // The number of elements decides the meaning: three are euler degrees, four a
            // quaternion.
            if (ReadVec(*it, v, 3)) {
                t->SetLocalRotation(QuatEuler(v[0], v[1], v[2]));
            } else if (ReadVec(*it, v, 4)) {
                // The constructor takes w first, while the file has it last.
                Quaternion q(v[3], v[0], v[1], v[2]);
                // [0, 0, 0, 2] has length 2 and is scaled to [0, 0, 0, 1]. A zero quaternion has
                // no direction to scale, hence the check before the division.
                float len = glm::length(q);
                if (len < 1e-6f) {
                    Problem(path, "transform.rotation: the quaternion [x, y, z, w] is zero");
                    ok = false;
                    continue;
                }
                // Keep a unit quaternion bit for bit; only rescale one that is clearly off.
                t->SetLocalRotation(std::abs(len - 1.f) > 1e-4f ? q / len : q);
            } else {
                Problem(path, "transform.rotation: expected [x, y, z] euler degrees or [x, y, z, w] "
                              "quaternion, got " + JsonBrief(*it));
                ok = false;
            }
        } else {
            Problem(path, "transform: unknown key \"" + k + "\" (position, rotation, scale)");
            ok = false;
        }
    }
    return ok;
}

void TreeBuilder::AddComponents(GameObject* go, const json& list, const std::string& path) {
    if (!list.is_array()) {
        Problem(path, "\"components\" must be an array");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        if (!e.is_object() || !e.contains("type") || !e["type"].is_string()) {
            Problem(path, "components[" + std::to_string(i) + "] must be an object with a \"type\" string");
            continue;
        }
        std::string type = e["type"].get<std::string>();
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() == "state")
                Problem(path, type + ": \"state\" is running state, which a scene cannot set");
            else if (!KeyAllowed(it.key(), {"type", "enabled", "fields"}))
                Problem(path, type + ": unknown key \"" + it.key() + "\" (type, enabled, fields)");
        std::unique_ptr<Component> c = ComponentRegistry::Instance().Create(type);
        if (!c) {
            Problem(path, "unknown component type \"" + type + "\"");
            continue;
        }
        // The object takes ownership; raw is used from here on. Attaching comes before reading, so
        // a component with bad fields stays on the object until the failed build is destroyed.
        Component* raw = go->AttachComponent(std::move(c));
        if (auto it = e.find("enabled"); it != e.end()) {
            if (it->is_boolean()) raw->SetEnabled(it->get<bool>());
            else Problem(path, type + ".enabled: expected true or false, got " + JsonBrief(*it));
        }
        auto f = e.find("fields");
        ReadFields(raw, go, f == e.end() ? nullptr : &*f, path, type);
    }
}

// Sets the plain values now and queues the same JSON for the References pass. The reader gets no
// resolver, as the Values pass checks only the shape of references.
void TreeBuilder::ReadFields(Component* c, GameObject* owner, const json* fields, const std::string& path,
                             const std::string& type) {
    if (!fields) return;
    std::string prefix = file_ + ": " + path + ": " + type;
    JsonFieldReader reader(*fields, JsonFieldReader::Pass::Values, prefix, problems_);
    reader.Read(*c);
    // The prefix is stored because file_ may name another file by the time the reference is
    // resolved. The fields pointer still refers to the document; the last member stays null unless
    // DropOverridden makes a copy.
    refs_.push_back(PendingRefs{Ref<Component>(c), Ref<GameObject>(owner), fields, prefix, nullptr});
}

void TreeBuilder::ApplyOverrides(GameObject* go, const json& list, const std::string& path) {
    if (!list.is_array()) {
        Problem(path, "\"overrides\" must be an array");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        std::string label = "overrides[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            Problem(path, label + " must be an object");
            continue;
        }
        for (auto it = e.begin(); it != e.end(); ++it)
            if (!KeyAllowed(it.key(), {"path", "type", "index", "fields", "name", "tag", "layer", "active", "transform"}))
                Problem(path, label + ": unknown key \"" + it.key() + "\"");
        // Without a "path", or with an empty one, the entry applies to the instance itself.
        GameObject* target = go;
        std::string sub;
        if (auto it = e.find("path"); it != e.end()) {
            if (!it->is_string()) {
                Problem(path, label + ".path must be a string");
                continue;
            }
            sub = it->get<std::string>();
            if (!sub.empty()) {
                Transform* t = go->transform()->Find(sub);
                if (!t) {
                    Problem(path, label + ": the prefab instance has no child \"" + sub + "\"");
                    continue;
                }
                target = t->gameObject();
            }
        }
        // Messages show the full place: "/Root/Car" with "Door" becomes "/Root/Car/Door".
        ApplyOverride(target, e, sub.empty() ? path : path + "/" + sub, label);
    }
}

// One override entry on the object it names: its own values, then the fields of one
// component ("index": n) or of a run of components of the type ("index": [first, last]).
void TreeBuilder::ApplyOverride(GameObject* target, const json& e, const std::string& tpath, const std::string& label) {
    if (auto it = e.find("name"); it != e.end()) {
        if (it->is_string() && ValidName(it->get<std::string>())) target->name = it->get<std::string>();
        else Problem(tpath, "\"name\" must be a string without '/', got " + JsonBrief(*it));
    }
    // Runs before the component part is checked, so the object's own values are applied even if
    // "type" or "index" turns out to be wrong.
    ApplyProps(target, e, tpath);
    auto type = e.find("type");
    auto fields = e.find("fields");
    if (type == e.end()) {
        if (fields != e.end()) Problem(tpath, label + ": \"fields\" needs the component \"type\"");
        return;
    }
    if (!type->is_string()) {
        Problem(tpath, label + ".type must be a string");
        return;
    }
    std::string tn = type->get<std::string>();
    // The upper limit makes sure that get<int> below does not cut the number.
    auto whole = [](const json& j) {
        return j.is_number_integer() && j.get<long long>() >= 0 && j.get<long long>() <= INT_MAX;
    };
    // Without "index" the first component of the type is meant.
    int first = 0, last = 0;
    if (auto it = e.find("index"); it != e.end()) {
        if (whole(*it)) {
            first = last = it->get<int>();
        } else if (it->is_array() && it->size() == 2 && whole((*it)[0]) && whole((*it)[1]) &&
                   (*it)[0].get<int>() <= (*it)[1].get<int>()) {
            first = (*it)[0].get<int>();
            last = (*it)[1].get<int>();
        } else {
            Problem(tpath, label + ".index must be a whole number >= 0 or [first, last]");
            return;
        }
    }
    // Tells a mistyped type apart from a known type that this object does not have.
    if (!ComponentRegistry::Instance().Has(tn)) {
        Problem(tpath, "unknown component type \"" + tn + "\"");
        return;
    }
    std::vector<Component*> found;
    int seen = 0;
    for (auto& c : target->components())
        if (c->TypeName() == tn) {
            // The index counts components of this type only, in the object's order. With three of
            // them, [1, 2] skips the first and takes the other two.
            if (seen >= first && seen <= last) found.push_back(c.get());
            ++seen;
        }
    // All or nothing: if [1, 2] finds just one component, 1 is not 2 - 1 + 1 and no component is
    // changed.
    if (static_cast<int>(found.size()) != last - first + 1) {
        std::string which = first == last ? (first ? " #" + std::to_string(first) : "")
                                          : "s #" + std::to_string(first) + " to #" + std::to_string(last);
        Problem(tpath, label + ": no " + tn + " component" + which + " on this object to override");
        return;
    }
    for (Component* c : found) {
        // Has to come before ReadFields, which queues this entry's own references under the same
        // keys; afterwards those would be dropped too.
        if (fields != e.end() && fields->is_object()) DropOverridden(c, *fields);
        ReadFields(c, target, fields == e.end() ? nullptr : &*fields, tpath, tn);
    }
}

// References an earlier entry set on fields that a later override sets again are not
// resolved: the later value wins anyway, and the earlier one may name an object that a
// variant has left out.
void TreeBuilder::DropOverridden(Component* c, const json& fields) {
    for (auto& p : refs_) {
        if (p.component.get() != c) continue;
        // Works on a copy, because the JSON belongs to the document being built.
        json kept = *p.fields;
        bool changed = false;
        // erase stands to the left of || so that it runs for every key. Whole top-level fields go:
        // overriding "levels" drops each earlier reference inside that list, while plain values
        // already set stay until the new ones replace them.
        for (auto it = fields.begin(); it != fields.end(); ++it) changed = kept.erase(it.key()) > 0 || changed;
        if (!changed) continue;
        // The entry owns its reduced copy, so the plain pointer set next stays valid as refs_
        // grows.
        p.own = std::make_shared<json>(std::move(kept));
        p.fields = p.own.get();
    }
}

// Runs the References pass over the queue in the order it was filled. It can add problems of its
// own, so success has to be judged after it.
void TreeBuilder::ResolveReferences() {
    for (auto& p : refs_) {
        Component* c = p.component.get();
        GameObject* owner = p.owner.get();
        // Entries whose component or object is gone by now are skipped.
        if (!c || !owner) continue;
        JsonFieldReader reader(*p.fields, JsonFieldReader::Pass::References, p.prefix, problems_,
                               [this, owner](const std::string& ref, std::string& error) {
                                   return Resolve(owner, ref, error);
                               });
        reader.Read(*c);
    }
    refs_.clear();
}

// Finds an object by path: from the top of the file when it starts with "/", otherwise from
// `from`, with "." for the same object and ".." for its parent. On failure it returns null with a
// message in `error`, which is how the field reader tells a failed lookup from a found object.
GameObject* TreeBuilder::Resolve(GameObject* from, const std::string& refPath, std::string& error) const {
    std::vector<std::string> parts;
    size_t start = 0;
    bool absolute = !refPath.empty() && refPath[0] == '/';
    if (absolute) start = 1;
    // The test is <= so that a trailing slash yields one more, empty part: "A/" splits into "A"
    // and "" and is refused below. An empty path fails in the same way.
    while (start <= refPath.size()) {
        size_t slash = refPath.find('/', start);
        parts.push_back(refPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (absolute && parts.size() == 1 && parts[0].empty()) parts.clear();  // "/"
    for (const auto& s : parts)
        if (s.empty()) {
            error = "bad path \"" + refPath + "\" (empty part)";
            return nullptr;
        }

    auto isTop = [this](GameObject* g) { return std::find(tops_.begin(), tops_.end(), g) != tops_.end(); };
    GameObject* cur = nullptr;
    size_t i = 0;
    if (absolute) {
        if (prefabFile_) {
            // Here i stays 0. In a prefab "/Body/Door" means the root's child Body and then Door;
            // in a scene Body is itself a top object and the walk goes on from the second part.
            cur = tops_.empty() ? nullptr : tops_[0];  // "/" is the prefab's root object
        } else {
            if (parts.empty()) {
                error = "\"/\" is the scene itself, not an object";
                return nullptr;
            }
            // Searches only what this builder made, so objects elsewhere in the world are not
            // matched. Among equal names the first one built wins.
            for (GameObject* t : tops_)
                if (t->name == parts[0] && !t->IsDestroying()) { cur = t; break; }
            i = 1;
        }
        if (!cur) {
            error = "no object at \"" + refPath + "\"";
            return nullptr;
        }
    } else {
        // A null `from` is therefore usable with absolute paths only, as ApplyVariantOverrides
        // does.
        cur = from;
    }
    for (; i < parts.size(); ++i) {
        const std::string& s = parts[i];
        if (s == ".") continue;
        if (s == "..") {
            Transform* p = cur->transform()->parent();
            // The isTop test is needed because a scene may be built under a holder: its top
            // objects then have a parent, but one that is not part of the file.
            if (isTop(cur) || !p) {
                error = "\"" + refPath + "\" goes above the top of the file";
                return nullptr;
            }
            cur = p->gameObject();
            continue;
        }
        GameObject* next = nullptr;
        // Siblings may share a name; the first that is not being destroyed is taken.
        for (Transform* c : cur->transform()->children())
            if (c->gameObject()->name == s && !c->gameObject()->IsDestroying()) { next = c->gameObject(); break; }
        if (!next) {
            error = "no object at \"" + refPath + "\"";
            return nullptr;
        }
        cur = next;
    }
    return cur;
}

// Adds the prefab paths a document names, each once, in the order they are first met. Paths
// already in `out` are not repeated, so one list can be filled from several documents. Values of
// the wrong type are passed over without a message, which is left to the builder.
void CollectPrefabPaths(const json& doc, std::vector<std::string>& out) {
    if (doc.is_object()) {
        auto p = doc.find("prefab");
        if (p != doc.end() && p->is_string() && std::find(out.begin(), out.end(), p->get<std::string>()) == out.end())
            out.push_back(p->get<std::string>());
        // "overrides" and "add" are a variant's: its swapped prefabs and added objects.
        for (const char* key : {"objects", "children", "overrides", "add"}) {
            auto it = doc.find(key);
            if (it != doc.end() && it->is_array())
                for (const json& c : *it) CollectPrefabPaths(c, out);
        }
        // An "add" entry keeps its object under this key, not in an array.
        if (auto it = doc.find("object"); it != doc.end()) CollectPrefabPaths(*it, out);
    }
}

void CollectPrefabPaths(const SceneDocument& d, std::vector<std::string>& out) {
    // The base's paths come first, and include those of instances that the variant removes or
    // gives another prefab.
    if (d.IsVariant()) CollectPrefabPaths(d.base, out);
    CollectPrefabPaths(d.doc, out);
}

}  // namespace engine
