#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace th {

class DebugLog;
class Image;

// The file a sprite name stands for: the name read relative to the assets folder. Null with the
// reason when the name is empty, absolute or climbs out of the folder with "..": a scene file
// reads pictures of the game, never files elsewhere on the machine.
std::optional<std::filesystem::path> SpriteFile(const std::filesystem::path& assetRoot,
                                                const std::string& name, std::string& error);

// The interface's sprites as GL textures. Each file is read and uploaded the first time an image
// shows it and kept for the window's life; one that cannot be used is said once on the log, with
// the image that asked for it, and never tried again: the image is drawn as a plain rectangle.
// The GL context must be current whenever the library is used or destroyed.
class SpriteLibrary {
public:
    // An empty root (no assets folder found) leaves every sprite a plain rectangle.
    explicit SpriteLibrary(std::filesystem::path assetRoot) : _root(std::move(assetRoot)) {}
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // The texture to draw the image's sprite with; 0 for a plain rectangle.
    unsigned int TextureFor(const Image& image, DebugLog& log);

private:
    unsigned int Load(const std::string& name, std::string& error) const;

    std::filesystem::path _root;
    std::unordered_map<std::string, unsigned int> _textures;  // by sprite name; 0: unusable
};

}  // namespace th
