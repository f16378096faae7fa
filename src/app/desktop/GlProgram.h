#pragma once

#include <string>

#include "platform/core/Math.h"

namespace th {

// One linked shader program. The bodies are written once; the version line for the running
// context (GLSL 3.30 core on desktops, GLSL ES 3.00 with default precision on phones) is put
// in front at compile time.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's message in `error`; `name` says which program.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error);
    void Use() const;

    // Uniforms by name: looked up at set-up, so per-frame calls take the location.
    int Location(const char* uniform) const;
    static void Set(int location, float value);
    static void Set(int location, Vec2 value);
    static void Set(int location, Vec3 value);
    static void SetMatrix(int location, const float* columnMajor4x4);

    // The version header of the current context.
    static const char* VersionHeader();

private:
    unsigned int _program = 0;
};

}  // namespace th
