// Voices: no speech synthesiser is at hand, so each voiced line gets a murmur with the line's
// rhythm. The line is written as romanised morae; every mora becomes a short consonant sound
// (a closure and burst, a hiss, a nasal hum) and a vowel, sung by a pulse whose harmonics are
// shaped by the vowel's three formants. Pitch falls through each phrase and rises at a question.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "synth.h"

namespace demo_sound {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Speaker {
    double pitch;    // Hz, the middle of the voice
    double formant;  // scale of the formant frequencies (smaller: a longer vocal tract)
    double mora;     // seconds per mora
};

// What the voice does during one stretch of time.
struct Segment {
    double seconds;
    double voice = 0;  // level of the voiced sound
    double f1 = 500, f2 = 1500, f3 = 2800;
    double noise = 0;  // level of the hiss
    double noise_hz = 3000;
    int phrase = -1;  // -1: a pause
    double rise = 0;  // extra pitch at the end of the phrase (a question)
};

struct Formants {
    double f1, f2, f3;
};

Formants VowelFormants(char v) {
    switch (v) {
        case 'a':
            return {800, 1300, 2800};
        case 'i':
            return {320, 2700, 3300};
        case 'u':
            return {360, 1500, 2600};
        case 'e':
            return {500, 2200, 2900};
        case 'o':
            return {480, 900, 2700};
        default:
            return {280, 1300, 2500};  // a nasal hum
    }
}

// Consonant sounds by their romanised spelling: closure, burst or hiss length, its centre.
struct Consonant {
    double closure;  // silent (or voiced, for g d b) stop before the burst
    double noise_seconds;
    double noise_hz;
    double noise;
    double voiced;  // voicing during the consonant
    bool nasal;
};

Consonant ConsonantFor(const std::string& c) {
    if (c == "k") return {0.035, 0.02, 2000, 0.5, 0, false};
    if (c == "t") return {0.035, 0.015, 4000, 0.5, 0, false};
    if (c == "p") return {0.035, 0.015, 900, 0.5, 0, false};
    if (c == "g") return {0.025, 0.015, 1800, 0.3, 0.2, false};
    if (c == "d") return {0.025, 0.012, 3500, 0.3, 0.2, false};
    if (c == "b") return {0.025, 0.012, 800, 0.3, 0.2, false};
    if (c == "ch") return {0.03, 0.06, 3800, 0.4, 0, false};
    if (c == "ts") return {0.03, 0.06, 5500, 0.35, 0, false};
    if (c == "j") return {0.02, 0.05, 3200, 0.25, 0.3, false};
    if (c == "s") return {0, 0.08, 6000, 0.35, 0, false};
    if (c == "sh") return {0, 0.08, 3500, 0.4, 0, false};
    if (c == "z") return {0, 0.06, 5500, 0.2, 0.3, false};
    if (c == "h") return {0, 0.05, 1600, 0.2, 0, false};
    if (c == "f") return {0, 0.06, 1300, 0.2, 0, false};
    if (c == "m" || c == "n") return {0, 0.045, 0, 0, 0.5, true};
    if (c == "r") return {0, 0.02, 0, 0, 0.35, false};
    if (c.empty() || c == "y" || c == "w") return {0, 0, 0, 0, 0, false};
    throw std::runtime_error("unknown consonant: " + c);
}

std::vector<Segment> Parse(const std::string& text, const Speaker& sp) {
    std::vector<Segment> out;
    std::istringstream in(text);
    std::string mora;
    int phrase = 0;
    bool in_phrase = false;
    Formants last{500, 1500, 2800};
    auto pause = [&](double seconds) {
        Segment s;
        s.seconds = seconds;
        out.push_back(s);
        if (in_phrase) ++phrase;
        in_phrase = false;
    };
    auto scaled = [&](Segment s) {
        s.f1 *= sp.formant, s.f2 *= sp.formant, s.f3 *= sp.formant;
        s.phrase = phrase;
        in_phrase = true;
        out.push_back(s);
    };
    while (in >> mora) {
        if (mora == ",") {
            pause(0.22);
            continue;
        }
        if (mora == "." || mora == "!") {
            pause(0.42);
            continue;
        }
        if (mora == "~") {
            pause(0.55);
            continue;
        }
        if (mora == "?") {
            // The question lifts the phrase just spoken.
            for (Segment& s : out)
                if (s.phrase == phrase) s.rise = 0.35;
            pause(0.42);
            continue;
        }
        if (mora == "Q") {  // a held stop: a mora of silence inside the phrase
            Segment s;
            s.seconds = sp.mora * 0.8;
            s.f1 = last.f1, s.f2 = last.f2, s.f3 = last.f3;
            scaled(s);
            continue;
        }
        if (mora == "-" || mora == "N") {  // long vowel / moraic nasal
            Segment s;
            s.seconds = sp.mora;
            const Formants f = mora == "N" ? VowelFormants('N') : last;
            s.voice = mora == "N" ? 0.5 : 0.95;
            s.f1 = f.f1, s.f2 = f.f2, s.f3 = f.f3;
            scaled(s);
            continue;
        }
        const char vowel = mora.back();
        if (std::string("aiueo").find(vowel) == std::string::npos)
            throw std::runtime_error("mora without a vowel: " + mora);
        std::string cons = mora.substr(0, mora.size() - 1);
        bool glide_i = false, glide_u = false;
        if (cons.size() > 1 && cons.back() == 'y') glide_i = true, cons.pop_back();
        if (cons == "y") glide_i = true;
        if (cons == "w") glide_u = true;
        if (cons == "sh" || cons == "ch" || cons == "j") glide_i = true;
        const Consonant c = ConsonantFor(cons);
        const Formants v = VowelFormants(vowel);
        double used = 0;
        if (c.closure > 0) {
            Segment s;
            s.seconds = c.closure;
            s.voice = c.voiced;
            s.f1 = 250, s.f2 = last.f2, s.f3 = last.f3;
            scaled(s);
            used += c.closure;
        }
        if (c.noise_seconds > 0) {
            Segment s;
            s.seconds = c.noise_seconds;
            s.voice = c.voiced;
            if (c.nasal) {
                s.f1 = 260, s.f2 = cons == "m" ? 1000 : 1600, s.f3 = 2500;
            } else {
                s.noise = c.noise;
                s.noise_hz = c.noise_hz * sp.formant;
                s.f1 = 300, s.f2 = v.f2, s.f3 = v.f3;
            }
            scaled(s);
            used += c.noise_seconds;
        }
        if (glide_i || glide_u) {
            Segment s;
            s.seconds = 0.04;
            s.voice = 0.7;
            const Formants g = glide_i ? Formants{300, 2600, 3200} : Formants{350, 800, 2600};
            s.f1 = g.f1, s.f2 = g.f2, s.f3 = g.f3;
            scaled(s);
            used += 0.04;
        }
        Segment s;
        s.seconds = std::max(0.05, sp.mora - used);
        s.voice = 1.0;
        s.f1 = v.f1, s.f2 = v.f2, s.f3 = v.f3;
        scaled(s);
        last = v;
    }
    pause(0.15);
    return out;
}

// Magnitude of a two-pole resonance at f, 1 at 0 Hz.
double Resonance(double f, double centre, double bandwidth) {
    const double c2 = centre * centre;
    return c2 / std::sqrt((c2 - f * f) * (c2 - f * f) + bandwidth * bandwidth * f * f);
}

std::vector<float> Speak(const std::string& text, const Speaker& sp, uint64_t seed) {
    const std::vector<Segment> segs = Parse(text, sp);
    // Phrase extents, for the pitch contour.
    std::vector<std::pair<double, double>> phrases;
    double t = 0.05;
    for (const Segment& s : segs) {
        if (s.phrase >= 0) {
            if (s.phrase >= static_cast<int>(phrases.size())) phrases.push_back({t, t});
            phrases[s.phrase].second = t + s.seconds;
        }
        t += s.seconds;
    }
    const size_t n = static_cast<size_t>((t + 0.1) * kRate);
    std::vector<float> out(n);
    Rng rng(seed);
    std::vector<double> phrase_offset;
    for (size_t p = 0; p < phrases.size(); ++p) phrase_offset.push_back(0.05 * rng.Signed());

    double voice = 0, noise = 0, f1 = 500, f2 = 1500, f3 = 2800, f0 = sp.pitch;
    double phase = 0, bp_low = 0, bp_band = 0, wander = 0;
    std::vector<double> harm_amp;
    size_t i = static_cast<size_t>(0.05 * kRate);
    for (const Segment& s : segs) {
        const size_t end = std::min(n, i + static_cast<size_t>(s.seconds * kRate));
        for (; i < end; ++i) {
            const double now = static_cast<double>(i) / kRate;
            // Smooth moves toward the segment's targets: quick for levels, slower for shape.
            const double kLevel = 1.0 - std::exp(-1.0 / (0.006 * kRate));
            const double kShape = 1.0 - std::exp(-1.0 / (0.018 * kRate));
            double target_f0 = f0;
            if (s.phrase >= 0) {
                const auto [a, b] = phrases[s.phrase];
                const double x = std::clamp((now - a) / std::max(0.05, b - a), 0.0, 1.0);
                double factor = 1.0 + 0.12 * std::min(1.0, x * 5) - 0.25 * x;
                factor += s.rise * std::max(0.0, (x - 0.7) / 0.3);
                target_f0 = sp.pitch * (factor + phrase_offset[s.phrase]);
            }
            voice += kLevel * (s.voice - voice);
            noise += kLevel * (s.noise - noise);
            f1 += kShape * (s.f1 - f1);
            f2 += kShape * (s.f2 - f2);
            f3 += kShape * (s.f3 - f3);
            f0 += (1.0 - std::exp(-1.0 / (0.03 * kRate))) * (target_f0 - f0);
            wander += 0.002 * (rng.Signed() - wander);

            // Harmonic amplitudes follow the formants; refreshed every 64 samples.
            const double pitch = f0 * (1.0 + 0.6 * wander);
            if (i % 64 == 0 || harm_amp.empty()) {
                harm_amp.clear();
                for (int k = 1; k * pitch < 4500; ++k) {
                    const double f = k * pitch;
                    harm_amp.push_back(Resonance(f, f1, 90) * Resonance(f, f2, 120) *
                                       Resonance(f, f3, 180) / k);
                }
            }
            phase = std::fmod(phase + 2 * kPi * pitch / kRate, 2 * kPi);
            // sin(k phase) by the recurrence sin(k x) = 2 cos x sin((k-1) x) - sin((k-2) x).
            const double c2 = 2 * std::cos(phase);
            double s_prev = 0, s_cur = std::sin(phase), sum = 0;
            for (double a : harm_amp) {
                sum += a * s_cur;
                const double next = c2 * s_cur - s_prev;
                s_prev = s_cur;
                s_cur = next;
            }
            // Hiss: white noise through a band-pass at the consonant's centre.
            const double fc = 2 * std::sin(kPi * std::min(s.noise_hz, 12000.0) / kRate);
            const double white = rng.Signed();
            bp_low += fc * bp_band;
            bp_band += fc * (white - bp_low - 0.7 * bp_band);
            out[i] = static_cast<float>(voice * sum * 0.02 + 0.12 * noise * bp_band +
                                        0.004 * voice * white);  // a little breath
        }
    }
    Normalise(out, 0.6f);
    return out;
}

}  // namespace

