/*
 * Copies an object tree in two passes. The first creates all the objects with their poses and
 * fresh components, noting each source and its copy at the same index of two lists. The second
 * takes the components one by one: Describe on the source records its settings in a collector, and
 * Describe on the copy lets an Applier write them back in the same order. References are recorded
 * as an object and a component position, and translated through the two lists. They can be settled
 * only in the second pass, since a component may refer to an object that comes later in the tree.
 */
#include "platform/scene/TemplateCopy.h"

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"

namespace th {

namespace {

// Each source object and its copy, at the same place in two lists, in the order they were
// copied. A template is a handful of objects, so a search along the list beats a hash map's
// allocation per object.
struct ObjectMap {
    // Both lists belong to the caller, must outlive the map and always have equal length.
    const std::vector<const SceneObject*>& sources;
    const std::vector<SceneObject*>& copies;
};

// Null means that the object lies outside the copied tree.
SceneObject* CopyOf(const ObjectMap& map, const SceneObject* source) {
    for (std::size_t i = 0; i < map.sources.size(); ++i) {
        if (map.sources[i] == source) {
            return map.copies[i];
        }
    }
    return nullptr;
}

// Counts the root and all its descendants, so that Copy can reserve the list of copies in one
// step.
std::size_t TreeSize(const SceneObject& root) {
    std::size_t size = 1;
    for (const Transform* child : root.Transform().Children()) {
        size += TreeSize(child->Object());
    }
    return size;
}

// Where a reference of the source points: an object and, for component references, the
// component's position on that object.
struct RefPoint {
    // A null object is an unset reference. A component of -1 means that the reference names the
    // object alone, or that the component was not found on it.
    SceneObject* object = nullptr;
    int component = -1;
};

// Stores a position instead of a pointer because the copy has its components in the same order. A
// reference to the third component is recorded as 2, and 2 finds its counterpart on the copy.
RefPoint PointOf(const RefSlot& slot) {
    RefPoint point{slot.TargetObject(), -1};
    if (Component* target = slot.TargetComponent(); target && point.object) {
        const auto& components = point.object->Components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (components[i].get() == target) {
                point.component = static_cast<int>(i);
                break;
            }
        }
    }
    return point;
}

void Rebind(RefSlot& slot, const RefPoint& point, const ObjectMap& map) {
    // An unset reference leaves the slot as it is.
    if (!point.object) {
        return;
    }
    SceneObject* copy = CopyOf(map, point.object);
    // A target outside the tree is kept, so the copy refers to the very same object as the source
    // does. The recorded position then leads back to the original component.
    SceneObject* object = copy ? copy : point.object;
    Component* component = point.component >= 0 ? object->Components()[point.component].get() : nullptr;
    slot.Bind(*object, component);
}

}  // namespace

// Records where every setting of a source component lives, in Describe order. One collector
// serves every component of every copy, so its lists grow once.
class TemplateCopier::Settings final : public Fields {
public:
    // Clearing keeps each list's capacity, which is what lets one collector serve many components
    // without allocating again.
    void Clear() {
        values.clear();
        choices.clear();
        refs.clear();
        refLists.clear();
        callTargets.clear();
        callLists.clear();
    }

