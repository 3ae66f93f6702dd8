/*
 * Builds the three slot lists by reading each slot file into the scratch block ScBlockW and
 * captioning its item from that image. GetSaveFileTime relies on ScBlockW already holding the slot
 * it is asked about, so Fill reads each slot before asking for its time. The times it records in
 * SlotTime decide which item gets the check.
 */
#include "save/SlotMenus.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "save/SaveFiles.h"
#include "text/Utf.h"

namespace kelvane {

const char* SlotMenus::Prefix(Kind kind) {
    switch (kind) {
        case Kind::Save:
            return "ItemSave";
        case Kind::Load:
            return "ItemLoad";
        case Kind::LoadTitle:
            break;
    }
    // Kind::LoadTitle, and any value outside the enum, ends here.
    return "ItemLoadT";
}

const ScBlock& SlotMenus::ReadSaveFileW(int n) {
    // On a failed read ScBlockW keeps the previous image, since ReadSaveFile then changes nothing.
    files_.ReadSaveFile(n, ScBlockW);
    return ScBlockW;
}

std::string SlotMenus::GetSaveFileTime(int n) {
    std::error_code ec;
    auto stamp = std::filesystem::last_write_time(files_.SlotPath(n), ec);
    if (ec) return std::string(16, ' ');
    // The file clock's epoch may lie in the future: count from the system clock's.
    const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(stamp));
    // Stored as system_clock ticks, which Fill only compares with each other.
    if (ScBlockW.InUse()) SlotTime[n] = system.time_since_epoch().count();
    std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return std::string(16, ' ');
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

MenuModel SlotMenus::Fill(Kind kind) {
    const std::string prefix = Prefix(kind);
    MenuModel items;
    int newest = 0;
    int64_t newest_time = 0;
    for (int n = 1; n <= SaveFiles::kSlotCount; ++n) {
        MenuItem item{prefix + std::to_string(n), ""};
        bool readable = true;
        try {
            if (!files_.CheckSaveFile(n)) files_.CreateMissingSaveFile(n, sc_);
            ReadSaveFileW(n);
        } catch (const std::exception&) {
            readable = false;
        }
        if (!readable) {
            item.caption = kDamagedCaption;
        } else {
            std::string time = GetSaveFileTime(n);
            item.caption =
                ScBlockW.InUse() ? time + "\u3000" + Utf16ToUtf8(ScBlockW.Comment()) : kFreeCaption;
        }
        // The save list leaves enabled as constructed; the load lists enable only slots that were
        // read and are in use.
        if (kind != Kind::Save) item.enabled = readable && ScBlockW.InUse();
        // Only a strictly newer time wins, so of two equal times the lower slot keeps the check,
        // and a slot with no recorded time (0) never wins.
        if (readable && SlotTime[n] > newest_time) {
            newest = n;
            newest_time = SlotTime[n];
        }
        items.push_back(std::move(item));
    }
    // Slot n is item n − 1.
    if (newest != 0) items[newest - 1].checked = true;
    filled_[prefix] = items;
    return items;
}

}  // namespace kelvane
