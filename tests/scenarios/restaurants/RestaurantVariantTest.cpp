// Restaurants 2 and 3 are variants of restaurant 1. Each still gives the world that its
// written-out copy gave before (kept in data/), object by object, every component and every
// described field, apart from the changes made on purpose since: data/Game_N.differences.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/scene/JsonFields.h"
#include "RestaurantWorld.h"

namespace restauranttest {
namespace {

using nlohmann::json;

// Every object below the roots, by path, without its children.
void Flatten(const json& o, const std::string& parent, std::map<std::string, json>& out) {
    std::string path = parent + "/" + o["name"].get<std::string>();
    while (out.count(path)) path += "+";  // a second child of the same name
    json self = o;
    self.erase("children");
    out[path] = self;
    for (const json& c : o["children"]) Flatten(c, path, out);
}

std::map<std::string, json> Picture(BuiltRestaurant& r) {
    std::map<std::string, json> out;
    for (engine::GameObject* g : r.roots()) Flatten(engine::ObjectToJson(*g), "", out);
    return out;
}

// "path: what" for every difference, in path order.
std::vector<std::string> Differences(const std::map<std::string, json>& copy, const std::map<std::string, json>& variant) {
    std::vector<std::string> out;
    // An object only on one side is one difference, whatever lies below it.
    auto parentAlsoMissing = [](const std::string& path, const std::map<std::string, json>& other) {
        const std::string parent = path.substr(0, path.rfind('/'));
        return !parent.empty() && !other.count(parent);
    };
    for (const auto& [path, c] : copy)
        if (!variant.count(path) && !parentAlsoMissing(path, variant)) out.push_back(path + ": only in the copy");
    for (const auto& [path, v] : variant) {
        auto it = copy.find(path);
        if (it == copy.end()) {
            if (!parentAlsoMissing(path, copy)) out.push_back(path + ": only in the variant");
            continue;
        }
        const json& c = it->second;
        for (const char* key : {"name", "tag", "layer", "active", "transform"})
            if (c[key] != v[key]) out.push_back(path + ": " + key + " " + c[key].dump() + " -> " + v[key].dump());
        // Components by type and occurrence.
        auto byType = [](const json& o) {
            std::map<std::string, json> m;
            std::map<std::string, int> seen;
            for (const json& comp : o["components"]) {
                std::string t = comp["type"].get<std::string>();
                m[t + "#" + std::to_string(seen[t]++)] = comp;
            }
            return m;
        };
        auto cc = byType(c), vc = byType(v);
        for (const auto& [k, comp] : cc)
            if (!vc.count(k)) out.push_back(path + ": " + k + " only in the copy");
        for (const auto& [k, comp] : vc) {
            auto ci = cc.find(k);
            if (ci == cc.end()) {
                out.push_back(path + ": " + k + " only in the variant");
                continue;
            }
            if (ci->second.value("enabled", true) != comp.value("enabled", true)) out.push_back(path + ": " + k + ".enabled");
            const json& cf = ci->second["fields"];
            const json& vf = comp["fields"];
            for (auto f = vf.begin(); f != vf.end(); ++f)
                if (!cf.contains(f.key()) || cf[f.key()] != f.value())
                    out.push_back(path + ": " + k + "." + f.key() + " " + (cf.contains(f.key()) ? cf[f.key()].dump() : "-") +
                                  " -> " + f.value().dump());
        }
    }
    return out;
}

TEST(RestaurantVariants, GiveTheWorldOfTheirWrittenOutCopiesApartFromTheListedChanges) {
    for (const char* scene : {"Game_2", "Game_3"}) {
        SCOPED_TRACE(scene);
        BuiltRestaurant variant(scene);
        ASSERT_TRUE(variant.ok()) << variant.error();
        BuiltRestaurant copy = BuiltRestaurant::FromFile(DataFile(std::string(scene) + ".copy.json"));
        ASSERT_TRUE(copy.ok()) << copy.error();
        std::vector<std::string> found = Differences(Picture(copy), Picture(variant));

        std::ifstream in(DataFile(std::string(scene) + ".differences.json"));
        ASSERT_TRUE(in) << "no list of differences for " << scene;
        std::vector<std::string> listed = json::parse(in, nullptr, true, /*ignore_comments=*/true).get<std::vector<std::string>>();
        std::sort(found.begin(), found.end());
        std::sort(listed.begin(), listed.end());
        std::string report;
        for (const auto& d : found) report += "  \"" + d + "\"\n";
        EXPECT_EQ(found, listed) << "found:\n" << report;
    }
}

}  // namespace
}  // namespace restauranttest
