/*
 * Loads scenes from JSON text and from files on disk, then checks the objects, references and
 * template copies that come out, or the one-line error when a file is refused. The fixture
 * registers two components, Probe and Needy, before a scene is loaded, so that the JSON can name
 * them. Values go from the JSON through Describe() into the members, references are bound, and
 * then OnCreate() logs the order of creation. The tests about imports and placed templates write
 * real files into a temporary folder that goes away with the fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "support/TestEngine.h"

namespace th {

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The order matters: Describe() passes the words walk, trot and gallop with no other mapping, so a
// word's place in that list picks the enumerator. The word gallop, at index 2, gives Pace::Gallop.
enum class Pace { Walk, Trot, Gallop };

// Carries one setting of every kind a component can describe.
class Probe final : public Component {
public:
    // The initial values here are also what a component keeps for settings that a file leaves out.
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    std::string mode = "idle";
    Pace pace = Pace::Walk;  // a choice kept as an enum
    Vec2 size;
    Vec3 offset;
    Color tint;
    std::vector<int> counts;
    std::vector<float> weights;
    std::vector<std::string> words;
    std::vector<Vec3> points;
    Template spawn;
    std::vector<Template> spawns;
    // A reference is written as "@id" or "@id/Component". For the bare form, the type inside Ref
    // decides what the id leads to: the object itself, its transform or its Probe.
    Ref<Probe> peer;
    Ref<SceneObject> target;
    Ref<th::Transform> anchor;
    std::vector<Ref<Probe>> peers;
    // What this probe saw of its peer when its creation step ran.
    bool peerBoundAtCreate = false;

    // These strings are the keys in the JSON and also end the path in an error, as in
    // /objects/2/components/0/speed. A key that is not described here is refused as an unknown
    // field, so a new member needs its own line before a scene can set it.
    void Describe(Fields& f) override {
        f("count", count);
        f("speed", speed);
        f("flag", flag);
        f("label", label);
        // Kept as a string, the setting holds the chosen word itself, but a word outside the list,
        // such as "run", is still refused.
        f.Choice("mode", mode, {"idle", "patrol"});
        f.Choice("pace", pace, {"walk", "trot", "gallop"});
        f("size", size);
        f("offset", offset);
        f("tint", tint);
        f("counts", counts);
        f("weights", weights);
        f("words", words);
        f("points", points);
        f("spawn", spawn);
        f("spawns", spawns);
        f("peer", peer);
        f("target", target);
        f("anchor", anchor);
        f("peers", peers);
    }
    // The state of peer is recorded at this moment because a check after loading could not tell
    // whether the reference was bound before or after this step. The log line carries the object's
    // name, which lets the tests compare the order of creation.
    void OnCreate() override {
        peerBoundAtCreate = static_cast<bool>(peer);
        Log().Write("create " + Object().Name());
    }
};

// A component that cannot do without one of its settings.
class Needy final : public Component {
public:
    int needed = 0;
    int spare = 0;
    void Describe(Fields& f) override {
        // A component written without this key makes the whole file fail, while a missing spare
        // stays 0. The "set" block of a placed template may leave it out, since the template has
        // already given the value.
        f("needed", needed, FieldFlag::Required);
        f("spare", spare);
    }
};

// Gives a test an engine that knows both components and a folder for its files. Google Test
// constructs a new fixture for each test, so neither scenes nor files carry over from one to the
// next.
class SceneLoaderTest : public ::testing::Test {
protected:
    // The registered name is what the JSON uses in "type", after the slash in a reference and as a
    // key inside "set".
    SceneLoaderTest() {
        game.engine.ComponentTypes().Register<Probe>("Probe");
        game.engine.ComponentTypes().Register<Needy>("Needy");
    }

    // A folder of its own for scene and template files, removed afterwards.
    std::filesystem::path WriteFile(const std::string& relative, const std::string& text) {
        std::filesystem::path path = _folder / relative;
        // A relative name may contain folders, as templates/parts/crate.json does. Opening an
        // ofstream does not create them, so they are made first.
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before a load reads it. Opening it also truncates, so writing the same name again
        // replaces the file, which the import test relies on.
        std::ofstream(path) << text;
        return path;
    }
    // A test that wrote nothing has no folder, and remove_all then does nothing and reports no
    // error.
    ~SceneLoaderTest() override { std::filesystem::remove_all(_folder); }

    TestEngine game;

private:
    // The process id and the test name keep tests that run side by side out of each other's
    // folders. The name is available because Google Test sets the current test before it
    // constructs the fixture; outside a running test the pointer would be null.
    std::filesystem::path _folder = std::filesystem::temp_directory_path() /
                                    ("scene-loader-test-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// Object a sets every key that Probe describes, and b sets none, so b shows the defaults. Most
// references in a point forward to b, which comes later in the file.
TEST_F(SceneLoaderTest, EveryFieldKindReachesTheComponent) {
    game.Load(R"({
      "environment": { "skyName": "dusk", "fogColor": "#ff800040", "fogEnd": 120 },
      "objects": [
        { "id": "a", "components": [ { "type": "Probe",
            "count": 7, "speed": 2.5, "flag": true, "label": "north gate", "mode": "patrol", "pace": "gallop",
            "size": [1, 2], "offset": [1, 2, 3], "tint": [0.5, 0.25, 1],
            "counts": [1, 2, 3.0], "weights": [0.5, 1], "words": ["x", "y"], "points": [[1, 0, 0], [0, 0, 1]],
            "spawn": "crate", "spawns": ["crate", null],
            "peer": "@b/Probe", "target": "@b", "anchor": "@b", "peers": ["@a", "@b/Probe"] } ] },
        { "id": "b", "components": [ { "type": "Probe" } ] } ],
      "templates": { "crate": { "name": "Crate" } } })");

    Probe& a = game.Get<Probe>("a");
    Probe& b = game.Get<Probe>("b");
    EXPECT_EQ(a.count, 7);
    EXPECT_FLOAT_EQ(a.speed, 2.5f);
    EXPECT_TRUE(a.flag);
    EXPECT_EQ(a.label, "north gate");
    EXPECT_EQ(a.mode, "patrol");
    EXPECT_EQ(a.pace, Pace::Gallop);
    EXPECT_EQ(a.size, (Vec2{1, 2}));
    EXPECT_EQ(a.offset, (Vec3{1, 2, 3}));
    // Three numbers give an opaque color, with alpha filled in as 1.
    EXPECT_EQ(a.tint, (Color{0.5f, 0.25f, 1, 1}));
    // The file writes the last entry as 3.0, which is accepted for an int because it has no
    // fractional part.
    EXPECT_EQ(a.counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(a.weights, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(a.words, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(a.points, (std::vector<Vec3>{{1, 0, 0}, {0, 0, 1}}));
    ASSERT_TRUE(a.spawn);
    // Name() is the key under "templates", crate, while the prototype's name is the "name" written
    // inside it, Crate.
    EXPECT_EQ(a.spawn.Name(), "crate");
    EXPECT_EQ(a.spawn.Prototype()->Name(), "Crate");
    // The null keeps its place in the list as an empty template, so there are still two entries
    // and the second tests false.
    ASSERT_EQ(a.spawns.size(), 2u);
    EXPECT_TRUE(a.spawns[0]);
    EXPECT_FALSE(a.spawns[1]);
    EXPECT_EQ(a.peer.Get(), &b);
    EXPECT_EQ(a.target.Get(), &b.Object());
    EXPECT_EQ(a.anchor.Get(), &b.Object().Transform());
    ASSERT_EQ(a.peers.size(), 2u);
    // The bare "@a" finds the Probe on a because the list holds Ref<Probe>. It also shows that a
    // component may refer to itself.
    EXPECT_EQ(a.peers[0].Get(), &a);
    EXPECT_EQ(a.peers[1].Get(), &b);
    // Settings left out keep the component's defaults.
    EXPECT_EQ(b.mode, "idle");
    EXPECT_EQ(b.pace, Pace::Walk);
    EXPECT_FALSE(b.peer);

    EXPECT_EQ(game.engine.Environment().skyName, "dusk");
    // The text #ff800040 holds red, green, blue and alpha as hex pairs: ff is 255, 80 is 128, 00
    // is 0 and 40 is 64, and each is divided by 255.
    EXPECT_EQ(game.engine.Environment().fogColor, (Color{1, 128 / 255.0f, 0, 64 / 255.0f}));
    EXPECT_FLOAT_EQ(game.engine.Environment().fogEnd, 120);
}

// The two peers point at each other, so if binding were mixed into creation, whichever came first
// would find its peer unbound. The child is logged between them because an object's children are
// created before its next sibling.
TEST_F(SceneLoaderTest, CreationStepsRunInFileOrderOnceEveryReferenceIsBound) {
    game.Load(R"({ "objects": [
        { "id": "first", "components": [ { "type": "Probe", "peer": "@last/Probe" } ],
          "children": [ { "id": "child", "components": [ { "type": "Probe" } ] } ] },
        { "id": "last", "components": [ { "type": "Probe", "peer": "@first/Probe" } ] } ] })");

    EXPECT_THAT(game.Log().Lines(), ::testing::ElementsAre("create first", "create child", "create last"));
    EXPECT_TRUE(game.Get<Probe>("first").peerBoundAtCreate);
    EXPECT_TRUE(game.Get<Probe>("last").peerBoundAtCreate);
}

// The rider comes first and names a parent that appears later, nested inside the horse, so a
// parent can be resolved only once the ids further down the file are known.
TEST_F(SceneLoaderTest, BuildsTheHierarchyFromNestingAndNamedParents) {
    game.Load(R"({ "objects": [
        { "id": "rider", "parent": "@saddle", "position": [0, 1, 0] },
        { "id": "horse", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": 2, "active": false,
          "children": [ { "id": "saddle", "name": "Saddle", "position": [0, 1, 0] } ] } ] })");

    // The rider is listed at the top level but hangs under the saddle, which leaves the horse as
    // the one root.
    ASSERT_EQ(game.engine.Roots().size(), 1u);
    SceneObject& horse = *game.engine.Roots().front();
    // The file gives this object no "name", so its id serves as the name.
    EXPECT_EQ(horse.Name(), "horse");
    ASSERT_EQ(horse.Transform().Children().size(), 1u);
    SceneObject& saddle = horse.Transform().Children()[0]->Object();
    EXPECT_EQ(saddle.Name(), "Saddle");
    ASSERT_EQ(saddle.Transform().Children().size(), 1u);
    SceneObject& rider = saddle.Transform().Children()[0]->Object();
    EXPECT_EQ(rider.Name(), "rider");
    // Both offsets point straight up, so the turn about y does not move them and x stays 10. The
    // horse's scale of 2 applies to both levels: 2 * 1 for the saddle plus 2 * 1 for the rider
    // puts y at 4.
    EXPECT_NEAR(rider.Transform().Position().x, 10, 1e-4f);
    EXPECT_NEAR(rider.Transform().Position().y, 4, 1e-4f);
    // The flag is stored on the horse alone. The rider's own flag stays true, and it is inactive
    // through its ancestor.
    EXPECT_FALSE(horse.IsActiveSelf());
    EXPECT_TRUE(rider.IsActiveSelf());
    EXPECT_FALSE(rider.IsActiveInHierarchy());
}

// Inside the template, leader and scout mean the parts of one copy. Two copies are made so that a
// reference left on the prototype, or bound to the other copy, would fail the comparison. The id
// camp is not part of the template, so it leads to the scene's object, which both copies share.
TEST_F(SceneLoaderTest, ReferencesInsideATemplatePointIntoEachCopy) {
    game.Load(R"({ "objects": [ { "id": "camp", "components": [ { "type": "Probe", "spawn": "squad" } ] } ],
      "templates": { "squad": { "id": "leader",
          "components": [ { "type": "Probe", "peer": "@scout/Probe", "target": "@camp", "pace": "trot" } ],
          "children": [ { "id": "scout", "components": [ { "type": "Probe", "peer": "@leader/Probe",
                                                           "pace": "gallop" } ] } ] } } })");

    const Template& squad = game.Get<Probe>("camp").spawn;
    SceneObject* one = game.engine.Instantiate(squad, {1, 0, 0}, Quat::Identity());
    SceneObject* two = game.engine.Instantiate(squad, {2, 0, 0}, Quat::Identity());
    ASSERT_TRUE(one && two);
    for (SceneObject* copy : {one, two}) {
        Probe* leader = copy->GetComponent<Probe>();
        Probe* scout = copy->Transform().Children()[0]->Object().GetComponent<Probe>();
        EXPECT_EQ(leader->peer.Get(), scout);
        EXPECT_EQ(scout->peer.Get(), leader);
        EXPECT_EQ(leader->target.Get(), &game.Find("camp"));
        EXPECT_EQ(leader->pace, Pace::Trot);
        EXPECT_EQ(scout->pace, Pace::Gallop);
    }
}

// A copy under a parent at a world pose: a tree's pieces and crown are placed at world points but
// move and go with the tree.
TEST_F(SceneLoaderTest, ACopyUnderAParentAtAWorldPoseKeepsThatPoseAndFollowsTheParent) {
    game.Load(
        R"({ "objects": [ { "name": "Tree", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": 2 } ],
      "templates": { "piece": { "name": "Piece", "position": [5, 5, 5] } } })");
    SceneObject& tree = game.Find("Tree");
    const Quat tilted = Quat::Euler({0, 0, 30});
    // The pose passed here is in world space and replaces the template's own position, [5, 5, 5].
    // With the tree at (10, 0, 0) and scale 2, the world point (10, 2, 0) is the local offset (0,
    // 1, 0).
    SceneObject* piece =
        game.engine.Instantiate(game.engine.FindTemplate("piece"), tree.Transform(), {10, 2, 0}, tilted);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->Transform().Parent(), &tree.Transform());
    EXPECT_NEAR(Distance(piece->Transform().Position(), {10, 2, 0}), 0, 1e-5f);
    EXPECT_NEAR(Angle(piece->Transform().Rotation(), tilted), 0, 1e-3f);

    // The local offset is what stays fixed, so moving the tree by 2 along x carries the piece from
    // (10, 2, 0) to (12, 2, 0).
    tree.Transform().SetPosition({12, 0, 0});
    EXPECT_NEAR(Distance(piece->Transform().Position(), {12, 2, 0}), 0, 1e-5f);
    game.engine.Destroy(tree);
    // The lookup comes after a step, by which time the piece has gone together with its parent.
    game.Step();
    EXPECT_EQ(game.engine.FindByName("Piece"), nullptr);
}

TEST_F(SceneLoaderTest, ImportsTemplateFilesRelativeToTheImportingFile) {
    // The path parts/crate.json is found only from the folder of units.json, not from the folder
    // of the scene that started the load.
    WriteFile("templates/units.json", R"({ "import": ["parts/crate.json"],
        "templates": { "raider": { "name": "Raider", "components": [ { "type": "Probe", "spawn": "crate" } ] } } })");
    WriteFile("templates/parts/crate.json", R"({ "templates": { "crate": { "name": "Crate" } } })");
    auto scene = WriteFile("scenes/level.scene.json", R"({ "import": ["../templates/units.json"],
        "objects": [ { "id": "cave", "components": [ { "type": "Probe", "spawn": "raider" } ] } ] })");

    std::string error;
    ASSERT_TRUE(game.engine.LoadScene(scene.string(), error)) << error;
    SceneObject* raider = game.engine.Instantiate(game.Get<Probe>("cave").spawn, {}, Quat::Identity());
    ASSERT_TRUE(raider);
    EXPECT_EQ(raider->Name(), "Raider");
    // The raider's template names crate, which comes from a file that units.json imports, and the
    // link is present in the copy as well.
    EXPECT_EQ(raider->GetComponent<Probe>()->spawn.Prototype()->Name(), "Crate");

    // A problem inside an imported file is reported against that file.
    auto bad =
        WriteFile("templates/parts/crate.json", R"({ "templates": { "crate": { "active": "yes" } } })");
    // The same scene is loaded again after crate.json was rewritten, so a load has to read its
    // imports anew. The scene reaches the file through "../templates", yet the message shows the
    // path with the dots folded away, hence lexically_normal().
    ASSERT_FALSE(game.engine.LoadScene(scene.string(), error));
    EXPECT_EQ(error, bad.lexically_normal().string() +
                         ": /templates/crate/active: expected true or false, got \"yes\"");

    // Files that import each other are refused, not read round and round.
    WriteFile("templates/parts/crate.json", R"({ "import": ["../units.json"] })");
    // Now units.json imports crate.json, which imports units.json. The blame falls on the import
    // that closes the circle, entry 0 in crate.json, and not on the one in the scene.
    ASSERT_FALSE(game.engine.LoadScene(scene.string(), error));
    EXPECT_EQ(error, bad.lexically_normal().string() +
                         ": /import/0: import cycle: \"../units.json\" imports this file again");
}

// The squad is placed twice. East overrides the name, position, scale and some fields, while the
// last placement gives only a position, so comparing the two shows what comes from the placement
// and what stays from the template.
TEST_F(SceneLoaderTest, PlacedTemplatesAreCopiesWithTheirOwnIdsPoseAndSetFields) {
    WriteFile("templates/squad.json", R"({ "templates": { "squad": { "id": "leader", "name": "Leader",
        "scale": 2, "components": [ { "type": "Probe", "count": 1, "label": "squad", "peer": "@scout/Probe" },
                                    { "type": "Needy", "needed": 4 } ],
        "children": [ { "id": "scout", "name": "Scout", "position": [0, 0, 1],
                        "components": [ { "type": "Probe", "peer": "@leader/Probe" } ] } ] } } })");
    // The placement's id, east, is how the scene names the root of that copy, as gate does. Inside
    // the copy "@leader" still leads to the same root. The "@camp" inside "set" is looked up among
    // the scene's ids.
    auto scene = WriteFile("scenes/camp.scene.json", R"({ "import": ["../templates/squad.json"], "objects": [
        { "id": "camp", "components": [ { "type": "Probe" } ] },
        { "id": "east", "template": "squad", "name": "East", "position": [5, 0, 0], "scale": 1,
          "set": { "Probe": { "count": 3, "target": "@camp" }, "Needy": { "spare": 7 } } },
        { "id": "gate", "components": [ { "type": "Probe", "peer": "@east/Probe" } ] },
        { "template": "squad", "position": [-5, 0, 0] } ] })");

    std::string error;
    ASSERT_TRUE(game.engine.LoadScene(scene.string(), error)) << error;
    game.Step();

    // Copies are created where the file places them, as if written out there.
    EXPECT_THAT(game.Log().Lines(), ::testing::ElementsAre("create camp", "create East", "create Scout",
                                                           "create gate", "create Leader", "create Scout"));
    SceneObject& east = game.Find("East");
    // This placement gives no name, so its root keeps the template's, Leader.
    SceneObject& west = game.Find("Leader");
    SceneObject& eastScout = east.Transform().Children()[0]->Object();
    SceneObject& westScout = west.Transform().Children()[0]->Object();
    EXPECT_EQ(game.Get<Probe>("gate").peer.Get(), east.GetComponent<Probe>());
    // References stay within their own copy. Fields that "set" does not mention keep the
    // template's values, even on East, where other fields of the same components were changed.
    for (auto [leader, scout] : {std::pair{&east, &eastScout}, std::pair{&west, &westScout}}) {
        EXPECT_EQ(leader->GetComponent<Probe>()->peer.Get(), scout->GetComponent<Probe>());
        EXPECT_EQ(scout->GetComponent<Probe>()->peer.Get(), leader->GetComponent<Probe>());
        EXPECT_EQ(leader->GetComponent<Probe>()->label, "squad");
        EXPECT_EQ(leader->GetComponent<Needy>()->needed, 4);
    }
    EXPECT_EQ(east.GetComponent<Probe>()->count, 3);
    EXPECT_EQ(east.GetComponent<Probe>()->target.Get(), &game.Find("camp"));
    EXPECT_EQ(east.GetComponent<Needy>()->spare, 7);
    EXPECT_EQ(west.GetComponent<Probe>()->count, 1);
    EXPECT_FALSE(west.GetComponent<Probe>()->target);
    EXPECT_EQ(west.GetComponent<Needy>()->spare, 0);
    // East's scale of 1 replaces the template's 2, so its scout sits at z = 1 * 1 = 1. The other
    // copy keeps the 2, and the same offset gives z = 2.
    EXPECT_NEAR(Distance(eastScout.Transform().Position(), {5, 0, 1}), 0, 1e-4f);
    EXPECT_NEAR(Distance(westScout.Transform().Position(), {-5, 0, 2}), 0, 1e-4f);
}

// A scene tunes a shared template by placing it as the root of a template of its own; the
// tuned copy keeps the inner template's references among its own parts.
TEST_F(SceneLoaderTest, ATemplateThatPlacesATemplateCopiesThroughBoth) {
    WriteFile("templates/squad.json", R"({ "templates": { "squad": { "id": "leader", "name": "Leader",
        "components": [ { "type": "Probe", "count": 1, "label": "squad", "peer": "@scout/Probe" } ],
        "children": [ { "id": "scout", "name": "Scout", "components": [ { "type": "Probe", "peer": "@leader/Probe" } ] } ] } } })");
    // Values are layered from the inside out: count is 1 in squad, 5 in veterans and 9 where the
    // scene places it. The label is last set by veterans, so both copies carry that one.
    auto scene = WriteFile("scenes/camp.scene.json", R"({ "import": ["../templates/squad.json"],
        "templates": { "veterans": { "template": "squad", "name": "Veterans",
                                     "set": { "Probe": { "count": 5, "label": "veterans", "target": "@camp" } } } },
        "objects": [
          { "id": "camp", "components": [ { "type": "Probe", "spawn": "veterans" } ] },
          { "template": "veterans", "name": "Placed", "set": { "Probe": { "count": 9 } } } ] })");

    std::string error;
    ASSERT_TRUE(game.engine.LoadScene(scene.string(), error)) << error;
    // The template is copied once by this call and once by the placement in the file, and the loop
    // below holds both results to the same expectations.
    SceneObject* copied = game.engine.Instantiate(game.Get<Probe>("camp").spawn, {}, Quat::Identity());
    ASSERT_TRUE(copied);
    struct Expected {
        SceneObject* copy;
        const char* name;
        int count;
    };
    for (auto [copy, name, count] :
         {Expected{&game.Find("Placed"), "Placed", 9}, Expected{copied, "Veterans", 5}}) {
        // Both passes run the same checks, so the name tells which copy a failure belongs to.
        SCOPED_TRACE(name);
        EXPECT_EQ(copy->Name(), name);
        Probe* leader = copy->GetComponent<Probe>();
        Probe* scout = copy->Transform().Children()[0]->Object().GetComponent<Probe>();
        // These references were written in squad, one template further in, and still have to meet
        // inside this one copy.
        EXPECT_EQ(leader->peer.Get(), scout);
        EXPECT_EQ(scout->peer.Get(), leader);
        EXPECT_EQ(leader->count, count);
        EXPECT_EQ(leader->label, "veterans");
        EXPECT_EQ(leader->target.Get(), &game.Find("camp"));
    }
}

// One file that must be refused. The what text labels the row in a failure, pointer is the path
// expected right after the file name, with "/" for the document as a whole, and problem is a piece
// of the message. The json member is a std::string because some rows are put together at run time.
struct BadFile {
    const char* what;
    std::string json;
    const char* pointer;
    const char* problem;
};

// Nested(3) gives [[[]]]. At a depth of 200000 the result is still valid JSON, but code that
// recurses once per level could run out of stack on it, and the error has to shorten the value to
// stay readable.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Templates t0 .. t<levels> where each places the next twice: 2^levels objects from a few lines.
std::string Doubling(int levels) {
    std::string templates;
    // With levels at 2 this writes t0 holding two t1 and t1 holding two t2, which makes 1 + 2 + 4
    // = 7 objects in all.
    for (int i = 0; i < levels; ++i) {
        std::string next = "\"t" + std::to_string(i + 1) + "\"";
        templates += "\"t" + std::to_string(i) + "\": { \"children\": [ { \"template\": " + next +
                     " }, { \"template\": " + next + " } ] }, ";
    }
    // The empty last template ends the doubling. It also follows the comma that the loop leaves
    // behind, which JSON would not allow before the closing brace.
    return R"({ "objects": [ { "template": "t0" } ], "templates": { )" + templates + "\"t" +
           std::to_string(levels) + "\": {} } }";
}

// The rows run one after another against an engine that already holds a good scene, so anything a
// refused load left behind would show in the checks that follow it.
TEST_F(SceneLoaderTest, RefusesABadFileWholeAndSaysWhereAndWhy) {
    // In the parent cycle, a hangs under c, c is nested in b, and b names a, so the circle mixes
    // both ways of giving a parent. Doubling(40) passes the limit at t16, where 1 + 2 + 4 up to
    // 65536 makes 131071 objects. The full tree would hold about 2.2 trillion, so the limit has to
    // act before the objects are built.
    const BadFile rows[] = {
        {"not JSON", R"({ "objects": [ )", "/", "not valid JSON"},
        {"number beyond a double", R"({ "objects": [ { "position": [1e999, 0, 0] } ] })", "/",
         "not valid JSON: number overflow"},
        {"deeply nested value", R"({ "objects": [ { "position": )" + Nested(200000) + "} ] }",
         "/objects/0/position", "expected [x, y, z], got [[[[[...]]]]]"},
        {"not an object", R"([1, 2])", "/", "expected an object, got [1,2]"},
        {"unknown component type",
         R"({ "objects": [ { "components": [ { "type": "Probe" }, { "type": "Nope" } ] } ] })",
         "/objects/0/components/1/type", "unknown component type \"Nope\""},
        {"unknown field", R"({ "objects": [ { "components": [ { "type": "Probe", "sped": 1 } ] } ] })",
         "/objects/0/components/0/sped", "unknown field of Probe"},
        {"unknown object key", R"({ "objects": [ { "postion": [0, 0, 0] } ] })", "/objects/0/postion",
         "unknown field of a scene object"},
        {"wrong type",
         R"({ "objects": [ {}, {}, { "components": [ { "type": "Probe", "speed": "fast" } ] } ] })",
         "/objects/2/components/0/speed", "expected a number, got \"fast\""},
        {"wrong type in a list",
         R"({ "objects": [ { "components": [ { "type": "Probe", "points": [[1, 2, 3], [1, 2]] } ] } ] })",
         "/objects/0/components/0/points/1", "expected [x, y, z], got [1,2]"},
        {"not one of the choices",
         R"({ "objects": [ { "components": [ { "type": "Probe", "mode": "run" } ] } ] })",
         "/objects/0/components/0/mode", "expected one of \"idle\", \"patrol\", got \"run\""},
        {"not one of the choices kept as an enum",
         R"({ "objects": [ { "components": [ { "type": "Probe", "pace": "canter" } ] } ] })",
         "/objects/0/components/0/pace", "expected one of \"walk\", \"trot\", \"gallop\", got \"canter\""},
        {"missing required value",
         R"({ "objects": [ { "children": [ { "components": [ { "type": "Needy" } ] } ] } ] })",
         "/objects/0/children/0/components/0/needed", "missing required value"},
        {"dangling reference",
         R"({ "objects": [ { "components": [ { "type": "Probe", "peer": "@ghost/Probe" } ] } ] })",
         "/objects/0/components/0/peer", "no object with id \"ghost\""},
        {"reference to a missing component",
         R"({ "objects": [ { "id": "a", "components": [ { "type": "Probe", "peers": ["@a", "@b"] } ] }, { "id": "b" } ] })",
         "/objects/0/components/0/peers/1", "object \"b\" has no Probe component"},
        {"reference of the wrong type",
         R"({ "objects": [ { "id": "a", "components": [ { "type": "Needy", "needed": 1 }, { "type": "Probe", "peer": "@a/Needy" } ] } ] })",
         "/objects/0/components/1/peer", "\"@a/Needy\" is a Needy, expected a Probe"},
        {"template reference to nothing",
         R"({ "objects": [ { "components": [ { "type": "Probe", "spawn": "nope" } ] } ] })",
         "/objects/0/components/0/spawn", "no template named \"nope\""},
        {"template id seen from the scene",
         R"({ "objects": [ { "components": [ { "type": "Probe", "target": "@inner" } ] } ], "templates": { "t": { "id": "inner" } } })",
         "/objects/0/components/0/target", "no object with id \"inner\""},
        {"duplicate id", R"({ "objects": [ { "id": "a" }, { "id": "b", "children": [ { "id": "a" } ] } ] })",
         "/objects/1/children/0/id", "duplicate id \"a\" (first used at /objects/0)"},
        {"parent cycle",
         R"({ "objects": [ { "id": "a", "parent": "@c" }, { "id": "b", "parent": "@a", "children": [ { "id": "c" } ] } ] })",
         "/objects/0/parent", "parent cycle"},
        {"dangling parent", R"({ "objects": [ { "id": "a", "parent": "@nobody" } ] })", "/objects/0/parent",
         "no object with id \"nobody\""},
        {"missing import", R"({ "import": ["no/such/file.json"] })", "/import/0",
         "\"no/such/file.json\": cannot read the file (no such file)"},
        {"import of a folder", R"({ "import": ["/tmp"] })", "/import/0",
         "\"/tmp\": cannot read the file (it is a folder)"},
        {"import of an endless file", R"({ "import": ["/dev/zero"] })", "/import/0",
         "\"/dev/zero\": cannot read the file (it is a device)"},
        {"placing an unknown template", R"({ "objects": [ {}, { "template": "nope" } ] })",
         "/objects/1/template", "no template named \"nope\""},
        {"placement with its own components",
         R"({ "objects": [ { "template": "t", "components": [] } ], "templates": { "t": {} } })",
         "/objects/0/components", "a template placement takes no \"components\""},
        {"set on a component the copy's root lacks",
         R"({ "objects": [ { "template": "t", "set": { "Needy": { "needed": 1 } } } ],
             "templates": { "t": { "components": [ { "type": "Probe" } ] } } })",
         "/objects/0/set/Needy", "the root of template \"t\" has no Needy component"},
        {"unknown field in set",
         R"({ "objects": [ { "template": "t", "set": { "Probe": { "sped": 1 } } } ],
             "templates": { "t": { "components": [ { "type": "Probe" } ] } } })",
         "/objects/0/set/Probe/sped", "unknown field of Probe"},
        {"wrong type in set",
         R"({ "objects": [ { "template": "t", "set": { "Probe": { "speed": "fast" } } } ],
             "templates": { "t": { "components": [ { "type": "Probe" } ] } } })",
         "/objects/0/set/Probe/speed", "expected a number, got \"fast\""},
        {"dangling reference in set",
         R"({ "objects": [ { "template": "t", "set": { "Probe": { "peer": "@ghost/Probe" } } } ],
             "templates": { "t": { "components": [ { "type": "Probe" } ] } } })",
         "/objects/0/set/Probe/peer", "no object with id \"ghost\""},
        {"template id seen from set",
         R"({ "objects": [ { "template": "t", "set": { "Probe": { "target": "@inner" } } } ],
             "templates": { "t": { "components": [ { "type": "Probe" } ], "children": [ { "id": "inner" } ] } } })",
         "/objects/0/set/Probe/target", "no object with id \"inner\""},
        {"template placed inside itself",
         R"({ "templates": { "t": { "children": [ { "template": "t" } ] } } })",
         "/templates/t/children/0/template", "template \"t\" is placed inside itself: t -> t"},
        {"templates placed inside each other",
         R"({ "objects": [ { "template": "a" } ],
             "templates": { "a": { "children": [ { "template": "b" } ] }, "b": { "template": "a" } } })",
         "/templates/b/template", "template \"a\" is placed inside itself: a -> b -> a"},
        {"templates multiplying beyond memory", Doubling(40), "/",
         "more than 100000 objects, counting every copy of a placed template"},
    };

    // This is the scene that a refused load must leave alone. The keeper's spawn names a template,
    // so the loop can also tell whether the old templates are still there.
    game.Load(R"({ "objects": [ { "id": "keeper", "components": [ { "type": "Probe", "spawn": "old" } ] } ],
                   "templates": { "old": {} } })");
    // Taken before the loop, so that components added or dropped by a refused load show up as a
    // different count.
    const std::size_t components = game.engine.Components().size();
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.what);
        std::string error = game.LoadError(row.json, "bad.scene.json");
        // Matching from the start fixes both the file name and the whole path. The colon after the
        // pointer keeps a longer path, such as /objects/0/parent, from passing for /objects/0.
        EXPECT_THAT(error, StartsWith(std::string("bad.scene.json: ") + row.pointer + ": "));
        EXPECT_THAT(error, HasSubstr(row.problem));
        // The message has to stay on one line, also for text that is not valid JSON.
        EXPECT_EQ(error.find('\n'), std::string::npos);
        // The scene that was there before is untouched.
        ASSERT_EQ(game.engine.Roots().size(), 1u);
        EXPECT_EQ(game.engine.Components().size(), components);
        EXPECT_TRUE(game.Get<Probe>("keeper").spawn);
    }
    // A step after the refusals runs the scene that was kept.
    game.Step();
}

}  // namespace

}  // namespace th
