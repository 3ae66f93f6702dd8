// Saves killed at random moments leave every slot file and the system file whole.

#include <gtest/gtest.h>

#include "SaveKillTrials.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

TEST(SaveKillTest, EveryFileHoldsOneWholeSaveAfterAKillAtAnyMoment) {
    test::TempDir dir;
    const int trials = 20;
    test::KillTrialsResult result = test::RunSaveKillTrials(dir.Path(), trials, 20240611);
    EXPECT_EQ(result.trials, trials);
    EXPECT_EQ(result.killed, trials);
    EXPECT_EQ(result.files_checked, trials * 31);
    EXPECT_GT(result.files_changed, 0) << "no save finished before a kill";
    EXPECT_EQ(result.bad_files, 0) << result.first_bad;
    EXPECT_EQ(result.failed_children, 0) << result.first_bad;
}

}  // namespace
}  // namespace kelvane