    // Addresses inside the source component, with their types dropped. They are good only while
    // that component is alive and unchanged, so they are used up before the next Clear.
    std::vector<const void*> values;
    std::vector<int> choices;  // by value: an enum's choice is visited through a stand-in
    std::vector<RefPoint> refs;
    std::vector<std::vector<RefPoint>> refLists;
    // Per list of operation calls: where each call points, and the list itself for the names.
    std::vector<std::vector<RefPoint>> callTargets;
    std::vector<const std::vector<OperationCall>*> callLists;

protected:
    // All plain types share one list, numbered by visit order: a component that describes an int,
    // a bool and a text fills entries 0, 1 and 2. The overloads here and in Applier must put the
    // same types in the same list, or the entries stop matching.
    void Visit(std::string_view, int& v, FieldFlag) override { values.push_back(&v); }
    void Visit(std::string_view, float& v, FieldFlag) override { values.push_back(&v); }
    void Visit(std::string_view, bool& v, FieldFlag) override { values.push_back(&v); }
    void Visit(std::string_view, std::string& v, FieldFlag) override { values.push_back(&v); }
    void Visit(std::string_view, Vec2& v, FieldFlag) override { values.push_back(&v); }
    void Visit(std::string_view, Vec3& v, FieldFlag) override { values.push_back(&v); }
    void Visit(std::string_view, Color& v, FieldFlag) override { values.push_back(&v); }
    void Visit(std::string_view, std::vector<int>& v, FieldFlag) override { values.push_back(&v); }
    void Visit(std::string_view, std::vector<float>& v, FieldFlag) override { values.push_back(&v); }
    void Visit(std::string_view, std::vector<std::string>& v, FieldFlag) override { values.push_back(&v); }
    void Visit(std::string_view, std::vector<Vec3>& v, FieldFlag) override { values.push_back(&v); }
    void Visit(std::string_view, Template& v, FieldFlag) override { values.push_back(&v); }
    void Visit(std::string_view, std::vector<Template>& v, FieldFlag) override { values.push_back(&v); }
    void Visit(std::string_view, RefSlot& slot, FieldFlag) override { refs.push_back(PointOf(slot)); }
    // An empty list still adds an entry, which keeps later lists at their right positions.
    void Visit(std::string_view, RefListSlot& list, FieldFlag) override {
        std::vector<RefPoint> points;
        for (std::size_t i = 0; i < list.Size(); ++i) {
            points.push_back(PointOf(list.Element(i)));
        }
        refLists.push_back(std::move(points));
    }
    void Visit(std::string_view, std::vector<OperationCall>& calls, FieldFlag) override {
        std::vector<RefPoint> points;
        for (OperationCall& call : calls) {
            points.push_back(PointOf(RefSlotOf<Component>(&call.target)));
        }
        callTargets.push_back(std::move(points));
        // Only the address is kept; Applier copies the calls from the source list itself.
        callLists.push_back(&calls);
    }
    using Fields::VisitChoice;
    void VisitChoice(std::string_view, int& index, std::initializer_list<std::string_view>) override {
        choices.push_back(index);
    }
};

