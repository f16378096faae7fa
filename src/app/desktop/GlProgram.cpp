/*
 * Compiles a vertex and a fragment body into one linked GL program and wraps the calls that use
 * it. Build puts the running context's version header before each body, links the pair and only
 * then replaces the program it holds, so a failed build leaves the earlier one in use. The Set
 * overloads and SetMatrix are static and write to whichever program is current, so Use has to come
 * before them.
 */
#include "app/desktop/GlProgram.h"

#include <vector>

#include "app/desktop/GlApi.h"

namespace th {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in this length and reports 0 when there is no log; the one
    // zeroed byte kept then makes the result an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum stage, const char* body, std::string& error) {
    GLuint shader = glCreateShader(stage);
    // The header goes first because GLSL accepts #version only ahead of all other code.
    const char* parts[] = {GlProgram::VersionHeader(), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        error =
            (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_program) {
        glDeleteProgram(_program);
    }
}

const char* GlProgram::VersionHeader() {
    return IsDesktopGl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody,
                      std::string& error) {
    std::string why;
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexBody, why);
    // When the vertex stage fails the fragment stage is skipped, so `why` still holds the vertex
    // message.
    GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentBody, why) : 0;
    if (!fragment) {
        if (vertex) {
            glDeleteShader(vertex);
        }
        error = std::string("the ") + name + " program does not compile: " + why;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it once the program lets go of
    // it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        error = std::string("the ") + name + " program does not link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    if (_program) {
        glDeleteProgram(_program);
    }
    _program = program;
    return true;
}

void GlProgram::Use() const {
    glUseProgram(_program);
}

// Gives -1 for a name the linked program does not use, and GL silently ignores a Set to location
// -1.
int GlProgram::Location(const char* uniform) const {
    return glGetUniformLocation(_program, uniform);
}

void GlProgram::Set(int location, float value) {
    glUniform1f(location, value);
}
void GlProgram::Set(int location, Vec2 value) {
    glUniform2f(location, value.x, value.y);
}
void GlProgram::Set(int location, Vec3 value) {
    glUniform3f(location, value.x, value.y, value.z);
}
void GlProgram::SetMatrix(int location, const float* columnMajor4x4) {
    glUniformMatrix4fv(location, 1, GL_FALSE, columnMajor4x4);
}

}  // namespace th
