/*
 * Gathers what the player sees of the interface into the state dump. ReportInterface adds the
 * buttons, the tutorial quest and the display texts, leaving out a part with nothing behind it.
 * For the buttons, the open popups and the overlay are walked into one list of pointers, which is
 * turned into names at the end.
 */
#include "game/ui/InterfaceReport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/MoneyViewer.h"
#include "game/ui/Popup.h"
#include "game/ui/TutorModule.h"
#include "game/ui/UIController.h"
#include "game/ui/WaveCounter.h"
#include "game/ui/WoodCounter.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Report.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace th {
namespace {

// The index can still hold components whose object is waiting for removal, so those are passed
// over; null means that no live one exists.
template <class T>
T* FirstLive(World& world) {
    for (T* component : world.Index().All<T>()) {
        if (!component->Object().IsRemovalPending()) {
            return component;
        }
    }
    return nullptr;
}

// Visits the object before its children, depth first. The list is shared by all the walks, so a
// button reached twice, say through a popup nested in another, is added once.
void CollectPressable(const SceneObject& object, std::vector<const Button*>& out) {
    for (const auto& component : object.Components()) {
        const auto* button = dynamic_cast<const Button*>(component.get());
        if (button && button->IsInteractable() && button->IsShown() &&
            std::find(out.begin(), out.end(), button) == out.end()) {
            out.push_back(button);
        }
    }
    for (const th::Transform* child : object.Transform().Children()) {
        CollectPressable(child->Object(), out);
    }
}

Report PressableButtons(World& world) {
    std::vector<const Button*> buttons;
    for (const Popup* popup : world.Index().All<Popup>()) {
        if (popup->IsOpen() && !popup->Object().IsRemovalPending()) {
            CollectPressable(popup->Object(), buttons);
        }
    }
    const UIController* ui = FirstLive<UIController>(world);
    // Without an interface controller, or without an overlay, only the popups' buttons are listed.
    if (SceneObject* overlay = ui ? ui->GetOverlay() : nullptr) {
        CollectPressable(*overlay, buttons);
    }
    // Duplicates were dropped by pointer, not by name, so two buttons whose objects share a name
    // both appear.
    Report names = Report::Array();
    for (const Button* button : buttons) {
        names.Push(button->Object().Name());
    }
    return names;
}

void ReportLabel(Report& hud, const char* key, const Ref<Text>& label) {
    // A missing label leaves its key out instead of reporting an empty text.
    if (label) {
        hud[key] = label->Value();
    }
}

}  // namespace

void ReportInterface(World& world, Report& out) {
    // Closed popups count here too, so a scene whose popups are all closed reports an empty
    // "buttons" array rather than no key.
    if (!world.Index().All<Popup>().empty() || FirstLive<UIController>(world)) {
        out["buttons"] = PressableButtons(world);
    }
    if (const TutorModule* tutor = FirstLive<TutorModule>(world)) {
        out["tutorialQuest"] = tutor->GetCurrentQuestNumber();
    }
    Report hud = Report::Object();
    if (const WaveCounter* wave = FirstLive<WaveCounter>(world)) {
        ReportLabel(hud, "wave", wave->WaveNumberText());
        ReportLabel(hud, "countdown", wave->TimerText());
    }
    if (const WoodCounter* wood = FirstLive<WoodCounter>(world)) {
        ReportLabel(hud, "wood", wood->Label());
    }
    if (const MoneyViewer* gold = FirstLive<MoneyViewer>(world)) {
        ReportLabel(hud, "gold", gold->Label());
    }
    // The texts are gathered aside first, so "hud" is added only when at least one label was
    // found.
    if (!hud.AsObject()->empty()) {
        out["hud"] = std::move(hud);
    }
}

}  // namespace th
