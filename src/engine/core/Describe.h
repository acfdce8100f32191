#pragma once
// Field description: every component (and every record a component keeps in a list)
// names its fields once, in a Describe(Describer&) function:
//
//     void Describe(Describer& d) override {
//         d("price", price);            // int, float, bool, std::string, enums
//         d("offset", offset);          // Vector2/3/4, Quaternion
//         d("levels", levels);          // std::vector of any of these
//         d("target", target);          // Ref<GameObject>, Ref<Transform>, Ref<SomeComponent>
//         d("stages", stages);          // records with their own Describe(Describer&)
//         d.State("isPaid", isPaid);    // running state, see below
//     }
//
// The scene loader, the template copier (Instantiate) and the state dump are all
// Describers, so a field named here is loaded, copied and shown without more code.
//
// A field is scene data (`d(...)`: what a scene or prefab file gives a station, its prices,
// places and parts) or running state (`d.State(...)`: what the game sets as it plays, its
// counters, timers and flags). The state dump shows both. A scene file that sets running
// state is refused, and a copy made by Instantiate starts its running state afresh from the
// constructor's values, as a newly made component does. Everything inside a running-state
// field (the elements of a list, the fields of a record) is running state too.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Component;

// Type-erased view of one reference field.
class RefSlot {
public:
    virtual ~RefSlot() = default;
    // Points the field at `go` (or at its component of the field's type). False when
    // `go` has no such component. nullptr clears the field.
    virtual bool AssignFrom(GameObject* go) = 0;
    // The object the field points to now (the GameObject that owns a component target).
    virtual GameObject* TargetObject() const = 0;
    virtual Object* Target() const = 0;
    // Points the field at exactly this object (used when copying templates).
    virtual bool AssignExact(Object* o) = 0;
    virtual const char* TargetKind() const = 0;
};

// Type-erased view of one list field.
class ListSlot {
public:
    virtual ~ListSlot() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    // Describes element i under an empty name.
    virtual void Element(size_t i, class Describer& d) = 0;
};

template <class T, class = void>
struct HasDescribe : std::false_type {};
template <class T>
struct HasDescribe<T, std::void_t<decltype(std::declval<T&>().Describe(std::declval<class Describer&>()))>>
    : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
class RefSlotOf;

enum class FieldMode { Scene, State };

class Describer {
public:
    virtual ~Describer() = default;

    virtual void Int(const char* name, int& v) = 0;
    virtual void Float(const char* name, float& v) = 0;
    virtual void Bool(const char* name, bool& v) = 0;
    virtual void String(const char* name, std::string& v) = 0;
    // Vectors and quaternions as 2, 3 or 4 floats (quaternion order x, y, z, w).
    virtual void Floats(const char* name, float* v, int count) = 0;
    virtual void Reference(const char* name, RefSlot& ref) = 0;
    virtual void List(const char* name, ListSlot& list) = 0;
    // A nested record: BeginRecord, then the record's own Describe to this describer, then
    // EndRecord.
    virtual void BeginRecord(const char* name) = 0;
    virtual void EndRecord() = 0;

    template <class T>
    Describer& operator()(const char* name, T& v) {
        Field(name, v);
        return *this;
    }
    // A field of running state.
    template <class T>
    Describer& State(const char* name, T& v) {
        const FieldMode outer = mode_;
        mode_ = FieldMode::State;
        Field(name, v);
        mode_ = outer;
        return *this;
    }
    // What the field being described is.
    FieldMode mode() const { return mode_; }

    template <class T>
    void Field(const char* name, T& v);

private:
    FieldMode mode_ = FieldMode::Scene;
};

template <class T>
class RefSlotOf final : public RefSlot {
public:
    explicit RefSlotOf(Ref<T>& r) : ref_(r) {}
    bool AssignFrom(GameObject* go) override;
    GameObject* TargetObject() const override;
    Object* Target() const override { return ref_.get(); }
    bool AssignExact(Object* o) override {
        if (!o) { ref_.Reset(); return true; }
        T* t = dynamic_cast<T*>(o);
        if (!t) return false;
        ref_.Reset(t);
        return true;
    }
    const char* TargetKind() const override;

private:
    Ref<T>& ref_;
};

template <class E>
class ListSlotOf final : public ListSlot {
public:
    explicit ListSlotOf(std::vector<E>& v) : v_(v) {}
    size_t Size() const override { return v_.size(); }
    void Resize(size_t n) override { v_.resize(n); }
    void Element(size_t i, Describer& d) override { d.Field("", v_[i]); }

private:
    std::vector<E>& v_;
};

// std::vector<bool> has no element references: each flag is described through a copy
// and written back.
template <>
class ListSlotOf<bool> final : public ListSlot {
public:
    explicit ListSlotOf(std::vector<bool>& v) : v_(v) {}
    size_t Size() const override { return v_.size(); }
    void Resize(size_t n) override { v_.resize(n); }
    void Element(size_t i, Describer& d) override {
        bool b = v_[i];
        d.Bool("", b);
        v_[i] = b;
    }

private:
    std::vector<bool>& v_;
};

template <class T>
void Describer::Field(const char* name, T& v) {
    if constexpr (std::is_same_v<T, int>) {
        Int(name, v);
    } else if constexpr (std::is_same_v<T, float>) {
        Float(name, v);
    } else if constexpr (std::is_same_v<T, bool>) {
        Bool(name, v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        String(name, v);
    } else if constexpr (std::is_enum_v<T>) {
        int i = static_cast<int>(v);
        Int(name, i);
        v = static_cast<T>(i);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        Floats(name, &v.x, 2);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        Floats(name, &v.x, 3);
    } else if constexpr (std::is_same_v<T, Vector4>) {
        Floats(name, &v.x, 4);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        float q[4] = {v.x, v.y, v.z, v.w};
        Floats(name, q, 4);
        v = Quaternion(q[3], q[0], q[1], q[2]);
    } else if constexpr (IsRef<T>::value) {
        RefSlotOf slot(v);
        Reference(name, slot);
    } else if constexpr (IsVector<T>::value) {
        ListSlotOf<typename T::value_type> slot(v);
        List(name, slot);
    } else if constexpr (HasDescribe<T>::value) {
        BeginRecord(name);
        v.Describe(*this);
        EndRecord();
    } else {
        static_assert(sizeof(T) == 0, "field type cannot be described");
    }
}

}  // namespace engine
