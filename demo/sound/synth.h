// Small synthesis kit for the demo's sounds: instruments, a reverb, a score helper.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "sound.h"

namespace demo_sound {

// A fixed-seed generator, so every run gives the same samples.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    float Uniform();  // 0..1
    float Signed();   // -1..1
private:
    uint64_t state_;
};

struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(size_t n = 0) : left(n), right(n) {}
    size_t size() const { return left.size(); }
};

enum class Instrument { kPiano, kPad, kMusicBox, kBass, kFlute, kChime };

double MidiToHz(double midi);

// One note, dry and mono, from its start until it has died away.
std::vector<float> RenderNote(Instrument instrument, double hz, double seconds, float velocity);

// Adds src at sample position `at`, panned (-1 left .. 1 right) with constant power. With
// wrap, what runs past the end comes in again at the start: the buffer then loops seamlessly.
void AddPanned(Stereo& out, const std::vector<float>& src, int64_t at, float pan, float gain,
               bool wrap);
void AddMono(std::vector<float>& out, const std::vector<float>& src, int64_t at, float gain,
             bool wrap);

// A small feedback-delay-network room. Circular: the buffer is treated as one period of a
// loop, so the reverb tail of its end is heard at its start.
void AddReverb(Stereo& io, float wet, float rt60, bool circular);

// Scales so the largest absolute sample is `peak`.
void Normalise(Stereo& io, float peak);
void Normalise(std::vector<float>& io, float peak);
// Linear fades over the first / last `seconds`.
void FadeOut(std::vector<float>& io, double seconds);

// Notes placed by beats. Melody text: "E5/1.5 D5/.5 r/1 C5+E5/2" (note name, octave, '/',
// length in beats; 'r' rests; '+' plays several at once). Chord names: C, Am, G7, Dm7, Fmaj7,
// Bb, Esus4, Cadd9; one chord per bar.
class Score {
public:
    Score(Stereo& out, double bpm, bool wrap) : out_(out), bpm_(bpm), wrap_(wrap) {}
    int64_t BeatToSample(double beat) const;
    void Note(Instrument instrument, double beat, double beats, double midi, float velocity,
              float pan, float gain);
    // Returns the beat after the last note.
    double Melody(Instrument instrument, double beat, const std::string& text, int transpose,
                  float velocity, float pan, float gain);
    enum class Style {
        kPianoArpeggio,  // bass note held, chord broken in eighths
        kMusicBox,       // chord broken in eighths two octaves up
        kPad,            // chord held for the bar
        kBass,           // root on beat 1, fifth on beat 3
    };
    void Chords(Style style, double beat, const std::string& chords, int transpose, float velocity,
                float pan, float gain);

private:
    Stereo& out_;
    double bpm_;
    bool wrap_;
    std::map<std::tuple<int, double, double, float>, std::vector<float>> cache_;
};

}  // namespace demo_sound
