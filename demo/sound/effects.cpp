// Effects: a looping night ambience (wind and insects), the school chime, rung once, and far
// fireworks, looping.
#include <cmath>

#include "synth.h"

namespace demo_sound {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Soft wind in the trees with two kinds of insects, 10 s, mono. The wind is noise through a
// band-pass whose centre and level drift with functions periodic over the loop; the noise
// itself is made periodic by cross-fading its overrun into the start.
Sound NightAmbience() {
    constexpr double kLength = 10.0, kFade = 2.0;
    const size_t n = static_cast<size_t>(kLength * kRate);
    const size_t fade = static_cast<size_t>(kFade * kRate);
    Rng rng(20240611);
    std::vector<float> wind(n + fade);
    double lp1 = 0, lp2 = 0, band = 0, low = 0;
    for (size_t i = 0; i < wind.size(); ++i) {
        const double t = static_cast<double>(i % n) / kRate;
        const double u = 2 * kPi * t / kLength;
        const double drift =
            0.5 * std::sin(u + 0.3) + 0.3 * std::sin(3 * u + 1.1) + 0.2 * std::sin(5 * u + 2.0);
        const double centre = 420 + 220 * drift;
        const double level = 0.65 + 0.35 * (0.6 * std::sin(2 * u + 0.7) + 0.4 * std::sin(u + 2.4));
        lp1 += 0.25 * (rng.Signed() - lp1);
        lp2 += 0.25 * (lp1 - lp2);
        // State-variable band-pass, Q about 1.
        const double f = 2 * std::sin(kPi * centre / kRate);
        low += f * band;
        const double high = lp2 - low - 1.0 * band;
        band += f * high;
        wind[i] = static_cast<float>(band * level);
    }
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = wind[i];
    for (size_t i = 0; i < fade; ++i) {
        const double x = 0.5 * kPi * static_cast<double>(i) / fade;  // equal power
        out[i] = static_cast<float>(wind[i] * std::sin(x) + wind[n + i] * std::cos(x));
    }
    Normalise(out, 0.22f);

    // A bell cricket: a high ringing "riin", trilled; and a softer, lower cricket further off.
    std::vector<float> insects(n);
    auto chirp = [&](double start, double hz, double seconds, double trill, float gain) {
        std::vector<float> c(static_cast<size_t>(seconds * kRate));
        for (size_t i = 0; i < c.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double shape = std::sin(kPi * t / seconds);
            const double am = 0.5 + 0.5 * std::sin(2 * kPi * trill * t);
            c[i] = static_cast<float>(shape * shape * am * std::sin(2 * kPi * hz * t));
        }
        AddMono(insects, c, static_cast<int64_t>(start * kRate), gain, true);
    };
    for (int k = 0; k < 6; ++k) chirp(0.2 + 1.65 * k + 0.07 * (k % 3), 4150, 0.42, 38, 0.05f);
    for (int k = 0; k < 9; ++k) chirp(0.9 + 1.1 * k, 3350, 0.18, 24, 0.025f);
    for (size_t i = 0; i < n; ++i) out[i] += insects[i];
    Sound s;
    s.path = "Sound/S01.ogg";
    s.left = std::move(out);
    s.quality = -0.1f;
    return s;
}

// The school chime, four notes twice, rung from a building across the road.
Sound SchoolChime() {
    constexpr double kStep = 0.85;
    Stereo mix(static_cast<size_t>(11.0 * kRate));
    Score score(mix, 60 / kStep, false);  // one beat per note
    score.Melody(Instrument::kChime, 0, "A4/1 F4/1 G4/1 C4/2  C4/1 G4/1 A4/1 F4/1", 0, 0.8f, 0.0f,
                 1.0f);
    AddReverb(mix, 0.5f, 2.2f, false);
    Sound s;
    s.path = "Sound/S02.ogg";
    s.left.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) s.left[i] = 0.5f * (mix.left[i] + mix.right[i]);
    FadeOut(s.left, 1.5);
    Normalise(s.left, 0.55f);
    s.quality = 0.0f;
    return s;
}

// Fireworks far across the river, 12 s, mono, looping: now and then a launch's whistle, a
// deep boom and the crackle of the falling sparks. Each event is added circularly, so what
// rings past the end is heard at the start.
Sound FarFireworks() {
    constexpr double kLength = 12.0;
    const size_t n = static_cast<size_t>(kLength * kRate);
    std::vector<float> out(n);
    Rng rng(20240803);
    struct Burst {
        double at, size;
        bool crackle;
    };
    const Burst bursts[] = {{0.6, 1.0, true}, {2.9, 0.6, false}, {4.4, 0.85, true},
                            {7.1, 1.0, false}, {8.0, 0.5, true}, {10.2, 0.75, true}};
    for (const Burst& b : bursts) {
        // the whistle of the launch, rising and fading, a second before the boom
        std::vector<float> whistle(static_cast<size_t>(0.9 * kRate));
        double phase = 0;
        for (size_t i = 0; i < whistle.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            phase += 2 * kPi * (900 + 700 * t) / kRate;
            const double shape = std::sin(kPi * t / 0.9);
            whistle[i] = static_cast<float>(0.04 * b.size * shape * shape * std::sin(phase));
        }
        AddMono(out, whistle, static_cast<int64_t>((b.at - 1.0) * kRate), 1.0f, true);
        // the boom: a low thump under a burst of darkened noise, both dying away
        std::vector<float> boom(static_cast<size_t>(2.5 * kRate));
        double lp = 0, lp2 = 0;
        for (size_t i = 0; i < boom.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            lp += 0.02 * (rng.Signed() - lp);
            lp2 += 0.02 * (lp - lp2);
            const double thump = std::sin(2 * kPi * (46 + 30 * std::exp(-t * 8)) * t);
            const double attack = std::min(1.0, t / 0.01);
            boom[i] = static_cast<float>(attack * b.size *
                                         (0.5 * thump * std::exp(-t * 3.0) +
                                          9.0 * lp2 * std::exp(-t * 1.6)));
        }
        AddMono(out, boom, static_cast<int64_t>(b.at * kRate), 1.0f, true);
        if (!b.crackle) continue;
        // the crackle: short bright clicks scattered over a second and a half
        for (int k = 0; k < 60; ++k) {
            const double at = b.at + 0.35 + 1.5 * rng.Uniform();
            std::vector<float> click(static_cast<size_t>(0.012 * kRate));
            for (size_t i = 0; i < click.size(); ++i)
                click[i] = static_cast<float>(rng.Signed() * std::exp(-static_cast<double>(i) /
                                                                      (0.002 * kRate)));
            AddMono(out, click, static_cast<int64_t>(at * kRate), 0.1f * rng.Uniform(), true);
        }
    }
    Normalise(out, 0.35f);
    Sound s;
    s.path = "Sound/S03.ogg";
    s.left = std::move(out);
    s.quality = -0.1f;
    return s;
}

}  // namespace

std::vector<Sound> MakeEffects() {
    return {NightAmbience(), SchoolChime(), FarFireworks()};
}

}  // namespace demo_sound
