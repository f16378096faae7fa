// Places in a scene file, the problems found there, and the plain values settings are made of.
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/scene/SceneLoaderPrivate.h"

namespace th::scenefile {

namespace {

// The length is counted in bytes and covers the closing dots of a shortened text. The depth counts
// nested arrays and objects, with the outermost at 0.
constexpr std::size_t kShownLength = 48;
constexpr int kShownDepth = 4;

// Writes a value for a message, stopping early at the length or depth limits: a huge or
// deeply nested value must neither blow up the message nor the stack.
void Sketch(const Json& value, int depth, std::string& out) {
    // A plain value is written whole, even a very long string; Shown does the final cut. The
    // replace handler swaps invalid UTF-8 for a substitute character, where the default one would
    // throw in the middle of reporting a problem.
    if (!value.is_structured()) {
        out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    const bool isArray = value.is_array();
    out += isArray ? '[' : '{';
    // An empty container at the limit still shows as [] or {}, while a filled one shows dots:
    // [[[[[1]]]]] becomes [[[[[...]]]]], since the fifth array is at depth 4.
    if (depth >= kShownDepth && !value.empty()) {
        out += "...";
    }
    // The length is tested before each element, not inside one, so the text can run past the
    // limit. That overrun is also what tells Shown to shorten it.
    for (auto it = value.begin(); depth < kShownDepth && it != value.end() && out.size() <= kShownLength;
         ++it) {
        if (it != value.begin()) {
            out += ',';
        }
        if (!isArray) {
            out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
        }
        Sketch(*it, depth + 1, out);
    }
    out += isArray ? ']' : '}';
}

// The size must match exactly, and is checked before any indexing. A bad element is reported at
// its own index rather than at the whole array.
template <std::size_t N>
std::array<float, N> ReadNumbers(const Json& value, const Place& at, std::string_view shape) {
    if (!value.is_array() || value.size() != N) {
        Expected(at, shape, value);
    }
    std::array<float, N> numbers{};
    for (std::size_t i = 0; i < N; ++i) {
        numbers[i] = ReadFloat(value[i], at.Index(i));
    }
    return numbers;
}

std::optional<Color> ParseHexColor(const std::string& text) {
    // Once the length and digits are checked, each pair that `channel` cuts out is two hex digits,
    // so stoi has no reason to throw.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        return std::nullopt;
    }
    // Maps 00 to ff onto 0 to 1. For "#ff8000" the pairs start at 1, 3 and 5 and give 1, 128/255
    // (about 0.502) and 0; with only 7 characters there is no fourth pair and alpha is 1.
    auto channel = [&](std::size_t i) {
        return static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255;
    };
    return Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
}

}  // namespace

std::string Shown(const Json& value) {
    std::string text;
    Sketch(value, 0, text);
    // A text of 60 bytes becomes its first 45 plus three dots, 48 in all; one of exactly 48 is
    // left alone.
    return text.size() > kShownLength ? text.substr(0, kShownLength - 3) + "..." : text;
}

// Going through Json adds the quotes, escapes control characters and applies the same length limit
// as for any other value.
std::string Quoted(std::string_view text) {
    return Shown(Json(std::string(text)));
}

[[noreturn]] void Expected(const Place& at, std::string_view what, const Json& got) {
    at.Fail("expected " + std::string(what) + ", got " + Shown(got));
}

// Null when the key is absent, and also when `object` is not an object, because find then returns
// end. The pointer refers into `object` and is good only as long as that stays alive and
// unchanged.
const Json* Member(const Json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

float ReadFloat(const Json& value, const Place& at) {
    if (!value.is_number()) {
        Expected(at, "a number", value);
    }
    double number = value.get<double>();
    // Tested as a double, because casting a value beyond float's range is undefined. 1e39 is
    // refused here, as FLT_MAX is about 3.4e38.
    if (std::abs(number) > FLT_MAX) {
        at.Fail("number out of range: " + Shown(value));
    }
    return static_cast<float>(number);
}

int ReadInt(const Json& value, const Place& at) {
    // The unsigned case has to come first: is_number_integer is true for unsigned values as well,
    // and reading a huge one as int64 could wrap to a negative number that passes the range test.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) {
            at.Fail("whole number out of range: " + Shown(value));
        }
        return static_cast<int>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        std::int64_t number = value.get<std::int64_t>();
        if (number < INT_MIN || number > INT_MAX) {
            at.Fail("whole number out of range: " + Shown(value));
        }
        return static_cast<int>(number);
    }
    // 3.0 is a whole number too.
    if (value.is_number_float()) {
        double number = value.get<double>();
        // The range is tested before the cast, which is undefined for values an int can't hold.
        // 3.5 fails the floor test and falls through to the error below.
        if (number == std::floor(number) && number >= INT_MIN && number <= INT_MAX) {
            return static_cast<int>(number);
        }
    }
    Expected(at, "a whole number", value);
}

bool ReadBool(const Json& value, const Place& at) {
    if (!value.is_boolean()) {
        Expected(at, "true or false", value);
    }
    return value.get<bool>();
}

std::string ReadString(const Json& value, const Place& at) {
    if (!value.is_string()) {
        Expected(at, "a text", value);
    }
    return value.get<std::string>();
}

Vec2 ReadVec2(const Json& value, const Place& at) {
    auto [x, y] = ReadNumbers<2>(value, at, "[x, y]");
    return {x, y};
}

Vec3 ReadVec3(const Json& value, const Place& at) {
    auto [x, y, z] = ReadNumbers<3>(value, at, "[x, y, z]");
    return {x, y, z};
}

Color ReadColor(const Json& value, const Place& at) {
    constexpr std::string_view shape = "a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"";
    // A text that is no hex colour fails here with the full list of accepted shapes. Numbers in
    // the array form are taken as written, without clamping to 0 to 1.
    if (value.is_string()) {
        if (auto color = ParseHexColor(value.get<std::string>())) {
            return *color;
        }
        Expected(at, shape, value);
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        Expected(at, shape, value);
    }
    Color color{ReadFloat(value[0], at.Index(0)), ReadFloat(value[1], at.Index(1)),
                ReadFloat(value[2], at.Index(2))};
    // With three numbers, alpha stays at what Color itself starts with.
    if (value.size() == 4) {
        color.a = ReadFloat(value[3], at.Index(3));
    }
    return color;
}

// The element count picks the form: four numbers are a quaternion, three are angles in degrees.
Quat ReadRotation(const Json& value, const Place& at) {
    if (value.is_array() && value.size() == 4) {
        auto [x, y, z, w] = ReadNumbers<4>(value, at, "");
        Quat rotation{x, y, z, w};
        // This compares the squared length, so the limit is a length of about 1e-6. Other
        // quaternions are passed on as written, without being normalised here.
        if (x * x + y * y + z * z + w * w < 1e-12f) {
            at.Fail("a rotation quaternion must not be zero");
        }
        return rotation;
    }
    if (!value.is_array() || value.size() != 3) {
        Expected(at, "angles [x, y, z] in degrees or a quaternion [x, y, z, w]", value);
    }
    return Quat::Euler(ReadVec3(value, at));
}

Vec3 ReadScale(const Json& value, const Place& at) {
    if (value.is_number()) {
        float s = ReadFloat(value, at);
        return {s, s, s};
    }
    // Checked here although ReadVec3 checks the shape too, so that the message names both accepted
    // forms. A single number such as 2 has already become [2, 2, 2] above.
    if (!value.is_array() || value.size() != 3) {
        Expected(at, "a number or [x, y, z]", value);
    }
    return ReadVec3(value, at);
}

}  // namespace th::scenefile
