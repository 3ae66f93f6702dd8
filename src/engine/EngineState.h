#pragma once

// The engine state shared by the subsystems: the two saved blocks, the task codes, the
// per-tick input flags and the mode flags. One instance, owned by the Engine.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/ScBlock.h"
#include "engine/SysBlock.h"
#include "platform/Platform.h"

namespace kelvane {

// Task codes of the dispatch table.
enum TaskCodes : int32_t {
    kTaskScript = 0,
    kTaskEffect01 = 0x2001,
    kTaskEffect11 = 0x2011,
    kTaskEffect91 = 0x2091,
    kTaskDispMessage = 0x6001,
    kTaskWaitMessage = 0x6002,
    kTaskWaitSelect = 0x6802,
    kTaskDispTitleMenu = 0x700101,
    kTaskWaitTitleMenu = 0x700102,
    kTaskDispAlbumMenu = 0x700201,
    kTaskWaitAlbumMenu = 0x700202,
    kTaskDispBgmMenu = 0x700301,
    kTaskWaitBgmMenu = 0x700302,
    kTaskDispCgAlbumMenu = 0x700401,
    kTaskWaitCgAlbumMenu = 0x700402,
    kTaskDispCgAlbum = 0x700491,
    kTaskWaitCgAlbum = 0x700492,
    kTaskDispScAlbumMenu = 0x700501,
    kTaskWaitScAlbumMenu = 0x700502,
    kTaskRestoreGame = 0x800001,
    kTaskWait = 0x800101,
    kTaskWaitKey = 0x800102,
    kTaskInit = -1,
};

// Keyboard and mouse as sampled once per tick, and the latches the mouse events set.
struct InputState {
    bool KeyReturn = false;
    bool KeyCtrl = false;
    bool KeyShift = false;
    bool KeySpace = false;
    bool KeyUp = false;
    bool KeyDown = false;
    bool KeyPrev = false;  // Page Up, F1 or the wheel turned up
    bool KeyNext = false;  // Page Down, F2 or the wheel turned down
    bool MouseClick = false;
    bool WheelUpTick = false;
    bool WheelDownTick = false;
    bool MouseLeftLatch = false;
    bool WheelUpLatch = false;
    bool WheelDownLatch = false;
    int32_t KeyGuard = 0;  // key-repeat guard in 10 ms units
    Point CursorScreen;
    Point CursorMain;
    Point CursorMsg;
};

// The message or choice on screen, the skip and auto-advance modes, and the message
// window's display state.
struct MessageState {
    int32_t CurTextIdx = 0;
    int32_t CurVoiceIdx = 0;
    bool CurIsChoice = false;
    int32_t MsgProgress = 0;
    int32_t MsgLinesUsed = 1;
    bool SkipNow = false;
    bool SkipMode = false;
    bool ReadSkipMode = false;
    bool AutoMode = false;
    int32_t AutoClock = 0;
    bool MsgShown = false;
    bool LogView = false;
};

// The running screen transition: its clock, length, rule picture and softness.
struct TransitionState {
    int32_t Frame = 0;
    uint32_t StartTick = 0;
    uint32_t EndTick = 0;
    int32_t Duration = 0;
    int32_t RulePicture = 0;
    int32_t Softness = 0;
};

// The context menu attached to the main window.
enum class PopupMenu { None, PopupMenu1, PopupMenu2 };

struct EngineState {
    static constexpr int kSceneTblSize = 100;

    ScBlock sc;
    SysBlock sys;
    int32_t TaskCode = kTaskInit;
    int32_t NextTaskCode = 0;
    InputState input;
    MessageState msg;
    TransitionState transition;
    // The floating message window mode (the ItemMsgFloat check mark).
    bool ItemMsgFloat = false;
    PopupMenu PopupAttached = PopupMenu::None;
    bool PlayMode = false;
    int32_t WaitUntil = 0;
    std::array<int32_t, kSceneTblSize + 1> SceneTbl{};  // [1..100]
    int32_t SceneTblPos = 0;
    int32_t ReplayReturnStep = 0;
    // The extras: the page shown by both albums (1..5), and the picture album's entry
    // (1..6) and variant (1-based) in the picture view.
    int32_t AlbumPage = 1;
    int32_t CgEntry = 1;
    int32_t CgVariant = 1;
    bool DebugWindowVisible = false;
    // The answer of the last dialog: "OK" of a yes/no question, "セーブ" in the comment dialog.
    bool DialogOk = false;
    // The text of the last yes/no question asked.
    std::optional<std::u16string> LastQuestion;
    // The comment the last save-comment dialog opened with.
    std::optional<std::u16string> CommentShown;
    // The controls the last options dialog opened with.
    std::optional<OptionsControls> OptionsShown;
};

}  // namespace kelvane
