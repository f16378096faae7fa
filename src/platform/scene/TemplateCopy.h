#pragma once

namespace th {

class World;
class SceneObject;
class Transform;

// Copies an object tree (a template's prototype) into new objects that have not had their
// creation steps yet: names, activity, local poses and every described setting. References
// that point inside the source tree are pointed at the matching place in the copy.
SceneObject& CopyObjectTree(World& world, const SceneObject& source, Transform* parent);

}  // namespace th
