// The battle's stand-in pictures (assets/sprites/) are written by
// tools/generate_sprites.py: the committed files must be what it draws now,
// and every sprite the battle's objects name must have its picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "battle/ItemEffectTemplates.h"
#include "battle/PickupTemplates.h"
#include "combat/ShotTemplates.h"
#include "combat/SquadMemberTemplate.h"
#include "combat/ZombieTemplates.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/EngineFixture.h"
#include "support/SquadArena.h"

namespace {

namespace fs = std::filesystem;

// Holds the pictures to their two sources. Two tests run the drawing script in its check mode,
// once on the committed assets and once on a spoiled copy, and read the result from its exit
// status and printed report. The third builds the battle's objects from their templates, collects
// the sprite names they carry into one set and looks each up in the committed catalog. The script
// tests are skipped without python3; the catalog test runs regardless.
bool HavePython() { return std::system("python3 -c 'import sys' > /dev/null 2>&1") == 0; }

// Hands back the raw status from std::system: 0 means the check passed. Any other value can be
// drift or a script that could not run, and as the printed report is thrown away here, callers
// can't tell which.
int CheckSprites(const fs::path& assets) {
    const fs::path script = fs::path(SQUADGAME_SOURCE_DIR) / "tools" / "generate_sprites.py";
    const std::string command = "python3 '" + script.string() + "' --check --assets '" + assets.string() + "' > /dev/null";
    return std::system(command.c_str());
}

TEST(GeneratedSprites, CommittedPicturesMatchTheGenerator) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    EXPECT_EQ(CheckSprites(testsupport::SourceAssets()), 0)
        << "assets/sprites/ differs from tools/generate_sprites.py: edit the generator and run it";
}

// The check must name a changed picture, a missing one and a stray one
// (one run over a spoiled copy: drawing every picture takes a while).
TEST(GeneratedSprites, TheCheckNamesEveryDriftedPicture) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    const fs::path source = testsupport::SourceAssets();
    const fs::path out = testsupport::MakeTempFolder("sprites");
    // The spoiling below happens in a temp copy, so the committed pictures are never touched.
    fs::copy(source / "Skeletons", out / "Skeletons", fs::copy_options::recursive);
    fs::copy(source / "sprites", out / "sprites", fs::copy_options::recursive);
    const fs::path s = out / "sprites";
    // One case of each kind: Coin.png now holds the bytes of Shadow.png (changed), Wall.png is
    // gone (missing) and Unused.png is new (stray). The last copy has no overwrite option, so it
    // throws if a picture of that name is ever committed; pick another name then.
    fs::copy_file(s / "Shadow.png", s / "Sprites/Items/Coin.png", fs::copy_options::overwrite_existing);
    fs::remove(s / "Sprites/Level/Wall.png");
    fs::copy_file(s / "Shadow.png", s / "Sprites/Items/Unused.png");

    const fs::path script = fs::path(SQUADGAME_SOURCE_DIR) / "tools" / "generate_sprites.py";
    const fs::path report = out / "report.txt";
    // Unlike CheckSprites, this keeps the printed output, in a file beside the sprites folder
    // rather than inside it, where it could count as a stray.
    const std::string command = "python3 '" + script.string() + "' --check --assets '" + out.string() + "' > '" +
                                report.string() + "'";
    // A script that crashed would also end with a nonzero status, so the names looked for in the
    // report below are what prove the check worked.
    EXPECT_NE(std::system(command.c_str()), 0);
    std::ifstream in(report);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* name : {"Sprites/Items/Coin.png", "Sprites/Level/Wall.png", "Sprites/Items/Unused.png"})
        EXPECT_NE(text.find(name), std::string::npos) << name << " not reported in:\n" << text;
    // Shadow.png was the source of both copies but is itself unchanged, so its name must not turn
    // up anywhere in the report, not even as the picture another one now equals.
    EXPECT_EQ(text.find("Shadow.png"), std::string::npos) << "an untouched picture was reported";
    std::error_code ec;
    fs::remove_all(out, ec);
}

