/*
 * Enters the presentation component types in the registry, each under the string a scene file
 * writes as a component's "type". The scene builder asks its registry for a component by that
 * string and refuses the scene when none comes back, so changing a string here breaks the scenes
 * that still use the old one.
 */
#include "platform/presentation/PresentationComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/MeshView.h"
#include "platform/presentation/Outline.h"
#include "platform/presentation/ParticleEffect.h"
#include "platform/presentation/PoseTransition.h"
#include "platform/presentation/Ruin.h"
#include "platform/presentation/SightLine.h"
#include "platform/presentation/SkyMaterial.h"
#include "platform/presentation/Trail.h"

namespace th {

void RegisterPresentationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
    registry.Register<Camera>("Camera");
    registry.Register<MeshView>("MeshView");
    registry.Register<Outline>("Outline");
    registry.Register<ParticleEffect>("ParticleEffect");
    registry.Register<PoseTransition>("PoseTransition");
    registry.Register<Ruin>("Ruin");
    registry.Register<SightLine>("SightLine");
    registry.Register<SkyMaterial>("SkyMaterial");
    registry.Register<Trail>("Trail");
}

}  // namespace th
