// The streaming ring: which half it asks to refill and when, what the output pulls from it,
// and its refill thread.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "audio/StreamingBuffer.h"

namespace kelvane {
namespace {

constexpr uint32_t kSize = StreamingBuffer::kSize;
constexpr uint32_t kHalf = StreamingBuffer::kHalf;
constexpr RefillRequest kSecondHalf{kHalf, kHalf};
constexpr RefillRequest kFirstHalf{0, kHalf};

TEST(RefillStateMachineTest, EachHalfIsRequestedOncePerPassInTurn) {
    enum Event { Start, Middle, Stop };
    struct Step {
        Event event;
        uint32_t position;
        std::optional<RefillRequest> expected;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::optional<RefillRequest> none;
    const Case cases[] = {
        {"in turn",
         {{Start, 0, kSecondHalf},
          {Middle, kHalf, kFirstHalf},
          {Start, 0, kSecondHalf},
          {Middle, kHalf + 64, kFirstHalf}}},
        {"a middle missed: the second start asks nothing",
         {{Start, 0, kSecondHalf}, {Start, 0, none}, {Middle, kHalf, kFirstHalf}}},
        {"a start missed: the second middle asks nothing",
         {{Start, 0, kSecondHalf},
          {Middle, kHalf, kFirstHalf},
          {Middle, kHalf, none},
          {Start, 0, kSecondHalf}}},
        {"a middle before any start is ignored", {{Middle, kHalf, none}, {Start, 0, kSecondHalf}}},
        {"a position that disagrees is ignored",
         {{Start, kHalf + 4, none},
          {Start, kHalf, kSecondHalf},
          {Middle, kHalf - 4, none},
          {Middle, kHalf, kFirstHalf}}},
        {"after a stop the start asks for the second half again",
         {{Start, 0, kSecondHalf}, {Stop, 0, none}, {Start, 0, kSecondHalf}}},
    };
    for (const Case& c : cases) {
        RefillStateMachine machine(kSize);
        int i = 0;
        for (const Step& step : c.steps) {
            std::optional<RefillRequest> got;
            if (step.event == Start) got = machine.OnStart(step.position);
            if (step.event == Middle) got = machine.OnMiddle(step.position);
            if (step.event == Stop) machine.OnStop();
            EXPECT_EQ(got, step.expected) << c.name << ", step " << i;
            ++i;
        }
    }
}

// A refill that writes the n-th requested half full of the byte n (1, 2, …).
struct CountingRefill {
    explicit CountingRefill(StreamingBuffer& buffer) : buffer(buffer) {
        buffer.SetOnUpdateBuffer([this](uint32_t offset, uint32_t bytes) {
            std::vector<uint8_t> block(bytes, 0);
            {
                std::lock_guard lock(mutex);
                requests.push_back({offset, bytes});
                std::fill(block.begin(), block.end(), static_cast<uint8_t>(requests.size()));
            }
            this->buffer.WriteBlock(offset, block.data(), bytes);
            changed.notify_all();
        });
    }
    ~CountingRefill() { buffer.SetOnUpdateBuffer(nullptr); }

    size_t Count() {
        std::lock_guard lock(mutex);
        return requests.size();
    }
    // Waits (at most a few seconds) until `n` requests have been served.
    bool WaitFor(size_t n) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10),
                                [&] { return requests.size() >= n; });
    }

    StreamingBuffer& buffer;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<RefillRequest> requests;
};

// The byte at `i` of what plays: zeros until the first refill comes round, then the
// halves in the order they were requested.
uint8_t ExpectedByte(size_t i) {
    return static_cast<uint8_t>(i / kHalf);
}

TEST(StreamingBufferTest, ServesEachBoundaryAsThePullReachesIt) {
    // However the output cuts its pulls, the stream and the requests are the same.
    for (size_t chunk :
         {size_t{4}, size_t{4092}, size_t{kHalf}, size_t{kHalf + 4}, size_t{kSize * 3}}) {
        StreamingBuffer buffer(StreamingBuffer::Refill::OnPullingThread);
        CountingRefill refill(buffer);
        buffer.Play();
        ASSERT_EQ(refill.requests, std::vector<RefillRequest>{kSecondHalf}) << "at the start";

        std::vector<uint8_t> played(kSize * 3);
        for (size_t at = 0; at < played.size(); at += chunk) {
            buffer.Pull(played.data() + at, std::min(chunk, played.size() - at));
            if (at + chunk == kHalf) {
                EXPECT_EQ(refill.Count(), 2u) << "the middle is served on arrival";
            }
        }
        size_t wrong = 0;
        for (size_t i = 0; i < played.size(); ++i) wrong += played[i] != ExpectedByte(i);
        EXPECT_EQ(wrong, 0u) << "chunk " << chunk;
        // Six boundaries passed, the last one (the start) included, after the first start.
        std::vector<RefillRequest> expected;
        for (int n = 0; n < 7; ++n) expected.push_back(n % 2 == 0 ? kSecondHalf : kFirstHalf);
        EXPECT_EQ(refill.requests, expected) << "chunk " << chunk;
        EXPECT_EQ(buffer.Position(), 0u);
    }
}

