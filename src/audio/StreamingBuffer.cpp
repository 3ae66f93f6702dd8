/*
 * Plays a ring buffer through Pull and raises a notification at each start and middle crossing.
 * RefillStateMachine turns each notification into a request to refill one half through the owner's
 * callback. mutex_ guards the ring and the play state. Only fill_mutex_ is held across the
 * callback, which calls WriteBlock and so must not run under mutex_. The notifications are served
 * either by a thread started in the constructor or inline by Pull.
 */
#include "audio/StreamingBuffer.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>

namespace kelvane {

StreamingBuffer::StreamingBuffer(Refill refill)
    : refill_(refill), ring_(std::make_unique<uint8_t[]>(kSize)) {
    if (refill_ == Refill::OnOwnThread) {
        thread_ = std::thread([this] { RefillLoop(); });
        // Named, so that a profiler or a process viewer tells the sound's work apart.
        pthread_setname_np(thread_.native_handle(), "kelvane-sound");
    }
}

StreamingBuffer::~StreamingBuffer() {
    {
        std::lock_guard lock(mutex_);
        // quit_ is set under mutex_ so the waiting thread cannot miss it between its predicate
        // check and its sleep.
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void StreamingBuffer::SetOnUpdateBuffer(UpdateBuffer update) {
    // Taking fill_mutex_ waits for any running callback to finish before it is replaced.
    std::lock_guard lock(fill_mutex_);
    on_update_ = std::move(update);
}

void StreamingBuffer::WriteBlock(uint32_t offset, const uint8_t* source, uint32_t bytes) {
    std::lock_guard lock(mutex_);
    offset %= kSize;
    bytes = std::min(bytes, kSize);
    // Example: offset 131,072 and 81,920 bytes copy 32,768 bytes to the ring's end and the other
    // 49,152 to its start.
    uint32_t first = std::min(bytes, kSize - offset);
    std::memcpy(ring_.get() + offset, source, first);
    std::memcpy(ring_.get(), source + first, bytes - first);
}

void StreamingBuffer::Play() {
    std::unique_lock lock(mutex_);
    position_ = 0;
    playing_ = true;
    Raise(Notification::Start, lock);
}

void StreamingBuffer::Stop() {
    std::lock_guard lock(mutex_);
    playing_ = false;
    start_pending_ = middle_pending_ = false;
    machine_.OnStop();
}

bool StreamingBuffer::Playing() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

uint32_t StreamingBuffer::Position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

void StreamingBuffer::Pull(uint8_t* out, size_t bytes) {
    while (bytes > 0) {
        std::unique_lock lock(mutex_);
        if (!playing_) {
            std::memset(out, 0, bytes);
            return;
        }
        // Copy up to the next notification point, so that each is raised as it is reached.
        uint32_t boundary = position_ < kHalf ? kHalf : kSize;
        // Example: at position 81,000 a 4,096-byte pull copies 920 bytes and raises the middle,
        // then copies 3,176 bytes from 81,920.
        uint32_t n = static_cast<uint32_t>(std::min<size_t>(bytes, boundary - position_));
        std::memcpy(out, ring_.get() + position_, n);
        out += n;
        bytes -= n;
        position_ += n;
        if (position_ == kSize) {
            position_ = 0;
            Raise(Notification::Start, lock);
        } else if (position_ == kHalf) {
            Raise(Notification::Middle, lock);
        }
    }
}

void StreamingBuffer::Raise(Notification n, std::unique_lock<std::mutex>& lock) {
    if (refill_ == Refill::OnOwnThread) {
        (n == Notification::Start ? start_pending_ : middle_pending_) = true;
        // Released before notifying or serving, because Serve and the callback's WriteBlock both
        // take mutex_ again.
        lock.unlock();
        wake_.notify_one();
    } else {
        lock.unlock();
        Serve(n);
    }
}

std::optional<RefillRequest> StreamingBuffer::Decide(Notification n) {
    return n == Notification::Start ? machine_.OnStart(position_) : machine_.OnMiddle(position_);
}

void StreamingBuffer::Serve(Notification n) {
    std::optional<RefillRequest> request;
    {
        std::lock_guard lock(mutex_);
        request = Decide(n);
    }
    if (request) Fill(*request);
}

void StreamingBuffer::Fill(RefillRequest request) {
    std::lock_guard lock(fill_mutex_);
    if (on_update_) on_update_(request.offset, request.bytes);
}

void StreamingBuffer::RefillLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || start_pending_ || middle_pending_; });
        if (quit_) return;
        // Both pending means this thread fell a whole half behind; the position then tells
        // which notification, if any, still agrees.
        Notification n = start_pending_ ? Notification::Start : Notification::Middle;
        (n == Notification::Start ? start_pending_ : middle_pending_) = false;
        std::optional<RefillRequest> request = Decide(n);
        // Unlocked during the fill so Pull keeps playing and WriteBlock can lock the ring.
        lock.unlock();
        if (request) Fill(*request);
        lock.lock();
    }
}

}  // namespace kelvane
