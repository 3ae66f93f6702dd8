// A compiled script image: loaded as the engine loads it, disassembled, and assembled back,
// which must give the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScriptAssembler.h"
#include "ScriptDisassembler.h"
#include "archive/ScriptTable.h"

using namespace kelvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> image(data, data + size);
    ParseScriptImage(image, "fuzz");
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string source = tool::DisassembleScript(bytes);
    if (tool::AssembleScriptImage(source, "fuzz.ksc") != bytes) {
        std::fprintf(stderr, "round trip changed the image; source:\n%s\n", source.c_str());
        std::abort();
    }
    return 0;
}
