#include "app/desktop/InterfaceLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/desktop/CameraView.h"
#include "app/desktop/ExactType.h"
#include "platform/engine/Engine.h"
#include "platform/presentation/PoseTransition.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace th {
namespace {

// Maps a canvas's reference pixels to engine screen pixels.
struct CanvasPlacement {
    Vec2 origin;  // screen position of reference (0, 0)
    float scale;
};

// Exact type tests: the widget classes are final, and this runs over the interface every frame.
std::optional<UiElementKind> KindOf(const Component& component) {
    const std::type_info& type = typeid(component);
    if (IsExactly<Image>(type)) {
        return UiElementKind::Image;
    }
    if (IsExactly<Slider>(type)) {
        return UiElementKind::Slider;
    }
    if (IsExactly<Button>(type)) {
        return UiElementKind::Button;
    }
    if (IsExactly<Text>(type)) {
        return UiElementKind::Text;
    }
    if (IsExactly<Joystick>(type)) {
        return UiElementKind::Joystick;
    }
    return std::nullopt;
}

Rect Place(Rect layout, CanvasPlacement at) {
    return {{at.origin.x + layout.min.x * at.scale, at.origin.y + layout.min.y * at.scale},
            {at.origin.x + layout.max.x * at.scale, at.origin.y + layout.max.y * at.scale}};
}

Vec2 Centre(const Rect& r) {
    return {(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f};
}

// The object's own scale and turn about `pivot`: where its local x axis points in the x-y plane
// gives the turn about z, anticlockwise for a positive angle as scene y points up.
ScreenTransform OwnTransform(const SceneObject& object, Vec2 pivot) {
    const th::Transform& t = object.Transform();
    const Vec3 axis = t.LocalRotation() * Vec3::Right();
    const Vec3 scale = t.LocalScale();
    return ScreenTransform::About(pivot, std::atan2(axis.y, axis.x), {scale.x, scale.y});
}

// What an object hands down to the objects below it.
struct Inherited {
    ScreenTransform transform;
    float alpha = 1;
    Rect rect;  // where its children lay out, engine screen pixels
};

struct CanvasPass {
    const Canvas& canvas;
    CanvasPlacement at;
    Rect screen;
    std::vector<UiElement>& out;

    Rect RectOf(const Widget& widget, UiElementKind kind) const {
        const bool backdrop = kind == UiElementKind::Image && !canvas.IsWorldSpace() &&
                              IsBackdrop(widget.Size(), canvas.ReferenceResolution());
        return backdrop ? screen : Place(widget.LayoutRect(), at);
    }

    // `isCanvas`: the canvas's own object, which is laid out but never turned or scaled.
    void Collect(const SceneObject& object, const Inherited& from, bool isCanvas) const {
        if (!object.IsActiveInHierarchy()) {
            return;
        }
        Inherited here = from;
        if (const PoseTransition* transition = object.GetComponent<PoseTransition>()) {
            here.alpha *= transition->Alpha();
        }
        if (here.alpha <= 0) {
            return;  // faded out with everything below it
        }
        // The first widget on the object places it, as it places the object's children.
        const Widget* lead = nullptr;
        std::optional<UiElementKind> leadKind;
        for (const auto& component : object.Components()) {
            if ((leadKind = KindOf(*component))) {
                lead = static_cast<const Widget*>(component.get());
                break;
            }
        }
        Vec2 pivot = Centre(here.rect);
        if (lead) {
            here.rect = RectOf(*lead, *leadKind);
            const Vec2 size = here.rect.Size();
            pivot = {here.rect.min.x + lead->Pivot().x * size.x, here.rect.min.y + lead->Pivot().y * size.y};
            if (lead->IsPlacedInScreenPixels()) {
                here.transform = {};
            }
        }
        if (!isCanvas) {
            here.transform = here.transform * OwnTransform(object, pivot);
        }
        for (const auto& component : object.Components()) {
            if (const std::optional<UiElementKind> kind = KindOf(*component)) {
                auto* widget = static_cast<Widget*>(component.get());
                out.push_back({*kind, widget, RectOf(*widget, *kind), at.scale, here.transform, here.alpha});
            }
        }
        for (const th::Transform* child : object.Transform().Children()) {
            // A canvas inside a canvas lays out and draws its own widgets.
            if (!child->Object().GetComponent<Canvas>()) {
                Collect(child->Object(), here, false);
            }
        }
    }
};

void CollectWidgets(const Canvas& canvas, CanvasPlacement at, const Rect& screen,
                    std::vector<UiElement>& out) {
    const CanvasPass pass{canvas, at, screen, out};
    pass.Collect(canvas.Object(), {{}, 1, Place(canvas.ReferenceRect(), at)}, true);
}

struct WorldCanvas {
    const Canvas* canvas;
    CanvasPlacement at;
    float depth;
};

// A world canvas is centred on its projected anchor point and scaled by its distance.
bool PlaceWorldCanvas(const Canvas& canvas, const CameraView& camera, Vec2 screenSize, WorldCanvas& out) {
    Vec2 centre;
    float depth = 0;
    if (!camera.Project(canvas.WorldPosition(), screenSize.x, screenSize.y, centre.x, centre.y, depth)) {
        return false;
    }
    const float scale = canvas.WorldScale() * camera.PixelsPerUnit(depth, screenSize.y);
    if (!(scale > 0)) {
        return false;
    }
    const Vec2 half{canvas.ReferenceResolution().x * 0.5f, canvas.ReferenceResolution().y * 0.5f};
    out = {&canvas, {{centre.x - half.x * scale, centre.y - half.y * scale}, scale}, depth};
    return true;
}

}  // namespace

std::vector<UiElement> LayOutInterface(Engine& engine, const CameraView& camera) {
    const Vec2 screenSize{engine.Screen().width, engine.Screen().height};
    const Rect screen{{0, 0}, screenSize};
    std::vector<WorldCanvas> world;
    std::vector<const Canvas*> onScreen;
    for (const Component* component : engine.Components()) {
        // An exact type test: Canvas is final, and this runs over every component each frame.
        if (!IsExactly<Canvas>(typeid(*component)) || !component->Object().IsActiveInHierarchy()) {
            continue;
        }
        const auto* canvas = static_cast<const Canvas*>(component);
        WorldCanvas placed;
        if (!canvas->IsWorldSpace()) {
            onScreen.push_back(canvas);
        } else if (PlaceWorldCanvas(*canvas, camera, screenSize, placed)) {
            world.push_back(placed);
        }
    }
    std::stable_sort(world.begin(), world.end(),
                     [](const WorldCanvas& a, const WorldCanvas& b) { return a.depth > b.depth; });
    std::stable_sort(onScreen.begin(), onScreen.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });

    std::vector<UiElement> elements;
    for (const WorldCanvas& placed : world) {
        CollectWidgets(*placed.canvas, placed.at, screen, elements);
    }
    for (const Canvas* canvas : onScreen) {
        CollectWidgets(*canvas, {{0, 0}, canvas->ScaleFactor()}, screen, elements);
    }
    return elements;
}

}  // namespace th
