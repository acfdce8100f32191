#pragma once
// Base of everything that lives in the world (objects and components), and the safe
// reference that reads as null once its target is gone.
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class GameObject;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Shared token that dies with the object; references watch it.
    const std::shared_ptr<char>& LifeToken() const { return life_; }
    // True between the Destroy call and the end of the frame that removes the object.
    bool IsDestroying() const { return destroying_; }
    int InstanceId() const { return id_; }

private:
    friend class World;
    std::shared_ptr<char> life_;
    bool destroying_ = false;
    int id_;
};

// A reference that outlives its target safely: once the target is destroyed, get()
// returns nullptr and the reference tests false.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) { Reset(o.get()); }

    void Reset(T* p = nullptr) {
        ptr_ = p;
        token_ = p ? std::weak_ptr<char>(static_cast<const Object*>(p)->LifeToken()) : std::weak_ptr<char>();
    }
    T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
