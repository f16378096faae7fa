#include "game/GameRegistration.h"

#include "game/GameReport.h"
#include "game/combat/AllyController.h"
#include "game/combat/CharacterAnimationController.h"
#include "game/combat/EnemyController.h"
#include "game/combat/HP.h"
#include "game/combat/MoveController.h"
#include "game/combat/PlayerController.h"
#include "game/combat/StoneBullet.h"
#include "game/combat/StoneGun.h"
#include "game/forest/DestroyInTime.h"
#include "game/forest/DestroyWithChance.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"

namespace th {

namespace {

void RegisterComponents(ComponentRegistry& registry) {
    registry.Register<HP>("HP");
    registry.Register<MoveController>("MoveController");
    registry.Register<CharacterAnimationController>("CharacterAnimationController");
    registry.Register<PlayerController>("PlayerController");
    registry.Register<AllyController>("AllyController");
    registry.Register<EnemyController>("EnemyController");
    registry.Register<StoneGun>("StoneGun");
    registry.Register<StoneBullet>("StoneBullet");
    registry.Register<DestroyInTime>("DestroyInTime");
    registry.Register<DestroyWithChance>("DestroyWithChance");
}

}  // namespace

void RegisterGame(World& world) {
    RegisterComponents(world.ComponentTypes());
    world.SetStateReporter([&world](Report& out) { ReportGame(world, out); });
}

}  // namespace th
