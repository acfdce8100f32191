/*
 * Turns component fields into JSON and back by walking each component's Describe with one of two
 * Describers. JsonWriter fills a JSON tree, its stack of pointers marking the container being
 * filled; ObjectToJson runs it twice per component, for scene data and for running state.
 * JsonFieldReader keeps a similar stack of frames, takes each described field from the top one and
 * appends what it rejects to the caller's problem list, so one walk can report several faults. It
 * runs in a Values pass and later in a References pass over the same JSON, since a path can only
 * be looked up once its object exists.
 */
#include "engine/scene/JsonFields.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FloatText.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeNames.h"

namespace engine {

using nlohmann::json;

namespace {

// Extends a place label: "levels[2]" and "price" give "levels[2].price", while a top-level name
// gets no leading dot.
std::string Join(const std::string& base, const std::string& name) {
    if (base.empty()) return name;
    return base + "." + name;
}

// A float as the shortest decimal that reads back to it (0.1f is written 0.1).
double Shortest(float f) {
    // JSON has no infinity or NaN, so such a value is written as 0 and is lost for good.
    if (!std::isfinite(f)) return 0.0;
    // Widening 0.1f directly would print as 0.10000000149011612; going through the shortest text
    // gives the double nearest to 0.1 instead.
    return std::strtod(ShortestFloat(f).c_str(), nullptr);
}

json Floats3(const Vector3& v) { return json::array({Shortest(v.x), Shortest(v.y), Shortest(v.z)}); }

// Builds JSON from a Describe walk. The stack holds the object or array being filled.
// `keep` chooses the fields written: every field, the scene data alone, or the running
// state alone (with the records and lists that hold some of it).
class JsonWriter final : public Describer {
public:
    enum class Keep { All, Scene, State };
    // Only the address of root is kept, so root has to outlive the walk.
    JsonWriter(json& root, Keep keep) : keep_(keep) { stack_.push_back(&root); }

