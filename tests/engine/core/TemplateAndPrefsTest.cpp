/*
 * Checks that two kinds of state come through a copy or a reload intact. Instantiating an object
 * must carry over the fields its component describes, pointing references to parts of the template
 * at the matching parts of the copy and leaving outside references alone. Preferences are written
 * to a temporary directory and read back after a reload, and their file is compared with the JSON
 * library's own output. Preferences are shared by the whole process, so each of those tests sets
 * its own directory and reloads before it writes anything.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/WriteBehind.h"

using namespace engine;

namespace {

// A plain struct rather than a component: its own Describe is what exposes the reference held
// inside each element of a vector.
struct Level {
    int needMoney = 0;
    Ref<GameObject> shows;
    void Describe(Describer& d) { d("needMoney", needMoney)("shows", shows); }
};

// Mixes plain values, containers and references to both objects and components, so one copy
// exercises them together.
struct Station : Component {
    int price = 0;
    float speed = 0.f;
    std::string label;
    std::vector<int> counts;
    Vector3 offset{0.f};
    Ref<GameObject> hand;          // inside the template
    Ref<Transform> customerLine;   // outside it
    Ref<Station> self;
    std::vector<Level> levels;
    void Describe(Describer& d) override {
        d("price", price)("speed", speed)("label", label)("counts", counts)("offset", offset)("hand", hand)(
            "customerLine", customerLine)("self", self)("levels", levels);
    }
};

TEST(TemplateCopyTest, CopiesFieldsAndRedirectsInnerReferences) {
    ComponentRegistry::Instance().Register<Station>("CoreTestStation");
    World w;
    // Created without the template as parent, which is what makes references to it outside ones.
    GameObject* outside = w.CreateGameObject("line");
    GameObject* tpl = w.CreateGameObject("Counter");
    GameObject* hand = w.CreateGameObject("hand", tpl->transform());
    GameObject* level1 = w.CreateGameObject("level1", tpl->transform());
    level1->SetActive(false);
    hand->transform()->SetLocalPosition(Vector3(0.f, 1.f, 0.5f));
    auto* s = tpl->AddComponent<Station>();
    s->price = 120;
    s->speed = 2.5f;
    s->label = "<color=#FFFFFF>120</color>";
    s->counts = {1, 2, 3};
    s->offset = Vector3(1.f, 2.f, 3.f);
    s->hand = hand;
    s->customerLine = outside->transform();
    s->self = s;
    // One reference of each kind inside the vector: after the copy, the first must lead to the
    // copy's own level1 and the second still to the line object.
    s->levels = {Level{100, level1}, Level{250, outside}};

    GameObject* copy = w.Instantiate(tpl, Vector3(5.f, 0.f, 5.f), QuatIdentity());
    auto* c = copy->GetComponent<Station>();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, s);
    EXPECT_EQ(c->price, 120);
    EXPECT_EQ(c->speed, 2.5f);
    EXPECT_EQ(c->label, s->label);
    EXPECT_EQ(c->counts, s->counts);
    EXPECT_EQ(c->offset, s->offset);
    EXPECT_EQ(copy->transform()->position(), Vector3(5.f, 0.f, 5.f));

    // References into the template point into the copy; others stay.
    ASSERT_TRUE(c->hand);
    // The copied hand hangs under the copy and keeps its local offset, although the root was
    // placed at (5, 0, 5).
    EXPECT_EQ(c->hand->transform()->parent(), copy->transform());
    EXPECT_EQ(c->hand->transform()->localPosition(), Vector3(0.f, 1.f, 0.5f));
    EXPECT_EQ(c->self.get(), c);
    EXPECT_EQ(c->customerLine.get(), outside->transform());
    ASSERT_EQ(c->levels.size(), 2u);
    EXPECT_EQ(c->levels[0].needMoney, 100);
    EXPECT_EQ(c->levels[0].shows->transform()->parent(), copy->transform());
    EXPECT_FALSE(c->levels[0].shows->activeSelf());  // hidden parts stay hidden
    EXPECT_EQ(c->levels[1].shows.get(), outside);

    // The copy is its own: changing it leaves the template alone.
    c->counts.push_back(4);
    EXPECT_EQ(s->counts.size(), 3u);
}

TEST(PlayerPrefsTest, AWrittenPreferenceSurvivesAReload) {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char dirTemplate[] = "/tmp/snack-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    Files::SetPersistentDataPath(dir);
    PlayerPrefs::Reload();

    PlayerPrefs::SetInt("Music", 1);
    PlayerPrefs::SetFloat("RobotNodeTime", 12.5f);
    PlayerPrefs::SetString("LoadingScene", "Game_2");
    EXPECT_TRUE(Files::Exists(PlayerPrefs::FilePath()));

    PlayerPrefs::Reload();  // as a new run would
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("RobotNodeTime"), 12.5f);
    EXPECT_EQ(PlayerPrefs::GetString("LoadingScene"), "Game_2");
    // The default is returned without being stored, as the HasKey check after it shows.
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 0), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound"));

    PlayerPrefs::DeleteKey("Music");
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("Music"));
    EXPECT_TRUE(PlayerPrefs::HasKey("LoadingScene"));

    // Flushed before the directory is removed, so no write is left waiting for it. The reload then
    // runs with the file gone, to keep these values from later tests.
    engine::WriteBehind::Flush();
    std::filesystem::remove_all(dir);
    PlayerPrefs::Reload();
}

TEST(PlayerPrefsTest, TheFileIsWhatTheJsonLibraryWouldWriteForAnyKeysAndValues) {
    char dirTemplate[] = "/tmp/snack-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    Files::SetPersistentDataPath(dir);
    PlayerPrefs::Reload();
    auto expectLibraryText = [] {
        std::string text;
        ASSERT_TRUE(Files::ReadAll(PlayerPrefs::FilePath(), text));
        const nlohmann::json parsed = nlohmann::json::parse(text);
        // Parsing and dumping again gives the library's compact form with sorted keys, so any
        // difference in spacing, order, escaping or number format shows. The parser refuses
        // invalid UTF-8, so the file must already hold a replacement for the bad byte.
        EXPECT_EQ(text, parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    };
    PlayerPrefs::SetString("Empty", "");
    expectLibraryText();  // no floats nor ints yet
    const std::vector<std::string> keys = {"Game_1:Stations/Counter/Level1 (Transform)", "quote\"d", "back\\slash",
                                           "tab\there", "caf\xc3\xa9 \xe6\x97\xa5", "bad \xff byte", "\x7f", ""};
    int n = 0;
    for (const std::string& k : keys) {
        // Starts one above the smallest int and climbs by 1000 per key, so the sum cannot
        // overflow: -2147483647, then -2147482647.
        PlayerPrefs::SetInt(k, n * 1000 - 2147483647);
        // Negative zero needs its fraction in the file: a bare -0 would be parsed as an integer
        // and dumped as 0, so the texts would differ.
        PlayerPrefs::SetFloat(k, n == 0 ? -0.0021829363f : n == 1 ? 1e-30f : n == 2 ? -0.f : 63.628338f * n);
        PlayerPrefs::SetString(k, k + "\n" + std::to_string(n));
        ++n;
    }
    expectLibraryText();
    engine::WriteBehind::Flush();
    std::filesystem::remove_all(dir);
    PlayerPrefs::Reload();
}

}  // namespace
