#pragma once

// The software mixer: numbered slots, each empty or holding a source it does not own. Each
// request renders one half from every playing source and sums them, clipped, into the next
// half of its own buffer (44,100 Hz 16-bit stereo, native-endian).
//
// Threads: the slot operations run on the main thread, RenderNext on the sound refill
// thread. The slot table never changes during a mix pass (SetSlot waits for the pass).

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace kelvane {

class TOggData;

class TOggPlayer {
public:
    TOggPlayer(size_t buffer_size, int slot_count);
    TOggPlayer(const TOggPlayer&) = delete;
    TOggPlayer& operator=(const TOggPlayer&) = delete;

    // Puts `source` into `slot`, taking it out of any other slot; null empties the slot.
    void SetSlot(int slot, TOggData* source);
    // The operations below do nothing for an empty slot or a slot out of range.
    void SetSlotVolume(int slot, float fraction);
    void StartSlot(int slot, bool loop);
    void StopSlot(int slot);
    void StopAll();
    // The source's Status, 0 for an empty slot.
    int SlotStatus(int slot) const;

    // Mixes the next half; returns its size in bytes.
    int32_t RenderNext();
    // The half mixed last.
    std::span<const int16_t> CurrentHalf() const;

private:
    TOggData* Source(int slot) const;

    std::mutex mix_mutex_;  // held for a whole mix pass
    std::vector<TOggData*> slots_;
    std::vector<int16_t> buffer_;  // two halves
    std::vector<int32_t> sum_;     // one half, summed before clipping
    size_t half_samples_;
    size_t mix_half_ = 0;  // sample offset of the half mixed last
};

}  // namespace kelvane
