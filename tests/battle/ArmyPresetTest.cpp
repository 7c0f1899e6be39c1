// Kept armies: the file format and the store in a folder of its own (save, list, rename,
// delete, a damaged or unknown file kept aside and never lost), names made safe, and an army
// laid down on the real field with a locked and a vanished type skipped.
#include "BattleFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "battle/ArmyPreset.h"
#include "engine/platform/AssetPath.h"
#include "game/ConfigManager.h"

namespace fs = std::filesystem;

namespace {

// Drives ArmyPresetStore against a temporary folder, and ArmyPreset's capture and apply against
// the fixture's live battlefield. An army travels from placements to JSON text, through the
// store's folder and back from List, or from the controller through Capture and back through
// Apply. The store reports failures as text, so an empty string means success, while List collects
// a line per bad file in the vector it is handed. Tests that lay down an army first clear the
// field and flush the pending destroys.
class ArmyPresetTest : public BattleFixture {
public:
    void SetUp() override {
        BattleFixture::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("bs-armies-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // Only the ready-made folder is made here. "mine" stays missing, so listing without a
        // folder and the first save into one are covered too.
        fs::create_directories(root / "ready");
    }
    void TearDown() override {
        fs::remove_all(root);
        BattleFixture::TearDown();
    }
    ArmyPresetStore Store() const { return ArmyPresetStore(root / "mine", root / "ready"); }
    static ArmyPreset Army(std::string name) {
        ArmyPreset p;
        p.name = std::move(name);
        // These coordinates are exact binary fractions, so the equality check after the trip
        // through text does not hang on rounding.
        p.placements = {{"melee", UnitSide::Blue, {-2, 0, -9}},
                        {"ranged", UnitSide::Red, {1.5f, 0.25f, 9.125f}}};
        return p;
    }
    fs::path root;
};

TEST_F(ArmyPresetTest, SavedArmiesComeBackInOrderAndCanBeRenamedAndDeleted) {
    const ArmyPresetStore store = Store();
    EXPECT_TRUE(store.List().empty()) << "no folder yet";
    ArmyPreset ready = Army("SHIPPED");
    std::ofstream(root / "ready" / "a.json") << ready.ToJson();

    ArmyPreset first = Army("FIRST"), second = Army("SECOND");
    // Save also fills in the preset's file, which Army leaves empty; the comparison below and the
    // later checks on second.file rely on that.
    ASSERT_EQ(store.Save(first), "");
    ASSERT_EQ(store.Save(second), "");
    EXPECT_NE(first.file, second.file);
    std::vector<ArmyPreset> list = store.List();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "SECOND") << "the newest first";
    EXPECT_EQ(list[1].name, "FIRST");
    EXPECT_TRUE(list[2].readyMade);
    ASSERT_EQ(list[1].placements.size(), 2u);
    EXPECT_EQ(list[1].placements[1].position, first.placements[1].position) << "points come back exactly";
    EXPECT_EQ(list[1].placements[1].side, UnitSide::Red);

    // Only the outer blanks and the newline go. The slashes and dots may stay because the name
    // lives in the file's content, not in its path.
    EXPECT_EQ(store.Rename(list[0], "  ODD / ../ NAME\n"), "");
    EXPECT_EQ(list[0].file, second.file) << "the name never reaches the path";
    EXPECT_EQ(store.List()[0].name, "ODD / ../ NAME");
    EXPECT_NE(store.Rename(list[0], "   "), "") << "an empty name is refused";
    EXPECT_NE(store.Rename(list[2], "MINE NOW"), "") << "ready-made armies stay as shipped";
    EXPECT_NE(store.Delete(list[2]), "");
    // Two armies are kept at this point, yet the answer is 1, so the number is not a count of the
    // files.
    EXPECT_EQ(store.NextName(), "ARMY 1");

    // Removes the older army while the newer stays, which leaves a gap. A file number taken from
    // the count of kept armies could then land on SECOND's file.
    EXPECT_EQ(store.Delete(list[1]), "");
    list = store.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "ODD / ../ NAME");
    ArmyPreset third = Army("THIRD");
    ASSERT_EQ(store.Save(third), "");
    EXPECT_NE(third.file, second.file) << "a new army never overwrites a kept one";
}

TEST_F(ArmyPresetTest, UnreadableFilesAreKeptAsideWithALineAndTheRestStillLoads) {
    const ArmyPresetStore store = Store();
    ArmyPreset good = Army("GOOD");
    ASSERT_EQ(store.Save(good), "");
    const std::string text = good.ToJson();
    const struct {
        const char* file;
        std::string content;
        const char* says;
    } cases[] = {
        {"army-90.json", text.substr(0, text.size() / 2), "not JSON"},
        {"army-91.json", "", "not JSON"},
        {"army-92.json",
         "{\"format\": \"battle-sandbox-army\", \"version\": 7, \"name\": \"X\", \"placements\": []}",
         "version 7 is not known"},
        {"army-93.json", "{\"format\": \"battle-sandbox-battle\"}", "not an army file"},
        {"army-94.json",
         "{\"format\": \"battle-sandbox-army\", \"version\": 1, \"name\": \"X\", \"placements\": [{\"type\": "
         "\"melee\", \"side\": \"blue\", \"x\": 1, \"y\": 0}]}",
         "\"z\""},
    };
    // Each temporary stream closes at the end of its statement, so the contents are on disk before
    // List reads them.
    for (const auto& c : cases) std::ofstream(store.Folder() / c.file) << c.content;
    std::vector<std::string> problems;
    const std::vector<ArmyPreset> list = store.List(&problems);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "GOOD");
    ASSERT_EQ(problems.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Looks the line up by file name, so the order in which List reports problems is left
        // open.
        const auto line = std::find_if(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(cases[i].file) != std::string::npos;
        });
        ASSERT_NE(line, problems.end()) << cases[i].file;
        EXPECT_NE(line->find(cases[i].says), std::string::npos) << *line;
        const fs::path aside = store.Folder() / (std::string(cases[i].file) + ".unreadable");
        EXPECT_TRUE(fs::exists(aside)) << aside;
        std::ifstream in(aside, std::ios::binary);
        // The extra parentheses around the first iterator are needed: without them this would
        // declare a function instead of a string.
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, cases[i].content) << "kept byte for byte";
    }
    EXPECT_TRUE(store.List().size() == 1u) << "set aside once, then out of the way";
    ArmyPreset next = Army("NEXT");
    ASSERT_EQ(store.Save(next), "");
    // The highest number in the folder is 94, and it now exists only as army-94.json.unreadable,
    // so the next one is 95.
    EXPECT_EQ(next.file.filename(), "army-95.json") << "numbers of files set aside are not reused";
}

