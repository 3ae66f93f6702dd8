#pragma once

// The message window: MakeMessage renders a page into MsgBmp, DispMessage (task 0x6001)
// types it in through the wipe pattern.

#include <cstdint>
#include <future>
#include <string>

#include "graphics/TABitmap.h"
#include "graphics/TextCanvas.h"
#include "message/MessageLayout.h"
#include "message/MessageLog.h"

namespace kelvane {

class Engine;

class MessageWindow {
public:
    static constexpr int32_t kTextX = 34;
    static constexpr int32_t kNameY = 35;
    static constexpr int32_t kFirstLineY = 63;
    static constexpr int32_t kLineStep = 28;
    static constexpr int32_t kFontHeight = 24;
    static constexpr char kFontName[] = "ＭＳ ゴシック";
    static constexpr Rgb kNameColour{255, 192, 96};
    static constexpr Rgb kTextColour{255, 255, 255};
    static constexpr Rgb kLogColour{192, 192, 192};
    static constexpr Rgb kOutlineColour{0, 0, 0};

    explicit MessageWindow(Engine& engine) : engine_(engine) {}

    // Creates the 800 × 176 images.
    void CreateImages();
    // Looks the message font up on a thread of its own, once. Called while the title menu
    // waits, so that fontconfig's first load (several milliseconds) does not hold up the
    // first page.
    void PrepareFontAhead();

    // Lays out the text and renders frame, name and lines into MsgBmp; sets MsgLinesUsed.
    void MakeMessage(const std::u16string& text);
    void DispMessage();
    // Task 0x6002: waits for the player to advance, hide the window or browse the log.
    void WaitMessage();

    // Log browsing with KeyPrev / KeyNext, shared with the choice task; true when it
    // switched to a log page.
    bool BrowseLog();
    // Hides or shows the message window without advancing: the floating window itself, or
    // on the main window the scene alone or the page again. Sets MsgShown.
    void SetWindowShown(bool shown);
    // The same for a key or click of the message and choice tasks, which guard the keys.
    void HideWindow();
    void ShowWindowAgain();
    // Logs the current message: its text and voice file.
    void LogCurrentPage();
    // The voice file of VoiceTbl[index], or empty for −1.
    std::u16string VoicePath(int32_t index) const;
    // The parts sheet's strip through MsgWipeBmp onto the floating window, and a 1 ms pause.
    void PresentEmptyFloat();
    // The same before the next page, while floating.
    void ClearFloatingWindow();

    MessageLog& Log() { return log_; }
    const MessageLog& Log() const { return log_; }

    // Draws text at (x, y) into `target`: outlined and smooth, or plain while skipping.
    void DrawString(TABitmap& target, int32_t x, int32_t y, const std::u16string& text,
                    const TextFont& font, bool fast);
    // The empty window: the scene's strip with the frame over it, or, floating, the parts
    // sheet's strip.
    void DrawEmptyWindow(TABitmap& out);

    // Shows `image` as the message window: on the floating window, or into ScreenBmp and
    // onto the main window's strip.
    void Present(const TABitmap& image);

    // The page on screen.
    const MessageLayout& Layout() const { return layout_; }

    TABitmap MsgBmp;
    TABitmap MsgWipeBmp;
    TABitmap MsgAuxBmp;

private:
    void DrawWaitMarker();

    Engine& engine_;
    MessageLayout layout_;
    MessageLog log_;
    std::future<void> font_ahead_;  // waited for when the window goes
};

}  // namespace kelvane
