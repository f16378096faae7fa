#pragma once

#include <memory>
#include <vector>

namespace th {

class World;
class SceneObject;
class Transform;

// Copies object trees (templates' prototypes) into new objects that have not had their
// creation steps yet: names, activity, local poses and every described setting. References
// that point inside the source tree are pointed at the matching place in the copy. The copier
// keeps its working lists between copies, so a wave of copies allocates only the copies.
class TemplateCopier {
public:
    TemplateCopier();
    ~TemplateCopier();
    TemplateCopier(const TemplateCopier&) = delete;
    TemplateCopier& operator=(const TemplateCopier&) = delete;

    // Returns the copy's root; `copies` gets the new objects in tree order, the root first.
    SceneObject& Copy(World& world, const SceneObject& source, Transform* parent,
                      std::vector<SceneObject*>& copies);

    class Settings;  // where one source component's settings live

private:
    std::unique_ptr<Settings> _settings;
    std::vector<const SceneObject*> _sources;  // the source objects, in the copies' order
};

}  // namespace th
