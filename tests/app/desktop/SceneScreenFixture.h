#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/desktop/DrawnMeshes.h"
#include "app/desktop/InterfacePainter.h"

#include "app/desktop/ScreenPicture.h"
#include "app/desktop/WindowFixture.h"
#include "support/TestEngine.h"

namespace th {

// `inner` lies whole inside `outer`, give or take the anti-aliased fringe (half a pixel) of a
// shape drawn up to the edge.
inline bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float fringe = 0.6f;
    return inner.min.x >= outer.min.x - fringe && inner.min.y >= outer.min.y - fringe &&
           inner.max.x <= outer.max.x + fringe && inner.max.y <= outer.max.y + fringe;
}

// The first object of that name in the tree under `root`; fails the test when there is none.
SceneObject& Below(SceneObject& root, const std::string& name);

// A real window painting the scene file `scene`, which a test engine runs on a 540x960 screen.
class SceneScreenFixture : public WindowFixture {
protected:
    explicit SceneScreenFixture(std::string scene) : _scene(std::move(scene)) {}
    void SetUp() override;

    // Draws the moment as the window would after `gameDelta` seconds of game time.
    void PaintFrame(float gameDelta);
    // Draws the moment and reads it back; with TH_TEST_PICTURES set to a folder it is saved
    // there as `saveAs`.png.
    Picture Paint(const std::string& saveAs);
    int Width() { return static_cast<int>(t.engine.Screen().width); }
    int Height() { return static_cast<int>(t.engine.Screen().height); }
    // The screen above the banner, in engine pixels.
    Rect Screen() { return {{0, 0}, {t.engine.Screen().width, t.engine.Screen().InterfaceHeight()}}; }
    // What the painter drew of the widget on `object` in the last frame; null when nothing.
    const DrawnWidget* DrawnOf(const SceneObject& object) const;
    // Puts the hero down at a point of the ground, his agent keeping him there.
    void PutHeroAt(Vec3 at);

    TestEngine t;

private:
    std::string _scene;
};

}  // namespace th
