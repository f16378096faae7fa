// What the window draws of the forest: the shipped trees with their pieces and crown, and the
// wood label as a world-space text.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/desktop/CameraView.h"
#include "app/desktop/FrameBatch.h"
#include "app/desktop/InterfaceLayout.h"
#include "app/desktop/SceneBatcher.h"
#include "game/forest/AddResLog.h"
#include "game/forest/Tree.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// `objects` is pasted straight after the camera's entry, so it must be empty or begin with a
// comma. An empty string gives a scene with the camera alone, which still has the forest templates
// to instantiate.
std::string Imported(const std::string& objects) {
    return R"({"import": [")" + std::string(TH_SOURCE_DIR) + R"(/assets/templates/forest.json"],
               "objects": [{"name": "Camera", "position": [0, 6, -12], "rotation": [20, 0, 0],
                            "components": [{"type": "Camera"}]})" +
           objects + "]}";
}

// Meshes of `shape` drawn in `color` (the shipped templates give each part its own).
std::size_t Drawn(TestEngine& t, MeshShape shape, Color color) {
    // A new batcher and batch for every call, so that a count holds just this one build and
    // nothing left from an earlier moment of the test.
    SceneBatcher batcher;
    FrameBatch batch;
    batcher.Build(t.engine, 1.0f / 60, 9.0f / 16, batch);
    std::size_t count = 0;
    for (const MeshInstance& mesh : batch.meshes[static_cast<std::size_t>(shape)]) {
        // Colours are floats, so each channel may differ by up to 1e-4. Alpha is not compared.
        const bool same = std::abs(mesh.color[0] - color.r) < 1e-4f &&
                          std::abs(mesh.color[1] - color.g) < 1e-4f &&
                          std::abs(mesh.color[2] - color.b) < 1e-4f;
        count += same ? 1 : 0;
    }
    return count;
}

// Bark and preview are both cylinders, so colour alone tells them apart. These values have to
// follow the template's colours: a changed colour there makes its count drop to 0.
constexpr Color kBark{0.52f, 0.34f, 0.19f, 1};
constexpr Color kRoundCrown{0.26f, 0.55f, 0.22f, 1};
constexpr Color kPineCrown{0.16f, 0.42f, 0.24f, 1};
constexpr Color kPreview{0.85f, 0.3f, 0.85f, 1};

// Adds both crown shapes, so the test holds whether the tree grew a round crown or a pine one.
std::size_t Crowns(TestEngine& t) {
    return Drawn(t, MeshShape::Sphere, kRoundCrown) + Drawn(t, MeshShape::Cone, kPineCrown);
}

TEST(ForestDrawing, TreesShowTheirPiecesAndCrownAndTheirBreakingFellingAndRegrowth) {
    TestEngine t;
    t.Load(Imported(R"(, {"name": "Ground", "position": [0, -0.5, 0], "components": [
                             {"type": "BoxCollider", "size": [40, 1, 40], "navigation": "walkable"}]},
                         {"template": "tree", "name": "Tree", "position": [0, 0, 0],
                          "set": {"Tree": {"_minSize": 3, "_maxSize": 3, "_respawnCooldown": 2}}})"));
    EXPECT_EQ(Drawn(t, MeshShape::Cylinder, kPreview), 1u) << "the preview stands in the scene as laid out";
    t.StepSeconds(2.5f);
    EXPECT_EQ(Drawn(t, MeshShape::Cylinder, kPreview), 0u);
    // The smallest and largest size are both 3 in the scene, which fixes the tree at three pieces
    // with one bark cylinder each.
    EXPECT_EQ(Drawn(t, MeshShape::Cylinder, kBark), 3u);
    EXPECT_EQ(Crowns(t), 1u);

    Tree& tree = t.Get<Tree>("Tree");
    // Each hit of 2 takes away one piece: 3 become 2 here, and the two hits below leave 0.
    tree.TakeDamage(2);
    t.Step();
    EXPECT_EQ(Drawn(t, MeshShape::Cylinder, kBark), 2u);
    tree.TakeDamage(2);
    tree.TakeDamage(2);
    t.Step();
    EXPECT_EQ(Drawn(t, MeshShape::Cylinder, kBark), 0u);
    EXPECT_EQ(Crowns(t), 1u) << "the crown stays a second";
    t.StepSeconds(1.1f);
    EXPECT_EQ(Crowns(t), 0u);
    // The 3.1 seconds outlast the two-second _respawnCooldown set in the scene.
    t.StepSeconds(1 + 2.1f);
    EXPECT_EQ(Drawn(t, MeshShape::Cylinder, kBark), 3u);
    EXPECT_EQ(Crowns(t), 1u);
}

// A world canvas is laid out on the screen where its anchor projects, so it always faces the
// camera.
TEST(ForestDrawing, TheWoodLabelIsAWorldSpaceTextOverItsPlace) {
    TestEngine t;
    t.Load(Imported(""));
    SceneObject* label =
        t.engine.Instantiate(t.engine.FindTemplate("wood_label"), {1, 2, 0}, Quat::Identity());
    label->GetComponent<AddResLog>()->SetResCount(3);
    t.Step();

    // Built by hand instead of taken from the scene, so the layout and the projection below share
    // one known view.
    const CameraView camera =
        CameraView::Looking({0, 2, -10}, {0, 0, 1}, {0, 1, 0}, 60, 0.3f, 200, 540.0f / 960);
    const std::vector<UiElement> elements = LayOutInterface(t.engine, camera);
    // Fatal on failure, because front() on an empty vector is undefined.
    ASSERT_EQ(elements.size(), 1u);
    const UiElement& text = elements.front();
    EXPECT_EQ(text.kind, UiElementKind::Text);
    EXPECT_EQ(static_cast<Text*>(text.widget)->Value(), "+3");
    float x = 0;
    float y = 0;
    float depth = 0;
    // Projects the label's position as it is after the step, not the point it was created at.
    ASSERT_TRUE(camera.Project(label->Transform().Position(), 540, 960, x, y, depth));
    EXPECT_NEAR((text.rect.min.x + text.rect.max.x) / 2, x, 1e-3f);
    EXPECT_NEAR((text.rect.min.y + text.rect.max.y) / 2, y, 1e-3f);
    EXPECT_GT(x, 270) << "right of the centre, where the label stands";
}

}  // namespace
}  // namespace th
