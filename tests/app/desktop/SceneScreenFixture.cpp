/*
 * Loads a scene into the test engine behind a real window and paints it on demand, optionally
 * reading the frame back.
 */
#include "app/desktop/SceneScreenFixture.h"

namespace th {

void SceneScreenFixture::SetUp() {
    WindowFixture::SetUp();
    // A skip or fatal failure in the base returns only from its own SetUp.
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    std::string error;
    t.engine.Screen().width = 540;
    t.engine.Screen().height = 960;
    ASSERT_TRUE(t.engine.LoadScene(_scene, error)) << error;
}

void SceneScreenFixture::PaintFrame(float gameDelta) {
    painter->Paint(t.engine, *ui, gameDelta, Width(), Height());
}

Picture SceneScreenFixture::Paint(const std::string& saveAs) {
    EXPECT_TRUE(painter->Paint(t.engine, *ui, 0, Width(), Height()));
    return ReadBack(Width(), Height(), saveAs);
}

}  // namespace th
