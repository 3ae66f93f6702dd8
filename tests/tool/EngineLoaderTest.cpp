// The engine's script loader reads what the assembler writes, and splits string blocks into
// the same items the tools see.

#include <gtest/gtest.h>

#include "RandomImage.h"
#include "ScriptAssembler.h"
#include "archive/ScriptTable.h"
#include "text/Cp932.h"

namespace kelvane::tool::test {
namespace {

std::vector<uint8_t> AsVector(const std::string& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Each step is stored at i * kStepSize with the same StoreStep layout as an image, then codeTail
// is appended. This gives the code bytes the loader should return.
std::string CodeBytes(const ImageModel& model) {
    std::string code(model.steps.size() * kStepSize, '\0');
    for (size_t i = 0; i < model.steps.size(); ++i) {
        StoreStep(reinterpret_cast<uint8_t*>(code.data()) + i * kStepSize, model.steps[i]);
    }
    return code + model.codeTail;
}

// The loader's four lists are labels, jumps, voices and texts. The texts tail "AB" is not an item,
// and the joined select comes back with its '/'.
TEST(EngineLoader, ReadsAnAssembledScript) {
    const std::string source =
        ".voices eol=lf\n"
        ".end\n"
        ".texts eol=cr last_eol=none tail=x\"4142\"\n"
        ".end\n"
        "start:\n"
        "    msg \"【名前】「こんにちは」\" voice \"v001\"\n"
        "    msg \"地の文\" voice \"v002\"\n"
        "    select \"はい\" \"いいえ\"\n"
        "    jump start\n"
        "    end\n";
    ImageModel model = AssembleScript(source, "a.ksc");
    std::optional<ParsedScript> parsed =
        ParseScriptImage(AsVector(AssembleScriptImage(source, "a.ksc")), "a.ksc");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(std::string(parsed->code.begin(), parsed->code.end()), CodeBytes(model));
    using List = std::vector<std::u16string>;
    EXPECT_EQ(parsed->blocks[0], List{u"start"});
    EXPECT_EQ(parsed->blocks[1], List{u"start"});
    EXPECT_EQ(parsed->blocks[2], (List{u"v001", u"v002"}));
    EXPECT_EQ(parsed->blocks[3], (List{u"【名前】「こんにちは」", u"地の文", u"はい/いいえ"}));
    EXPECT_EQ(model.steps[1].Arg1, 0);  // first message, first voice
    EXPECT_EQ(model.steps[2].Arg2, 1);
}

// Images whose model is truncated must be refused. Only the first ten of these are parsed; later
// ones are skipped by the counter.
TEST(EngineLoader, SeesTheSameItemsAsTheToolsInRandomImages) {
    int refusalsChecked = 0;
    for (uint32_t seed = 1; seed <= 1500; ++seed) {
        std::string image = RandomImage(seed).Make();
        ImageModel model = ModelFromImage(image);
        // Cut-off images are refused by the engine; check a few (each refusal logs a line).
        if (model.truncate && refusalsChecked++ >= 10) continue;
        std::optional<ParsedScript> parsed = ParseScriptImage(AsVector(image), "fuzz");
        ASSERT_EQ(parsed.has_value(), !model.truncate) << "seed " << seed;
        if (!parsed) continue;
        EXPECT_EQ(std::string(parsed->code.begin(), parsed->code.end()), CodeBytes(model))
            << "seed " << seed;
        for (int b = 0; b < kBlockCount; ++b) {
            std::vector<std::u16string> items;
            for (const BlockItem& item : model.blocks[b].content.items) {
                // Model items are raw CP932 bytes, and the loader returns UTF-16, so they are
                // converted to compare.
                items.push_back(Cp932ToUtf16(item.bytes));
            }
            EXPECT_EQ(parsed->blocks[b], items) << "seed " << seed << " block " << b + 1;
        }
    }
}

}  // namespace
}  // namespace kelvane::tool::test
