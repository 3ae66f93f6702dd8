// The slot lists: captions, enabled items and the newest save's check mark.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/StateDump.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

using namespace std::chrono;
using test::ScriptGame;

const char kPages[] = "system popup 1\nmsg \"m1\"\nmsg \"m2\"\nwait 0\nend\n";
// The caption every test here expects for a slot that holds no save.
const char kFree[] = "- セーブされていません -";

class SlotMenusTest : public ::testing::Test {
protected:
    // The captions print dates from file times, so fixing the time zone to UTC makes them the same
    // on every machine.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }

    // A game waiting at its first page, with `input` to come.
    EngineState& Play(const std::string& input = "") {
        // The input lines start at 30 ms, so stopping at 20 ms leaves the game at its first page
        // with all of its input still to come.
        game_.Start(input);
        game_.State().sys.SetTextSpeed(3);
        game_.State().PlayMode = true;
        game_.Session().RunUntil(20);
        return game_.State();
    }
    Engine& GetEngine() { return game_.Session().GetEngine(); }
    std::filesystem::path Slot(const char* name) { return game_.Dir() / name; }
    // The items of submenu `name` as the context menu opens now.
    MenuModel Submenu(const std::string& name) {
        // The popup is built anew on each call, so every call reflects the save files as they are
        // now; value() fails the test if no menu opens.
        std::optional<MenuModel> menu = GetEngine().ContextMenuPopup();
        for (const MenuItem& item : menu.value()) {
            if (item.name == name) return item.children;
        }
        ADD_FAILURE() << "no " << name;
        return {};
    }

    ScriptGame game_{{{1, kPages}}};
};

