/*
 * Produces pseudo-random script images from one seed for the round-trip tests; every choice goes
 * through the single mt19937 in rng_, so a seed printed by a failing test rebuilds the same image
 * with the same standard library. Make picks raw bytes, a Chaotic image or a Structured one, then
 * may cut it short or flip one bit. Chaotic writes a header, a code length field, random steps and
 * four blocks whose length fields may be wrong. Structured generates nested statements through
 * Statements, which interns every string into lists_ by way of Intern, and only after the steps
 * are done writes those four lists out as the four blocks. lists_ and nextKey_ are reset at the
 * top of each Structured call.
 */
#pragma once

// Random script images for the tool tests: steps around the real opcodes, string blocks of
// random CP932 text with mixed line endings, odd length fields, cut-off and corrupted images,
// plain random bytes, and well-formed scripts as the assembler would write them.

#include <array>
#include <random>
#include <string>
#include <vector>

#include "ToolTestUtil.h"
#include "archive/ScriptFormat.h"

namespace kelvane::tool::test {

class RandomImage {
public:
    // The seed is the only input, so equal seeds give equal images.
    explicit RandomImage(uint32_t seed) : rng_(seed) {}

    std::string Make() {
        // kind 0 to 4 gives plain random bytes (5%), 5 to 49 gives Chaotic (45%) and 50 to 99
        // gives Structured (50%).
        int kind = Pick(0, 99);
        if (kind < 5) return RandomBytes(Pick(0, 80));
        std::string bytes = kind < 50 ? Chaotic() : Structured();
        // The new length is drawn from 0 to size inclusive, so the image may come out whole or be
        // cut down to nothing.
        if (Chance(15)) bytes.resize(static_cast<size_t>(Pick(0, static_cast<int>(bytes.size()))));
        // Pick needs lo <= hi, which is why an empty image is skipped here; otherwise exactly one
        // bit of one byte is inverted.
        if (Chance(15) && !bytes.empty()) {
            bytes[static_cast<size_t>(Pick(0, static_cast<int>(bytes.size()) - 1))] ^=
                static_cast<char>(1 << Pick(0, 7));
        }
        return bytes;
    }

private:
    // Both bounds are inclusive: Pick(0, 7) returns any of eight values.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // True for percent of the 100 equally likely values 0 to 99, so Chance(15) holds about 15% of
    // the time.
    bool Chance(int percent) { return Pick(0, 99) < percent; }

    // Steps of any shape and blocks of random items.
    std::string Chaotic() {
        ImageBuilder image;
        // 70% of headers are "SCR" followed by nine zero bytes, and the rest are 12 random bytes.
        image.Raw(Chance(70) ? std::string("SCR\0\0\0\0\0\0\0\0\0", 12) : RandomBytes(12));
        ImageBuilder codeBytes;
        // Zero to 40 steps of 8 bytes each, built apart from the image so that their total length
        // can be written ahead of them.
        for (int i = Pick(0, 40); i > 0; --i) AddStep(codeBytes);
        std::string code = codeBytes.Bytes();
        // One to seven extra bytes leave the code length off a multiple of 8, so the last step is
        // partial.
        if (Chance(10)) code += RandomBytes(Pick(1, 7));
        int32_t size = static_cast<int32_t>(code.size());
        // A negative length of -1 to -20 is paired with no code bytes at all.
        if (Chance(5)) size = -Pick(1, 20);
        image.I32(size).Raw(size < 0 ? std::string() : code);
        // Always four blocks; 5% of them are random bytes in place of line-based text.
        for (int b = 0; b < 4; ++b) {
            std::string block = Chance(5) ? RandomBytes(Pick(0, 20)) : Block();
            // An empty block is written 30% of the time as a bare length field, either 0 or -1 to
            // -1000, so negative lengths appear only where no data follows.
            if (block.empty() && Chance(30)) {
                image.I32(Chance(50) ? 0 : -Pick(1, 1000));
            } else {
                image.Block(block);
            }
        }
        // Bytes after the fourth block.
        if (Chance(10)) image.Raw(RandomBytes(Pick(1, 10)));
        return image.Bytes();
    }

