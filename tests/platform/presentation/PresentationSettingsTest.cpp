/*
 * Feeds small JSON scenes to a TestEngine and checks how the presentation components turn their
 * settings into state. Each test loads a scene, fetches components by object name, then steps
 * frames, toggles objects or reads the load error. The engine is a local of the test or of one
 * loop pass, so the environment and the list of cameras do not carry over. Ids, as in
 * "@rain/ParticleEffect", link objects inside the JSON, while Get and Find are given the name.
 */
#include <gtest/gtest.h>

#include "platform/core/Fields.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/MeshView.h"
#include "platform/presentation/Outline.h"
#include "platform/presentation/ParticleEffect.h"
#include "platform/presentation/SkyMaterial.h"
#include "platform/presentation/Trail.h"
#include "support/TestEngine.h"

namespace th {
namespace {

TEST(PresentationSettings, EveryComponentReadsItsSceneSettings) {
    TestEngine t;
    t.Load(R"({"objects": [
        {"name": "Rock", "components": [{"type": "MeshView", "shape": "capsule", "color": "#336699", "size": [1, 2, 3]}]},
        {"name": "Axe", "components": [{"type": "Trail", "startWidth": 0.7}, {"type": "Outline", "enabled": false}]},
        {"name": "Rain", "components": [{"type": "ParticleEffect", "preset": "rain", "duration": 0}]},
        {"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 40}]},
        {"name": "Storm", "components": [{"type": "SkyMaterial", "name": "storm", "top": "#202830", "horizon": "#506070"}]}]})");

    const MeshView& rock = t.Get<MeshView>("Rock");
    EXPECT_EQ(rock.Shape(), MeshShape::Capsule);
    // Two hex digits make one channel: 0x33 is 51, and 51 / 255 = 0.2; likewise 0x66 gives 0.4 and
    // 0x99 gives 0.6. Six digits carry no alpha, so it must come out as 1.
    EXPECT_EQ(rock.MeshColor(), (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(rock.Size(), (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(t.Get<Trail>("Axe").StartWidth(), 0.7f);
    EXPECT_FALSE(t.Get<Outline>("Axe").IsEnabled());
    EXPECT_EQ(t.Get<ParticleEffect>("Rain").Preset(), "rain");
    // Eye sets no isMain, so this also holds the default: a camera counts as main unless told
    // otherwise.
    EXPECT_EQ(Camera::Main(t.engine), &t.Get<Camera>("Eye"));

    t.Get<SkyMaterial>("Storm").Apply();
    EXPECT_EQ(t.engine.Environment().skyName, "storm");
    EXPECT_EQ(t.engine.Environment().skyHorizon, (Color{0x50 / 255.0f, 0x60 / 255.0f, 0x70 / 255.0f, 1}));
}

// Stops every effect on its first frame, as the storm does between waves.
class EffectStopper : public Component {
public:
    void Describe(Fields& f) override { f("effect", _effect); }
    // Uses the reference without a check, so a scene with this component has to set "effect".
    void OnFirstFrame() override { _effect->Stop(); }
    Ref<ParticleEffect> _effect;
};

TEST(PresentationSettings, AnEffectThatPlaysByItselfStartsBeforeAnyFirstFrameAndOnEachEnable) {
    // Both creation orders are needed: if the effect began playing in its own first-frame step, a
    // stopper created earlier would stop it too soon and the rain would go on.
    for (bool stopperFirst : {true, false}) {
        SCOPED_TRACE(stopperFirst ? "stopper created first" : "effect created first");
        TestEngine t;
        t.engine.ComponentTypes().Register<EffectStopper>("EffectStopper");
        std::string effect = R"({"id": "rain", "name": "Rain", "components": [
            {"type": "ParticleEffect", "preset": "rain", "duration": 0, "playOnStart": true}]})";
        std::string stopper =
            R"({"name": "Storm", "components": [{"type": "EffectStopper", "effect": "@rain/ParticleEffect"}]})";
        t.Load(R"({"objects": [)" + (stopperFirst ? stopper + "," + effect : effect + "," + stopper) + "]}");
        ParticleEffect& rain = t.Get<ParticleEffect>("Rain");
        EXPECT_TRUE(rain.IsPlaying()) << "playing from creation";
        t.Step(3);
        // With a duration of 0 the rain does not run out, so it must be the stopper that ended it.
        EXPECT_FALSE(rain.IsPlaying());
        t.Find("Rain").SetActive(false);
        t.Find("Rain").SetActive(true);
        // Checked without a step in between: enabling the object again restarts the effect at
        // once, although it had been stopped by hand.
        EXPECT_TRUE(rain.IsPlaying());
    }
}

// The main camera is looked up without a scan: cameras list themselves in creation order.
TEST(PresentationSettings, MainCameraFollowsCamerasAddedSwitchedOffAndRemoved) {
    TestEngine t;
    t.Load(R"({"objects": [
        {"name": "Spare", "components": [{"type": "Camera", "isMain": false}]},
        {"name": "Eye", "components": [{"type": "Camera"}]}]})");
    EXPECT_EQ(Camera::Main(t.engine), &t.Get<Camera>("Eye"));
    // Added from code with no settings, so it is a main camera by default; it is listed after Eye
    // and takes over once Eye is off.
    Camera& late = t.engine.CreateObject("Late").AddComponent<Camera>();
    t.Find("Eye").SetActive(false);
    EXPECT_EQ(Camera::Main(t.engine), &late);
    t.engine.Destroy(late.Object());
    // The step lets the removal finish before the lookup; `late` must not be used after this.
    t.Step();
    // Spare is not main and Eye is inactive, so the answer is null, not some fallback camera.
    EXPECT_EQ(Camera::Main(t.engine), nullptr);
    t.Find("Eye").SetActive(true);
    EXPECT_EQ(Camera::Main(t.engine), &t.Get<Camera>("Eye"));
}