    void Int(const char* name, int& v) override { Put(name, v); }
    void Float(const char* name, float& v) override { Put(name, Shortest(v)); }
    void Bool(const char* name, bool& v) override { Put(name, v); }
    void String(const char* name, std::string& v) override { Put(name, v); }
    void Floats(const char* name, float* v, int count) override {
        if (!Kept()) return;
        json a = json::array();
        for (int i = 0; i < count; ++i) a.push_back(Shortest(v[i]));
        Put(name, std::move(a));
    }
    void Reference(const char* name, RefSlot& ref) override {
        // Put would drop the value anyway; leaving here saves looking up the target and its path.
        if (!Kept()) return;
        GameObject* go = ref.TargetObject();
        // Only the object's path is stored, even when the reference is to a component: on reading,
        // AssignFrom looks for the component type the slot expects.
        Put(name, go ? json(ObjectPath(go)) : json(nullptr));
    }
    void List(const char* name, ListSlot& list) override {
        if (!Entered()) return;
        // Passing true makes Put store the array even where a plain value would be dropped, so the
        // pointer is not null and state nested inside has a place to go.
        json* a = Put(name, json::array(), true);
        stack_.push_back(a);
        for (size_t i = 0; i < list.Size(); ++i) list.Element(i, *this);
        stack_.pop_back();
        DropIfEmpty(name, *a);
    }
    void BeginRecord(const char* name) override {
        if (!Entered()) {
            // A skipped record leaves just this flag, so that its EndRecord knows to pop nothing
            // else. The fields inside are still described and are dropped by their own Kept test.
            skipped_.push_back(true);
            return;
        }
        skipped_.push_back(false);
        names_.emplace_back(name);
        stack_.push_back(Put(name, json::object(), true));
    }
    void EndRecord() override {
        const bool skipped = skipped_.back();
        skipped_.pop_back();
        if (skipped) return;
        json* record = stack_.back();
        stack_.pop_back();
        // The record has to be off the stack by now, because DropIfEmpty erases from the container
        // on top, which must be the parent.
        DropIfEmpty(names_.back().c_str(), *record);
        names_.pop_back();
    }

private:
    // A value of the field being described is written.
    bool Kept() const {
        // Outside All, both tests must agree: a state field under Keep::Scene gives true == false
        // and is dropped.
        return keep_ == Keep::All || (mode() == FieldMode::State) == (keep_ == Keep::State);
    }
    // A list or record is walked: kept, or scene data that may hold running state.
    bool Entered() const { return Kept() || keep_ == Keep::State; }
    // Running state alone: a list or record of scene data that held none goes again (an
    // element of a list stays while the list holds some, so the others keep their places).
    void DropIfEmpty(const char* name, const json& v) {
        if (keep_ != Keep::State || mode() == FieldMode::State || !HoldsNothing(v)) return;
        json& top = *stack_.back();
        if (top.is_object()) top.erase(name);
    }
    // Looks inside containers because emptied elements stay in their list: [{}, {}] holds nothing,
    // but [{}, {"t": 0}] does. Any plain value counts as content, null and 0 included.
    static bool HoldsNothing(const json& v) {
        if (!v.is_object() && !v.is_array()) return false;
        for (const json& e : v)
            if (!HoldsNothing(e)) return false;
        return true;
    }
    // Adds a value to the current container and returns it (stable while it is on top).
    json* Put(const char* name, json v, bool container = false) {
        if (!container && !Kept()) return nullptr;
        json& top = *stack_.back();
        // Elements have no name of their own, so it is ignored here. push_back may move earlier
        // elements, which works because their pointers were popped before the next one is added.
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        json& slot = top[name];
        slot = std::move(v);
        return &slot;
    }
    Keep keep_;
    std::vector<json*> stack_;
    std::vector<bool> skipped_;
    std::vector<std::string> names_;
};

// The component is not const because Describe hands out writable references; the writer only reads
// through them.
json Fields(Component& c, JsonWriter::Keep keep) {
    json out = json::object();
    JsonWriter w(out, keep);
    c.Describe(w);
    return out;
}

}  // namespace

std::string ObjectPath(const GameObject* go) {
    if (!go) return "";
    return "/" + go->transform()->Path();
}

json DescribeToJson(Component& c) { return Fields(c, JsonWriter::Keep::All); }

json ObjectToJson(GameObject& go) {
    json o = json::object();
    o["name"] = go.name;
    o["tag"] = go.tag;
    o["layer"] = go.layer;
    o["active"] = go.activeSelf();
    Transform* t = go.transform();
    const Quaternion& q = t->localRotation();
    // Rotation goes out as [x, y, z, w], the four-number form that ReadTransform in the scene
    // loader takes back.
    o["transform"] = {{"position", Floats3(t->localPosition())},
                      {"rotation", json::array({Shortest(q.x), Shortest(q.y), Shortest(q.z), Shortest(q.w)})},
                      {"scale", Floats3(t->localScale())}};
    json comps = json::array();
    for (auto& c : go.components()) {
        // The transform is in the component list as well, but has its own key above.
        if (c.get() == static_cast<Component*>(t)) continue;
        json e = {{"type", c->TypeName()}};
        // Written only when false, so a component without the key is an enabled one.
        if (!c->enabled()) e["enabled"] = false;
        e["fields"] = Fields(*c, JsonWriter::Keep::Scene);
        json state = Fields(*c, JsonWriter::Keep::State);
        // Left out when empty. AddComponents reports a "state" key as a problem, so output that
        // holds one does not load as a scene.
        if (!state.empty()) e["state"] = std::move(state);
        comps.push_back(std::move(e));
    }
    o["components"] = std::move(comps);
    json kids = json::array();
    for (Transform* child : t->children()) kids.push_back(ObjectToJson(*child->gameObject()));
    o["children"] = std::move(kids);
    return o;
}

// ---------------------------------------------------------------- reader

JsonFieldReader::JsonFieldReader(const json& fields, Pass pass, std::string prefix,
                                 std::vector<std::string>& problems, Resolver resolve)
    : pass_(pass), prefix_(std::move(prefix)), problems_(problems), resolve_(std::move(resolve)) {
    // The root frame has an empty label, so top-level fields are named without a prefix. It points
    // at the caller's JSON, which must outlive the reader.
    stack_.push_back(Frame{&fields, nullptr, "", {}});
}

void JsonFieldReader::Read(Component& c) {
    stack_.resize(1);
    const json* root = stack_[0].object;
    // A null is taken as no fields at all: Take then finds nothing and the component keeps its
    // values.
    if (root && !root->is_object() && !root->is_null()) {
        // Shape faults are reported in the Values pass alone; the References pass walks the same
        // JSON and would list them twice.
        if (pass_ == Pass::Values) Problem("", "\"fields\" must be an object, got " + JsonBrief(*root));
        return;
    }
    c.Describe(*this);
    if (pass_ == Pass::Values) CheckUnknown(stack_[0]);
}

// Finds the JSON for the field being described and builds its label. A null result tells the
// caller to leave the field as it is, whether the key is absent, its record is absent or it may
// not be set.
const json* JsonFieldReader::Take(const char* name, std::string& label) {
    Frame& f = stack_.back();
    // An empty name means the current list element. It is handed out once and then cleared, so a
    // second unnamed field in the same frame gets nothing.
    if (!name || !*name) {
        const json* e = f.element;
        f.element = nullptr;
        label = f.label;
        return e;
    }
    label = Join(f.label, name);
    if (!f.object || !f.object->is_object()) return nullptr;
    auto it = f.object->find(name);
    if (it == f.object->end()) return nullptr;
    // Marked as seen before the state check, so a state field gets one message and not an "unknown
    // field" as well.
    f.seen.emplace_back(name);
    if (mode() == FieldMode::State) {
        if (pass_ == Pass::Values) Problem(label, "running state, which a scene cannot set");
        return nullptr;
    }
    return &*it;
}

// Gives messages such as "file: /Obj: Type.levels[2].price: unknown field"; with an empty label
// the dot goes too.
void JsonFieldReader::Problem(const std::string& label, const std::string& what) {
    problems_.push_back(prefix_ + (label.empty() ? "" : "." + label) + ": " + what);
}

void JsonFieldReader::CheckUnknown(Frame& f) {
    if (!f.object || !f.object->is_object()) return;
    for (auto it = f.object->begin(); it != f.object->end(); ++it)
        if (std::find(f.seen.begin(), f.seen.end(), it.key()) == f.seen.end())
            Problem(Join(f.label, it.key()), "unknown field");
}

void JsonFieldReader::Int(const char* name, int& v) {
    std::string label;
    const json* j = Take(name, label);
    if (!j || pass_ != Pass::Values) return;
    // The unsigned test comes first because is_number_integer is true for unsigned values too, and
    // a huge one read as signed would wrap to a negative number.
    if (j->is_number_unsigned()) {
        auto u = j->get<unsigned long long>();
        if (u <= static_cast<unsigned long long>(INT_MAX)) { v = static_cast<int>(u); return; }
    } else if (j->is_number_integer()) {
        auto i = j->get<long long>();
        if (i >= INT_MIN && i <= INT_MAX) { v = static_cast<int>(i); return; }
    } else if (j->is_number_float()) {
        double d = j->get<double>();
        // 3.0 is accepted and 3.5 is not. The range is checked before the cast, since converting a
        // double that does not fit an int is undefined. A value that fails falls through to the
        // message and v keeps its old value.
        if (std::floor(d) == d && d >= INT_MIN && d <= INT_MAX) { v = static_cast<int>(d); return; }
    }
    Problem(label, "expected an integer, got " + JsonBrief(*j));
}

void JsonFieldReader::Float(const char* name, float& v) {
    std::string label;
    const json* j = Take(name, label);
    if (!j || pass_ != Pass::Values) return;
    if (JsonToFloat(*j, v)) return;
    Problem(label, (j->is_number() ? "number out of range: " : "expected a number, got ") + JsonBrief(*j));
}

void JsonFieldReader::Bool(const char* name, bool& v) {
    std::string label;
    const json* j = Take(name, label);
    if (!j || pass_ != Pass::Values) return;
    if (j->is_boolean()) { v = j->get<bool>(); return; }
    Problem(label, "expected true or false, got " + JsonBrief(*j));
}

void JsonFieldReader::String(const char* name, std::string& v) {
    std::string label;
    const json* j = Take(name, label);
    if (!j || pass_ != Pass::Values) return;
    if (j->is_string()) { v = j->get<std::string>(); return; }
    Problem(label, "expected a string, got " + JsonBrief(*j));
}

void JsonFieldReader::Floats(const char* name, float* v, int count) {
    std::string label;
    const json* j = Take(name, label);
    if (!j || pass_ != Pass::Values) return;
    // Numbers are gathered here first, so a bad third number does not leave v half changed. A
    // count above 16 fails before the buffer is touched.
    float read[16];
    bool ok = j->is_array() && static_cast<int>(j->size()) == count && count <= 16;
    for (int i = 0; ok && i < count; ++i) ok = JsonToFloat((*j)[static_cast<size_t>(i)], read[i]);
    if (!ok) {
        Problem(label, "expected an array of " + std::to_string(count) + " numbers, got " + JsonBrief(*j));
        return;
    }
    std::copy(read, read + count, v);
}

void JsonFieldReader::Reference(const char* name, RefSlot& ref) {
    std::string label;
    const json* j = Take(name, label);
    if (!j) return;
    if (pass_ == Pass::Values) {
        if (j->is_null()) return;
        if (!j->is_string())
            Problem(label, "expected a path string or null, got " + JsonBrief(*j));
        else if (j->get<std::string>().empty())
            Problem(label, "empty path (write null for no reference, \".\" for this object)");
        return;
    }
    // An explicit null clears the reference, whereas an absent key keeps what the component or its
    // template had.
    if (j->is_null()) { ref.AssignFrom(nullptr); return; }
    // These shapes were already reported in the Values pass.
    if (!j->is_string() || j->get<std::string>().empty() || !resolve_) return;
    std::string path = j->get<std::string>();
    std::string error;
    GameObject* go = resolve_(path, error);
    if (!error.empty()) { Problem(label, error); return; }
    if (!ref.AssignFrom(go))
        Problem(label, "\"" + path + "\" has no component of type " + ReadableTypeName(ref.TargetKind()));
}

void JsonFieldReader::List(const char* name, ListSlot& list) {
    std::string label;
    const json* j = Take(name, label);
    if (!j) return;
    if (!j->is_array()) {
        if (pass_ == Pass::Values) Problem(label, "expected an array, got " + JsonBrief(*j));
        return;
    }
    // Only the Values pass sets the length. If it has changed by the References pass, the elements
    // no longer match the JSON and the references in them are left alone.
    if (pass_ == Pass::Values) list.Resize(j->size());
    else if (list.Size() != j->size()) return;
    for (size_t i = 0; i < j->size(); ++i) {
        // The element is offered under the empty name. An element that is a record takes it in
        // BeginRecord and opens its own frame with the same label, such as "levels[2]".
        stack_.push_back(Frame{nullptr, &(*j)[i], label + "[" + std::to_string(i) + "]", {}});
        list.Element(i, *this);
        stack_.pop_back();
    }
}

void JsonFieldReader::BeginRecord(const char* name) {
    std::string label;
    const json* j = Take(name, label);
    if (j && !j->is_object()) {
        if (pass_ == Pass::Values) Problem(label, "expected an object, got " + JsonBrief(*j));
        j = nullptr;
    }
    // A frame is pushed even for an absent or wrong record, to pair with EndRecord; with a null
    // object the fields inside keep their values.
    stack_.push_back(Frame{j, nullptr, label, {}});
}

void JsonFieldReader::EndRecord() {
    // The root frame stays, because Read still has to check it for unknown keys.
    if (stack_.size() <= 1) return;
    if (pass_ == Pass::Values) CheckUnknown(stack_.back());
    stack_.pop_back();
}

}  // namespace engine
