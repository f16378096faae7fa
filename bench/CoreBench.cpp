#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "support/TestEngine.h"

namespace th {
namespace {

class Tick : public Component {
public:
    void Describe(Fields& f) override {
        f("target", _target);
        f("amount", _amount);
    }
    Sequence WaitAFrame() { co_await Wait::Seconds(0); }
    Ref<Tick> _target;
    int _amount = 0;
};

// A small character-like tree: a root with two children, a cross reference inside the copy.
constexpr const char* kTemplateScene = R"({"objects": [], "templates": {"unit": {
    "id": "root", "name": "Unit", "components": [{"type": "Tick", "target": "@hand/Tick", "amount": 3}],
    "children": [
        {"id": "hand", "name": "Hand", "components": [{"type": "Tick", "amount": 1}]},
        {"id": "body", "name": "Body", "components": [{"type": "MeshView"}]}]}}})";

void CopyAndRemoveTenThousandTemplateCopies(benchmark::State& state) {
    TestEngine t;
    t.engine.ComponentTypes().Register<Tick>("Tick");
    t.Load(kTemplateScene);
    Template unit = t.engine.FindTemplate("unit");
    std::vector<SceneObject*> copies;
    copies.reserve(10000);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            copies.push_back(t.engine.Instantiate(unit, Vec3{float(i % 100), 0, float(i / 100)}, Quat{}));
        }
        for (SceneObject* copy : copies) {
            t.engine.Destroy(*copy);
        }
        copies.clear();
        t.Step();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(CopyAndRemoveTenThousandTemplateCopies)->Unit(benchmark::kMillisecond);

void ThousandSequencesWaitAndResumeInOneFrame(benchmark::State& state) {
    TestEngine t;
    Tick& owner = t.engine.CreateObject("Owner").AddComponent<Tick>();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            owner.StartSequence(owner.WaitAFrame());
        }
        t.Step();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ThousandSequencesWaitAndResumeInOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace th