TEST_F(SlotMenusTest, AFreshFolderListsThirtyFreeSlotsWithLoadingDisabledAndNoCheck) {
    Play();
    GetEngine().ContextMenuPopup();
    // Opening the popup fills the lists, which are keyed by item name prefix: one for saving and
    // one for loading.
    ASSERT_EQ(GetEngine().GetSlotMenus().Filled().size(), 2u);
    for (const auto& [prefix, menu] : GetEngine().GetSlotMenus().Filled()) {
        ASSERT_EQ(menu.size(), 30u) << prefix;
        for (int n = 1; n <= 30; ++n) {
            const MenuItem& item = menu[n - 1];
            EXPECT_EQ(item.name, prefix + std::to_string(n));
            EXPECT_EQ(item.caption, kFree);
            // In a fresh folder no slot holds a save, so only the save list's items are enabled.
            EXPECT_EQ(item.enabled, prefix == "ItemSave") << item.name;
            EXPECT_FALSE(item.checked) << item.name;
        }
    }
    std::string dump = DumpState(GetEngine(), 0, 0);
    EXPECT_NE(dump.find("\"SlotMenus\":{\"ItemLoad\":[{\"caption\":\"- セーブされていません -\","
                        "\"enabled\":false,\"checked\":false}"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("{\"name\":\"ItemSave\",\"caption\":\"セーブ\",\"enabled\":true,"
                        "\"checked\":false,\"items\":[{\"name\":\"ItemSave1\""),
              std::string::npos);
    EXPECT_EQ(dump.find("ItemLoadT"), std::string::npos);  // the title's list never opened
}

TEST_F(SlotMenusTest, OutsidePlayTheSlotSubmenusAreDisabled) {
    // Play returns the state itself, so play mode can be switched off before the menu opens.
    Play().PlayMode = false;
    std::optional<MenuModel> menu = GetEngine().ContextMenuPopup();
    for (const MenuItem& item : menu.value()) {
        if (item.name == "ItemSave" || item.name == "ItemLoad") {
            EXPECT_FALSE(item.enabled);
        }
    }
}

TEST_F(SlotMenusTest, TheNewestSaveByFileTimeIsCheckedAndATieGoesToTheLowerSlot) {
    Play("30 comment 三番\n30 menu ItemSave3\n40 comment seven\n40 menu ItemSave7");
    // Slot 3 is saved at 30 ms and slot 7 at 40 ms; running to 45 ms lets both saves finish before
    // their file times are set.
    game_.Session().RunUntil(45);
    const auto base =
        file_clock::from_sys(time_point_cast<seconds>(sys_days{2024y / 3 / 5} + 13h + 7min));
    struct Case {
        int offset3, offset7, checked;
    } cases[] = {{0, 60, 7}, {60, 0, 3}, {0, 0, 3}};
    for (const Case& c : cases) {
        std::filesystem::last_write_time(Slot("Save03.dat"), base + seconds(c.offset3));
        std::filesystem::last_write_time(Slot("Save07.dat"), base + seconds(c.offset7));
        // The title's load list is filled directly, so the same rule is checked in all three
        // lists.
        MenuModel lists[] = {Submenu("ItemSave"), Submenu("ItemLoad"),
                             GetEngine().GetSlotMenus().Fill(SlotMenus::Kind::LoadTitle)};
        for (const MenuModel& list : lists) {
            for (int n = 1; n <= 30; ++n) {
                EXPECT_EQ(list[n - 1].checked, n == c.checked) << list[n - 1].name;
            }
            // Index 2 is slot 3, which holds a save and is enabled in every list. Index 3 is slot
            // 4, which holds none: it can still be saved into but not loaded.
            EXPECT_TRUE(list[2].enabled);
            if (list[0].name != "ItemSave1") {
                EXPECT_FALSE(list[3].enabled);
            }
        }
    }
    // Here 13:07 plus 23 h and 60 s gives 36:08, which is 12:08 on the next day, as the caption
    // below expects.
    std::filesystem::last_write_time(Slot("Save03.dat"), base + 23h + 60s);
    MenuModel load = Submenu("ItemLoad");
    EXPECT_EQ(load[2].caption, "2024/03/06 12:08　三番");
    // Slot 7 keeps the base time set by the last case. Each caption is the date, a full-width
    // space, then the comment.
    EXPECT_EQ(load[6].caption, "2024/03/05 13:07　seven");
}

TEST_F(SlotMenusTest, AMissingSlotFileIsCreatedFromTheGameInProgressOnOpening) {
    Play("30 comment kept\n30 menu ItemSave2");
    game_.Session().RunUntil(35);
    // The game in progress has just saved slot 2, so the file recreated for slot 9 must equal
    // Save02.dat and show the same comment.
    std::filesystem::remove(Slot("Save09.dat"));
    MenuModel load = Submenu("ItemLoad");
    EXPECT_EQ(test::ReadFileBytes(Slot("Save09.dat")), test::ReadFileBytes(Slot("Save02.dat")));
    EXPECT_TRUE(load[8].enabled);
    EXPECT_TRUE(load[8].caption.ends_with("　kept"));
}

TEST_F(SlotMenusTest, ADamagedSlotIsListedAsDamagedAndTheOthersAsUsual) {
    Play("30 comment ok\n30 menu ItemSave1");
    game_.Session().RunUntil(35);
    // At 100 bytes the file is the wrong size for a slot image, so the slot is treated as damaged.
    test::WriteFileBytes(Slot("Save05.dat"), std::vector<uint8_t>(100, 1));
    MenuModel save = Submenu("ItemSave");
    MenuModel load = Submenu("ItemLoad");
    EXPECT_EQ(load[4].caption, SlotMenus::kDamagedCaption);
    EXPECT_FALSE(load[4].enabled);
    EXPECT_TRUE(save[4].enabled);  // a damaged slot can be saved over
    EXPECT_TRUE(load[0].enabled);
    // Slot 1 is the only save made, so it is the newest and is checked even with slot 5 damaged.
    EXPECT_TRUE(load[0].checked);
    // Slot 6 shows that the damage is limited to slot 5: the slot after it is still listed as
    // free.
    EXPECT_EQ(load[5].caption, kFree);
}

}  // namespace
}  // namespace kelvane
