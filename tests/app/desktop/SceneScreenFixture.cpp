#include "app/desktop/SceneScreenFixture.h"

#include <cstdlib>

#include "app/desktop/PngFile.h"

namespace th {

void SceneScreenFixture::SetUp() {
    WindowFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    painter = std::make_unique<WindowPainter>();
    std::string error;
    ASSERT_TRUE(painter->Init(error)) << error;
    t.engine.Screen().width = 540;
    t.engine.Screen().height = 960;
    ASSERT_TRUE(t.engine.LoadScene(_scene, error)) << error;
}

void SceneScreenFixture::TearDown() {
    painter.reset();
    WindowFixture::TearDown();
}

void SceneScreenFixture::PaintFrame(float gameDelta) {
    painter->Paint(t.engine, *ui, gameDelta, Width(), Height());
}

Picture SceneScreenFixture::Paint(const std::string& saveAs) {
    EXPECT_TRUE(painter->Paint(t.engine, *ui, 0, Width(), Height()));
    Picture picture{Width(), Height(), {}};
    EXPECT_TRUE(painter->Target().ReadFinished(picture.rgba));
    if (const char* folder = std::getenv("TH_TEST_PICTURES"); folder && !saveAs.empty()) {
        std::string error;
        EXPECT_TRUE(
            WritePng(std::string(folder) + "/" + saveAs + ".png", Width(), Height(), picture.rgba, error))
            << error;
    }
    return picture;
}

}  // namespace th
