/*
 * Finds a component's operation by name and translates choices between position and text.
 * FindOperation runs the component's own Describe with a visitor that ignores settings, so no
 * separate table of operations is needed.
 */
#include "platform/core/Fields.h"

#include "platform/core/Component.h"

namespace th {

namespace {

// Walks a Describe list for one registered operation and passes over the settings.
class OperationFinder final : public Fields {
public:
    explicit OperationFinder(std::string_view name) : _name(name) {}
    std::function<void()> found;

protected:
    // These are pure virtual in Fields, so a setting type added there needs an empty override here
    // too.
    void Visit(std::string_view, int&, FieldFlag) override {}
    void Visit(std::string_view, float&, FieldFlag) override {}
    void Visit(std::string_view, bool&, FieldFlag) override {}
    void Visit(std::string_view, std::string&, FieldFlag) override {}
    void Visit(std::string_view, Vec2&, FieldFlag) override {}
    void Visit(std::string_view, Vec3&, FieldFlag) override {}
    void Visit(std::string_view, Color&, FieldFlag) override {}
    void Visit(std::string_view, std::vector<int>&, FieldFlag) override {}
    void Visit(std::string_view, std::vector<float>&, FieldFlag) override {}
    void Visit(std::string_view, std::vector<std::string>&, FieldFlag) override {}
    void Visit(std::string_view, std::vector<Vec3>&, FieldFlag) override {}
    void Visit(std::string_view, Template&, FieldFlag) override {}
    void Visit(std::string_view, std::vector<Template>&, FieldFlag) override {}
    void Visit(std::string_view, RefSlot&, FieldFlag) override {}
    void Visit(std::string_view, RefListSlot&, FieldFlag) override {}
    void Visit(std::string_view, std::vector<OperationCall>&, FieldFlag) override {}
    void VisitCall(std::string_view name, std::function<void()>& operation) override {
        // The first non-empty operation of that name wins; later duplicates are passed over.
        if (!found && name == _name) {
            found = operation;
        }
    }

private:
    std::string_view _name;
};

}  // namespace

// `index` must already be a valid position in `options`, since it is read before any visit. With
// options a, b, c and index 1, the visitor gets "b"; if it writes "c", index becomes 2. Text
// matching no option leaves index as it was.
void Fields::VisitChoice(std::string_view name, int& index, std::initializer_list<std::string_view> options) {
    const std::string_view* option = options.begin() + index;
    std::string text(*option);
    VisitChoice(name, text, options);
    for (option = options.begin(); option != options.end(); ++option) {
        if (*option == text) {
            index = static_cast<int>(option - options.begin());
            return;
        }
    }
}

// The result is a copy that outlives the finder, but an operation that captures its component is
// usable only while that component lives.
std::function<void()> FindOperation(Component& component, std::string_view name) {
    OperationFinder finder(name);
    component.Describe(finder);
    return finder.found;
}

}  // namespace th
