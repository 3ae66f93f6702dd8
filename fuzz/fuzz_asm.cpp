// Script source: assembled (errors are fine), and an image that comes out must survive a
// disassembly and a second assembly unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScriptAssembler.h"
#include "ScriptDisassembler.h"
#include "ToolError.h"

using namespace kelvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string image;
    try {
        image = tool::AssembleScriptImage(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.ksc");
    } catch (const tool::ToolError&) {
        return 0;
    }
    std::string source = tool::DisassembleScript(image);
    if (tool::AssembleScriptImage(source, "dis.ksc") != image) {
        std::fprintf(stderr, "round trip changed the image; source:\n%s\n", source.c_str());
        std::abort();
    }
    return 0;
}
