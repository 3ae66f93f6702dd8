#pragma once

// The Windows fonts the dialogs were designed with, and the IPA fonts that stand in for them
// where those are missing (as IPAGothic does for the message text).

#include <QFont>

namespace kelvane::qt {

enum class JapaneseFace {
    Gothic,   // "ＭＳ ゴシック", fixed width
    PGothic,  // "ＭＳ Ｐゴシック", proportional
};

QFont JapaneseFont(JapaneseFace face, int pixel_size);

}  // namespace kelvane::qt
