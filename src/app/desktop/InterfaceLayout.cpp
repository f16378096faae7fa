#include "app/desktop/InterfaceLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

void CollectWidgets(const Canvas& canvas, CanvasPlacement at, const Rect& screen, const ScreenTransform& turn,
                    std::vector<UiElement>& out) {
    const CanvasPass pass{canvas, at, screen, out};
    pass.Collect(canvas.Object(), {turn, 1, Place(canvas.ReferenceRect(), at)}, true);
}

struct WorldCanvas {
    const Canvas* canvas;
    CanvasPlacement at;
    float depth;
    ScreenTransform turn;  // about the canvas's centre: an edge arrow facing what it points at
};

float ClampedInto(float value, float low, float high) {
    return high < low ? (low + high) * 0.5f : Clamp(value, low, high);
}

// A canvas pointing from the edge of `inside` at a point out of view: on the line from the
// centre of the camera's picture towards the point, as far out as the canvas stays whole, and
// turned so its top faces the point. Sized by the point's distance from the camera.
bool PlaceOnEdge(const Canvas& canvas, const CameraView& camera, Vec2 screenSize, const Rect& inside,
                 WorldCanvas& out) {
    const Vec3 offset = canvas.WorldPosition() - camera.position;
    // On the screen a point lies this way from the centre, whether in front of the camera or
    // behind it (screen y points down).
    Vec2 way{Dot(offset, camera.right), -Dot(offset, camera.up)};
    const float length = std::hypot(way.x, way.y);
    const float scale = canvas.WorldScale() * camera.PixelsPerUnit(offset.Length(), screenSize.y);
    if (!(length > 1e-6f) || !(scale > 0)) {
        return false;
    }
    way = {way.x / length, way.y / length};
    const Vec2 half{canvas.ReferenceResolution().x * 0.5f * scale,
                    canvas.ReferenceResolution().y * 0.5f * scale};
    const Vec2 from{screenSize.x * 0.5f, screenSize.y * 0.5f};
    const Vec2 low{inside.min.x + half.x, inside.min.y + half.y};
    const Vec2 high{inside.max.x - half.x, inside.max.y - half.y};
    float reach = std::numeric_limits<float>::max();
    if (way.x != 0) {
        reach = std::min(reach, ((way.x > 0 ? high.x : low.x) - from.x) / way.x);
    }
    if (way.y != 0) {
        reach = std::min(reach, ((way.y > 0 ? high.y : low.y) - from.y) / way.y);
    }
    const Vec2 centre{ClampedInto(from.x + way.x * std::max(reach, 0.0f), low.x, high.x),
                      ClampedInto(from.y + way.y * std::max(reach, 0.0f), low.y, high.y)};
    out = {&canvas,
           {{centre.x - half.x, centre.y - half.y}, scale},
           offset.Length(),
           ScreenTransform::About(centre, std::atan2(-way.x, -way.y), {1, 1})};
    return true;
}

// A world canvas is centred on its projected point and scaled by its distance; what its
// screen edge setting asks for then moves it (see Canvas). `inside` is the screen above the
// banner.
bool PlaceWorldCanvas(const Canvas& canvas, const CameraView& camera, Vec2 screenSize, const Rect& inside,
                      WorldCanvas& out) {
    Vec2 centre;
    float depth = 0;
    const bool inFront =
        camera.Project(canvas.WorldPosition(), screenSize.x, screenSize.y, centre.x, centre.y, depth);
    const bool onScreen = inFront && inside.Contains(centre);
    if (canvas.ScreenEdge() == Canvas::Edge::PointFromEdge) {
        return !onScreen && PlaceOnEdge(canvas, camera, screenSize, inside, out);
    }
    if (!inFront) {
        return false;
    }
    const float scale = canvas.WorldScale() * camera.PixelsPerUnit(depth, screenSize.y);
    if (!(scale > 0)) {
        return false;
    }
    const Vec2 size{canvas.ReferenceResolution().x * scale, canvas.ReferenceResolution().y * scale};
    Vec2 origin{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f};
    const bool overlaps = origin.x < inside.max.x && origin.x + size.x > inside.min.x &&
                          origin.y < inside.max.y && origin.y + size.y > inside.min.y;
    if (canvas.ScreenEdge() == Canvas::Edge::KeepInside && overlaps) {
        origin = {ClampedInto(origin.x, inside.min.x, inside.max.x - size.x),
                  ClampedInto(origin.y, inside.min.y, inside.max.y - size.y)};
    }
    out = {&canvas, {origin, scale}, depth, {}};
    return true;
}

}  // namespace

std::vector<UiElement> LayOutInterface(Engine& engine, const CameraView& camera) {
    const Vec2 screenSize{engine.Screen().width, engine.Screen().height};
    const Rect screen{{0, 0}, screenSize};
    const Rect aboveBanner{{0, 0}, {screenSize.x, engine.Screen().InterfaceHeight()}};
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
        } else if (PlaceWorldCanvas(*canvas, camera, screenSize, aboveBanner, placed)) {
            world.push_back(placed);
        }
    }
    std::stable_sort(world.begin(), world.end(),
                     [](const WorldCanvas& a, const WorldCanvas& b) { return a.depth > b.depth; });
    std::stable_sort(onScreen.begin(), onScreen.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });

    std::vector<UiElement> elements;
    for (const WorldCanvas& placed : world) {
        CollectWidgets(*placed.canvas, placed.at, screen, placed.turn, elements);
    }
    for (const Canvas* canvas : onScreen) {
        CollectWidgets(*canvas, {{0, 0}, canvas->ScaleFactor()}, screen, {}, elements);
    }
    return elements;
}

}  // namespace th
