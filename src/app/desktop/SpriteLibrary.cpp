/*
 * Turns sprite names into GL textures, loading each on first request and answering later ones from
 * a map. A name is checked and joined to the assets folder, the PNG is decoded, and the pixels are
 * uploaded with mipmaps. Failures travel back as 0 with a reason, which is logged where the asking
 * image is known.
 */
#include "app/desktop/SpriteLibrary.h"

#include "app/desktop/GlApi.h"
#include "app/desktop/PngFile.h"
#include "platform/core/DebugLog.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace th {

std::optional<std::filesystem::path> SpriteFile(const std::filesystem::path& assetRoot,
                                                const std::string& name, std::string& error) {
    const std::filesystem::path relative(name);
    // A root name is tested separately because a Windows path such as "C:a.png" has a drive yet is
    // not absolute.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) {
        error = "must be a path inside the assets folder";
        return std::nullopt;
    }
    // Compared part by part, so "a..b.png" passes, while "icons/../a.png" is refused even though
    // it would end inside the folder.
    for (const std::filesystem::path& part : relative) {
        if (part == "..") {
            error = "must be a path inside the assets folder";
            return std::nullopt;
        }
    }
    // With an empty root the join below would give a path relative to the working directory.
    if (assetRoot.empty()) {
        error = "no assets folder was found to read it from";
        return std::nullopt;
    }
    return assetRoot / relative;
}

SpriteLibrary::~SpriteLibrary() {
    // Entries of 0 need no test, as glDeleteTextures ignores them.
    for (const auto& [name, texture] : _textures) {
        glDeleteTextures(1, &texture);
    }
}

unsigned int SpriteLibrary::TextureFor(const Image& image, DebugLog& log) {
    const std::string& name = image.Sprite();
    if (name.empty()) {
        return 0;
    }
    if (auto known = _textures.find(name); known != _textures.end()) {
        return known->second;
    }
    std::string error;
    const unsigned int texture = Load(name, error);
    if (!texture) {
        log.Warn("Image on " + image.Object().Name() + ": sprite \"" + name + "\": " + error +
                 "; drawn as a plain rectangle");
    }
    // A failed load is stored as 0 too, which keeps the file from being read and the warning from
    // being logged on every frame.
    _textures.emplace(name, texture);
    return texture;
}

unsigned int SpriteLibrary::Load(const std::string& name, std::string& error) const {
    const std::optional<std::filesystem::path> file = SpriteFile(_root, name, error);
    if (!file) {
        return 0;
    }
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    PngPixels png;
    if (!ReadPng(file->string(), maxSide, png, error)) {
        error = "cannot be shown: " + error;
        return 0;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, png.width, png.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 png.rgba.data());
    // Icons are drawn well below their size on a phone screen: without mipmaps they shimmer.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping stops filtering at the border from mixing in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace th
