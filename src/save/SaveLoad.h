#pragma once

// Saving the game in progress into a slot, loading a slot, and RestoreGame, the task that
// rebuilds the loaded game and runs its saved step again.

namespace kelvane {

class Engine;

class SaveLoad {
public:
    explicit SaveLoad(Engine& engine) : engine_(engine) {}

    // ItemSave1Click: asks for a comment (the slot's old one preset) and writes ScBlock to
    // slot n, then the system file. A cancelled dialog writes nothing.
    void ItemSave1Click(int n);
    // ItemLoad1Click: reads slot n into ScBlock and starts RestoreGame. A slot that cannot
    // be read is reported and the game in progress goes on untouched.
    void ItemLoad1Click(int n);
    // Task 0x800001.
    void RestoreGame();

private:
    Engine& engine_;
};

}  // namespace kelvane