std::vector<Sound> MakeVoices() {
    const Speaker akira{245, 1.0, 0.118};
    const Speaker yuu{135, 0.86, 0.125};
    struct Line {
        const char* name;
        const Speaker* speaker;
        const char* morae;
    };
    const Line lines[] = {
        {"aki001", &akira, "o ha yo - . kyo - mo ha ya i ne"},
        {"aki002", &akira,
         "ne - , ho - ka go , su ko shi tsu ki a Q te ku re na i ? mi se ta i mo no ga a ru no"},
        {"aki003", &akira, "yo ka Q ta . ja - , ho - ka go ni sho - ko - gu chi de ma Q te ru ne"},
        {"aki004", &akira,
         "yu - ku N ! cho - do yo ka Q ta . ko re ka ra ko - e N ni i ku N da ke do ~"},
        {"aki005", &akira, "mi te . ~ ki re - de sho - ?"},
        {"aki006", &akira,
         "ko do mo no ko ro , ko ko de yo ku ho ta ru o mi te ta no . zu Q to , da re ka ni "
         "mi se ta ka Q ta N da . ~ ya Q to , mi se ra re ta"},
        {"aki007", &akira,
         "ne - . na tsu ni na Q ta ra , ka wa de ha na bi ta i ka i ga a ru de sho - ? "
         "ko N do wa , ha na bi mo i Q sho ni mi te ku re ru ?"},
        {"aki008", &akira, "ya ku so ku da yo"},
        {"aki009", &akira, "~ ki re - . ya ku so ku , cha N to ma mo Q te ku re ta ne"},
        {"aki010", &akira, "ra i ne N mo , so no tsu gi no na tsu mo . ma ta i Q sho ni mi yo - ne"},
        {"aki011", &akira, "~ na - ni ? ji Q to mi cha Q te"},
        {"yuu001", &yuu, "o - , fu ta ri to mo . ko N na to ko ro de na ni shi te ru N da ?"},
        {"yuu002", &yuu, "i - no ka ? ja - , e N ryo na ku"},
        {"yuu003", &yuu, "so Q ka . ja - , ma ta a shi ta na"},
    };
    std::vector<Sound> out;
    uint64_t seed = 7;
    for (const Line& line : lines) {
        Sound s;
        s.path = std::string("VOICE/") + line.name + ".ogg";
        s.left = Speak(line.morae, *line.speaker, seed++);
        s.quality = -0.1f;
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace demo_sound
