#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEnvironment.h"

namespace th {

class SkyMaterial;

// The level's look and landmarks: at creation it puts its sky and fog colour on the scene.
class Level final : public Component {
public:
    void SetSkybox();
    void SetFogColor();
    const std::string& GetName() const { return name; }
    th::Transform* GetFinishtransform() const { return finish.Get(); }

    void Describe(Fields& f) override;
    void OnCreate() override;

private:
    Ref<SkyMaterial> skybox;
    Color fogColor = SceneEnvironment{}.fogColor;
    Ref<th::Transform> finish;
    std::string name;
};

}  // namespace th
