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

std::string Join(const std::string& base, const std::string& name) {
    if (base.empty()) return name;
    return base + "." + name;
}

// A float as the shortest decimal that reads back to it (0.1f is written 0.1).
double Shortest(float f) {
    if (!std::isfinite(f)) return 0.0;
    return std::strtod(ShortestFloat(f).c_str(), nullptr);
}

json Floats3(const Vector3& v) { return json::array({Shortest(v.x), Shortest(v.y), Shortest(v.z)}); }

// Builds JSON from a Describe walk. The stack holds the object or array being filled.
class JsonWriter final : public Describer {
public:
    explicit JsonWriter(json& root) { stack_.push_back(&root); }

    void Int(const char* name, int& v) override { Put(name, v); }
    void Float(const char* name, float& v) override { Put(name, Shortest(v)); }
    void Bool(const char* name, bool& v) override { Put(name, v); }
    void String(const char* name, std::string& v) override { Put(name, v); }
    void Floats(const char* name, float* v, int count) override {
        json a = json::array();
        for (int i = 0; i < count; ++i) a.push_back(Shortest(v[i]));
        Put(name, std::move(a));
    }
    void Reference(const char* name, RefSlot& ref) override {
        GameObject* go = ref.TargetObject();
        Put(name, go ? json(ObjectPath(go)) : json(nullptr));
    }
    void List(const char* name, ListSlot& list) override {
        json* a = Put(name, json::array());
        stack_.push_back(a);
        for (size_t i = 0; i < list.Size(); ++i) list.Element(i, *this);
        stack_.pop_back();
    }
    void BeginRecord(const char* name) override { stack_.push_back(Put(name, json::object())); }
    void EndRecord() override { stack_.pop_back(); }

private:
    // Adds a value to the current container and returns it (stable while it is on top).
    json* Put(const char* name, json v) {
        json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        json& slot = top[name];
        slot = std::move(v);
        return &slot;
    }
    std::vector<json*> stack_;
};

}  // namespace

std::string ObjectPath(const GameObject* go) {
    if (!go) return "";
    return "/" + go->transform()->Path();
}

json DescribeToJson(Component& c) {
    json out = json::object();
    JsonWriter w(out);
    c.Describe(w);
    return out;
}

json ObjectToJson(GameObject& go) {
    json o = json::object();
    o["name"] = go.name;
    o["tag"] = go.tag;
    o["layer"] = go.layer;
    o["active"] = go.activeSelf();
    Transform* t = go.transform();
    const Quaternion& q = t->localRotation();
    o["transform"] = {{"position", Floats3(t->localPosition())},
                      {"rotation", json::array({Shortest(q.x), Shortest(q.y), Shortest(q.z), Shortest(q.w)})},
                      {"scale", Floats3(t->localScale())}};
    json comps = json::array();
    for (auto& c : go.components()) {
        if (c.get() == static_cast<Component*>(t)) continue;
        json e = {{"type", c->TypeName()}};
        if (!c->enabled()) e["enabled"] = false;
        e["fields"] = DescribeToJson(*c);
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
    stack_.push_back(Frame{&fields, nullptr, "", {}});
}

void JsonFieldReader::Read(Component& c) {
    stack_.resize(1);
    const json* root = stack_[0].object;
    if (root && !root->is_object() && !root->is_null()) {
        if (pass_ == Pass::Values) Problem("", "\"fields\" must be an object, got " + JsonBrief(*root));
        return;
    }
    c.Describe(*this);
    if (pass_ == Pass::Values) CheckUnknown(stack_[0]);
}

const json* JsonFieldReader::Take(const char* name, std::string& label) {
    Frame& f = stack_.back();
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
    f.seen.emplace_back(name);
    return &*it;
}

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
    if (j->is_number_unsigned()) {
        auto u = j->get<unsigned long long>();
        if (u <= static_cast<unsigned long long>(INT_MAX)) { v = static_cast<int>(u); return; }
    } else if (j->is_number_integer()) {
        auto i = j->get<long long>();
        if (i >= INT_MIN && i <= INT_MAX) { v = static_cast<int>(i); return; }
    } else if (j->is_number_float()) {
        double d = j->get<double>();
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
    if (j->is_null()) { ref.AssignFrom(nullptr); return; }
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
    if (pass_ == Pass::Values) list.Resize(j->size());
    else if (list.Size() != j->size()) return;
    for (size_t i = 0; i < j->size(); ++i) {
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
    stack_.push_back(Frame{j, nullptr, label, {}});
}

void JsonFieldReader::EndRecord() {
    if (stack_.size() <= 1) return;
    if (pass_ == Pass::Values) CheckUnknown(stack_.back());
    stack_.pop_back();
}

}  // namespace engine
