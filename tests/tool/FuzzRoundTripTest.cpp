// Round trips over thousands of random images: each must disassemble and assemble back to
// the same bytes.

#include <gtest/gtest.h>

#include "RandomImage.h"
#include "ScriptAssembler.h"
#include "ScriptDisassembler.h"
#include "ToolTestUtil.h"

namespace kelvane::tool::test {
namespace {

// Walks seeds 1 to 3000 through RandomImage, disassembles each image, assembles the text back and
// requires the same bytes; it stops early once five seeds have failed, so a broken build prints a
// handful of reports rather than thousands.
TEST(DisassemblerRoundTrip, RandomImagesComeBackByteForByte) {
    int failures = 0;
    for (uint32_t seed = 1; seed <= 3000 && failures < 5; ++seed) {
        std::string image = RandomImage(seed).Make();
        std::string text = DisassembleScript(image);
        std::string again;
        try {
            // Text that the disassembler wrote may still be rejected by the assembler; that counts
            // as a failure, and the reason and the full source are printed.
            again = AssembleScriptImage(text, "fuzz.ksc");
        } catch (const std::exception& e) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": " << e.what() << "\n" << text;
            continue;
        }
        // Both images go out as hex dumps, with the source after them, so that the first differing
        // byte can be found by eye.
        if (again != image) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << "\nwanted:\n"
                          << HexDump(image) << "\ngot:\n"
                          << HexDump(again) << "\n"
                          << text;
        }
    }
}

}  // namespace
}  // namespace kelvane::tool::test
