// kelvane-tool as a program: pack, list and extract on small archives, asm and dis on files,
// error reports and exit statuses.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "ScriptAssembler.h"
#include "ToolTestUtil.h"
#include "archive/IfpFormat.h"
#include "support/TestGame.h"

namespace kelvane::tool::test {
namespace {

using kelvane::test::TempDir;

// Only the leading signature bytes are real; the rest is short filler text, not picture data.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "picture";
const std::string kMaskPng = std::string("\x89PNG\r\n\x1a\n", 8) + "mask";
const std::string kJpeg = "\xff\xd8\xff\xe0jpeg";
const std::string kBmp = "BMbitmap";
// The disassembler must give back this exact text, so it is written in the form dis prints.
const std::string kScriptSource = "start:\n    msg \"あ\"\n    jump start\n    end\n";

IfpDirectory Directory(const std::string& archive) {
    // The directory starts right after the kIfpHeaderSize-byte header.
    return ParseIfpDirectory(reinterpret_cast<const uint8_t*>(archive.data()) + kIfpHeaderSize);
}

std::string Part(const std::string& archive, int32_t offset, int32_t size) {
    return archive.substr(static_cast<size_t>(offset), static_cast<size_t>(size));
}

class ArchiveTool : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(dir_ / "a.png", kPng);
        // The space in this name makes the manifest quote it.
        WriteText(dir_ / "m a.png", kMaskPng);
        WriteText(dir_ / "b.jpg", kJpeg);
        WriteText(dir_ / "c.bmp", kBmp);
        WriteText(dir_ / "t.scr", "compiled");
        WriteText(dir_ / "notes.txt", "hello");
        std::filesystem::create_directory(dir_ / "scripts");
        WriteText(dir_ / "scripts" / "s.ksc", kScriptSource);
        WriteText(dir_ / "bad.ksc", "bg 1\nfrobnicate\n");
    }

    // The file names passed in args are relative; the files they name were written into dir_.
    ToolRun Run(const std::vector<std::string>& args) { return RunTool(dir_.Path(), args); }

    // Packs a manifest written to "m.manifest", into "out.ifp".
    ToolRun Pack(const std::string& manifest) {
        WriteText(dir_ / "m.manifest", manifest);
        return Run({"pack", "m.manifest", "-o", "out.ifp"});
    }

    TempDir dir_;
};

