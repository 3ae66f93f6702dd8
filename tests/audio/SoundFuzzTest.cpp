// Sound sources fed bad input: files cut short, loop headers followed by junk, loop points
// with NaN, infinite, negative or huge times and odd repeat counts, empty files, folders, and
// valid files mutated at random with a fixed seed. Nothing may crash, hang or read outside
// the file (the suite also runs under ASan/UBSan); an unplayable file fails with
// SoundFileError, and every render stays within its half.

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "TestSounds.h"
#include "audio/OggData.h"

namespace kelvane {
namespace {

using test::DecodeStereo;
using test::EncodeOgg;
using test::FirstDifference;
using test::kFullScale;
using test::Scaled;
using test::Sine;
using test::WithLoopHeader;

// Halves of 1,102 frames (25 ms): many block boundaries in a short sound.
constexpr size_t kBufferSize = 8816;
constexpr int32_t kHalfBytes = 4408;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();

// 0.3 s sounds.
const std::vector<uint8_t>& MonoFile() {
    static const auto ogg = EncodeOgg(Sine(13230, 1, 44100, 550, 12000), 1, 44100);
    return ogg;
}
const std::vector<uint8_t>& StereoFile() {
    static const auto ogg = EncodeOgg(Sine(13230, 2, 44100, 440, 12000), 2, 44100);
    return ogg;
}

TLoopTable TwoLoops() {
    TLoopTable table{};
    table[0] = {0.05f, 0.2f, 2};
    table[5] = {0.1f, 0.25f, -1};
    return table;
}

std::vector<int16_t> AtFullScale(std::span<const int16_t> pcm) {
    std::vector<int16_t> out;
    for (int16_t s : pcm) out.push_back(Scaled(s, kFullScale));
    return out;
}

// Plays once to the end (at most `max_halves`), returning the samples decoded.
std::vector<int16_t> PlayOnce(TOggData& source, int max_halves) {
    std::vector<int16_t> out;
    source.Start(false);
    for (int i = 0; i < max_halves && source.Status() == 2; ++i) {
        int32_t result = source.RenderHalf();
        EXPECT_GE(result, 0);
        EXPECT_LE(result, kHalfBytes);
        auto half = source.LastHalf();
        out.insert(out.end(), half.begin(), half.begin() + std::max(result, 0) / 2);
    }
    EXPECT_EQ(source.Status(), 1) << "still playing after " << max_halves << " halves";
    return out;
}

// Renders `halves` halves: each result lies within the half, is whole frames, and a result
// of 0 means the source has stopped.
void RenderBounded(TOggData& source, int halves, std::vector<int16_t>* samples = nullptr) {
    for (int i = 0; i < halves; ++i) {
        int32_t result = source.RenderHalf();
        ASSERT_LE(result, kHalfBytes);
        if (result >= 0) {
            ASSERT_EQ(result % 4, 0) << result;
        }
        if (result == 0) {
            ASSERT_LE(source.Status(), 1);
        }
        if (samples) {
            auto half = source.LastHalf();
            samples->insert(samples->end(), half.begin(), half.end());
        }
    }
}

TEST(SoundFuzz, UnplayableBytesThrowSoundFileErrorAndLeaveNothingOpen) {
    const std::vector<uint8_t>& ogg = StereoFile();
    std::vector<uint8_t> junk(3000);
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    std::vector<uint8_t> magic{'A', 'L', 'P', 'H', 'A', 'O', 'G', 'G'};
    std::vector<uint8_t> short_header = magic;  // 199 bytes: too short to be a header
    short_header.insert(short_header.end(), ogg.begin(), ogg.begin() + 191);
    TLoopTable wild{};
    wild.fill({kNaN, -kInf, INT32_MIN});
    std::vector<uint8_t> ogg_only_page_header(ogg.begin(), ogg.begin() + 27);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"the magic alone", magic},
        {"a header too short, then Ogg data", short_header},
        {"a loop header alone", WithLoopHeader({}, TwoLoops())},
        {"a loop header and junk", WithLoopHeader(junk, TwoLoops())},
        {"a wild loop header and junk", WithLoopHeader(junk, wild)},
        {"a loop header and an Ogg cut in its headers",
         WithLoopHeader(std::span(ogg).first(400), TwoLoops())},
        {"one bare page header", ogg_only_page_header},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOggData source(kBufferSize);
        source.LoadFromStream(StereoFile());
        source.Start(true);
        EXPECT_THROW(source.LoadFromStream(c.bytes), SoundFileError);
        EXPECT_EQ(source.Status(), 0);
        source.Start(true);
        source.SeekTime(0.1);
        EXPECT_EQ(source.RenderHalf(), 0);
    }
}

