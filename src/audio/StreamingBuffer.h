#pragma once

// The engine's one sound buffer: a looping ring of 44,100 Hz 16-bit stereo PCM that the
// output plays and that asks its owner to refill whichever half the play position has just
// left. The ring is not pre-filled: a half holds zeros until its first refill.
//
// The output pulls frames at its own pace (Pull); reaching the ring's start or its middle
// raises a notification, and the notification is served by the refill thread (RealTime) or
// at once on the pulling thread (VirtualClock), through RefillStateMachine. Serving one
// calls OnUpdateBuffer(offset, bytes); the owner renders that many bytes and hands them to
// WriteBlock.
//
// Start-up: construct with RefillFor(output.Pace()), SetOnUpdateBuffer, Play, then
// output.SetStream(&buffer). Shut-down: Stop, output.SetStream(nullptr), then destroy the
// buffer (which joins its thread) before whatever the refill uses.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "audio/RefillStateMachine.h"
#include "platform/Platform.h"

namespace kelvane {

class StreamingBuffer final : public AudioStream {
public:
    static constexpr uint32_t kRate = 44100;
    static constexpr uint32_t kFrameBytes = 4;
    static constexpr uint32_t kSize = 0x28000;  // 163,840 bytes, 0.929 s
    static constexpr uint32_t kHalf = kSize / 2;

    enum class Refill {
        OnOwnThread,      // a refill thread serves the notifications
        OnPullingThread,  // Pull serves them before it returns
    };
    static Refill RefillFor(AudioPace pace) {
        return pace == AudioPace::RealTime ? Refill::OnOwnThread : Refill::OnPullingThread;
    }

    // (offset, bytes) of the part of the ring to refill.
    using UpdateBuffer = std::function<void(uint32_t offset, uint32_t bytes)>;

    // Stopped, at position 0, all zeros; with OnOwnThread its refill thread is waiting.
    explicit StreamingBuffer(Refill refill);
    // Ends and joins the refill thread (after a refill in progress has finished).
    ~StreamingBuffer() override;
    StreamingBuffer(const StreamingBuffer&) = delete;
    StreamingBuffer& operator=(const StreamingBuffer&) = delete;

    // Sets the refill; null for none (notifications then request nothing). Once this
    // returns, no call of the previous one is running or will run.
    void SetOnUpdateBuffer(UpdateBuffer update);
    // Copies `bytes` bytes of `source` into the ring at `offset`, wrapping past the end;
    // at most one ring's worth is copied.
    void WriteBlock(uint32_t offset, const uint8_t* source, uint32_t bytes);

    // Plays from position 0, looping; reaching position 0 raises the start notification at
    // once.
    void Play();
    // Stops: Pull yields silence and the position stays; notifications not yet served are
    // dropped and the next pass begins with a start notification again.
    void Stop();
    bool Playing() const;
    // Byte offset in the ring of the next frame to play.
    uint32_t Position() const;

    // AudioStream: the next `bytes` bytes at the play position (silence while stopped).
    void Pull(uint8_t* out, size_t bytes) override;

private:
    enum class Notification { None, Start, Middle };

    // The state machine's answer to `n` at the present position; mutex_ held.
    std::optional<RefillRequest> Decide(Notification n);
    // Decides on `n` and, when a half is asked for, refills it.
    void Serve(Notification n);
    void Fill(RefillRequest request);
    // Raises `n` for the refill thread or serves it here. `lock` holds mutex_ on entry and is
    // released on return.
    void Raise(Notification n, std::unique_lock<std::mutex>& lock);
    void RefillLoop();

    const Refill refill_;
    std::unique_ptr<uint8_t[]> ring_;

    // Guards everything below: ring contents, position, state machine, pending events.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    uint32_t position_ = 0;
    bool playing_ = false;
    bool start_pending_ = false;
    bool middle_pending_ = false;
    bool quit_ = false;
    RefillStateMachine machine_{kSize};

    // Held while the refill callback runs and while it is replaced.
    std::mutex fill_mutex_;
    UpdateBuffer on_update_;

    std::thread thread_;
};

}  // namespace kelvane
