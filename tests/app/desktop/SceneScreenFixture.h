#pragma once

#include <string>
#include <utility>

#include "app/desktop/ScreenPicture.h"
#include "app/desktop/WindowFixture.h"
#include "support/TestEngine.h"

namespace th {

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

    TestEngine t;

private:
    std::string _scene;
};

}  // namespace th
