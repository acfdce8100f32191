/*
 * Finds the asset folder, remembers the answer, and turns scene names and prefab resource paths
 * into files below it. One RootState, guarded by its mutex, is shared by these calls: SetRoot and
 * NoteSourceDir change what the search depends on and drop the cached answer, and Root searches
 * again when the cache is empty. The two readers take a finished file path and report failure by
 * returning false with a message.
 */
#include "engine/scene/Assets.h"

#include "engine/store/Files.h"
#include "engine/store/JsonText.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#ifdef __linux__
#include <unistd.h>
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

struct RootState {
    std::mutex mutex;
    std::string explicitRoot;
    std::string sourceDir;
    std::string cached;
};

// A function-local static is built on first use, so NoteSourceDir can run during static
// initialisation, whatever order the source files are initialised in.
RootState& State() {
    static RootState s;
    return s;
}

// The error_code overload makes a failing lookup answer false instead of throwing.
bool IsDir(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

std::string ExecutableDir() {
#ifdef __linux__
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    // readlink adds no terminating zero; the byte held back from the buffer size leaves room for
    // it here.
    if (n > 0) {
        buf[n] = 0;
        return fs::path(buf).parent_path().string();
    }
#endif
    return {};
}

// Runs with the mutex held by Root, so it gets the source folder as an argument and must not call
// Root, which would lock the same mutex again.
std::string SearchRoot(const std::string& sourceDir) {
    if (const char* env = std::getenv("SNACK_ASSETS"); env && *env) return env;
    std::string exe = ExecutableDir();
    if (!exe.empty()) {
        fs::path dir(exe);
        // From /a/b/c this tries /a/b/c/assets, /a/b/assets and /a/assets. The parent test ends
        // the climb early at the filesystem root, which is its own parent.
        for (int up = 0; up < 3 && !dir.empty(); ++up) {
            if (IsDir(dir / "assets")) return (dir / "assets").string();
            if (!dir.has_parent_path() || dir.parent_path() == dir) break;
            dir = dir.parent_path();
        }
    }
    if (!sourceDir.empty() && IsDir(fs::path(sourceDir) / "assets"))
        return (fs::path(sourceDir) / "assets").string();
    return "assets";
}

// One part between slashes. Refusing "." and ".." as well as slashes, backslashes and colons keeps
// the joined path below the prefab folder.
bool SegmentOk(const std::string& s) {
    if (s.empty() || s == "." || s == "..") return false;
    for (char c : s) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == ' ' || c == '.' || c == '(' || c == ')';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

void Assets::SetRoot(const std::string& dir) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().explicitRoot = dir;
    State().cached.clear();
}

std::string Assets::Root() {
    RootState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.explicitRoot.empty()) return s.explicitRoot;
    if (s.cached.empty()) s.cached = SearchRoot(s.sourceDir);
    return s.cached;
}

bool Assets::NoteSourceDir(const char* dir) {
    RootState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The first folder noted wins; the cache is dropped because an earlier search did not know
    // this folder.
    if (dir && s.sourceDir.empty()) {
        s.sourceDir = dir;
        s.cached.clear();
    }
    // The result exists so that a namespace-scope constant can be initialised by the call.
    return true;
}

bool Assets::IsValidSceneName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string Assets::ScenePath(const std::string& sceneName) {
    return (fs::path(Root()) / "scenes" / (sceneName + ".json")).string();
}

bool Assets::PrefabFile(const std::string& resourcePath, std::string& file, std::string& error) {
    static const std::string prefix = "Prefabs/";
    if (resourcePath.compare(0, prefix.size(), prefix) != 0 || resourcePath.size() == prefix.size()) {
        error = "prefab path \"" + resourcePath + "\" must start with \"Prefabs/\" and name a prefab";
        return false;
    }
    std::string rest = resourcePath.substr(prefix.size());
    fs::path rel;
    size_t start = 0;
    while (true) {
        // "Car/Car01" gives the parts "Car" and "Car01"; a trailing or doubled slash gives an
        // empty part, which SegmentOk refuses.
        size_t slash = rest.find('/', start);
        std::string seg = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!SegmentOk(seg)) {
            error = "prefab path \"" + resourcePath +
                    "\" has an empty or unusable part (allowed: letters, digits, space, _ - . ( ))";
            return false;
        }
        rel /= seg;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // The extension is added to the text, so a dot in the name survives: "Car.v2" becomes
    // "Car.v2.json".
    file = (fs::path(Root()) / "prefabs" / rel).string() + ".json";
    return true;
}

bool Assets::ReadText(const std::string& file, std::string& out, std::string& error) {
    // Regular files only, of a sane size: a FIFO or a link to a device is an error here.
    Files::ReadFailure why = Files::ReadFailure::None;
    if (Files::ReadAll(file, out, &error, Files::kReadLimit, &why)) return true;
    // Just the missing-file case gets its own wording; other failures keep the message ReadAll
    // wrote.
    if (why == Files::ReadFailure::Missing) error = file + ": cannot open the file";
    return false;
}

bool Assets::ReadJsonObject(const std::string& file, nlohmann::json& out, std::string& error) {
    std::string body;
    if (!ReadText(file, body, error)) return false;
    if (!ParseJsonText(body, file, out, error)) return false;
    if (out.is_object()) return true;
    error = file + ": not a JSON object";
    return false;
}

}  // namespace engine
