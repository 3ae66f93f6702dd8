#pragma once

// Choices: up to four options in the message window, picked by pointer, Up/Down and Return.

#include <array>
#include <cstdint>
#include <string>

#include "graphics/TABitmap.h"
#include "graphics/TextCanvas.h"
#include "message/MessageLayout.h"

namespace kelvane {

class Engine;

class Choices {
public:
    static constexpr int kMaxOptions = kMaxChoiceOptions;
    static constexpr int32_t kFontHeight = 28;
    static constexpr int32_t kRowHeight = 32;
    static constexpr Rgb kNormalColour{128, 128, 128};
    static constexpr Rgb kHighlightColour{0, 255, 0};

    explicit Choices(Engine& engine) : engine_(engine) {}

    // Splits the options ("/" between them, at most 30 characters each, at most four) and
    // renders them grey into MsgBmp and green into MsgAuxBmp.
    void MakeSelect(const std::u16string& text);
    // Task 0x6802.
    void WaitSelect();

    // The option under the pointer, 0 for none: bands of 32 rows from y 456 in the main
    // window, from y 32 in the floating window (the last band ending at y 160 there).
    static int HoverMain(Point p);
    static int HoverFloat(Point p);

    std::array<std::u16string, kMaxOptions> ChoiceText;
    int32_t ChoiceCount = 1;
    TABitmap ChoiceViewBmp;

private:
    Engine& engine_;
};

}  // namespace kelvane