TEST(SoundFuzz, AnEmptyFileOrAFolderNamedLikeASoundFailsToLoad) {
    auto folder = std::filesystem::path(testing::TempDir()) / "kelvane_sound_fuzz_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "BGM01.ogg");
    std::ofstream(folder / "SE01.ogg", std::ios::binary).flush();
    for (const char* name : {"BGM01.ogg", "SE01.ogg"}) {
        SCOPED_TRACE(name);
        TOggData source(kBufferSize);
        EXPECT_THROW(source.LoadFromFile(folder / name), SoundFileError);
        EXPECT_EQ(source.Status(), 0);
    }
    std::filesystem::remove_all(folder);
}

TEST(SoundFuzz, AFileCutShortPlaysWhatThePlainDecoderGetsFromIt) {
    struct Base {
        const char* name;
        const std::vector<uint8_t>& ogg;
    } bases[] = {{"mono", MonoFile()}, {"stereo", StereoFile()}};
    for (const Base& base : bases) {
        for (double fraction : {0.02, 0.1, 0.35, 0.6, 0.9, 0.999}) {
            for (bool header : {false, true}) {
                SCOPED_TRACE(std::string(base.name) + " cut at " + std::to_string(fraction) +
                             (header ? " behind a loop header" : ""));
                std::vector<uint8_t> cut(
                    base.ogg.begin(),
                    base.ogg.begin() + static_cast<long>(base.ogg.size() * fraction));
                std::vector<uint8_t> file = header ? WithLoopHeader(cut, TLoopTable{}) : cut;
                std::vector<int16_t> expected;
                bool opens = true;
                try {
                    expected = AtFullScale(DecodeStereo(cut));
                } catch (const std::runtime_error&) {
                    opens = false;
                }
                TOggData source(kBufferSize);
                if (!opens) {
                    EXPECT_THROW(source.LoadFromStream(file), SoundFileError);
                    continue;
                }
                source.LoadFromStream(file);
                EXPECT_EQ(FirstDifference(PlayOnce(source, 20), expected), -1);

                // Looping, it comes round again and again, every half full (unless too
                // little is left to loop back to 0.001 s).
                source.Start(true);
                if (expected.size() / 2 > 100) {
                    for (int i = 0; i < 30; ++i) ASSERT_EQ(source.RenderHalf(), kHalfBytes);
                } else {
                    RenderBounded(source, 30);
                }
            }
        }
    }
}

TEST(SoundFuzz, LoopPointsWithBadTimesOrCountsNeitherFireNorMove) {
    // Each table holds one entry; the sound must play as if it had none.
    struct Case {
        const char* name;
        TLoopPoint point;
    } cases[] = {
        {"trigger NaN", {0.05f, kNaN, -1}},    {"trigger +inf", {0.05f, kInf, -1}},
        {"trigger -inf", {0.05f, -kInf, -1}},  {"trigger negative", {0.05f, -0.5f, -1}},
        {"trigger huge", {0.05f, kMax, -1}},   {"trigger past the end", {0.05f, 30.0f, -1}},
        {"jump NaN", {kNaN, 0.2f, -1}},        {"jump +inf", {kInf, 0.2f, -1}},
        {"jump -inf", {-kInf, 0.2f, -1}},      {"jump negative", {-0.1f, 0.2f, -1}},
        {"jump huge", {kMax, 0.2f, -1}},       {"jump past the end", {30.0f, 0.2f, -1}},
        {"both NaN", {kNaN, kNaN, INT32_MAX}}, {"count 0", {0.05f, 0.2f, 0}},
        {"count -2", {0.05f, 0.2f, -2}},       {"count INT32_MIN", {0.05f, 0.2f, INT32_MIN}},
    };
    std::vector<int16_t> plain = AtFullScale(DecodeStereo(StereoFile()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t entry : {size_t{0}, kLoopPointCount - 1}) {
            TLoopTable table{};
            table[entry] = c.point;
            TOggData source(kBufferSize);
            source.LoadFromStream(WithLoopHeader(StereoFile(), table));
            EXPECT_EQ(FirstDifference(PlayOnce(source, 20), plain), -1);
            source.Start(true);
            RenderBounded(source, 40);
            EXPECT_EQ(source.Status(), 3);
        }
    }
}

