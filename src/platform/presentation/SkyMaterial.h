#pragma once

#include <string>

#include "platform/core/Component.h"

namespace th {

// A sky a level can put on the scene: a name for tools and the two colours the renderer blends
// between, from the horizon up. Levels refer to one and apply it when they are created.
class SkyMaterial final : public Component {
public:
    // Makes this the scene's sky; the fog is left as it is.
    void Apply() const;

    const std::string& SkyName() const { return _name; }
    Color Top() const { return _top; }
    Color Horizon() const { return _horizon; }
    void Describe(Fields& f) override;

private:
    std::string _name = "day";
    Color _top{0.36f, 0.62f, 0.93f, 1};
    Color _horizon{0.80f, 0.90f, 0.98f, 1};
};

}  // namespace th
