#pragma once

// A test fixture with a fresh copy of the demo game's archives, for runs of the player that
// write the system file and the slots, and a folder for what the runs produce.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestGame.h"

namespace kelvane::test {

class DemoGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"GRP.IFP", "SCR.IFP"}) {
            std::filesystem::copy_file(std::filesystem::path(KELVANE_DEMO_GAME) / name,
                                       game_ / name);
        }
    }
    std::string Game() const { return game_.Path().string(); }

    TempDir game_;
    TempDir out_;
};

}  // namespace kelvane::test
