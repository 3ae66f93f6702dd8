// Instruments are sums of partials with their own decays, run by rotating phasors (no sin()
// per sample), so a piece of music renders in a fraction of a second.
#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace demo_sound {
namespace {

constexpr double kPi = 3.14159265358979323846;

// One sine component of a note, given relative to the note's frequency.
struct Partial {
    double ratio;  // of the note's frequency
    double amp;
    double decay;  // seconds for the amplitude to fall to 1/e; 0: no decay
};

// Everything RenderNote needs to build one instrument's note at one pitch and velocity.
struct Voicing {
    std::vector<Partial> partials;
    // Each entry adds a full copy of all partials at that frequency factor, weighted by the
    // detune_gain at the same index; the two vectors must have the same length.
    std::vector<double> detune;       // copies of every partial, frequency factors
    std::vector<double> detune_gain;  // and their levels
    double attack;                    // seconds
    bool smooth_attack;               // raised cosine instead of a fast exponential
    double release;                   // seconds to 1/e after the key is let go
    double vibrato;                   // depth as a frequency factor (0: none)
};

// The defaults give one undetuned copy at gain 1, a 3 ms fast attack, a 0.15 s release and no
// vibrato. Each case overrides only what differs from these.
Voicing VoicingFor(Instrument instrument, double hz, float velocity) {
    Voicing v{{}, {1.0}, {1.0}, 0.003, false, 0.15, 0.0};
    switch (instrument) {
        case Instrument::kPiano: {
            // Slightly stretched partials, brighter when struck harder; higher partials and
            // higher notes die sooner. A second string a cent away makes it breathe.
            const double t1 = std::clamp(2.6 * std::sqrt(262.0 / hz), 0.8, 5.0);
            // At most ten partials, and only those below 7 kHz: at 880 Hz the loop stops after the
            // seventh, since 8 × 880 = 7040.
            for (int n = 1; n <= 10 && n * hz < 7000; ++n) {
                const double stretch = std::sqrt(1.0 + 0.0003 * n * n);
                // The amplitude is n^-(2.4 - 0.8·velocity): velocity 1 gives n^-1.6 and velocity 0
                // gives n^-2.4, so harder notes keep more of their upper partials. The tenth
                // partial decays 5.05 times faster than the first.
                v.partials.push_back({n * stretch, std::pow(n, -(2.4 - 0.8 * velocity)),
                                      t1 / (1.0 + 0.45 * (n - 1))});
            }
            v.detune = {1.0, 1.0006};
            v.detune_gain = {0.6, 0.5};
            break;
        }
        case Instrument::kPad:
            v.partials = {{1, 1, 0}, {2, .3, 0}, {3, .14, 0}, {4, .06, 0}, {5, .03, 0}};
            v.detune = {0.9971, 1.0, 1.0029};
            v.detune_gain = {0.35, 0.5, 0.35};
            v.attack = 0.6;
            v.smooth_attack = true;
            v.release = 0.6;
            break;
        case Instrument::kMusicBox:
            v.partials = {{1, 1, 1.6}, {2, .1, .6}, {3.98, .2, .3}, {6.2, .05, .12}};
            v.attack = 0.001;
            v.release = 0.5;
            break;
        case Instrument::kBass:
            v.partials = {{1, 1, 2.5}, {2, .35, 1.2}, {3, .12, .6}};
            v.attack = 0.01;
            v.release = 0.12;
            break;
        case Instrument::kFlute:
            v.partials = {{1, 1, 0}, {2, .22, 0}, {3, .07, 0}, {4, .03, 0}};
            v.attack = 0.07;
            v.smooth_attack = true;
            v.release = 0.22;
            v.vibrato = 0.0035;
            break;
        case Instrument::kChime:
            v.partials = {{1, 1, 2.8}, {2, .3, 1.4}, {3, .1, .8}, {4.16, .16, .5}, {5.43, .07, .3}};
            // The second copy sits 0.35 Hz above the fundamental at any pitch, so the fundamental
            // always beats at 0.35 Hz; partial k beats k times faster.
            v.detune = {1.0, 1.0 + 0.35 / hz};  // a slow beat, as a struck tube has
            v.detune_gain = {0.6, 0.4};
            v.attack = 0.001;
            v.release = 1.0;
            break;
    }
    return v;
}

}  // namespace

