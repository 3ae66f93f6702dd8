#pragma once

// Helpers of the tool tests: images built byte by byte, hex dumps for readable failures,
// and running the built kelvane-tool.

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/LittleEndian.h"

namespace kelvane::tool::test {

// Appends image fields in order: any field may be left out or cut short on purpose.
class ImageBuilder {
public:
    ImageBuilder& Raw(std::string_view bytes) {
        bytes_ += bytes;
        return *this;
    }
    ImageBuilder& Header() { return Raw(std::string(12, '\0')); }
    ImageBuilder& I32(int32_t v) {
        uint8_t b[4];
        StoreLe32(b, static_cast<uint32_t>(v));
        return Raw(std::string_view(reinterpret_cast<char*>(b), 4));
    }
    ImageBuilder& Step(uint8_t code, uint8_t flag = 0, int16_t a1 = 0, int16_t a2 = 0,
                       int16_t a3 = 0) {
        uint8_t b[8] = {code, flag};
        StoreLe16(b + 2, static_cast<uint16_t>(a1));
        StoreLe16(b + 4, static_cast<uint16_t>(a2));
        StoreLe16(b + 6, static_cast<uint16_t>(a3));
        return Raw(std::string_view(reinterpret_cast<char*>(b), 8));
    }
    // A length field and exactly these bytes.
    ImageBuilder& Block(std::string_view bytes) {
        I32(static_cast<int32_t>(bytes.size()));
        return Raw(bytes);
    }
    ImageBuilder& EmptyBlocks(int count) {
        for (int i = 0; i < count; ++i) I32(0);
        return *this;
    }
    std::string Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

inline std::string HexDump(std::string_view bytes) {
    std::string out;
    char digits[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(bytes[i]));
        out += digits;
        out += (i % 16 == 15) ? '\n' : ' ';
    }
    return out;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs kelvane-tool with `args` in `dir`, capturing both output streams.
inline ToolRun RunTool(const std::filesystem::path& dir, const std::vector<std::string>& args) {
    auto quote = [](const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    std::string command = "cd " + quote(dir.string()) + " && " + quote(KELVANE_TOOL);
    for (const std::string& arg : args) command += " " + quote(arg);
    command += " >" + quote((dir / ".out").string()) + " 2>" + quote((dir / ".err").string());
    int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadText(dir / ".out");
    run.err = ReadText(dir / ".err");
    return run;
}

}  // namespace kelvane::tool::test
