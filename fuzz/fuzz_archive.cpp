// An archive file: its directory, then every entry's picture parts (looked at first, as the
// engine does) and script bytes.

#include <cstddef>
#include <cstdint>

#include "FuzzFolder.h"
#include "archive/IfpArchive.h"
#include "archive/ScriptTable.h"
#include "graphics/PictureHeader.h"

using namespace kelvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto path = fuzz::WriteFile("GRP.IFP", {data, size});
    try {
        IfpArchive archive = IfpArchive::Open(path);
        for (int i = 0; i < kIfpEntryCount; ++i) {
            const TIfpEntry& entry = archive.Directory()[static_cast<size_t>(i)];
            if (entry.Kind == kKindNone && entry.MaskKind == kKindNone) continue;
            archive.ReadPicture(i, {i % 2 == 0, PicturePartProblem});
            if (auto image = archive.ReadScript(i)) ParseScriptImage(*image, "fuzz");
        }
    } catch (const ArchiveError&) {
    }
    return 0;
}
