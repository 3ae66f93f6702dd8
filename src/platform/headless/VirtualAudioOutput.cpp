/*
 * Plays the virtual sound stream up to a virtual time, in bounded chunks, writing each chunk to
 * the recording when one is set.
 */
#include "platform/headless/VirtualAudioOutput.h"

#include <algorithm>
#include <cstring>

#include "platform/headless/WavWriter.h"

namespace kelvane {

void VirtualAudioOutput::CatchUp(uint64_t ms) {
    constexpr uint64_t kChunkFrames = 4096;
    uint64_t target = FramesAt(ms);
    while (played_ < target) {
        // Chunks hold at most 4096 frames: catching up to 100 ms from zero plays 4410 frames as
        // 4096 then 314, and an earlier time plays nothing.
        size_t frames = static_cast<size_t>(std::min(kChunkFrames, target - played_));
        chunk_.resize(frames * kFrameBytes);
        if (stream_ != nullptr) {
            stream_->Pull(chunk_.data(), chunk_.size());
        } else {
            std::memset(chunk_.data(), 0, chunk_.size());
        }
        played_ += frames;
        if (wav_ != nullptr) wav_->Append(chunk_.data(), chunk_.size());
    }
}

}  // namespace kelvane