// The state moves by a fixed step on each call and the result is a mix of the new state, so one
// seed always gives one sequence. This keeps the generated sounds the same on every run.
uint64_t Rng::Next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
float Rng::Uniform() {
    // Takes the top 24 bits and scales them by 2^-24, giving [0, 1) in steps a float holds
    // exactly.
    return static_cast<float>((Next() >> 40) * (1.0 / 16777216.0));
}
float Rng::Signed() {
    // Maps Uniform to [-1, 1).
    return Uniform() * 2.0f - 1.0f;
}

// MIDI 69 is 440 Hz, with 12 steps per octave; for example, 60 gives about 261.63 Hz.
double MidiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

std::vector<float> RenderNote(Instrument instrument, double hz, double seconds, float velocity) {
    const Voicing v = VoicingFor(instrument, hz, velocity);
    // Until the release has fallen by 52 dB, or the slowest partial has died away.
    double longest = 0;
    // A partial with no decay sets longest to 1e9, and a later max keeps it there, so a sustained
    // instrument's length is set by its release alone.
    for (const Partial& p : v.partials) longest = p.decay > 0 ? std::max(longest, p.decay) : 1e9;
    // For example, a one-second music-box note lasts min(1 + 3, 9.2 × 1.6) = 4 s. 9.2 decay times
    // is about -80 dB.
    const double end = std::min(seconds + 6.0 * v.release, 9.2 * longest);
    const size_t n = static_cast<size_t>(end * kRate);
    const size_t key_off = static_cast<size_t>(seconds * kRate);
    std::vector<float> out(n);

    // Shared amplitude envelope: attack, then release after the key is let go.
    std::vector<float> env(n);
    // The per-sample factor that brings rel to 1/e after release seconds.
    const double release_step = std::exp(-1.0 / (v.release * kRate));
    double rel = 1.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double a;
        // The smooth attack is a raised cosine that reaches exactly 1 at attack seconds. The fast
        // attack is 1 - e^(-t/attack), which is 63% at attack seconds and never quite reaches 1.
        if (v.smooth_attack)
            a = t < v.attack ? 0.5 - 0.5 * std::cos(kPi * t / v.attack) : 1.0;
        else
            a = 1.0 - std::exp(-t / v.attack);
        // The release begins on the key_off sample itself.
        if (i >= key_off) rel *= release_step;
        env[i] = static_cast<float>(a * rel * velocity);
    }

    std::vector<double> vib;  // frequency factor per sample
    if (v.vibrato > 0) {
        vib.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Vibrato is absent for the first 0.3 s, then grows to full depth at 0.6 s, at 5.2 Hz.
            const double depth = v.vibrato * std::clamp((t - 0.3) / 0.3, 0.0, 1.0);
            vib[i] = 1.0 + depth * std::sin(2 * kPi * 5.2 * t);
        }
    }

    // Every detune copy of every partial is summed into out, each shaped by the shared envelope.
    for (size_t d = 0; d < v.detune.size(); ++d) {
        for (const Partial& p : v.partials) {
            const double f = hz * p.ratio * v.detune[d];
            // Components at 16 kHz and above are skipped, which also keeps them well below the
            // 22.05 kHz Nyquist limit.
            if (f >= 16000) continue;
            const double w = 2 * kPi * f / kRate;
            const double decay_step = p.decay > 0 ? std::exp(-1.0 / (p.decay * kRate)) : 1.0;
            double amp = p.amp * v.detune_gain[d];
            if (vib.empty()) {
                // Rotating phasor: (c, s) turns by w each sample.
                const double cw = std::cos(w), sw = std::sin(w);
                // (c, s) stays (cos iw, sin iw) up to rounding, so each partial starts from zero
                // phase.
                double c = 1.0, s = 0.0;
                // A partial stops being added once its amplitude falls below 1e-4. A partial
                // without decay keeps decay_step 1 and runs to the end.
                for (size_t i = 0; i < n && amp > 1e-4; ++i) {
                    out[i] += static_cast<float>(amp * s) * env[i];
                    const double nc = c * cw - s * sw;
                    s = s * cw + c * sw;
                    c = nc;
                    amp *= decay_step;
                }
            } else {
                // With vibrato the frequency changes every sample, so the phase is accumulated and
                // sin is called per sample. There is no amplitude cut-off on this path.
                double phase = 0.0;
                for (size_t i = 0; i < n; ++i) {
                    out[i] += static_cast<float>(amp * std::sin(phase)) * env[i];
                    phase += w * vib[i];
                    amp *= decay_step;
                }
            }
        }
    }
    return out;
}

