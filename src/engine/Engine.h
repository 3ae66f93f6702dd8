#pragma once

// The engine: the shared state, the subsystems, the tick and the start-up and close paths.
// It sees the desktop only through Platform and receives the window system's events as an
// EventSink.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "archive/IfpArchive.h"
#include "archive/ScriptTable.h"
#include "audio/SoundCommands.h"
#include "engine/EngineState.h"
#include "engine/GameFolder.h"
#include "engine/Random.h"
#include "engine/TaskTable.h"
#include "graphics/Layers.h"
#include "graphics/ScreenMode.h"
#include "graphics/Transitions.h"
#include "message/Choices.h"
#include "message/MessageWindow.h"
#include "message/MsgForm.h"
#include "platform/Platform.h"
#include "save/SaveFiles.h"
#include "save/SaveLoad.h"
#include "save/SlotMenus.h"
#include "script/Interpreter.h"
#include "ui/AlbumMenu.h"
#include "ui/CgAlbum.h"
#include "ui/DebugWindow.h"
#include "ui/MusicRoom.h"
#include "ui/PopupMenus.h"
#include "ui/SceneAlbum.h"
#include "ui/TitleMenu.h"

namespace kelvane {

class Engine : public EventSink {
public:
    struct Options {
        std::filesystem::path game_dir = ".";
        std::optional<uint64_t> seed;  // default: from the clock
        // Where the system file and the slots live; default: the game folder when it can be
        // written, else the player's own folder for the game (save/SaveFolder.h).
        std::optional<std::filesystem::path> save_dir;
        // A game installed for every user: its folder is never written.
        bool installed_game = false;
        // Pictures being decoded ahead for start-up, or null.
        std::shared_ptr<PictureReadAhead> read_ahead;
    };

    // Starts decoding, on a thread of its own, the pictures that start-up and the title
    // menu read first, for a player with other work meanwhile (the window system's start).
    // Null when the graphics archive cannot be opened: FormCreate then says why.
    static std::shared_ptr<PictureReadAhead> ReadStartUpPicturesAhead(
        const std::filesystem::path& game_dir);

    Engine(Platform& platform, Options options);

    // Start-up up to the enabled tick. On failure (an archive that cannot be read, a system
    // file that cannot be written) shows the error, leaves the tick off and returns false;
    // closing then writes nothing.
    bool FormCreate();

    // The close steps without the quit question (used when a headless run ends).
    void Shutdown();
    bool Closed() const { return closed_; }

    EngineState& State() { return state_; }
    const EngineState& State() const { return state_; }
    const ScriptTable& Script() const { return script_; }
    const GameFolder& Folder() const { return folder_; }
    const TABitmap& ScreenBmp() const { return layers_.ScreenBmp; }
    Platform& GetPlatform() const { return platform_; }
    Random& Rng() { return random_; }
    Interpreter& GetInterpreter() { return interpreter_; }
    Layers& GetLayers() { return layers_; }
    Transitions& GetTransitions() { return transitions_; }
    MessageWindow& GetMessageWindow() { return message_window_; }
    Choices& GetChoices() { return choices_; }
    const Choices& GetChoices() const { return choices_; }
    const MessageWindow& GetMessageWindow() const { return message_window_; }
    SoundCommands& Sound() { return sound_; }
    const SoundCommands& Sound() const { return sound_; }
    const SaveFiles& Saves() const { return saves_; }
    SlotMenus& GetSlotMenus() { return slot_menus_; }
    const SlotMenus& GetSlotMenus() const { return slot_menus_; }
    SaveLoad& GetSaveLoad() { return save_load_; }
    const PopupMenus& GetPopupMenus() const { return popup_menus_; }
    const DebugWindow& GetDebugWindow() const { return debug_window_; }
    MsgForm& GetMsgForm() { return msg_form_; }
    const MsgForm& GetMsgForm() const { return msg_form_; }
    ScreenMode& GetScreenMode() { return screen_mode_; }
    const ScreenMode& GetScreenMode() const { return screen_mode_; }

    // ReadScript(n) of the scripts archive.
    void ReadScript(int n);
    // Sets the 16 return entries to (0, 0) and ReturnDepth to 1.
    void ClearReturnTbl();
    // Asks a yes/no question through the dialog; records it and the answer (DialogOk).
    bool AskYesNo(const std::u16string& question);

    // Moves the pointer to client point (x, y) of the main window (SetCurPos) or of the
    // floating message window (SetCurPosM). CursorMain or CursorMsg takes the screen point
    // until the next tick samples the pointer again.
    void SetCurPos(int32_t x, int32_t y);
    void SetCurPosM(int32_t x, int32_t y);

    // EventSink.
    void DXTimer1Timer() override;
    void DelayTimerTimer() override;
    // Presents the screen image on the main window.
    void FormPaint() override;
    void FormMouseDown(MouseButton button) override;
    void FormMouseWheel(bool up) override;
    void MsgFormMouseDown(MouseButton button, Point client) override {
        msg_form_.MouseDown(button, client);
    }
    // Switches the screen mode and keeps the choice in the system file.
    void FullScreenKey() override;
    bool FormCloseRequest() override;
    std::optional<MenuModel> ContextMenuPopup() override { return popup_menus_.Popup(); }
    void ContextMenuCommand(const std::string& item) override;
    void DebugButtonClick(DebugButton button) override { debug_window_.Click(button); }

private:
    void RegisterTasks();
    // When the running task only waits: the moment before which a tick changes nothing
    // unless input arrives; nothing when the next tick may change something.
    std::optional<uint32_t> QuietUntil();
    void TaskInit();
    void Wait();
    void WaitKey();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void ReadSystemFileOrDefaults();
    // Chooses where the system file and the slots live and readies that folder.
    void OpenSaveFolder();

    Platform& platform_;
    GameFolder folder_;
    SaveFiles saves_;
    std::optional<std::filesystem::path> save_dir_;
    bool installed_game_;
    std::optional<uint64_t> seed_;
    EngineState state_;
    Random random_;
    TaskTable tasks_;
    IfpArchive grp_;
    IfpArchive scr_;
    ScriptTable script_;
    Interpreter interpreter_{*this};
    Layers layers_{grp_, state_.sc, state_.sys};
    Transitions transitions_{*this};
    MessageWindow message_window_{*this};
    Choices choices_{*this};
    TitleMenu title_menu_{*this};
    AlbumMenu album_menu_{*this};
    MusicRoom music_room_{*this};
    CgAlbum cg_album_{*this};
    SceneAlbum scene_album_{*this};
    DebugWindow debug_window_{*this};
    PopupMenus popup_menus_{*this};
    MsgForm msg_form_{*this};
    ScreenMode screen_mode_{platform_.GetWindows()};
    SoundCommands sound_{state_.sc, state_.sys, folder_, platform_};
    SlotMenus slot_menus_{saves_, state_.sc};
    SaveLoad save_load_{*this};
    bool started_ = false;
    bool closed_ = false;
};

}  // namespace kelvane
