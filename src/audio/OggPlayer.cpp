/*
 * Mixes up to a fixed number of borrowed TOggData sources into a two-half buffer, one half per
 * RenderNext. Each pass renders every occupied slot into a 32-bit sum and clips that sum to 16
 * bits. mix_mutex_ keeps SetSlot from changing the table mid-pass, while start, stop and volume go
 * straight to the source.
 */
#include "audio/OggPlayer.h"

#include <algorithm>

#include "audio/OggData.h"

namespace kelvane {

TOggPlayer::TOggPlayer(size_t buffer_size, int slot_count)
    : slots_(static_cast<size_t>(std::max(slot_count, 0)), nullptr),
      half_samples_(buffer_size / 2 / 4 * 2) {
    buffer_.assign(half_samples_ * 2, 0);
    sum_.assign(half_samples_, 0);
}

TOggData* TOggPlayer::Source(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < slots_.size() ? slots_[slot] : nullptr;
}

void TOggPlayer::SetSlot(int slot, TOggData* source) {
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return;
    std::lock_guard lock(mix_mutex_);
    // A source sits in at most one slot, so it is never rendered twice in one pass; a null source
    // needs no such removal.
    if (source) std::replace(slots_.begin(), slots_.end(), source, static_cast<TOggData*>(nullptr));
    slots_[slot] = source;
}

void TOggPlayer::SetSlotVolume(int slot, float fraction) {
    if (TOggData* source = Source(slot)) source->SetVolume(fraction);
}

void TOggPlayer::StartSlot(int slot, bool loop) {
    if (TOggData* source = Source(slot)) source->Start(loop);
}

void TOggPlayer::StopSlot(int slot) {
    if (TOggData* source = Source(slot)) source->StopRewind();
}

void TOggPlayer::StopAll() {
    for (size_t slot = 0; slot < slots_.size(); ++slot) StopSlot(static_cast<int>(slot));
}

int TOggPlayer::SlotStatus(int slot) const {
    TOggData* source = Source(slot);
    return source ? source->Status() : 0;
}

int32_t TOggPlayer::RenderNext() {
    std::lock_guard lock(mix_mutex_);
    mix_half_ = mix_half_ == 0 ? half_samples_ : 0;
    std::fill(sum_.begin(), sum_.end(), 0);
    // A source adds its half only when it decoded something this pass.
    for (TOggData* source : slots_) {
        if (source) source->RenderHalfInto(sum_);
    }
    int16_t* out = buffer_.data() + mix_half_;
    for (size_t i = 0; i < half_samples_; ++i) {
        // Clipped to ±32767, so -32768 is never written.
        out[i] = static_cast<int16_t>(std::clamp(sum_[i], -32767, 32767));
    }
    // Example: 40,960 samples give 81,920 bytes.
    return static_cast<int32_t>(half_samples_ * 2);
}

std::span<const int16_t> TOggPlayer::CurrentHalf() const {
    return {buffer_.data() + mix_half_, half_samples_};
}

}  // namespace kelvane