// Adds src × gain into out from sample at onward. Without wrap, samples before 0 are dropped and
// adding stops at out's end. With wrap, samples past the end continue from 0, however often that
// happens. An empty out is left alone.
void AddMono(std::vector<float>& out, const std::vector<float>& src, int64_t at, float gain,
             bool wrap) {
    const int64_t size = static_cast<int64_t>(out.size());
    if (size == 0) return;
    int64_t j = at;
    // C++ % keeps the sign of the dividend, so the double modulo is needed: at = -5 with size 100
    // becomes 95.
    if (wrap) j = ((j % size) + size) % size;
    for (size_t i = 0; i < src.size(); ++i, ++j) {
        if (j >= size) {
            if (!wrap) break;
            j -= size;
        }
        if (j >= 0) out[j] += src[i] * gain;
    }
}

void AddPanned(Stereo& out, const std::vector<float>& src, int64_t at, float pan, float gain,
               bool wrap) {
    // Pan -1..1 maps to 0..π/2, an equal-power law. The √2 gives each channel gain × 1 at centre,
    // and pan -1 sends gain × √2 to the left only.
    const double angle = (pan + 1.0) * kPi / 4.0;
    AddMono(out.left, src, at, static_cast<float>(gain * std::cos(angle) * std::sqrt(2.0)), wrap);
    AddMono(out.right, src, at, static_cast<float>(gain * std::sin(angle) * std::sqrt(2.0)), wrap);
}

void AddReverb(Stereo& io, float wet, float rt60, bool circular) {
    constexpr int kLines = 8;
    constexpr std::array<int, kLines> kDelay = {1103, 1327, 1571, 1789, 2029, 2297, 2557, 2851};
    std::array<std::vector<float>, kLines> line;
    std::array<double, kLines> gain, lowpass{};
    std::array<size_t, kLines> pos{};
    for (int k = 0; k < kLines; ++k) {
        line[k].assign(kDelay[k], 0.0f);
        // The gain loses 60 dB over rt60 seconds of travel round the line. For example, 1103
        // samples with rt60 = 2 s gives 20·log10(gain) = -60 × 1103 / 88200 ≈ -0.75 dB per pass.
        gain[k] = std::pow(10.0, -3.0 * kDelay[k] / (rt60 * kRate));
    }
    const size_t n = io.size();
    Stereo wet_out(n);
    // In circular mode the first pass's output is thrown away, so the second pass starts with the
    // loop's own tail in the lines and the start already rings with the end.
    const int passes = circular ? 2 : 1;  // the first pass fills the lines with the loop's end
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            const double in = 0.5 * (io.left[i] + io.right[i]);
            std::array<double, kLines> y;
            double sum = 0.0;
            for (int k = 0; k < kLines; ++k) {
                // A one-pole low-pass on each line's output, so highs die faster than lows.
                lowpass[k] = 0.65 * line[k][pos[k]] + 0.35 * lowpass[k];  // air absorbs highs
                y[k] = lowpass[k];
                sum += y[k];
            }
            double l = 0.0, r = 0.0;
            for (int k = 0; k < kLines; ++k) {
                // Householder feedback: every line feeds every other.
                const double fed = gain[k] * (y[k] - 2.0 * sum / kLines);
                // The input enters with opposite signs on odd and even lines. Odd lines feed the
                // right output and even lines the left.
                line[k][pos[k]] = static_cast<float>(fed + ((k & 1) ? in : -in) * 0.5);
                pos[k] = (pos[k] + 1) % line[k].size();
                (k & 1 ? r : l) += y[k];
            }
            if (pass == passes - 1) {
                wet_out.left[i] = static_cast<float>(l * 0.5);
                wet_out.right[i] = static_cast<float>(r * 0.5);
            }
        }
    }
    // The dry signal stays as it is and the wet signal is added on top, scaled by wet.
    for (size_t i = 0; i < n; ++i) {
        io.left[i] += wet * wet_out.left[i];
        io.right[i] += wet * wet_out.right[i];
    }
}