    // A script as the assembler would write it: nested if blocks with keys counted from 1,
    // labels, jumps by name, messages with new or repeated texts, items appended in order.
    std::string Structured() {
        // Resetting here makes each call independent of the previous one and starts the if keys at
        // 1 again.
        lists_ = {};
        nextKey_ = 1;
        ImageBuilder code;
        Statements(code, 0);
        // Every Structured script ends with an end step after the top-level statements.
        code.Step(OpEnd);
        std::string steps = code.Bytes();
        ImageBuilder image;
        // The steps go in as a length field plus exactly their bytes.
        image.Raw(std::string("SCR\0\0\0\0\0\0\0\0\0", 12)).Block(steps);
        // One line ending is chosen for the whole image, and every item, the last one included, is
        // followed by it.
        const char* ending = Chance(80) ? "\r\n" : "\n";
        // In the order Statements uses them, list 0 holds label names, 1 jump and call targets, 2
        // voices and 3 message texts; an unused list becomes a block of length 0.
        for (const auto& list : lists_) {
            std::string block;
            for (const std::string& item : list) block += item + ending;
            image.Block(block);
        }
        return image.Bytes();
    }

    // Returns the index of an equal item already in the list, or appends the item and returns its
    // new index, so no list ever holds a duplicate; with a voice list of {"v1"}, Intern(2, "v1")
    // gives 0 and Intern(2, "v3") appends and gives 1.
    int16_t Intern(int block, std::string item) {
        auto& list = lists_[static_cast<size_t>(block)];
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == item) return static_cast<int16_t>(i);
        }
        list.push_back(std::move(item));
        return static_cast<int16_t>(list.size() - 1);
    }

    void Statements(ImageBuilder& out, int depth) {
        // Up to 20 statements at the top level and up to 5 inside each if or else body.
        for (int i = Pick(0, depth == 0 ? 20 : 5); i > 0; --i) {
            // 0 opens an if block, 1 to 2 a message, 3 a label, 4 a jump or call, 5 arithmetic,
            // and 6 to 9 a random step; 0 at depth 3 and 4 with no labels yet also fall through to
            // a random step.
            int what = Pick(0, 9);
            // The depth check keeps if blocks nested no more than three deep.
            if (what == 0 && depth < 3) {
                // Each if takes the next key, and its else and endif carry that same key, so keys
                // run 1, 2, 3 in order of opening.
                int16_t key = static_cast<int16_t>(nextKey_++);
                // Picks an opcode from OpIfEq to OpIfEq + 3, the range that AddStep treats as the
                // if family, with the low two flag bits clear and bits 2 to 5 random.
                out.Step(static_cast<uint8_t>(OpIfEq + Pick(0, 3)),
                         static_cast<uint8_t>(Pick(0, 15) << 2), key,
                         static_cast<int16_t>(Pick(-3, 3)), static_cast<int16_t>(Pick(-3, 3)));
                Statements(out, depth + 1);
                if (Chance(50)) {
                    out.Step(OpElse, 0, key);
                    Statements(out, depth + 1);
                }
                out.Step(OpEndIf, 0, key);
            } else if (what <= 2) {
                // 30% of messages reuse the first text, so Intern returns 0 and the block does not
                // grow.
                int16_t text = Intern(3, Chance(30) && !lists_[3].empty() ? lists_[3][0] : Item());
                // Half the messages carry -1 in place of an interned voice index.
                int16_t voice = Chance(50) ? -1 : Intern(2, "v" + std::to_string(Pick(0, 5)));
                out.Step(Chance(80) ? OpMsg : OpSelect, 0, text, voice);
            } else if (what == 3) {
                // The name is "L" plus the current label count, so every name is new: after two
                // labels the next one is "L2" with index 2.
                out.Step(OpLabel, 0, Intern(0, "L" + std::to_string(lists_[0].size())));
            } else if (what == 4 && !lists_[0].empty()) {
                // A target copies an existing label name into list 1; Intern collapses repeated
                // targets onto one index.
                int16_t target =
                    Intern(1, lists_[0][static_cast<size_t>(Pick(0, lists_[0].size() - 1))]);
                // The third operand is 0 70% of the time and 1 to 9 otherwise.
                out.Step(Chance(50) ? OpJump : OpCall, 0, target, Chance(70) ? 0 : Pick(1, 9));
            } else if (what == 5) {
                // Opcodes OpLet to OpLet + 5, the range AddStep treats as OpLet through OpMod; the
                // low two flag bits are 1 to 3, never 0, and bits 2 to 5 are random.
                out.Step(static_cast<uint8_t>(OpLet + Pick(0, 5)),
                         static_cast<uint8_t>(Pick(1, 3) | Pick(0, 15) << 2),
                         static_cast<int16_t>(Pick(0, 20)), static_cast<int16_t>(Pick(-5, 5)),
                         static_cast<int16_t>(Pick(-5, 5)));
            } else {
                AddStep(out);
            }
        }
    }

    // Each byte is uniform over 0 to 255 and may be a zero byte.
    std::string RandomBytes(int count) {
        std::string bytes;
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>(Pick(0, 255)));
        return bytes;
    }

    void AddStep(ImageBuilder& out) {
        // Several codes appear more than once so they are drawn more often; OpMsg has three
        // entries out of 32.
        static constexpr uint8_t kCodes[] = {
            OpBg,     OpChara, OpDisp,  OpBgm,  OpSe,    OpJump, OpCall,  OpLabel,
            OpReturn, OpLet,   OpAdd,   OpSub,  OpMul,   OpDiv,  OpMod,   OpMsg,
            OpSelect, OpIfEq,  OpIfNe,  OpIfLt, OpIfGt,  OpElse, OpEndIf, OpWait,
            OpSystem, OpEnd,   OpLabel, OpMsg,  OpEndIf, OpElse, OpJump,  OpMsg};
        // One step in ten takes any byte at all, undefined opcodes included.
        uint8_t code = Chance(90) ? kCodes[Pick(0, std::size(kCodes) - 1)]
                                  : static_cast<uint8_t>(Pick(0, 255));
        uint8_t flag = 0;
        if (Chance(15)) flag = static_cast<uint8_t>(Pick(0, 0x3F));
        // Runs after the 15% draw and overrides it, so 5% of flags may have the top two bits set.
        if (Chance(5)) flag = static_cast<uint8_t>(Pick(0, 255));
        int16_t args[3];
        for (int16_t& arg : args) {
            // Operands are mostly -2 to 6, small enough to hit real indices, and 15% of the time
            // anywhere in the int16 range.
            arg = Chance(85) ? static_cast<int16_t>(Pick(-2, 6))
                             : static_cast<int16_t>(Pick(-32768, 32767));
        }
        // Mostly the operand shapes real instructions have, so that readable forms appear.
        if (Chance(70)) {
            if (code == OpMsg || code == OpSelect) args[1] = Chance(50) ? -1 : args[1];
            // The third operand is cleared for every code outside this list.
            if (code != OpChara && code != OpDisp && code != OpBgm && code != OpSe &&
                !(code >= OpLet && code <= OpMod) && !(code >= OpIfEq && code <= OpIfGt)) {
                args[2] = 0;
            }
            // OpLet appears here but keeps its second operand, so of these codes only the other
            // five lose it.
            if (code == OpLabel || code == OpElse || code == OpEndIf || code == OpBg ||
                code == OpWait || code == OpLet) {
                args[1] = code == OpLet ? args[1] : 0;
            }
        }
        out.Step(code, flag, args[0], args[1], args[2]);
    }

    // Zero to six pieces, so an item can be empty and is at most twelve bytes long.
    std::string Item() {
        // Characters of every sort: ASCII (quotes, backslash, tab, control), half-width kana,
        // kana, kanji, NEC and IBM extensions, their twins, user-defined codes.
        static const char* kPieces[] = {
            "a",        "Z",        "start",    " ",        "\"",       "\\",       "\t",
            "\x01",     "\x7f",     "/",        "\xb1",     "\xdf",     "\x82\xa0", "\x83\x41",
            "\x88\x9f", "\x81\x79", "\x87\x40", "\x87\x90", "\x81\xe0", "\xed\x40", "\xfa\x5c",
            "\xee\xf9", "\x81\xca", "\xfa\x54", "\xf0\x40", "\x5c",     "\x7e",     "#"};
        std::string item;
        int count = Pick(0, 6);
        for (int i = 0; i < count; ++i) item += kPieces[Pick(0, std::size(kPieces) - 1)];
        return item;
    }

    // Zero to six items; the last one may lack an ending, and 10% of blocks gain a zero byte
    // followed by zero to six random bytes.
    std::string Block() {
        static const char* kEndings[] = {"\r\n", "\n", "\r"};
        std::vector<std::string> items;
        int count = Pick(0, 6);
        std::string block;
        for (int i = 0; i < count; ++i) {
            std::string item =
                !items.empty() && Chance(20) ? items[Pick(0, items.size() - 1)] : Item();
            items.push_back(item);
            block += item;
            bool last = i + 1 == count;
            // Line endings are 70% CRLF, with LF and CR sharing the rest.
            if (!(last && Chance(25))) block += kEndings[Chance(70) ? 0 : Pick(1, 2)];
        }
        if (Chance(10)) block += '\0' + RandomBytes(Pick(0, 6));
        return block;
    }

    std::mt19937 rng_;
    // The four string lists of Structured, in block order; Intern appends to them and Structured
    // writes them out.
    std::array<std::vector<std::string>, 4> lists_;
    // Key for the next if block in Structured; counts up from 1 and is reset per call.
    int nextKey_ = 1;
};

}  // namespace kelvane::tool::test