TEST(PresentationSettings, UnknownShapeOrPresetIsRefusedByName) {
    TestEngine t;
    EXPECT_NE(
        t.LoadError(
             R"({"objects": [{"name": "A", "components": [{"type": "MeshView", "shape": "pyramid"}]}]})")
            .find("shape"),
        std::string::npos);
    EXPECT_NE(
        t.LoadError(
             R"({"objects": [{"name": "A", "components": [{"type": "ParticleEffect", "preset": "fire"}]}]})")
            .find("preset"),
        std::string::npos);
}

// The renderer poses every mesh of every character each frame: the names the scene gives parts
// and rigs are turned into enums once, at creation (template copies included), and a name the
// rig does not know is refused rather than silently drawn unposed.
TEST(PresentationSettings, BodyPartAndRigNamesAreResolvedOnceAndUnknownOnesRefused) {
    struct Case {
        const char* name;
        BodyPart part;
    };
    // An empty name is a valid way to say no part and maps to None, unlike an unknown name such as
    // "wing", which fails the load below.
    const Case cases[] = {{"body", BodyPart::Body},  {"head", BodyPart::Head},  {"arm.l", BodyPart::ArmL},
                          {"arm.r", BodyPart::ArmR}, {"leg.l", BodyPart::LegL}, {"leg.r", BodyPart::LegR},
                          {"tool", BodyPart::Tool},  {"", BodyPart::None}};
    for (const Case& c : cases) {
        TestEngine t;
        t.Load(std::string(R"({"templates": {"limb": {"name": "Limb", "components": [
                {"type": "MeshView", "part": ")") +
               c.name + R"("}]}},
            "objects": [{"name": "Copy", "template": "limb"},
                        {"name": "Rigless", "components": [{"type": "Animator", "rig": "none"}]},
                        {"name": "Hero", "components": [{"type": "Animator"}]}]})");
        EXPECT_EQ(t.Get<MeshView>("Copy").Part(), c.part) << c.name;
        EXPECT_EQ(t.Get<Animator>("Rigless").Rig(), AnimatorRig::None);
        // Hero gives no rig, so Character is the default; "none" has to be asked for.
        EXPECT_EQ(t.Get<Animator>("Hero").Rig(), AnimatorRig::Character);
    }

    TestEngine t;
    const std::string error =
        t.LoadError(R"({"objects": [{"name": "A", "components": [{"type": "MeshView", "part": "wing"}]}]})");
    EXPECT_NE(error.find("/objects/0/components/0/part"), std::string::npos) << error;
    EXPECT_NE(error.find("\"wing\""), std::string::npos) << error;
}

// A burst plays for its duration and stops by itself; a duration of 0 plays until stopped.
TEST(PresentationSettings, ParticleEffectStopsAfterItsDurationOrWhenStopped) {
    TestEngine t;
    t.Load(R"({"objects": [
        {"name": "Hit", "components": [{"type": "ParticleEffect", "preset": "hit", "duration": 0.5}]},
        {"name": "Rain", "components": [{"type": "ParticleEffect", "preset": "rain", "duration": 0}]}]})");
    ParticleEffect& hit = t.Get<ParticleEffect>("Hit");
    ParticleEffect& rain = t.Get<ParticleEffect>("Rain");
    hit.Play();
    rain.Play();
    // Steps of 1/64 s are exact in binary, so no rounding builds up: 29 steps are 0.453125 s,
    // short of 0.5, and 3 more make exactly 0.5.
    t.Step(29, 1.0f / 64);
    EXPECT_TRUE(hit.IsPlaying());
    t.Step(3, 1.0f / 64);
    EXPECT_FALSE(hit.IsPlaying());
    // Brings the rain to 632 / 64 = 9.875 s of play.
    t.Step(600, 1.0f / 64);
    EXPECT_TRUE(rain.IsPlaying());
    rain.Stop();
    EXPECT_FALSE(rain.IsPlaying());
}

}  // namespace
}  // namespace th
