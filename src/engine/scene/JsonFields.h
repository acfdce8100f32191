#pragma once
// Component fields to and from JSON, through each component's Describe().
//
// Writing gives one JSON value per described field: numbers, booleans, strings, arrays of
// 2-4 floats for vectors and quaternions (x, y, z, w), "/Root/Child" paths (or null) for
// references, arrays for lists and objects for records. Reading takes the same shapes and
// reports every problem with the field's place ("levels[2].price").
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Describe.h"
#include "engine/store/JsonText.h"  // JsonBrief

namespace engine {

class Component;
class GameObject;

// The described fields of a component, scene data and running state, for state dumps and
// debugging.
nlohmann::json DescribeToJson(Component& c);
// An object and its subtree in the scene file format (see docs/scene-format.md), each
// component's running state apart under "state", which a scene file may not hold.
nlohmann::json ObjectToJson(GameObject& go);
// "/Root/Child" for an object in the world.
std::string ObjectPath(const GameObject* go);

// Reads field values from a JSON object into a Describer walk. Values are set in the
// Values pass; references are only checked for their shape there and are assigned in the
// References pass, once every object of the file exists.
class JsonFieldReader final : public Describer {
public:
    enum class Pass { Values, References };
    // Finds the object a reference path names; "" in `error` when found (nullptr then
    // means a null reference).
    using Resolver = std::function<GameObject*(const std::string& path, std::string& error)>;
    // `prefix` starts every message ("file: /Obj: Type"); `problems` collects them.
    JsonFieldReader(const nlohmann::json& fields, Pass pass, std::string prefix,
                    std::vector<std::string>& problems, Resolver resolve = {});

    // Reads `c` and, in the Values pass, reports the keys that it did not describe.
    void Read(Component& c);

    void Int(const char* name, int& v) override;
    void Float(const char* name, float& v) override;
    void Bool(const char* name, bool& v) override;
    void String(const char* name, std::string& v) override;
    void Floats(const char* name, float* v, int count) override;
    void Reference(const char* name, RefSlot& ref) override;
    void List(const char* name, ListSlot& list) override;
    void BeginRecord(const char* name) override;
    void EndRecord() override;

private:
    struct Frame {
        const nlohmann::json* object = nullptr;   // record being read (may be null: absent)
        const nlohmann::json* element = nullptr;  // the list element described under ""
        std::string label;
        std::vector<std::string> seen;
    };
    const nlohmann::json* Take(const char* name, std::string& label);
    void Problem(const std::string& label, const std::string& what);
    void CheckUnknown(Frame& f);

    Pass pass_;
    std::string prefix_;
    std::vector<std::string>& problems_;
    Resolver resolve_;
    std::vector<Frame> stack_;
};


}  // namespace engine