TEST_F(ArmyPresetTest, NamesAreCleanedToPrintableTextOfBoundedLength) {
    // The length limit counts characters, not bytes: 23 x's and two é's make 25 characters, and
    // the 24 kept take 25 bytes. The last case ends in half a character, which is dropped instead
    // of being kept as broken text.
    const struct {
        std::string in, out;
    } cases[] = {
        {"  Wall  ", "Wall"},
        {"a\tb\nc\x7f", "abc"},
        {"", ""},
        {"     ", ""},
        {std::string(40, 'x'), std::string(ArmyPreset::kMaxNameLength, 'x')},
        {std::string(23, 'x') + "\xC3\xA9\xC3\xA9", std::string(23, 'x') + "\xC3\xA9"},
        {std::string(23, 'x') + "\xC3", std::string(23, 'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(ArmyPreset::CleanName(c.in), c.out) << c.in;
}

TEST_F(ArmyPresetTest, LayingDownSkipsLockedAndVanishedTypesAndPlacesTheRest) {
    Place(melee, Battlefield::kBlueZoneCenter + glm::vec3(-3, 0, 0));
    Place(ranged, Battlefield::kBlueZoneCenter + glm::vec3(3, 0, 0));
    Place(melee, Battlefield::kRedZoneCenter);
    ArmyPreset army = ArmyPreset::Capture(*field.controller, "CAPTURED");
    ASSERT_EQ(army.placements.size(), 3u);
    EXPECT_EQ(army.Count(UnitSide::Blue), 2);
    army.placements.push_back({"dragon", UnitSide::Red, Battlefield::kRedZoneCenter + glm::vec3(4, 0, 0)});
    army.placements.push_back({"dragon", UnitSide::Red, Battlefield::kRedZoneCenter + glm::vec3(-4, 0, 0)});
    // The army was captured before this, so it holds its own record of the units and can be laid
    // down on the emptied field.
    field.controller->RemoveAllUnit();
    world.FlushDestroys();

    UnitConfigGroup types;
    // The two reasons for skipping come from here and from the predicate: "dragon" is missing from
    // this list, while "ranged" is in it but refused.
    types.unitConfigs = {melee, ranged};
    std::vector<std::string> skipped;
    const int placed = army.Apply(
        *field.controller, types, [](const UnitConfig& type) { return type.id != "ranged"; }, skipped);
    EXPECT_EQ(placed, 2);
    ASSERT_EQ(skipped.size(), 2u);
    // Skipped units are grouped into one line per type with a count. A type without a
    // configuration can only be named by its id, a known one by its unitName. The dragons come
    // first although they were appended last.
    EXPECT_EQ(skipped[0], "2 DRAGON: no longer in the game");
    EXPECT_EQ(skipped[1], "1 BLADE THROWER: locked");
    ASSERT_EQ(field.controller->PlacementOrder().size(), 2u);
    EXPECT_EQ(field.controller->PlacementOrder()[1]->Side(), UnitSide::Red);
}

} // namespace

namespace {

TEST_F(ArmyPresetTest, EveryReadyMadeArmyLoadsAndStandsWholeOnTheGamesField) {
    ASSERT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());
    const UnitConfigGroup& types = ConfigManager::Assets()->gameCfg.unitConfigGroup;
    std::vector<std::string> problems;
    // The first folder does not exist, so whatever is listed comes from the shipped armies.
    const std::vector<ArmyPreset> shipped =
        ArmyPresetStore(root / "none", eng::AssetPath::Root().path / "armies").List(&problems);
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_GE(shipped.size(), 3u);
    for (const ArmyPreset& army : shipped) {
        SCOPED_TRACE(army.name);
        EXPECT_TRUE(army.readyMade);
        EXPECT_GT(army.Count(UnitSide::Blue), 0);
        EXPECT_GT(army.Count(UnitSide::Red), 0);
        field.controller->RemoveAllUnit();
        world.FlushDestroys();
        std::vector<std::string> skipped;
        // A null predicate locks no type, so the number placed must equal the number of
        // placements.
        EXPECT_EQ(army.Apply(*field.controller, types, nullptr, skipped),
                  static_cast<int>(army.placements.size()));
        EXPECT_TRUE(skipped.empty()) << skipped.front();
    }
}

} // namespace
