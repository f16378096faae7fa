/*
 * Registers the three collider types and the rigid body with a component registry, each under a
 * string equal to its C++ class name.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace th {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<RigidBody>("RigidBody");
}

}  // namespace th
