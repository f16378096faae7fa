/*
 * Checks the two mappings from SDL scancodes: CommandKeyFor turns one scancode into a game key or
 * nothing, and SteeringAxes turns a whole keyboard state into a direction.
 */
#include "app/desktop/KeyMapping.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace th {
namespace {

TEST(KeyMappingTest, CommandKeysByPosition) {
    struct Case {
        SDL_Scancode scancode;
        std::optional<Key> key;
    };
    // The digit row's 1 is a command while the keypad's 1 is not, and W gives none because it
    // steers.
    const Case cases[] = {
        {SDL_SCANCODE_N, Key::N},       {SDL_SCANCODE_M, Key::M},           {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_1, Key::Digit1},  {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_KP_1, std::nullopt},
        {SDL_SCANCODE_2, std::nullopt}, {SDL_SCANCODE_W, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandKeyFor(c.scancode), c.key) << "scancode " << c.scancode;
    }
}

TEST(KeyMappingTest, ArrowsAndWasdSteer) {
    struct Case {
        const char* name;
        std::vector<SDL_Scancode> held;
        Vec2 axes;
    };
    // Two keys for the same direction give 1, not 2, opposite keys give 0, and a diagonal keeps
    // both axes at full size.
    const Case cases[] = {
        {"nothing", {}, {0, 0}},
        {"W", {SDL_SCANCODE_W}, {0, 1}},
        {"down arrow", {SDL_SCANCODE_DOWN}, {0, -1}},
        {"A and up arrow", {SDL_SCANCODE_A, SDL_SCANCODE_UP}, {-1, 1}},
        {"D and right arrow count once", {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT}, {1, 0}},
        {"left and right cancel", {SDL_SCANCODE_LEFT, SDL_SCANCODE_D}, {0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> keyboard(SDL_NUM_SCANCODES, 0);
        for (SDL_Scancode code : c.held) {
            keyboard[code] = 1;
        }
        EXPECT_EQ(SteeringAxes(keyboard.data(), SDL_NUM_SCANCODES), c.axes) << c.name;
    }
}

TEST(KeyMappingTest, ShortKeyboardStateIsReadOnlyAsFarAsItGoes) {
    // The array ends at D, so W, S and the arrows must count as not held instead of being read
    // past the end. A and D cancel until A is cleared below.
    std::vector<std::uint8_t> keyboard(SDL_SCANCODE_D + 1, 1);  // A..D held, arrows beyond the end
    EXPECT_EQ(SteeringAxes(keyboard.data(), static_cast<int>(keyboard.size())), (Vec2{0, 0}));
    keyboard[SDL_SCANCODE_A] = 0;
    EXPECT_EQ(SteeringAxes(keyboard.data(), static_cast<int>(keyboard.size())), (Vec2{1, 0}));
}

}  // namespace
}  // namespace th
