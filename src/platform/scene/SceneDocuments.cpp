// The scene file and the template files it imports, each read once and parsed.
#include <algorithm>

#include "platform/core/TextFile.h"
#include "platform/scene/SceneLoaderPrivate.h"

namespace th::scenefile {

namespace {

// Turns text into a JSON object or throws a SceneError with an empty pointer, which Message()
// prints as "/". Refusing a root that is not an object here lets CheckKeys and LoadImports look up
// keys on the root without testing its kind again.
Json ParseDocument(std::string_view text, const std::string& file) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& error) {  // a syntax error, or a number beyond a double
        std::string what = error.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (auto tagEnd = what.find("] ");
            what.starts_with("[json.exception") && tagEnd != std::string::npos) {
            what.erase(0, tagEnd + 2);
        }
        throw SceneError{file, "", "not valid JSON: " + what};
    }
    if (!json.is_object()) {
        throw SceneError{file, "", "expected an object, got " + Shown(json)};
    }
    return json;
}

// Far above any real scene or template file (the object limit at a few hundred bytes each),
// and far below what would exhaust memory once parsed.
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

// The key by which files are compared in _inProgress and _loaded. Resolving symlinks and ".."
// makes two spellings of one file equal; the weak form also accepts a path that does not exist,
// and an error falls back to tidying the path as text.
fs::path Identity(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

// Every scene and template file is read here, and nowhere else.
std::optional<std::string> ReadDocumentText(const fs::path& path, std::string& problem) {
    return ReadTextFile(path.string(), kMaxFileBytes, problem);
}

}  // namespace

void DocumentSet::AddSceneFile(const std::string& path) {
    std::string problem;
    std::optional<std::string> text = ReadDocumentText(path, problem);
    if (!text) {
        throw SceneError{path, "", problem};
    }
    AddScene(*text, path, fs::path(path).parent_path(), Identity(path));
}

// The text has no file of its own to identify, so folder and name are joined: an import that leads
// back to that path is then refused as a cycle.
void DocumentSet::AddSceneText(std::string_view text, const std::string& file, const fs::path& folder) {
    AddScene(text, file, folder, Identity(folder / file));
}

void DocumentSet::AddScene(std::string_view text, const std::string& file, const fs::path& folder,
                           const fs::path& identity) {
    auto& scene = Add(file, folder, ParseDocument(text, file));
    // Must be set before CheckKeys, which picks the allowed keys by this flag; with it still
    // false, "objects" would be refused.
    scene.isScene = true;
    CheckKeys(scene);
    LoadImports(scene, identity);
}

Document& DocumentSet::Add(std::string file, fs::path folder, Json json) {
    // Each document has its own allocation, so the returned reference, and the file pointers that
    // Place objects keep, stay valid while nested imports grow the vector.
    _documents.push_back(
        std::make_unique<Document>(Document{std::move(file), std::move(folder), std::move(json)}));
    return *_documents.back();
}

void DocumentSet::CheckKeys(const Document& document) {
    static const std::set<std::string, std::less<>> sceneKeys{"import",      "physics", "navigation",
                                                              "environment", "objects", "templates"};
    for (const auto& [key, value] : document.json.items()) {
        if (!document.isScene && key != "import" && key != "templates") {
            document.Root().Key(key).Fail("a template file holds only \"import\" and \"templates\"");
        }
        if (document.isScene && !sceneKeys.contains(key)) {
            document.Root().Key(key).Fail("unknown field of a scene file");
        }
    }
}

void DocumentSet::LoadImports(const Document& document, const fs::path& identity) {
    // The file joins both records before its imports are read. _inProgress holds only the current
    // chain and is popped at the end, while _loaded keeps each file for good.
    _inProgress.push_back(identity);
    _loaded.insert(identity);
    const Json* imports = Member(document.json, "import");
    Place at = document.Root().Key("import");
    if (imports && !imports->is_array()) {
        Expected(at, "a list of file paths", *imports);
    }
    for (std::size_t i = 0; imports && i < imports->size(); ++i) {
        std::string entry = ReadString((*imports)[i], at.Index(i));
        // Relative to the importing file, not to the scene: from folder "a/b", the entry
        // "../c.json" becomes "a/c.json".
        fs::path path = (document.folder / entry).lexically_normal();
        fs::path id = Identity(path);
        // Has to come before the _loaded test: a file in progress is in _loaded too, so the other
        // order would silently skip a cycle.
        if (std::find(_inProgress.begin(), _inProgress.end(), id) != _inProgress.end()) {
            at.Index(i).Fail("import cycle: " + Quoted(entry) + " imports this file again");
        }
        // Two files may import the same third one; the second import adds nothing.
        if (_loaded.contains(id)) {
            continue;
        }
        std::string problem;
        std::optional<std::string> text = ReadDocumentText(path, problem);
        if (!text) {
            // Reported at the import entry of the importing file, since that is the line to
            // correct.
            at.Index(i).Fail(Quoted(path.string()) + ": " + problem);
        }
        std::string file = path.string();
        Json json = ParseDocument(*text, file);
        // Added before its own imports are followed, so a document precedes in All() the files it
        // is the first to import.
        Document& imported = Add(file, path.parent_path(), std::move(json));
        CheckKeys(imported);
        LoadImports(imported, id);
    }
    _inProgress.pop_back();
}

}  // namespace th::scenefile
