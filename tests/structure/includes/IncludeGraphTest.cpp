// Keeps the include graph of src/ the way docs/architecture.md draws it: every layer
// includes only the layers it may use, the game's folders include only folders beneath
// them, and no folder of any layer reaches back into a folder that reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each layer may include besides itself.
const std::map<std::string, std::set<std::string>> kLayerUses = {
    {"engine", {}},
    {"sdk", {"engine"}},
    {"game", {"engine", "sdk"}},
    {"bot", {"engine", "sdk", "game"}},
    {"render", {"engine"}},
    {"app", {"engine", "sdk", "game", "bot", "render"}},
};

// The game's folders from the bottom up; a folder includes only itself and folders before it.
const std::vector<std::string> kGameOrder = {
    "common", "state",     "ui",      "stations", "player", "kitchen", "dining",
    "workforce", "drivethru", "specials", "ads",   "map",    "guide",   "registry", "session",
};

struct Include {
    std::string file;  // relative to src/
    int line = 0;
    std::string target;  // relative to src/
};

std::vector<Include> ReadIncludes(const fs::path& src) {
    std::vector<Include> out;
    const std::regex quoted(R"re(^\s*#\s*include\s+"([^"]+)")re");
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(e.path());
        std::string text;
        int n = 0;
        while (std::getline(in, text)) {
            ++n;
            std::smatch m;
            if (std::regex_search(text, m, quoted))
                out.push_back({fs::relative(e.path(), src).generic_string(), n, m[1].str()});
        }
    }
    return out;
}

// "game/stations/StageNode.h" -> {"game", "stations"}; a file directly in a layer has
// folder "".
std::pair<std::string, std::string> LayerAndFolder(const std::string& path) {
    const auto a = path.find('/');
    if (a == std::string::npos) return {"", ""};
    const std::string layer = path.substr(0, a);
    const auto b = path.find('/', a + 1);
    return {layer, b == std::string::npos ? std::string() : path.substr(a + 1, b - a - 1)};
}

int GameRank(const std::string& folder) {
    auto it = std::find(kGameOrder.begin(), kGameOrder.end(), folder);
    return it == kGameOrder.end() ? -1 : static_cast<int>(it - kGameOrder.begin());
}

fs::path SourceRoot() { return fs::path(SNACK_SOURCE_DIR) / "src"; }

TEST(IncludeGraph, LayersIncludeOnlyWhatTheyMayUse) {
    std::vector<std::string> faults;
    for (const Include& inc : ReadIncludes(SourceRoot())) {
        const auto [fromLayer, fromFolder] = LayerAndFolder(inc.file);
        const auto [toLayer, toFolder] = LayerAndFolder(inc.target);
        if (!kLayerUses.count(toLayer)) continue;  // a local or third-party header
        ASSERT_TRUE(kLayerUses.count(fromLayer)) << "unknown layer of " << inc.file;
        if (toLayer != fromLayer && !kLayerUses.at(fromLayer).count(toLayer))
            faults.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target);
    }
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string s;
        for (auto& f : faults) s += "\n  " + f;
        return s;
    }();
}

TEST(IncludeGraph, GameFoldersIncludeOnlyFoldersBeneathThem) {
    std::vector<std::string> faults;
    for (const Include& inc : ReadIncludes(SourceRoot())) {
        const auto [fromLayer, fromFolder] = LayerAndFolder(inc.file);
        const auto [toLayer, toFolder] = LayerAndFolder(inc.target);
        if (fromLayer != "game" || toLayer != "game") continue;
        const int from = GameRank(fromFolder), to = GameRank(toFolder);
        if (from < 0) faults.push_back("folder game/" + fromFolder + " has no place in the order");
        else if (to < 0) faults.push_back("folder game/" + toFolder + " has no place in the order");
        else if (to > from)
            faults.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target);
    }
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string s;
        for (auto& f : faults) s += "\n  " + f;
        return s;
    }();
}

// Depth-first search for a cycle among the folders of every layer.
TEST(IncludeGraph, NoFolderCycles) {
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& inc : ReadIncludes(SourceRoot())) {
        const auto [fromLayer, fromFolder] = LayerAndFolder(inc.file);
        const auto [toLayer, toFolder] = LayerAndFolder(inc.target);
        if (!kLayerUses.count(toLayer)) continue;
        const std::string a = fromLayer + "/" + fromFolder, b = toLayer + "/" + toFolder;
        if (a != b) edges[a].insert(b);
    }
    std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& n) {
        state[n] = 1;
        path.push_back(n);
        for (const std::string& m : edges[n]) {
            if (state[m] == 1) {
                auto start = std::find(path.begin(), path.end(), m);
                for (auto it = start; it != path.end(); ++it) cycle += *it + " -> ";
                cycle += m;
                return true;
            }
            if (state[m] == 0 && visit(m)) return true;
        }
        path.pop_back();
        state[n] = 2;
        return false;
    };
    for (auto& [n, _] : edges)
        if (state[n] == 0 && visit(n)) break;
    EXPECT_TRUE(cycle.empty()) << "folders include each other: " << cycle;
}

}  // namespace
