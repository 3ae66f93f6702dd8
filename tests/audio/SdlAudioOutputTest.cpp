// The SDL sound output: it pulls the stream on SDL's device thread, stops cleanly, falls
// back to the dummy driver, and what it plays is exactly what the ring holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "audio/StreamingBuffer.h"
#include "platform/sdl_audio/SdlAudioOutput.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A stream of silence that counts what was pulled.
class CountingStream : public AudioStream {
public:
    void Pull(uint8_t* out, size_t bytes) override {
        std::fill(out, out + bytes, 0);
        pulled += bytes;
    }
    std::atomic<size_t> pulled{0};
};

bool WaitUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SdlAudioOutputTest, PullsWhilePlayingAndNotAfterTheStreamIsTakenAway) {
    // "dummy" as the tests run; a driver that does not exist falls back to it. The device is
    // opened by the first SetStream, or ahead on a thread of its own.
    const std::pair<const char*, bool> cases[] = {
        {"dummy", false}, {"dummy", true}, {"nonexistent", false}, {"nonexistent", true}};
    for (const auto& [driver, ahead] : cases) {
        ScopedEnv env("SDL_AUDIODRIVER", driver);
        SdlAudioOutput output;
        EXPECT_EQ(output.Pace(), AudioPace::RealTime);
        EXPECT_EQ(output.Driver(), "") << "nothing is opened before a stream is set";
        if (ahead) output.OpenAhead();
        CountingStream stream;
        output.SetStream(&stream);
        EXPECT_EQ(output.Driver(), "dummy") << driver << (ahead ? ", opened ahead" : "");
        ASSERT_TRUE(WaitUntil([&] { return stream.pulled >= 4 * 4096; })) << driver;
        EXPECT_EQ(stream.pulled % 4, 0u) << "whole frames";

        output.SetStream(nullptr);
        size_t pulled = stream.pulled;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(stream.pulled, pulled) << driver << ": pulled after SetStream(nullptr)";

        // Playing again after a stop.
        output.SetStream(&stream);
        ASSERT_TRUE(WaitUntil([&] { return stream.pulled > pulled; })) << driver;
    }
}

TEST(SdlAudioOutputTest, TheDeviceGetsTheRingAsTheRefillsLeftIt) {
    test::TempDir dir;
    std::filesystem::path raw = dir / "out.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", raw.string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "10");  // about twice the real pace

    constexpr uint32_t kHalf = StreamingBuffer::kHalf;
    std::atomic<int> refills{0};
    {
        StreamingBuffer buffer(StreamingBuffer::Refill::OnOwnThread);
        // The n-th refill writes a half full of the byte n.
        buffer.SetOnUpdateBuffer([&](uint32_t offset, uint32_t bytes) {
            std::vector<uint8_t> block(bytes, static_cast<uint8_t>(refills + 1));
            buffer.WriteBlock(offset, block.data(), bytes);
            ++refills;
        });
        SdlAudioOutput output;
        buffer.Play();
        output.SetStream(&buffer);
        ASSERT_EQ(output.Driver(), "disk");
        // Four refills: the start, then three boundaries passed.
        ASSERT_TRUE(WaitUntil([&] { return refills >= 4; }));
        output.SetStream(nullptr);
        buffer.Stop();
        buffer.SetOnUpdateBuffer(nullptr);
    }  // the device is closed and its file complete

    // The device may write silence while it waits to be unpaused; the stream follows.
    std::vector<uint8_t> played = test::ReadFileBytes(raw);
    size_t heard = std::find_if(played.begin(), played.end(), [](uint8_t b) { return b != 0; }) -
                   played.begin();
    ASSERT_GE(heard, size_t{kHalf}) << "the first half of the ring is not filled before it plays";
    size_t lead = heard - kHalf;
    ASSERT_GE(played.size(), lead + 3u * kHalf);
    size_t wrong = 0;
    for (size_t i = 0; i < 3u * kHalf; ++i) wrong += played[lead + i] != i / kHalf;
    EXPECT_EQ(wrong, 0u) << "zeros, then the first refill's half, then the second's";
}

}  // namespace
}  // namespace kelvane