TEST(SoundFuzz, RepeatCountInt32MaxJumpsEveryTimeLikeMinusOne) {
    auto render = [](int32_t count) {
        TLoopTable table{};
        table[2] = {0.05f, 0.2f, count};
        TOggData source(kBufferSize);
        source.LoadFromStream(WithLoopHeader(StereoFile(), table));
        source.Start(false);
        std::vector<int16_t> samples;
        RenderBounded(source, 40, &samples);
        EXPECT_EQ(source.Status(), 2);  // still inside 0.05 .. 0.2 s
        return samples;
    };
    EXPECT_EQ(FirstDifference(render(INT32_MAX), render(-1)), -1);
}

// Byte-level mutations of valid files, from one fixed seed.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : rng_(seed) {}

    size_t Below(size_t n) { return n == 0 ? 0 : rng_() % n; }

    void Mutate(std::vector<uint8_t>& file, bool has_header) {
        switch (Below(7)) {
            case 0:  // cut
                file.resize(Below(file.size() + 1));
                break;
            case 1:  // flip a few bytes (the page checksum then drops the page)
                for (size_t n = 1 + Below(4); n > 0 && !file.empty(); --n) {
                    file[Below(file.size())] ^= static_cast<uint8_t>(1 + Below(255));
                }
                break;
            case 2:  // flip bytes inside one page and mend its checksum, so the decoder sees them
                FlipInsidePage(file, has_header ? kLoopHeaderSize : 0);
                break;
            case 3:  // one loop-table field set to an odd value
                if (has_header) SetOddField(file);
                break;
            case 4:  // the loop table replaced by junk
                if (has_header) {
                    for (size_t i = 8; i < kLoopHeaderSize; ++i)
                        file[i] = static_cast<uint8_t>(rng_());
                }
                break;
            case 5: {  // a range taken out
                size_t from = Below(file.size());
                size_t to = from + Below(std::min<size_t>(file.size() - from, 4000) + 1);
                file.erase(file.begin() + static_cast<long>(from),
                           file.begin() + static_cast<long>(to));
                break;
            }
            case 6: {  // a range repeated
                size_t from = Below(file.size());
                size_t to = from + Below(std::min<size_t>(file.size() - from, 4000) + 1);
                std::vector<uint8_t> copy(file.begin() + static_cast<long>(from),
                                          file.begin() + static_cast<long>(to));
                file.insert(file.begin() + static_cast<long>(Below(file.size() + 1)), copy.begin(),
                            copy.end());
                break;
            }
        }
    }

