#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace th {

class Component;
class SceneObject;
class Transform;

std::string ReadableTypeName(const std::type_info& type);

// A type-erased view of one Ref<T> setting.
class RefSlot {
public:
    virtual ~RefSlot() = default;
    virtual SceneObject* TargetObject() const = 0;
    virtual Component* TargetComponent() const = 0;
    // Points the ref at `component` on `object`, or, when `component` is null, at the object
    // itself (object and transform refs) or its first component of the wanted type. False when
    // the target is of the wrong type; the ref is then left empty.
    virtual bool Bind(SceneObject& object, Component* component) = 0;
    virtual bool WantsComponent() const = 0;
    virtual std::string TypeName() const = 0;
};

class RefListSlot {
public:
    virtual ~RefListSlot() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    virtual RefSlot& Element(std::size_t index) = 0;
};

enum class FieldFlag { Optional, Required };

// One entry of a button's onClick: an operation without arguments that `target` registered in
// its Describe list (see Fields::Call).
struct OperationCall {
    Ref<Component> target;
    std::string call;
};

// The operation of that name that `component` registers, or an empty function.
std::function<void()> FindOperation(Component& component, std::string_view name);

// The visitor a component's Describe(Fields&) is run with: `f("_maxHp", _maxHp);`.
// Supported: int, float, bool, text, Vec2, Vec3, Color, lists of those, Ref<T>, lists of
// Ref<T>, templates and lists of templates, and lists of operation calls. Beside its settings a
// component registers the operations without arguments that scene files may call:
// `f.Call("GameStart", [this] { GameStart(); });`.
class Fields {
public:
    virtual ~Fields() = default;

    template <class T>
    void operator()(std::string_view name, T& value, FieldFlag flag = FieldFlag::Optional) {
        Visit(name, value, flag);
    }
    // A text setting that must be one of `options`.
    void Choice(std::string_view name, std::string& value, std::initializer_list<std::string_view> options) {
        VisitChoice(name, value, options);
    }
    // The same kept as the option's position in `options`, for an enum listed in their order;
    // the scene files still name the option.
    void Choice(std::string_view name, int& index, std::initializer_list<std::string_view> options) {
        VisitChoice(name, index, options);
    }
    template <class E>
    requires std::is_enum_v<E>
    void Choice(std::string_view name, E& value, std::initializer_list<std::string_view> options) {
        int index = static_cast<int>(value);
        VisitChoice(name, index, options);
        value = static_cast<E>(index);
    }
    void Call(std::string_view name, std::function<void()> operation) { VisitCall(name, operation); }

protected:
    virtual void Visit(std::string_view name, int& value, FieldFlag flag) = 0;
    virtual void Visit(std::string_view name, float& value, FieldFlag flag) = 0;
    virtual void Visit(std::string_view name, bool& value, FieldFlag flag) = 0;
    virtual void Visit(std::string_view name, std::string& value, FieldFlag flag) = 0;
    virtual void Visit(std::string_view name, Vec2& value, FieldFlag flag) = 0;
    virtual void Visit(std::string_view name, Vec3& value, FieldFlag flag) = 0;
    virtual void Visit(std::string_view name, Color& value, FieldFlag flag) = 0;
    virtual void Visit(std::string_view name, std::vector<int>& value, FieldFlag flag) = 0;
    virtual void Visit(std::string_view name, std::vector<float>& value, FieldFlag flag) = 0;
    virtual void Visit(std::string_view name, std::vector<std::string>& value, FieldFlag flag) = 0;
    virtual void Visit(std::string_view name, std::vector<Vec3>& value, FieldFlag flag) = 0;
    virtual void Visit(std::string_view name, Template& value, FieldFlag flag) = 0;
    virtual void Visit(std::string_view name, std::vector<Template>& value, FieldFlag flag) = 0;
    virtual void Visit(std::string_view name, RefSlot& value, FieldFlag flag) = 0;
    virtual void Visit(std::string_view name, RefListSlot& value, FieldFlag flag) = 0;
    virtual void Visit(std::string_view name, std::vector<OperationCall>& value, FieldFlag flag) = 0;
    virtual void VisitChoice(std::string_view name, std::string& value,
                             std::initializer_list<std::string_view> options) {
        (void)options;
        Visit(name, value, FieldFlag::Optional);
    }
    // As the option's text, by default.
    virtual void VisitChoice(std::string_view name, int& index,
                             std::initializer_list<std::string_view> options);
    // Settings visitors have no use for the operations.
    virtual void VisitCall(std::string_view name, std::function<void()>& operation) {
        (void)name;
        (void)operation;
    }

private:
    template <class T>
    void Visit(std::string_view name, Ref<T>& ref, FieldFlag flag);
    template <class T>
    void Visit(std::string_view name, std::vector<Ref<T>>& refs, FieldFlag flag);
};

template <class T>
class RefSlotOf final : public RefSlot {
public:
    explicit RefSlotOf(Ref<T>* ref = nullptr) : _ref(ref) {}
    void Rebind(Ref<T>* ref) { _ref = ref; }

    SceneObject* TargetObject() const override { return _ref->Object(); }
    Component* TargetComponent() const override {
        if constexpr (IsObjectLike()) {
            return nullptr;
        } else {
            return _ref->IsAlive() ? dynamic_cast<Component*>(_ref->Raw()) : nullptr;
        }
    }
    bool Bind(SceneObject& object, Component* component) override;
    bool WantsComponent() const override { return !IsObjectLike(); }
    std::string TypeName() const override { return ReadableTypeName(typeid(T)); }

private:
    static constexpr bool IsObjectLike() {
        return std::is_same_v<T, SceneObject> || std::is_same_v<T, Transform>;
    }
    Ref<T>* _ref;
};

template <class T>
class RefListSlotOf final : public RefListSlot {
public:
    explicit RefListSlotOf(std::vector<Ref<T>>& refs) : _refs(refs) {}
    std::size_t Size() const override { return _refs.size(); }
    void Resize(std::size_t size) override { _refs.resize(size); }
    RefSlot& Element(std::size_t index) override {
        _element.Rebind(&_refs[index]);
        return _element;
    }

private:
    std::vector<Ref<T>>& _refs;
    RefSlotOf<T> _element;
};

template <class T>
void Fields::Visit(std::string_view name, Ref<T>& ref, FieldFlag flag) {
    RefSlotOf<T> slot(&ref);
    Visit(name, static_cast<RefSlot&>(slot), flag);
}

template <class T>
void Fields::Visit(std::string_view name, std::vector<Ref<T>>& refs, FieldFlag flag) {
    RefListSlotOf<T> slot(refs);
    Visit(name, static_cast<RefListSlot&>(slot), flag);
}

}  // namespace th

#include "platform/core/SceneObject.h"

template <class T>
bool th::RefSlotOf<T>::Bind(SceneObject& object, Component* component) {
    *_ref = nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
        *_ref = &object;
    } else if constexpr (std::is_same_v<T, Transform>) {
        *_ref = &object.Transform();
    } else {
        T* target = component ? dynamic_cast<T*>(component) : object.GetComponent<T>();
        if (!target) {
            return false;
        }
        *_ref = Ref<T>(target, object);
    }
    return true;
}
