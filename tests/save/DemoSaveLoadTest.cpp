// The demo game played by the player program: save at the first page, read on, load.

#include <fstream>
#include <sstream>

#include "support/DemoGameTest.h"
#include "support/RunPlayer.h"

namespace kelvane {
namespace {

using test::RunPlayer;

// A missing file gives an empty string.
std::string ReadText(const std::filesystem::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

class DemoSaveLoadTest : public test::DemoGameTest {};

TEST_F(DemoSaveLoadTest, AGameSavedAtTheFirstPageTypesItAgainWithItsVoiceAfterLoading) {
    // New game at 600 ms; the first page waits from about 2.4 s; three pages are read on.
    std::ofstream(out_ / "input.txt") << "600 click 100 330\n"
                                         "2500 comment 教室で\n2500 menu ItemSave5\n"
                                         "3000 key Return down\n3010 key Return up\n"
                                         "3300 key Return down\n3310 key Return up\n"
                                         "3600 key Return down\n3610 key Return up\n"
                                         "4000 menu ItemLoad5\n";
    // Dumps are taken before the load (3900), 10 ms after it (4010) and well after the fade
    // (4800).
    auto result = RunPlayer({"--headless", "--input", (out_ / "input.txt").string(), "--run-ms",
                             "5000", "--state", "3900:" + (out_ / "before.json").string(),
                             "--state", "4010:" + (out_ / "fade.json").string(), "--state",
                             "4800:" + (out_ / "after.json").string(), Game()});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string before = ReadText(out_ / "before.json");
    // Three Return presses have moved the page index to 3 before the load.
    ASSERT_NE(before.find("\"CurTextIdx\":3,"), std::string::npos) << before;
    std::string fade = ReadText(out_ / "fade.json");
    EXPECT_NE(fade.find("\"TaskCode\":8337,"), std::string::npos) << fade;  // 0x2091
    // Just after the load, the first entry of the log is empty.
    EXPECT_NE(fade.find("\"LogText\":[\"\","), std::string::npos);
    std::string after = ReadText(out_ / "after.json");
    EXPECT_NE(after.find("\"TaskCode\":24578,"), std::string::npos) << after;  // waiting
    // After loading, the text and voice indexes are back at 0, the saved first page. The music is
    // number 2 and the task waits for the reader.
    EXPECT_NE(after.find("\"CurTextIdx\":0,\"CurVoiceIdx\":0,"), std::string::npos) << after;
    EXPECT_NE(after.find("\"BgmNo\":2,"), std::string::npos);
    // The first load item shows the unsaved caption. Slot 5 shows its comment "教室で" after a
    // full-width space, and the item is enabled and checked.
    EXPECT_NE(after.find("\"ItemLoad\":[{\"caption\":\"- セーブされていません -\""),
              std::string::npos);
    EXPECT_NE(after.find("　教室で\",\"enabled\":true,\"checked\":true}"), std::string::npos);
}

}  // namespace
}  // namespace kelvane