TEST(StreamingBufferTest, AStoppedRingPlaysSilenceAndRestartsAtTheSecondHalfRequest) {
    StreamingBuffer buffer(StreamingBuffer::Refill::OnPullingThread);
    CountingRefill refill(buffer);
    buffer.Play();
    std::vector<uint8_t> out(kHalf + 400);
    buffer.Pull(out.data(), kHalf + 400);  // start and middle served
    ASSERT_EQ(refill.Count(), 2u);
    buffer.Stop();
    EXPECT_FALSE(buffer.Playing());

    std::vector<uint8_t> silent(1000, 0xAA);
    buffer.Pull(silent.data(), silent.size());
    EXPECT_EQ(silent, std::vector<uint8_t>(1000, 0));
    EXPECT_EQ(buffer.Position(), kHalf + 400) << "a stopped ring does not move";

    // Stopped before the next start: the machine expected a start and still gets one.
    buffer.Play();
    EXPECT_EQ(buffer.Position(), 0u);
    ASSERT_EQ(refill.Count(), 3u);
    EXPECT_EQ(refill.requests[2], kSecondHalf);

    // Stopped in the first half, when a middle was due: the restart's start still counts.
    buffer.Pull(out.data(), 400);
    buffer.Stop();
    buffer.Play();
    ASSERT_EQ(refill.Count(), 4u);
    EXPECT_EQ(refill.requests[3], kSecondHalf);
}

TEST(StreamingBufferTest, WritesWrapPastTheEndWithNoByteLost) {
    struct Case {
        uint32_t offset;
        uint32_t bytes;
    };
    // Across the end, exactly to the end, from past the end, and more than the whole ring.
    const Case cases[] = {{kSize - 4, 12}, {kSize - 8, 8}, {kSize + 16, 8}, {8, kSize + 100}};
    for (const Case& c : cases) {
        StreamingBuffer buffer(StreamingBuffer::Refill::OnPullingThread);
        std::vector<uint8_t> source(c.bytes);
        for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 7 + 1);
        buffer.WriteBlock(c.offset, source.data(), c.bytes);

        buffer.Play();
        std::vector<uint8_t> ring(kSize);
        buffer.Pull(ring.data(), kSize);
        std::vector<uint8_t> expected(kSize, 0);
        for (size_t i = 0; i < std::min(c.bytes, kSize); ++i) {
            expected[(c.offset + i) % kSize] = source[i];
        }
        EXPECT_EQ(ring, expected) << "offset " << c.offset << ", " << c.bytes << " bytes";
    }
}

TEST(StreamingBufferTest, TheRefillThreadServesTheNotificationsInTurn) {
    StreamingBuffer buffer(StreamingBuffer::Refill::OnOwnThread);
    CountingRefill refill(buffer);
    buffer.Play();
    std::vector<uint8_t> half(kHalf);
    for (size_t n = 1; n <= 5; ++n) {
        // The output waits for the refill of the half it is about to reach, as a real
        // device has 0.46 s to spare for it.
        ASSERT_TRUE(refill.WaitFor(n)) << "request " << n << " never came";
        buffer.Pull(half.data(), kHalf);
        EXPECT_EQ(half, std::vector<uint8_t>(kHalf, static_cast<uint8_t>(n - 1))) << "half " << n;
    }
    ASSERT_TRUE(refill.WaitFor(6));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard lock(refill.mutex);
    ASSERT_EQ(refill.requests.size(), 6u);
    for (size_t n = 0; n < 6; ++n) {
        EXPECT_EQ(refill.requests[n], n % 2 == 0 ? kSecondHalf : kFirstHalf) << n;
    }
}

TEST(StreamingBufferTest, ReplacingOrEndingTheRefillWaitsForOneInProgress) {
    for (bool destroy : {false, true}) {
        std::mutex mutex;
        std::condition_variable cv;
        bool entered = false;
        bool finished = false;
        auto buffer = std::make_unique<StreamingBuffer>(StreamingBuffer::Refill::OnOwnThread);
        buffer->SetOnUpdateBuffer([&](uint32_t, uint32_t) {
            {
                std::lock_guard lock(mutex);
                entered = true;
            }
            cv.notify_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::lock_guard lock(mutex);
            finished = true;
        });
        buffer->Play();
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return entered; }));
        }
        if (destroy) {
            buffer.reset();
        } else {
            buffer->SetOnUpdateBuffer(nullptr);
        }
        std::lock_guard lock(mutex);
        EXPECT_TRUE(finished) << (destroy ? "destroyed" : "replaced") << " during a refill";
    }
}

}  // namespace
}  // namespace kelvane