// Scales, up or down, so the largest absolute sample equals peak. An empty or all-zero buffer is
// left unchanged.
void Normalise(std::vector<float>& io, float peak) {
    float max = 0.0f;
    for (float s : io) max = std::max(max, std::fabs(s));
    if (max > 0.0f)
        for (float& s : io) s *= peak / max;
}

// One factor for both channels, so the balance between left and right is kept.
void Normalise(Stereo& io, float peak) {
    float max = 0.0f;
    for (size_t i = 0; i < io.size(); ++i)
        max = std::max({max, std::fabs(io.left[i]), std::fabs(io.right[i])});
    if (max > 0.0f)
        for (size_t i = 0; i < io.size(); ++i) {
            io.left[i] *= peak / max;
            io.right[i] *= peak / max;
        }
}

// A linear ramp over the final seconds: the last sample is multiplied by 0. If the sound is
// shorter than that, all of it is faded, and 0 seconds changes nothing.
void FadeOut(std::vector<float>& io, double seconds) {
    const size_t n = std::min(io.size(), static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) io[io.size() - 1 - i] *= static_cast<float>(i) / n;
}

// A beat is 60/bpm seconds; for example, at 80 bpm beat 8 is 6 s, or sample 264600.
int64_t Score::BeatToSample(double beat) const {
    return std::llround(beat * 60.0 / bpm_ * kRate);
}

void Score::Note(Instrument instrument, double beat, double beats, double midi, float velocity,
                 float pan, float gain) {
    // Arpeggios repeat the same notes bar after bar: render each one once.
    const auto key = std::make_tuple(static_cast<int>(instrument), midi, beats, velocity);
    auto it = cache_.find(key);
    if (it == cache_.end())
        it =
            cache_
                .emplace(key, RenderNote(instrument, MidiToHz(midi), beats * 60.0 / bpm_, velocity))
                .first;
    AddPanned(out_, it->second, BeatToSample(beat), pan, gain, wrap_);
}

namespace {

// Reads a letter, with C as 0, and an optional # or b at s[i], and moves i past them. The result
// is not wrapped, so Cb gives -1 and B# gives 12. Any character outside A..G throws.
int PitchClass(const std::string& s, size_t& i) {
    static const int kLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (i >= s.size() || s[i] < 'A' || s[i] > 'G') throw std::runtime_error("bad note: " + s);
    int pc = kLetter[s[i++] - 'A'];
    if (i < s.size() && s[i] == '#')
        pc += 1, ++i;
    else if (i < s.size() && s[i] == 'b')
        pc -= 1, ++i;
    return pc;
}

// Returns semitones above the root. An unknown suffix throws with the whole chord name.
std::vector<int> ChordIntervals(const std::string& quality, const std::string& name) {
    if (quality.empty()) return {0, 4, 7};
    if (quality == "m") return {0, 3, 7};
    if (quality == "7") return {0, 4, 7, 10};
    if (quality == "maj7") return {0, 4, 7, 11};
    if (quality == "m7") return {0, 3, 7, 10};
    if (quality == "sus4") return {0, 5, 7};
    if (quality == "add9") return {0, 4, 7, 14};
    throw std::runtime_error("unknown chord: " + name);
}

}  // namespace