TEST_F(ArchiveTool, PacksListsAndExtractsEveryKind) {
    // The manifest mixes full-line and trailing comments, a blank line, a CRLF line end and a
    // quoted mask name. It also has a .ksc source and a precompiled .scr. The source is assembled
    // on packing, while the .scr is stored as it is.
    ToolRun pack = Pack(
        "# pictures\n"
        "10 a.png \"m a.png\"\n"
        "11 b.jpg    # a comment\n"
        "\n"
        "12 c.bmp\r\n"
        "1 scripts/s.ksc\n"
        "2047 t.scr\n");
    ASSERT_EQ(pack.status, 0) << pack.err;
    std::string archive = ReadText(dir_ / "out.ifp");
    EXPECT_EQ(archive.substr(0, 4), std::string("IFP\0", 4));
    IfpDirectory dir = Directory(archive);

    struct Expect {
        int index;
        int16_t kind, maskKind;
        std::string main, mask;
    };
    const Expect expected[] = {
        {1, kKindScript, kKindNone, AssembleScriptImage(kScriptSource, "s.ksc"), ""},
        {10, kKindPng, kKindPng, kPng, kMaskPng},
        {11, kKindJpeg, kKindNone, kJpeg, ""},
        {12, kKindBmp, kKindNone, kBmp, ""},
        {2047, kKindScript, kKindNone, "compiled", ""},
    };
    int64_t dataBytes = 0;
    for (const Expect& e : expected) {
        // The directory is indexed by entry number, not by the manifest's order.
        const TIfpEntry& entry = dir[static_cast<size_t>(e.index)];
        EXPECT_EQ(entry.Kind, e.kind) << e.index;
        EXPECT_EQ(entry.MaskKind, e.maskKind) << e.index;
        EXPECT_EQ(Part(archive, entry.Offset, entry.Size), e.main) << e.index;
        // The mask part is found only through Offset + Size.
        EXPECT_EQ(Part(archive, entry.Offset + entry.Size, entry.MaskSize), e.mask) << e.index;
        dataBytes += entry.Size + entry.MaskSize;
    }
    // The archive holds exactly the header area up to kIfpDataStart plus every part, with no
    // padding or gaps between parts.
    EXPECT_EQ(static_cast<int64_t>(archive.size()), kIfpDataStart + dataBytes);

    ToolRun list = Run({"list", "out.ifp"});
    ASSERT_EQ(list.status, 0) << list.err;
    // One header line plus one line per packed entry; the loop in the next test skips that header
    // line the same way.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 6) << list.out;
    EXPECT_EQ(list.out.find("out of range"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("   10   12 png"), std::string::npos) << list.out;

    for (const Expect& e : expected) {
        ToolRun main = Run({"extract", "out.ifp", std::to_string(e.index), "-o", "part"});
        ASSERT_EQ(main.status, 0) << main.err;
        EXPECT_EQ(ReadText(dir_ / "part"), e.main) << e.index;
    }
    ToolRun mask = Run({"extract", "out.ifp", "10", "--mask", "-o", "part"});
    ASSERT_EQ(mask.status, 0) << mask.err;
    EXPECT_EQ(ReadText(dir_ / "part"), kMaskPng);

    // An entry without a mask part is refused with status 1 rather than giving an empty file.
    ToolRun none = Run({"extract", "out.ifp", "11", "--mask", "-o", "part"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("out.ifp: entry 11 has no mask part"), std::string::npos) << none.err;
}

TEST_F(ArchiveTool, ListFlagsAndExtractRefusesPartsOutsideTheFile) {
    IfpDirectory dir{};
    // The fields are kind, mask kind, offset, main size and mask size, as the messages below show.
    // Entry 8's mask offset is 32784 + 4 = 32788, so kIfpDataStart is 32784.
    dir[5] = {kKindPng, 0, kIfpDataStart, 10, 0};
    dir[6] = {kKindPng, 0, 40000, 5, 0};
    dir[7] = {kKindBmp, 0, kIfpDataStart, -3, 0};
    dir[8] = {kKindNone, kKindPng, kIfpDataStart, 4, 100};
    dir[9] = {kKindJpeg, kKindJpeg, -1, 2, -2};
    // The file is 32784 + 10 = 32794 bytes, so only entry 5's ten bytes lie wholly inside it.
    std::string archive(kIfpDataStart + 10, 'x');
    WriteIfpDirectory(dir, reinterpret_cast<uint8_t*>(archive.data()) + kIfpHeaderSize);
    WriteText(dir_ / "odd.ifp", archive);

    ToolRun list = Run({"list", "odd.ifp"});
    ASSERT_EQ(list.status, 0) << list.err;
    std::map<int, std::string> lines;
    std::istringstream in(list.out);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) lines[std::stoi(line)] = line;
    // Only entries 5 to 9 are listed; entry 8 appears even though its kind is none.
    ASSERT_EQ(lines.size(), 5u) << list.out;
    EXPECT_EQ(lines[5].find("out of range"), std::string::npos) << lines[5];
    EXPECT_NE(lines[6].find("main part out of range"), std::string::npos) << lines[6];
    EXPECT_NE(lines[7].find("-3"), std::string::npos) << lines[7];
    EXPECT_NE(lines[7].find("main part out of range"), std::string::npos) << lines[7];
    EXPECT_NE(lines[8].find("mask part out of range"), std::string::npos) << lines[8];
    EXPECT_EQ(lines[8].find("main part"), std::string::npos) << lines[8];
    EXPECT_NE(lines[9].find("main part out of range  ! mask part out of range"), std::string::npos)
        << lines[9];

    struct Refusal {
        std::vector<std::string> args;
        const char* message;
    };
    // Each refusal exits with status 1 and names the part, its offset and size. The checks on the
    // file's length come before the check for a missing main part.
    const Refusal refusals[] = {
        {{"6"}, "entry 6: main part (offset 40000, size 5) lies outside the file (32794 bytes)"},
        {{"7"}, "entry 7: main part (offset 32784, size -3) lies outside the file"},
        {{"8", "--mask"}, "entry 8: mask part (offset 32788, size 100) lies outside the file"},
        {{"8"}, "entry 8 has no main part"},
        {{"9"}, "entry 9: main part (offset -1, size 2)"},
        {{"1"}, "entry 1 has no main part"},
    };
    for (const Refusal& r : refusals) {
        std::vector<std::string> args = {"extract", "odd.ifp"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        args.insert(args.end(), {"-o", "part"});
        ToolRun run = Run(args);
        EXPECT_EQ(run.status, 1) << r.message;
        EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
        // A refused extract must not leave a partial output file behind.
        EXPECT_FALSE(std::filesystem::exists(dir_ / "part")) << r.message;
    }
    ToolRun five = Run({"extract", "odd.ifp", "5", "-o", "part"});
    EXPECT_EQ(five.status, 0) << five.err;
    EXPECT_EQ(ReadText(dir_ / "part"), "xxxxxxxxxx");

    // What is no regular file is refused at once, saying what it is.
    std::filesystem::create_directory(dir_ / "folder.ifp");
    // mkfifo creates a named pipe, something the tool must detect as not a regular file without
    // reading from it.
    ASSERT_EQ(mkfifo((dir_ / "fifo.ifp").c_str(), 0644), 0);
    for (auto [name, message] : {std::pair{"folder.ifp", "folder.ifp: is a folder"},
                                 std::pair{"fifo.ifp", "fifo.ifp: is not a regular file"}}) {
        ToolRun refused = Run({"list", name});
        EXPECT_EQ(refused.status, 1) << name;
        EXPECT_NE(refused.err.find(message), std::string::npos) << refused.err;
    }

    // 100 bytes is far short of the header and directory, which need kIfpDataStart bytes before
    // any data.
    WriteText(dir_ / "short.ifp", std::string(100, '\0'));
    ToolRun shortList = Run({"list", "short.ifp"});
    EXPECT_EQ(shortList.status, 1);
    EXPECT_NE(shortList.err.find("short.ifp: too short for an IFP archive"), std::string::npos)
        << shortList.err;
}

TEST_F(ArchiveTool, PackErrorsNameTheLineAndLeaveTheOldArchive) {
    struct Case {
        const char* manifest;
        std::string message;
    };
    const std::string m = "m.manifest:";
    // Each failure exits 1 with a message naming the manifest line, or, for a script that fails to
    // assemble, the source file and its line.
    const Case cases[] = {
        {"5 a.png\n5 b.jpg\n", m + "2: index 5 is already used at line 1"},
        {"2048 a.png\n", m + "1: index 2048 is outside 0..2047"},
        {"x a.png\n", m + "1: 'x' is not an entry index"},
        {"# only a comment\n5\n", m + "2: expected INDEX FILE [MASKFILE]"},
        {"5 a.png b.jpg c.bmp\n", m + "1: expected INDEX FILE [MASKFILE]"},
        {"5 \"a.png\n", m + "1: unterminated quote"},
        {"3 notes.txt\n", m + "1: 'notes.txt' is not a PNG, JPEG or BMP picture"},
        {"3 a.png t.scr\n", m + "1: mask 't.scr' is not a picture"},
        {"3 missing.png\n", m + "1: cannot read 'missing.png'"},
        {"1 a.png\n3 bad.ksc\n", "bad.ksc:2: unknown instruction 'frobnicate'"},
    };
    // A failed pack must leave the previous archive untouched.
    WriteText(dir_ / "out.ifp", "old archive");
    for (const Case& c : cases) {
        ToolRun run = Pack(c.manifest);
        EXPECT_EQ(run.status, 1) << c.manifest;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.manifest << " → " << run.err;
        EXPECT_EQ(ReadText(dir_ / "out.ifp"), "old archive") << c.manifest;
    }
    // The stray temporary files of failed runs would show up here.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        files += entry.path().filename().string().find(".tmp") != std::string::npos;
    }
    EXPECT_EQ(files, 0u);
}

TEST_F(ArchiveTool, ScriptCommandsAndUsage) {
    // Assembling and then disassembling reproduces the source text byte for byte.
    ToolRun assembled = Run({"asm", "scripts/s.ksc", "-o", "s.scr"});
    ASSERT_EQ(assembled.status, 0) << assembled.err;
    ToolRun dis = Run({"dis", "s.scr"});
    ASSERT_EQ(dis.status, 0) << dis.err;
    EXPECT_EQ(dis.out, kScriptSource);

    ToolRun bad = Run({"asm", "bad.ksc", "-o", "bad.scr"});
    EXPECT_EQ(bad.status, 1);
    // A failed assembly writes nothing, not even an empty output file.
    EXPECT_EQ(bad.err, "bad.ksc:2: unknown instruction 'frobnicate'\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "bad.scr"));

    ToolRun missing = Run({"dis", "missing.scr"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.rfind("missing.scr: cannot open", 0), 0u) << missing.err;

    ToolRun help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("kelvane-tool pack MANIFEST -o ARCHIVE"), std::string::npos);

    // These misuses exit with status 2 and print usage. The cases are a missing or unknown
    // command, a missing -o, extra or misplaced arguments, an index outside 0..2047, and --mask
    // outside extract.
    const std::vector<std::vector<std::string>> misuses = {
        {},
        {"frob"},
        {"pack", "m.manifest"},
        {"list"},
        {"dis", "s.scr", "-o", "x"},
        {"asm", "a", "b", "-o", "x"},
        {"extract", "out.ifp", "2048", "-o", "x"},
        {"extract", "out.ifp", "-1", "-o", "x"},
        {"list", "--mask", "out.ifp"},
    };
    for (const auto& args : misuses) {
        ToolRun run = Run(args);
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]) << " " << run.err;
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
}

}  // namespace
}  // namespace kelvane::tool::test
