/*
 * Dresses the scene as the level is created: a sky material is applied if one is set, otherwise
 * the present sky stays, while the fog colour is overwritten either way.
 */
#include "game/flow/Level.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneEnvironment.h"
#include "platform/core/World.h"
#include "platform/presentation/SkyMaterial.h"

namespace th {

void Level::OnCreate() {
    SetSkybox();
    SetFogColor();
}

void Level::SetSkybox() {
    if (skybox) {
        skybox->Apply();
    }
}

void Level::SetFogColor() {
    World().Environment().fogColor = fogColor;
}

void Level::Describe(Fields& f) {
    f("skybox", skybox);
    f("fogColor", fogColor);
    f("finish", finish);
    f("name", name);
}

}  // namespace th
