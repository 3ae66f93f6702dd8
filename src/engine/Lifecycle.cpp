// Start-up (FormCreate, TaskInit) and the close path.

#include <chrono>
#include <exception>
#include <string>
#include <system_error>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "save/SaveFolder.h"
#include "save/SaveFolderSetup.h"

namespace kelvane {
namespace {

// The question FormCloseQuery puts to the player before the close path runs.
constexpr char16_t kQuitQuestion[] = u"ゲームを終了しますか？";

// The interface pictures start-up reads: the message window's mask, its frame with the
// frame's mask, and the parts sheet.
constexpr Layers::GraphicRead kInterfaceReads[] = {{7, 7, 0}, {8, 8, 0}, {9, 10, 0}};

}  // namespace

// Starts reading the start-up pictures early. Returns null when GRP.IFP cannot be found or its
// archive fails to open. Only ArchiveError is caught here, so any other exception reaches the
// caller.
std::shared_ptr<PictureReadAhead> Engine::ReadStartUpPicturesAhead(
    const std::filesystem::path& game_dir) {
    std::optional<std::filesystem::path> grp = GameFolder(game_dir).Resolve("GRP.IFP");
    if (!grp) return nullptr;
    // FormCreate's reads, then the title menu's.
    std::vector<PictureReadAhead::Request> requests;
    for (const Layers::GraphicRead& read : kInterfaceReads) {
        requests.push_back(Layers::AheadRequest(read));
    }
    for (const Layers::GraphicRead& read : TitleMenu::kReads) {
        requests.push_back(Layers::AheadRequest(read));
    }
    try {
        return std::make_shared<PictureReadAhead>(
            IfpArchive::Open(*grp), std::move(requests),
            BlankImages{Layers::kWidth, Layers::kHeight, 255, Layers::kWhiteScreens});
    } catch (const ArchiveError&) {
        return nullptr;
    }
}

bool Engine::FormCreate() {
    state_.sc.SetCursorShown(false);
    platform_.Input().SetCursorVisible(false);
    // With no fixed seed, the steady clock's tick count seeds the generator, so runs differ; a set
    // seed_ makes them repeat.
    random_.Seed(seed_.value_or(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));

    try {
        auto grp = folder_.Resolve("GRP.IFP");
        auto scr = folder_.Resolve("SCR.IFP");
        // When Resolve finds no archive, Open is handed the plain path under the game folder's
        // root, and any throw lands in the catch below.
        grp_ = IfpArchive::Open(grp.value_or(folder_.Root() / "GRP.IFP"));
        scr_ = IfpArchive::Open(scr.value_or(folder_.Root() / "SCR.IFP"));

        // The images are created before the first picture read.
        layers_.CreateImages();
        message_window_.CreateImages();
        layers_.ReadGraphics(kInterfaceReads);

        // The save folder is chosen before any system or slot file is checked, so every check and
        // write below goes to the folder OpenSaveFolder settled on.
        OpenSaveFolder();
        saves_.RemoveStaleTemporaries();
        // A missing system file is written with the defaults first, so the read below finds one.
        if (!saves_.CheckSystemFile()) {
            state_.sys.SetDefaults();
            saves_.CreateSystemFile(state_.sys);
        }
        ReadSystemFileOrDefaults();
        if (state_.sys.FullScreen()) screen_mode_.FullModeWin();

        // Slots are numbered 1..kSlotCount, and each missing one is created from the current
        // scenario block.
        for (int n = 1; n <= SaveFiles::kSlotCount; ++n) {
            if (!saves_.CheckSaveFile(n)) saves_.CreateMissingSaveFile(n, state_.sc);
        }

        ClearReturnTbl();
        message_window_.Log().ClearMsgLog();
        ReadScript(1);
        sound_.StartUp();
    } catch (const std::exception& e) {
        platform_.GetDialogs().ShowError(e.what());
        return false;
    }
    // The scenario position is set only after every step above succeeded: return depth 0, script
    // 1, step -1, with the task code moving to kTaskInit.
    state_.sc.SetReturnDepth(0);
    state_.sc.SetCurStep(-1);
    state_.sc.SetCurScript(1);
    state_.TaskCode = kTaskInit;
    started_ = true;
    // One paint happens before ticks are enabled.
    FormPaint();
    platform_.SetTickEnabled(true);
    return true;
}

// When the game folder itself is chosen, saves_ is left as it was. Otherwise saves_ moves to the
// chosen folder, and the player is told why only when PrepareSaveFolder succeeds.
void Engine::OpenSaveFolder() {
    SaveFolder where = ChooseSaveFolder(folder_.Root(), save_dir_, installed_game_);
    if (where.why == SaveFolder::Why::GameFolder) return;
    saves_ = SaveFiles(GameFolder(where.dir));
    if (!PrepareSaveFolder(saves_, SaveFiles(folder_))) return;
    if (where.why == SaveFolder::Why::ReadOnlyGame) {
        Note("the game folder " + folder_.Root().string() +
             " cannot be written: its system file and save slots are kept in " +
             where.dir.string());
    } else if (where.why == SaveFolder::Why::InstalledGame) {
        Note("the game in " + folder_.Root().string() +
             " is installed for every user: your system file and save slots are kept in " +
             where.dir.string());
    }
}

// Reads the system block. On SaveFileError the defaults are used, and how the file on disk is
// treated depends on e.damaged.
void Engine::ReadSystemFileOrDefaults() {
    try {
        saves_.ReadSystemFile(state_.sys);
    } catch (const SaveFileError& e) {
        state_.sys.SetDefaults();
        if (!e.damaged) {
            // Intact as far as we know (no permission, a folder…): left as it is, never
            // written over with the defaults.
            saves_.LeaveSystemFileAlone();
            platform_.GetDialogs().ShowWarning(std::string(e.what()) +
                                               "; the default settings are used and the file "
                                               "is left as it is");
            return;
        }
        // Keep the damaged file for the player and go on with the defaults; the close path
        // writes a fresh system file.
        std::string message = e.what();
        // Keeping the damaged copy can itself fail; that error is added to the warning instead of
        // ending start-up.
        try {
            message += "; kept as " + saves_.KeepDamagedSystemFile().string();
        } catch (const SaveFileError& keep) {
            message += "; ";
            message += keep.what();
        }
        platform_.GetDialogs().ShowWarning(message + "; the default settings are used");
    }
}

// Runs after FormCreate has set kTaskInit. It reads the parts sheet again, shapes the message form
// from it and hands over to kTaskScript.
void Engine::TaskInit() {
    layers_.ReadGraphic(9, 10, 0);
    msg_form_.ShapeFromParts();
    auto marker = folder_.Resolve(DebugWindow::kMarkerFile);
    // The error_code overload keeps a failing existence check from throwing, and the failure
    // counts as no marker.
    std::error_code ec;
    debug_window_.SetVisible(marker && std::filesystem::exists(*marker, ec));
    state_.TaskCode = kTaskScript;
}

// True when the window may close. Before start-up finished, it closes without asking or writing.
// After that the player is asked, and on yes the system file is written and sound is shut down.
bool Engine::FormCloseRequest() {
    if (closed_) return true;
    if (!started_) {
        // The system block was never read: close without writing anything.
        closed_ = true;
        return true;
    }
    if (!FormCloseQuery()) return false;
    FormClose();
    FormDestroy();
    return true;
}

bool Engine::FormCloseQuery() {
    // Ticks stop while the question is open and resume only when the player declines; on yes they
    // stay off for FormClose.
    platform_.SetTickEnabled(false);
    bool yes = AskYesNo(kQuitQuestion);
    if (!yes) platform_.SetTickEnabled(true);
    return yes;
}

// Full screen is left before the system file is written. A failed write is reported, but the close
// still goes on.
void Engine::FormClose() {
    platform_.SetTickEnabled(false);
    Clock& clock = platform_.GetClock();
    clock.Sleep(100);
    if (state_.sys.FullScreen()) screen_mode_.ReturnFullModeWin();
    try {
        saves_.CreateSystemFile(state_.sys);
    } catch (const std::exception& e) {
        platform_.GetDialogs().ShowError(e.what());
    }
    clock.Sleep(100);
    clock.Sleep(100);
}

// Ignored before start-up finishes and after closing. Each toggle is stored in the system block
// and written at once.
void Engine::FullScreenKey() {
    if (!started_ || closed_) return;
    if (screen_mode_.Full()) {
        screen_mode_.ReturnFullModeWin();
    } else {
        screen_mode_.FullModeWin();
    }
    state_.sys.SetFullScreen(screen_mode_.Full());
    try {
        saves_.CreateSystemFile(state_.sys);
    } catch (const std::exception& e) {
        platform_.GetDialogs().ShowError(e.what());
    }
}

void Engine::FormDestroy() {
    sound_.ShutDown();
    closed_ = true;
}

// Closes without asking. Once closed_ is set, every later call does nothing, and before start-up
// it writes nothing.
void Engine::Shutdown() {
    if (closed_) return;
    if (started_) {
        FormClose();
        FormDestroy();
    }
    closed_ = true;
}

}  // namespace kelvane
