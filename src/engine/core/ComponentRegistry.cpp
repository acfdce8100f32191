/*
 * Maps names to component factories and concrete types back to names, so components can be made
 * from text or from an existing instance. Add fills both maps, and CreateLike goes through both:
 * type to name, then name to factory.
 */
#include "engine/core/ComponentRegistry.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry r;
    return r;
}

// Later entries replace earlier ones. A type added as "A" and then "B" can be created by either
// name, but NameOf gives "B".
void ComponentRegistry::Add(const std::string& name, std::type_index type, Factory f) {
    byName_.insert_or_assign(name, Entry{type, std::move(f)});
    byType_.insert_or_assign(type, name);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    return it->second.factory();
}

// Matches the exact dynamic type, and the new component comes from the factory with no field
// values copied.
std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& c) const {
    auto it = byType_.find(std::type_index(typeid(c)));
    if (it == byType_.end()) return nullptr;
    return Create(it->second);
}

bool ComponentRegistry::Has(const std::string& name) const { return byName_.count(name) > 0; }

const std::string& ComponentRegistry::NameOf(std::type_index type) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    auto it = byType_.find(type);
    return it == byType_.end() ? empty : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, e] : byName_) out.push_back(n);
    // The hash map has no set order, so sorting keeps the list stable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
