#pragma once
// Component types by name, so that scenes, prefabs and template copies can create them.
// Each folder registers its types in one function, Register<Folder>.cpp (the game's are
// called from game/registry/GameComponents.cpp).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
template <class T>
constexpr unsigned char FrameCallsOf();

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& Instance();

    template <class T>
    void Register(const std::string& name) {
        Add(name, std::type_index(typeid(T)), [] {
            auto c = std::make_unique<T>();
            c->frameCalls_ = FrameCallsOf<T>();
            return std::unique_ptr<Component>(std::move(c));
        });
    }
    void Add(const std::string& name, std::type_index type, Factory f);

    // nullptr when the name is unknown.
    std::unique_ptr<Component> Create(const std::string& name) const;
    std::unique_ptr<Component> CreateLike(const Component& c) const;
    bool Has(const std::string& name) const;
    // Registered name of a type, or "" when not registered.
    const std::string& NameOf(std::type_index type) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::type_index type;
        Factory factory;
    };
    std::unordered_map<std::string, Entry> byName_;
    std::unordered_map<std::type_index, std::string> byType_;
};

}  // namespace engine
