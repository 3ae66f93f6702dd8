#pragma once

// Readies a save folder other than the game folder.

#include "save/SaveFiles.h"

namespace kelvane {

// Creates the folder of `saves` when needed. At its first use (no system file there yet) the
// system file and slots that the game folder holds are copied in, never over a file already
// there, the system file last so that an interrupted copy is taken up again next time; the
// originals stay. Returns true at that first use. Throws std::runtime_error when the folder
// cannot be created or a copy cannot be written.
bool PrepareSaveFolder(const SaveFiles& saves, const SaveFiles& game_saves);

}  // namespace kelvane