// Tokens are "notes/beats" separated by whitespace. Notes joined by '+' sound together, and "r" is
// a rest. Returns the beat after the last token. For example, "C4/2" with transpose 0 gives MIDI
// 12 × 5 + 0 = 60 for two beats.
double Score::Melody(Instrument instrument, double beat, const std::string& text, int transpose,
                     float velocity, float pan, float gain) {
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        const size_t slash = token.find('/');
        if (slash == std::string::npos) throw std::runtime_error("no length: " + token);
        const double beats = std::stod(token.substr(slash + 1));
        const std::string notes = token.substr(0, slash);
        if (notes != "r") {
            // Notes on the beat a little stronger than those between.
            const bool on_beat = std::fabs(beat - std::round(beat)) < 1e-6;
            const float v = velocity * (on_beat ? 1.0f : 0.88f);
            size_t i = 0;
            while (i < notes.size()) {
                const int pc = PitchClass(notes, i);
                // The octave is the single character after the pitch class.
                const int octave = notes[i++] - '0';
                Note(instrument, beat, beats, 12 * (octave + 1) + pc + transpose, v, pan, gain);
                if (i < notes.size() && notes[i] == '+') ++i;
            }
        }
        beat += beats;
    }
    return beat;
}

void Score::Chords(Style style, double beat, const std::string& chords, int transpose,
                   float velocity, float pan, float gain) {
    std::istringstream in(chords);
    std::string name;
    // Each chord name fills one bar of 4 beats.
    for (; in >> name; beat += 4) {
        size_t i = 0;
        // The root is wrapped to 0..11 even when transposed below zero: F (5) with -5 gives 0.
        const int root = ((PitchClass(name, i) + transpose) % 12 + 12) % 12;
        const std::vector<int> intervals = ChordIntervals(name.substr(i), name);
        const int bass = root < 4 ? 48 + root : 36 + root;  // E2..D#3
        std::vector<int> upper;                             // chord tones in G3..F#4
        for (int iv : intervals) {
            int m = 48 + (root + iv) % 12;
            while (m < 55) m += 12;
            upper.push_back(m);
        }
        // For example, C major gives 55, 60 and 64, so top is 67; four-note chords use their
        // fourth tone as top instead.
        std::sort(upper.begin(), upper.end());
        const int top = upper.size() > 3 ? upper[3] : upper[0] + 12;
        const int arp[7] = {upper[0], upper[1], upper[2], top, upper[2], upper[1], upper[0]};
        switch (style) {
            case Style::kPianoArpeggio:
                // A bass note held for the bar, then seven eighths up and down from beat 0.5, each
                // 1.5 beats long, with the peak a little louder.
                Note(Instrument::kPiano, beat, 4, bass, velocity, pan, gain);
                for (int k = 0; k < 7; ++k)
                    Note(Instrument::kPiano, beat + 0.5 * (k + 1), 1.5, arp[k],
                         velocity * (k == 3 ? 0.85f : 0.7f), pan, gain);
                break;
            case Style::kMusicBox:
                // Eight eighths: the bass two octaves up, then the arpeggio, all raised one more
                // octave, with every other note softer.
                for (int k = 0; k < 8; ++k)
                    Note(Instrument::kMusicBox, beat + 0.5 * k, 1.0,
                         (k ? arp[k - 1] : bass + 24) + 12, velocity * (k % 2 ? 0.75f : 1.0f), pan,
                         gain);
                break;
            case Style::kPad:
                for (int m : upper) Note(Instrument::kPad, beat, 4, m, velocity, pan, gain);
                break;
            case Style::kBass:
                // The root for two beats, then the fifth above it, a little softer.
                Note(Instrument::kBass, beat, 2, bass, velocity, pan, gain);
                Note(Instrument::kBass, beat + 2, 2, bass + 7, velocity * 0.8f, pan, gain);
                break;
        }
    }
}

}  // namespace demo_sound
