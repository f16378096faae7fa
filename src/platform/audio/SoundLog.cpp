/*
 * Writes the sound log's JSON lines by hand, with fractional values shortened by Number. Names go
 * out unescaped, so they must hold no quotes, backslashes or control characters.
 */
#include "platform/audio/SoundLog.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace th {

namespace {

// Fixed decimals with the trailing zeros dropped: 12.5, not 12.500000 nor 12.4999998.
std::string Number(double value, int decimals) {
    char text[48];
    // JSON has no way to write NaN or infinity, so both become 0.
    std::snprintf(text, sizeof text, "%.*f", decimals, std::isfinite(value) ? value : 0.0);
    std::string number(text);
    // Zeros go only when there is a decimal point, so a bare "100" keeps its own. "12.5000"
    // becomes "12.5", and "3.00" becomes "3." and then "3".
    if (number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') {
            number.pop_back();
        }
    }
    // -0.001 at two decimals prints as "-0.00", which the trimming turns into "-0".
    return number == "-0" ? "0" : number;
}

}  // namespace

void WriteEffectLine(std::ostream& out, double gameTime, std::string_view sound, std::optional<Vec3> where,
                     float heard, int voices) {
    out << "{\"t\": " << Number(gameTime, 4) << ", \"sound\": \"" << sound << "\", \"pos\": ";
    if (where) {
        out << '[' << Number(where->x, 2) << ", " << Number(where->y, 2) << ", " << Number(where->z, 2)
            << ']';
    } else {
        out << "null";
    }
    out << ", \"gain\": " << Number(heard, 3) << ", \"voices\": " << voices << "}\n";
}

void WriteMusicLine(std::ostream& out, double gameTime, std::string_view track) {
    out << "{\"t\": " << Number(gameTime, 4) << ", \"music\": \"" << track << "\"}\n";
}

}  // namespace th
