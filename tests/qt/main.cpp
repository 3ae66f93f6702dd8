// test_qt: one QApplication for every test. With KELVANE_QT_CHILD set the program instead
// plays a stand-in game through RunQtGame, for the tests that need a process of their own.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

namespace kelvane::qt {
int RunChildGame(const char* mode, int argc, char** argv);
}

int main(int argc, char** argv) {
    if (const char* mode = std::getenv("KELVANE_QT_CHILD")) {
        return kelvane::qt::RunChildGame(mode, argc, argv);
    }
    // Also when the build lists the tests: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
