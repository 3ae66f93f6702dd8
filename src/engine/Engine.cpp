/*
 * Builds the engine and wires its subsystems together. Members are constructed in declaration
 * order, so the game folder exists before the save files that use it. The constructor registers
 * one handler for each task code in the dispatch table. Small entry points forward script, dialog,
 * pointer, context-menu and paint requests to Platform, recording in the shared state what the
 * subsystems later read.
 */
#include "engine/Engine.h"

#include <exception>

namespace kelvane {

Engine::Engine(Platform& platform, Options options)
    : platform_(platform),
      folder_(options.game_dir),
      saves_(folder_),
      save_dir_(std::move(options.save_dir)),
      installed_game_(options.installed_game),
      seed_(options.seed) {
    // Hands over the pictures already being decoded ahead for start-up, if there are any.
    layers_.ReadAhead(std::move(options.read_ahead));
    RegisterTasks();
    // Each voice the sound commands report is shown as a path in the debug window.
    sound_.SetVoiceListener(
        [this](const std::u16string& path) { debug_window_.ShowVoicePath(path); });
}

void Engine::RegisterTasks() {
    // Each task code maps to one subsystem method. The tick presumably dispatches on
    // state_.TaskCode, which starts at kTaskInit.
    tasks_.Register(kTaskInit, [this] { TaskInit(); });
    tasks_.Register(kTaskScript, [this] { interpreter_.TaskScript(); });
    tasks_.Register(kTaskWait, [this] { Wait(); });
    tasks_.Register(kTaskWaitKey, [this] { WaitKey(); });
    tasks_.Register(kTaskEffect01, [this] { transitions_.DispEffect_01(); });
    tasks_.Register(kTaskEffect11, [this] { transitions_.DispEffect_11(); });
    tasks_.Register(kTaskEffect91, [this] { transitions_.DispEffect_91(); });
    tasks_.Register(kTaskDispMessage, [this] { message_window_.DispMessage(); });
    tasks_.Register(kTaskWaitMessage, [this] { message_window_.WaitMessage(); });
    tasks_.Register(kTaskWaitSelect, [this] { choices_.WaitSelect(); });
    tasks_.Register(kTaskDispTitleMenu, [this] { title_menu_.DispTitleMenu(); });
    tasks_.Register(kTaskWaitTitleMenu, [this] { title_menu_.WaitTitleMenu(); });
    tasks_.Register(kTaskDispAlbumMenu, [this] { album_menu_.DispAlbumMenu(); });
    tasks_.Register(kTaskWaitAlbumMenu, [this] { album_menu_.WaitAlbumMenu(); });
    tasks_.Register(kTaskDispBgmMenu, [this] { music_room_.DispBgmMenu(); });
    tasks_.Register(kTaskWaitBgmMenu, [this] { music_room_.WaitBgmMenu(); });
    tasks_.Register(kTaskDispCgAlbumMenu, [this] { cg_album_.DispCgAlbumMenu(); });
    tasks_.Register(kTaskWaitCgAlbumMenu, [this] { cg_album_.WaitCgAlbumMenu(); });
    tasks_.Register(kTaskDispCgAlbum, [this] { cg_album_.DispCgAlbum(); });
    tasks_.Register(kTaskWaitCgAlbum, [this] { cg_album_.WaitCgAlbum(); });
    tasks_.Register(kTaskDispScAlbumMenu, [this] { scene_album_.DispScAlbumMenu(); });
    tasks_.Register(kTaskWaitScAlbumMenu, [this] { scene_album_.WaitScAlbumMenu(); });
    tasks_.Register(kTaskRestoreGame, [this] { save_load_.RestoreGame(); });
}

void Engine::ReadScript(int n) {
    script_.ReadScript(n, scr_, state_.sc);
}

void Engine::ClearReturnTbl() {
    // The return table is 1-based and runs from 1 to kReturnTblSize.
    for (int d = 1; d <= ScBlock::kReturnTblSize; ++d) state_.sc.SetReturnTbl(d, {});
    state_.sc.SetReturnDepth(1);
}

bool Engine::AskYesNo(const std::u16string& question) {
    // The question is recorded before the dialog opens, and the answer is kept in DialogOk as well
    // as returned.
    state_.LastQuestion = question;
    state_.DialogOk = platform_.GetDialogs().AskYesNo(question);
    return state_.DialogOk;
}

void Engine::SetCurPos(int32_t x, int32_t y) {
    Point screen = platform_.GetWindows().ClientToScreen(WindowId::Main, {x, y});
    state_.input.CursorMain = screen;
    // The pointer is moved on screen as well as recorded, so the next sample agrees with it.
    platform_.Input().SetCursorScreen(screen);
}

void Engine::SetCurPosM(int32_t x, int32_t y) {
    Point screen = platform_.GetWindows().ClientToScreen(WindowId::Float, {x, y});
    state_.input.CursorMsg = screen;
    platform_.Input().SetCursorScreen(screen);
}

void Engine::ContextMenuCommand(const std::string& item) {
    // Menu commands run between task slices; an error ends the command like a tick's.
    try {
        popup_menus_.Command(item);
    } catch (const std::exception& e) {
        platform_.GetDialogs().ShowError(e.what());
    }
}

void Engine::FormPaint() {
    // Copies the whole Layers::kWidth by Layers::kHeight screen image to the main window's client
    // origin.
    platform_.GetWindows().Present(WindowId::Main, layers_.ScreenBmp.View(),
                                   {0, 0, Layers::kWidth, Layers::kHeight}, {0, 0});
}

}  // namespace kelvane
