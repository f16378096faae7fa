/*
 * Decides whether a press at a screen point belongs to the interface by walking the active
 * screen-space canvases from the lowest sort order to the highest. Each canvas's object tree is
 * visited parent first, and the hits gather in one Under shared by the whole walk. Order matters
 * for buttons, where the last hit wins, but not for panels, where one hit is enough.
 */
#include "platform/ui/PointerCover.h"

#include <algorithm>
#include <vector>

#include "platform/core/ComponentIndex.h"
#include "platform/core/SceneEnvironment.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/presentation/PoseTransition.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace th {
namespace {

// What lies under the point, met in draw order: a later button is drawn over an earlier one.
struct Under {
    bool topButtonPressable = false;
    bool onPanel = false;
};

struct CoverPass {
    const Canvas& canvas;
    Rect screen;
    Vec2 point;
    Under& under;

    void Collect(const SceneObject& object) const {
        if (!object.IsActiveInHierarchy()) {
            return;
        }
        // Returning here skips the children too, so a button inside a faded popup takes no
        // presses.
        if (const PoseTransition* transition = object.GetComponent<PoseTransition>();
            transition && transition->Alpha() <= 0) {
            return;  // faded out with everything below it
        }
        for (const auto& component : object.Components()) {
            if (const auto* button = dynamic_cast<const Button*>(component.get())) {
                if (button->ScreenRect().Contains(point)) {
                    // Assigned, not OR-ed: a dimmed button drawn later cancels a pressable one
                    // beneath it.
                    under.topButtonPressable = button->IsInteractable();
                }
            } else if (const auto* image = dynamic_cast<const Image*>(component.get());
                       image && image->BlocksPointer()) {
                // An image that IsBackdrop accepts for its size counts as covering the whole
                // screen, not just its laid-out rectangle.
                const bool backdrop = IsBackdrop(image->Size(), canvas.ReferenceResolution());
                under.onPanel |= (backdrop ? screen : image->ScreenRect()).Contains(point);
            }
        }
        for (const th::Transform* child : object.Transform().Children()) {
            // A canvas inside a canvas is one of the index's own.
            if (!child->Object().GetComponent<Canvas>()) {
                Collect(child->Object());
            }
        }
    }
};

}  // namespace

bool InterfaceTakesPointerAt(World& world, Vec2 screenPoint) {
    std::vector<const Canvas*> canvases;
    for (const Canvas* canvas : world.Index().All<Canvas>()) {
        if (!canvas->IsWorldSpace() && canvas->Object().IsActiveInHierarchy()) {
            canvases.push_back(canvas);
        }
    }
    // The stable sort keeps canvases of equal sort order in the index's order, so the last button
    // met does not vary between calls.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    const Rect screen{{0, 0}, {world.Screen().width, world.Screen().height}};
    Under under;
    for (const Canvas* canvas : canvases) {
        CoverPass{*canvas, screen, screenPoint, under}.Collect(canvas->Object());
    }
    return under.topButtonPressable || under.onPanel;
}

}  // namespace th
