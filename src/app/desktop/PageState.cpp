/*
 * Reports the game's state as JSON and presses buttons by name, both limited to the boxes
 * ButtonPresser lists as pressable.
 */
#include "app/desktop/PageState.h"

#include <nlohmann/json.hpp>

#include <sstream>

#include "app/desktop/ButtonPresser.h"
#include "app/headless/StateDump.h"
#include "platform/core/SceneObject.h"

namespace th {

std::string PageStateLine(Engine& engine, const ButtonPresser& buttons, float pixelRatio) {
    std::ostringstream line;
    WriteStateLine(engine, line);
    // Parsed back into an object so the rectangles can join it as one more key; invalid JSON would
    // throw here.
    nlohmann::json state = nlohmann::json::parse(line.str());
    const float toCss = pixelRatio > 0 ? 1 / pixelRatio : 1;
    nlohmann::json rects = nlohmann::json::object();
    for (const ButtonPresser::PressableBox& pressable : buttons.PressableBoxes()) {
        const Rect& box = pressable.box;
        const Vec2 size = box.Size();
        // At a ratio of 2, a box from x 200 to 300 becomes x 100, width 50. A repeated name keeps
        // the last box.
        rects[pressable.button->Object().Name()] = {box.min.x * toCss, box.min.y * toCss, size.x * toCss,
                                                    size.y * toCss};
    }
    state["buttonRects"] = std::move(rects);
    return state.dump();
}

bool PressButtonNamed(const ButtonPresser& buttons, std::string_view name) {
    for (const ButtonPresser::PressableBox& pressable : buttons.PressableBoxes()) {
        if (pressable.button->Object().Name() == name) {
            // Returning at once means the first match alone is clicked.
            pressable.button->Click();
            return true;
        }
    }
    return false;
}

}  // namespace th
