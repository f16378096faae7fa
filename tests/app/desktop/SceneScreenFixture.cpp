/*
 * Runs a scene file in a test engine and paints it into a real window for tests to inspect. SetUp
 * loads the scene once the window is ready; tests then step the engine, paint, and look up
 * objects, drawn widgets or pixels.
 */
#include "app/desktop/SceneScreenFixture.h"

#include <stdexcept>

#include "platform/navigation/NavAgent.h"

namespace th {
namespace {

// Depth first, each child before its own subtree; `root` itself is never matched, and null means
// no match.
SceneObject* Find(SceneObject& root, const std::string& name) {
    for (const th::Transform* child : root.Transform().Children()) {
        if (child->Object().Name() == name) {
            return &child->Object();
        }
        if (SceneObject* below = Find(child->Object(), name)) {
            return below;
        }
    }
    return nullptr;
}

}  // namespace

SceneObject& Below(SceneObject& root, const std::string& name) {
    if (SceneObject* found = Find(root, name)) {
        return *found;
    }
    throw std::runtime_error("nothing named " + name + " under " + root.Name());
}

const DrawnWidget* SceneScreenFixture::DrawnOf(const SceneObject& object) const {
    for (const DrawnWidget& drawn : ui->Drawn()) {
        if (&drawn.widget->Object() == &object) {
            return &drawn;
        }
    }
    return nullptr;
}

void SceneScreenFixture::PutHeroAt(Vec3 at) {
    SceneObject& hero = t.Find("Hero");
    NavAgent& agent = *hero.GetComponent<NavAgent>();
    // The agent is off while the position changes and comes back on at the new point.
    agent.SetAgentEnabled(false);
    hero.Transform().SetPosition(at);
    agent.SetAgentEnabled(true);
}

void SceneScreenFixture::SetUp() {
    WindowFixture::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that call, so it is checked
    // here.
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
    // A delta of 0 paints without advancing game time.
    EXPECT_TRUE(painter->Paint(t.engine, *ui, 0, Width(), Height()));
    return ReadBack(Width(), Height(), saveAs);
}

}  // namespace th