// Adds the name collector to the arena fixture, which supplies the engine and the squad members.
// Names go into a set, so a sprite shared by many objects is looked up once.
class BattleSpritesTest : public squadarena::SquadArenaTest {
protected:
    // Every sprite the object tree names: renderers, line materials and
    // every skin of its skeletons.
    static void Collect(engine::GameObject& go, std::set<std::string>& names) {
        for (auto* r : go.GetComponentsInChildren<engine::SpriteRenderer>(true))
            if (!r->sprite().empty()) names.insert(r->sprite());
        for (auto* line : go.GetComponentsInChildren<engine::LineRenderer>(true))
            if (line->sharedMaterial() && !line->sharedMaterial()->sprite.empty())
                names.insert(line->sharedMaterial()->sprite);
        // Walks all skins in the skeleton's data, not just the one being worn, so a picture
        // missing from a skin that no object here puts on still fails the test. Empty attachments
        // name no picture and are left out.
        for (auto* s : go.GetComponentsInChildren<engine::SkeletonAnimation>(true)) {
            const engine::SkeletonData* data = s->skeleton.data();
            if (!data) continue;
            for (const auto& [skinName, skin] : data->skins)
                for (const auto& [slot, attachment] : skin.attachments)
                    if (!attachment.empty()) names.insert(attachment);
        }
    }
};

TEST_F(BattleSpritesTest, EverySpriteOfTheBattlesObjectsHasAPicture) {
    // Registration comes first: Instantiate below finds a recipe by its path.
    engine::Templates& templates = eng().templates();
    ShotTemplates::Register(templates);
    ZombieTemplates::Register(templates);
    PickupTemplates::Register(templates);
    ItemEffectTemplates::Register(templates);
    std::vector<std::string> paths;
    for (const auto& list : {ShotTemplates::PoolEntries(), ZombieTemplates::PoolEntries(), PickupTemplates::PoolEntries(),
                              ItemEffectTemplates::PoolEntries()})
        for (const PoolingInfo& info : list) paths.push_back(info.prefab);
    // These paths are added by hand, next to those from the pool lists: the two line effects, and
    // one body for each pairing of skin and part.
    for (auto line : {ShotTemplates::kLightningLine, ShotTemplates::kLaserLine}) paths.emplace_back(line);
    for (int skin = 0; skin < ZombieTemplates::kSkinCount; ++skin)
        for (const std::string& part : ZombieTemplates::PartBodyNames())
            paths.push_back(ZombieTemplates::PartBodyPath(skin, part));

    std::set<std::string> names;
    int built = 0;
    for (const std::string& path : paths) {
        engine::GameObject* go = templates.Instantiate(path);
        if (!go) continue;  // its build logged why; the pool tests own that
        ++built;
        Collect(*go, names);
        eng().world().Destroy(go);
    }
    // The bound is inclusive and tied to Witch, so a character added after it in the enum is not
    // covered until the bound moves. Members stand 2 units apart: id 3 is placed at x = 6.
    for (int id = 0; id <= static_cast<int>(CharacterNameType::Witch); ++id) {
        auto* member = arena().SpawnMember(static_cast<CharacterNameType>(id), {static_cast<float>(id) * 2, 0});
        ASSERT_NE(member, nullptr);
        Collect(member->gameObject(), names);
    }
    // Failed builds are skipped above, so without these floors a broken registration could leave
    // few names to look up and still pass. Squad members add names but don't count as built.
    EXPECT_GT(built, 100);
    EXPECT_GT(names.size(), 150u);

    // EXPECT rather than ASSERT, so one run lists all the missing pictures.
    engine::SpriteCatalog catalog(testsupport::SourceAssets() / "sprites");
    for (const std::string& name : names) EXPECT_TRUE(catalog.Find(name).found) << "no picture for " << name;
}

}  // namespace