namespace {

using Collector = TemplateCopier::Settings;

// Writes the recorded settings into a fresh component of the same type.
class Applier final : public Fields {
public:
    // Relies on Describe visiting the same fields in the same order for source and copy. A field
    // visited on one side only would shift every later entry of its list, and Assign would then
    // read a value as the wrong type.
    Applier(const Collector& source, const ObjectMap& map) : _source(source), _map(map) {}

protected:
    void Visit(std::string_view, int& v, FieldFlag) override { Assign(v); }
    void Visit(std::string_view, float& v, FieldFlag) override { Assign(v); }
    void Visit(std::string_view, bool& v, FieldFlag) override { Assign(v); }
    void Visit(std::string_view, std::string& v, FieldFlag) override { Assign(v); }
    void Visit(std::string_view, Vec2& v, FieldFlag) override { Assign(v); }
    void Visit(std::string_view, Vec3& v, FieldFlag) override { Assign(v); }
    void Visit(std::string_view, Color& v, FieldFlag) override { Assign(v); }
    void Visit(std::string_view, std::vector<int>& v, FieldFlag) override { Assign(v); }
    void Visit(std::string_view, std::vector<float>& v, FieldFlag) override { Assign(v); }
    void Visit(std::string_view, std::vector<std::string>& v, FieldFlag) override { Assign(v); }
    void Visit(std::string_view, std::vector<Vec3>& v, FieldFlag) override { Assign(v); }
    void Visit(std::string_view, Template& v, FieldFlag) override { Assign(v); }
    void Visit(std::string_view, std::vector<Template>& v, FieldFlag) override { Assign(v); }
    void Visit(std::string_view, RefSlot& slot, FieldFlag) override {
        // The counter moves on for an unset reference too, since the collector recorded an entry
        // for it.
        Rebind(slot, _source.refs[_ref++], _map);
    }
    void Visit(std::string_view, RefListSlot& list, FieldFlag) override {
        const auto& points = _source.refLists[_refList++];
        // The elements have to exist before they can be bound.
        list.Resize(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            Rebind(list.Element(i), points[i], _map);
        }
    }
    void Visit(std::string_view, std::vector<OperationCall>& calls, FieldFlag) override {
        // callTargets and callLists are filled together and share one counter, so it advances only
        // on the second use.
        const auto& points = _source.callTargets[_callList];
        // Brings over the operation names, but also targets that still point into the source tree;
        // the loop below turns those to the copy.
        calls = *_source.callLists[_callList++];
        for (std::size_t i = 0; i < calls.size(); ++i) {
            RefSlotOf<Component> slot(&calls[i].target);
            Rebind(slot, points[i], _map);
        }
    }
    using Fields::VisitChoice;
    void VisitChoice(std::string_view, int& index, std::initializer_list<std::string_view>) override {
        index = _source.choices[_choice++];
    }

private:
    template <class T>
    void Assign(T& value) {
        // The cast is right only because the entry was recorded by the overload for this same
        // type.
        value = *static_cast<const T*>(_source.values[_value++]);
    }
    const Collector& _source;
    const ObjectMap& _map;
    // One position per list of the collector. They start at 0, so each component needs an Applier
    // of its own.
    std::size_t _value = 0, _choice = 0, _ref = 0, _refList = 0, _callList = 0;
};

// Adds an object before its children, in the same step to both lists. This gives matching indexes
// and puts the root first.
void CopyObjects(World& world, const SceneObject& source, Transform* parent,
                 std::vector<const SceneObject*>& sources, std::vector<SceneObject*>& copies) {
    SceneObject& copy = world.NewObject(source.Name(), parent, ObjectStage::Building);
    sources.push_back(&source);
    copies.push_back(&copy);
    copy.SetActive(source.IsActiveSelf());
    const Transform& from = source.Transform();
    copy.Transform().SetLocalPosition(from.LocalPosition());
    copy.Transform().SetLocalRotation(from.LocalRotation());
    copy.Transform().SetLocalScale(from.LocalScale());
    copy.ReserveComponents(source.Components().size());
    copy.Transform().ReserveChildren(from.Children().size());
    // Creates components by their registered type name, in the source's order, which the recorded
    // positions and the pairing in Copy depend on. They hold their initial settings until the
    // second pass.
    for (const auto& component : source.Components()) {
        copy.Attach(world.ComponentTypes().Create(world.ComponentTypes().NameOf(*component)));
    }
    for (const Transform* child : from.Children()) {
        CopyObjects(world, child->Object(), &copy.Transform(), sources, copies);
    }
}

}  // namespace

TemplateCopier::TemplateCopier() : _settings(std::make_unique<Settings>()) {}

// Defined here, where Settings is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
TemplateCopier::~TemplateCopier() = default;

// Whatever `copies` held before is dropped. The source tree must not change during the call, as
// the lists hold pointers into it.
SceneObject& TemplateCopier::Copy(World& world, const SceneObject& source, Transform* parent,
                                  std::vector<SceneObject*>& copies) {
    _sources.clear();
    copies.clear();
    copies.reserve(TreeSize(source));
    CopyObjects(world, source, parent, _sources, copies);
    const ObjectMap map{_sources, copies};
    // By now every object of the tree has its copy. If a component on the root refers to the first
    // child, that child's copy is already at index 1 for Rebind to find.
    for (std::size_t o = 0; o < copies.size(); ++o) {
        const auto& sourceComponents = _sources[o]->Components();
        for (std::size_t i = 0; i < sourceComponents.size(); ++i) {
            _settings->Clear();
            sourceComponents[i]->Describe(*_settings);
            Applier applier(*_settings, map);
            copies[o]->Components()[i]->Describe(applier);
        }
    }
    // There is at least one copy, because CopyObjects adds the source itself before anything else.
    return *copies.front();
}

}  // namespace th
