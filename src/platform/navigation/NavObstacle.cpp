/*
 * Lists the obstacle with the navigation world, which does the carving.
 */
#include "platform/navigation/NavObstacle.h"

#include "platform/core/Fields.h"
#include "platform/navigation/NavigationWorld.h"

namespace th {

void NavObstacle::Describe(Fields& f) {
    f("center", _center);
    f("size", _size);
}

void NavObstacle::OnEnable() {
    Navigation().Add(*this);
}

void NavObstacle::OnDisable() {
    Navigation().Remove(*this);
}

// Once OnDisable has run, the world no longer lists the obstacle and returns at once.
void NavObstacle::OnRemove() {
    Navigation().Remove(*this);
}

}  // namespace th
