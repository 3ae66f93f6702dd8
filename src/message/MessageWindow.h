#pragma once

// The message window: MakeMessage renders a page into MsgBmp, DispMessage (task 0x6001)
// types it in through the wipe pattern.

#include <cstdint>
#include <string>

#include "graphics/TABitmap.h"
#include "graphics/TextCanvas.h"
#include "message/MessageLayout.h"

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

    // Lays out the text and renders frame, name and lines into MsgBmp; sets MsgLinesUsed.
    void MakeMessage(const std::u16string& text);
    void DispMessage();

    // The page on screen.
    const MessageLayout& Layout() const { return layout_; }

    TABitmap MsgBmp;
    TABitmap MsgWipeBmp;
    TABitmap MsgAuxBmp;

private:
    // The empty window: the scene's strip with the frame over it, or, floating, the parts
    // sheet's strip.
    void DrawEmptyWindow(TABitmap& out);
    void DrawString(int32_t x, int32_t y, const std::u16string& text, Rgb colour);
    // Shows `image` as the message window.
    void Present(const TABitmap& image);

    Engine& engine_;
    MessageLayout layout_;
};

}  // namespace kelvane