private:
    void FlipInsidePage(std::vector<uint8_t>& file, size_t start) {
        // Find the audio pages, then pick one. The header pages (granule position 0) are
        // left alone: libvorbis 1.3.7 divides by zero (SIGFPE) in its residue decoding when a
        // damaged setup header gives a codebook of dimension 0, which no caller can prevent.
        std::vector<size_t> pages;
        static constexpr uint8_t kZeroGranule[8] = {};
        for (size_t at = start; at + 27 <= file.size(); ++at) {
            if (std::memcmp(&file[at], "OggS", 4) == 0 &&
                std::memcmp(&file[at + 6], kZeroGranule, 8) != 0) {
                pages.push_back(at);
            }
        }
        if (pages.empty()) return;
        size_t at = pages[Below(pages.size())];
        size_t segments = file[at + 26];
        if (at + 27 + segments > file.size()) return;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += file[at + 27 + i];
        size_t header_len = 27 + segments;
        if (at + header_len + body > file.size()) return;
        // Mostly the body; now and then the granule position or the lacing.
        for (size_t n = 1 + Below(3); n > 0; --n) {
            size_t offset = Below(4) == 0 ? 6 + Below(header_len - 6) : header_len + Below(body);
            if (offset >= header_len + body || offset == 26) continue;  // keep the page's size
            if (offset >= 27 && offset < header_len) continue;
            file[at + offset] ^= static_cast<uint8_t>(1 + Below(255));
        }
        ogg_page page{&file[at], static_cast<long>(header_len), &file[at + header_len],
                      static_cast<long>(body)};
        ogg_page_checksum_set(&page);
    }

    void SetOddField(std::vector<uint8_t>& file) {
        static constexpr float kTimes[] = {kNaN,
                                           -kNaN,
                                           kInf,
                                           -kInf,
                                           -1.0f,
                                           -0.0f,
                                           kMax,
                                           -kMax,
                                           1e30f,
                                           3600.0f,
                                           std::numeric_limits<float>::denorm_min(),
                                           0.0f,
                                           0.1f,
                                           0.2999f};
        static constexpr int32_t kCounts[] = {0, -1, -2, 1, 3, INT32_MIN, INT32_MAX};
        size_t at = 8 + Below(kLoopPointCount) * 12 + Below(3) * 4;
        uint32_t value;
        if ((at - 8) % 12 == 8) {
            value = static_cast<uint32_t>(kCounts[Below(std::size(kCounts))]);
        } else {
            value = std::bit_cast<uint32_t>(kTimes[Below(std::size(kTimes))]);
        }
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }

    std::mt19937 rng_;
};

TEST(SoundFuzz, MutatedFilesFailCleanlyOrRenderWithinEachHalf) {
    // One second each, so that most of a file is audio rather than its setup header.
    auto mono = EncodeOgg(Sine(44100, 1, 44100, 550, 12000), 1, 44100);
    auto stereo = EncodeOgg(Sine(44100, 2, 44100, 440, 12000), 2, 44100);
    auto low_rate = EncodeOgg(Sine(22050, 1, 22050, 330, 12000), 1, 22050);
    struct Base {
        const char* name;
        std::vector<uint8_t> file;
        bool has_header;
    } bases[] = {
        {"mono", mono, false},
        {"mono with loops", WithLoopHeader(mono, TwoLoops()), true},
        {"stereo", stereo, false},
        {"stereo with loops", WithLoopHeader(stereo, TwoLoops()), true},
        {"22,050 Hz", low_rate, false},
        {"22,050 Hz with loops", WithLoopHeader(low_rate, TwoLoops()), true},
    };
    Mutator mutator(20240611);
    int loaded = 0, failed = 0;
    for (int round = 0; round < 60; ++round) {
        for (const Base& base : bases) {
            SCOPED_TRACE(std::string(base.name) + ", round " + std::to_string(round));
            std::vector<uint8_t> file = base.file;
            for (size_t n = 1 + mutator.Below(3); n > 0; --n) mutator.Mutate(file, base.has_header);

            TOggData source(kBufferSize);
            try {
                source.LoadFromStream(file);
            } catch (const SoundFileError&) {
                EXPECT_EQ(source.Status(), 0);
                ++failed;
                continue;
            }
            ++loaded;
            source.Start(false);
            RenderBounded(source, 48);
            // Odd seeks and volumes between halves.
            static constexpr double kSeeks[] = {-1.0, 0.0, 0.15, 1e300,
                                                std::numeric_limits<double>::quiet_NaN()};
            source.SeekTime(kSeeks[mutator.Below(std::size(kSeeks))]);
            source.SetVolume(mutator.Below(2) ? kNaN : 0.5f);
            source.Start(true);
            RenderBounded(source, 48);
            source.StopRewind();
            EXPECT_EQ(source.RenderHalf(), 0);
        }
    }
    // The mutations must leave some files playable, or the render path went untested.
    EXPECT_GT(loaded, 50);
    EXPECT_GT(failed, 10);
}

}  // namespace
}  // namespace kelvane
