// The demo's music: the title theme (with an intro and a loop header), one piece per scene and
// moment, and the scene album's "memories" theme.
// Melodies are written in C and moved to their key by `transpose`.
#include <cmath>

#include "synth.h"

namespace demo_sound {
namespace {

using Style = Score::Style;

Sound Finish(const char* path, Stereo& mix, float quality) {
    Normalise(mix, 0.6f);  // -4.4 dBFS: room for the encoder's overshoot
    Sound s;
    s.path = path;
    s.left = std::move(mix.left);
    s.right = std::move(mix.right);
    s.quality = quality;
    return s;
}

// Title theme, F major, 80 bpm (a bar is exactly 3 s). Intro of two bars, then eight bars
// that loop. The intro's second bar is the body's last bar note for note, so the jump from
// the body's end back to the body's start lands on the same sound it left.
Sound TitleTheme() {
    constexpr double kBpm = 80, kBar = 3.0;
    constexpr int kT = 5;  // C -> F
    const char* intro_chords = "C G7";
    const char* body_chords = "C G Am Em F C Dm7 G7";
    const char* pickup = "B4/1 C5/1 D5/2";
    const char* body_melody =
        "G5/1.5 E5/.5 C5/1 E5/1  D5/1.5 C5/.5 B4/1 G4/1  C5/1.5 B4/.5 A4/1 E5/1  G4/1 B4/1 E5/2 "
        "A4/1 C5/1 F5/1.5 E5/.5  E5/1 D5/.5 C5/.5 G5/2  F5/1.5 E5/.5 D5/1 C5/1 ";
    // Rendered: intro, body, and the body's first two bars again so the file runs on
    // naturally a little past the trigger.
    const double total = 12 * kBar;
    Stereo mix(static_cast<size_t>((total + 2.0) * kRate));
    Score score(mix, kBpm, false);
    for (int pass = 0; pass < 2; ++pass) {
        const double at = 8.0 + 32.0 * pass;  // body starts in bar 2
        const std::string chords = pass == 0 ? body_chords : "C G";
        score.Chords(Style::kPianoArpeggio, at, chords, kT, 0.45f, -0.25f, 0.7f);
        score.Chords(Style::kPad, at, chords, kT, 0.5f, 0.0f, 0.1f);
        score.Melody(Instrument::kPiano, at,
                     pass == 0 ? std::string(body_melody) + pickup
                               : "G5/1.5 E5/.5 C5/1 E5/1  D5/1.5 C5/.5 B4/1 G4/1",
                     kT, 0.75f, 0.15f, 1.0f);
    }
    score.Chords(Style::kPianoArpeggio, 0, intro_chords, kT, 0.45f, -0.25f, 0.7f);
    score.Chords(Style::kPad, 0, intro_chords, kT, 0.5f, 0.0f, 0.1f);
    score.Melody(Instrument::kPiano, 4, pickup, kT, 0.75f, 0.15f, 1.0f);
    AddReverb(mix, 0.35f, 1.8f, false);

    const double jump = 2 * kBar, trigger = 10 * kBar;
    const size_t length = static_cast<size_t>((trigger + 1.0) * kRate);
    mix.left.resize(length);
    mix.right.resize(length);
    FadeOut(mix.left, 0.3);  // past the trigger: heard only by a player without loop points
    FadeOut(mix.right, 0.3);
    Sound s = Finish("Sound/M01.ogg", mix, 0.0f);
    s.loop.push_back({static_cast<float>(jump), static_cast<float>(trigger), -1});
    return s;
}

// Morning in the classroom: G major, 84 bpm, a flute over piano and bass. Loops whole.
Sound Morning() {
    constexpr int kT = -5;  // C -> G
    Stereo mix(static_cast<size_t>(std::llround(32 * 60.0 / 84 * kRate)));
    Score score(mix, 84, true);
    const char* chords = "C F Am G F C Dm7 G";
    score.Chords(Style::kPianoArpeggio, 0, chords, kT, 0.4f, -0.3f, 0.6f);
    score.Chords(Style::kBass, 0, chords, kT, 0.5f, 0.0f, 0.35f);
    score.Melody(Instrument::kFlute, 0,
                 "E5/1 G5/1 C6/1.5 B5/.5  A5/2 F5/1 A5/1  G5/1.5 E5/.5 C5/1 E5/1  D5/3 r/1 "
                 "C5/1 D5/1 E5/1 F5/1  G5/1.5 E5/.5 C5/2  D5/1 F5/1 A5/1 C6/1  "
                 "B5/1.5 A5/.5 G5/1 F5/1",
                 kT, 0.6f, 0.2f, 0.55f);
    AddReverb(mix, 0.3f, 1.6f, true);
    return Finish("Sound/M02.ogg", mix, -0.1f);
}

// The street at sunset: D major, 72 bpm, a slow piano song over strings and bass.
Sound Sunset() {
    constexpr int kT = 2;  // C -> D
    Stereo mix(static_cast<size_t>(std::llround(32 * 60.0 / 72 * kRate)));
    Score score(mix, 72, true);
    const char* chords = "Fmaj7 G Em7 Am Dm7 Em7 F G";
    score.Chords(Style::kPad, 0, chords, kT, 0.6f, 0.0f, 0.22f);
    score.Chords(Style::kBass, 0, chords, kT, 0.45f, 0.0f, 0.35f);
    score.Melody(Instrument::kPiano, 0,
                 "A4/1 C5/1 E5/2  D5/1 B4/1 G4/2  G4/1 B4/1 D5/1.5 E5/.5  C5/3 r/1 "
                 "F5/1 E5/1 D5/1 C5/1  B4/1.5 C5/.5 D5/2  C5/1 A4/1 F4/1 A4/1  D5/1 C5/1 B4/2",
                 kT, 0.7f, 0.1f, 1.0f);
    AddReverb(mix, 0.35f, 2.0f, true);
    return Finish("Sound/M03.ogg", mix, -0.1f);
}

// The park at night with fireflies: A major, 70 bpm, a music box and a far flute over strings.
Sound Fireflies() {
    constexpr int kT = -3;  // C -> A
    Stereo mix(static_cast<size_t>(std::llround(32 * 60.0 / 70 * kRate)));
    Score score(mix, 70, true);
    const char* chords = "Fmaj7 Em7 Dm7 Cmaj7 Fmaj7 Em7 Dm7 Gsus4";
    score.Chords(Style::kMusicBox, 0, chords, kT, 0.35f, -0.35f, 0.45f);
    score.Chords(Style::kPad, 0, chords, kT, 0.5f, 0.0f, 0.2f);
    score.Melody(Instrument::kFlute, 0,
                 "A5/3 G5/1  E5/4  F5/1.5 E5/.5 D5/2  C5/2 G4/2 "
                 "A4/1 C5/1 F5/2  E5/2 B4/2  D5/1 F5/1 A5/1.5 G5/.5  G5/4",
                 kT, 0.5f, 0.3f, 0.45f);
    AddReverb(mix, 0.45f, 2.4f, true);
    return Finish("Sound/M04.ogg", mix, -0.1f);
}

// Akira's theme, "at the window": E-flat major, 76 bpm, a piano song over broken chords and
// a soft pad. Loops whole.
Sound AtTheWindow() {
    constexpr int kT = 3;  // C -> E-flat
    Stereo mix(static_cast<size_t>(std::llround(32 * 60.0 / 76 * kRate)));
    Score score(mix, 76, true);
    const char* chords = "C Am7 Fmaj7 G Em7 Am7 Dm7 Gsus4";
    score.Chords(Style::kPianoArpeggio, 0, chords, kT, 0.38f, -0.3f, 0.55f);
    score.Chords(Style::kPad, 0, chords, kT, 0.45f, 0.1f, 0.12f);
    score.Melody(Instrument::kPiano, 0,
                 "E5/1.5 D5/.5 C5/1 G4/1  A4/1 C5/1 E5/1.5 D5/.5  C5/1.5 A4/.5 F4/1 A4/1  "
                 "B4/1 D5/1 G5/2  G5/1.5 F5/.5 E5/1 D5/1  C5/1 E5/1 A5/2  F5/1 E5/1 D5/1 C5/1  "
                 "D5/3 r/1",
                 kT, 0.7f, 0.15f, 1.0f);
    AddReverb(mix, 0.35f, 1.9f, true);
    return Finish("Sound/M05.ogg", mix, -0.1f);
}

// The promise among the fireflies: B-flat major, 66 bpm, piano over strings, bass and a quiet
// music box; a flute doubles the melody in the second half. Loops whole.
Sound Promise() {
    constexpr int kT = -2;  // C -> B-flat
    Stereo mix(static_cast<size_t>(std::llround(32 * 60.0 / 66 * kRate)));
    Score score(mix, 66, true);
    const char* chords = "C Em7 Fmaj7 C Am7 Dm7 Fmaj7 G";
    score.Chords(Style::kPad, 0, chords, kT, 0.55f, 0.0f, 0.24f);
    score.Chords(Style::kBass, 0, chords, kT, 0.45f, 0.0f, 0.32f);
    score.Chords(Style::kMusicBox, 0, chords, kT, 0.25f, 0.4f, 0.16f);
    const char* first = "G4/1 C5/1 E5/1.5 D5/.5  D5/1 B4/1 G4/2  A4/1 C5/1 F5/1.5 E5/.5  E5/3 r/1 ";
    const char* second = "E5/1 A5/1 G5/1.5 E5/.5  F5/1 E5/1 D5/1 C5/1  C5/1 D5/1 E5/1 A5/1  G5/3 D5/1";
    score.Melody(Instrument::kPiano, 0, std::string(first) + second, kT, 0.7f, -0.1f, 1.0f);
    score.Melody(Instrument::kFlute, 16,
                 "E5/1 A5/1 G5/1.5 E5/.5  F5/1 E5/1 D5/1 C5/1  C5/1 D5/1 E5/1 A5/1  G5/3 r/1",
                 kT, 0.45f, 0.25f, 0.35f);
    AddReverb(mix, 0.4f, 2.3f, true);
    return Finish("Sound/M06.ogg", mix, -0.1f);
}

// A summer night with fireworks: F major, 92 bpm, a flute tune on the festival's five-note
// scale over a music box, strings and bass, twelve bars. Loops whole.
Sound SummerNight() {
    constexpr int kT = 5;  // C -> F
    Stereo mix(static_cast<size_t>(std::llround(48 * 60.0 / 92 * kRate)));
    Score score(mix, 92, true);
    const char* chords = "C Am F G C Am Dm7 G F Em7 Dm7 Gsus4";
    score.Chords(Style::kMusicBox, 0, chords, kT - 12, 0.3f, -0.35f, 0.3f);
    score.Chords(Style::kPad, 0, chords, kT, 0.5f, 0.1f, 0.16f);
    score.Chords(Style::kBass, 0, chords, kT, 0.5f, 0.0f, 0.32f);
    score.Melody(Instrument::kFlute, 0,
                 "C5/1 D5/1 G5/1.5 A5/.5  G5/1 C6/1 A5/2  A5/1 G5/.5 F5/.5 D5/1 F5/1  G5/3 r/1  "
                 "C6/1 A5/1 G5/1.5 A5/.5  C6/1 D6/1 C6/1 A5/1  A5/1.5 G5/.5 F5/1 D5/1  "
                 "D5/1 F5/1 G5/2  A5/1.5 C6/.5 A5/1 G5/1  G5/1 F5/1 D5/2  F5/1 D5/1 C5/1 D5/1  "
                 "D5/3 r/1",
                 kT - 12, 0.6f, 0.2f, 0.55f);
    AddReverb(mix, 0.35f, 2.0f, true);
    return Finish("Sound/M07.ogg", mix, -0.1f);
}

// Memories, played when a scene replay ends and the scene album comes back: A-flat major,
// 60 bpm, a slow music box over strings and a quiet bass. Loops whole.
Sound Memories() {
    constexpr int kT = -4;  // C -> A-flat
    Stereo mix(static_cast<size_t>(std::llround(32 * 60.0 / 60 * kRate)));
    Score score(mix, 60, true);
    const char* chords = "Cmaj7 Fmaj7 Em7 Am7 Dm7 G Cmaj7 Gsus4";
    score.Chords(Style::kPad, 0, chords, kT, 0.5f, 0.0f, 0.26f);
    score.Chords(Style::kBass, 0, chords, kT, 0.35f, 0.0f, 0.22f);
    score.Melody(Instrument::kMusicBox, 0,
                 "G5/1.5 E5/.5 B4/2  A4/1 C5/1 E5/2  D5/1.5 E5/.5 G5/2  E5/4  "
                 "F5/1.5 E5/.5 D5/1 A4/1  B4/1 D5/1 G5/2  E5/1.5 D5/.5 C5/1 B4/1  C5/2 D5/2",
                 kT, 0.55f, -0.15f, 0.6f);
    AddReverb(mix, 0.5f, 2.6f, true);
    return Finish("Sound/M09.ogg", mix, -0.1f);
}

}  // namespace

std::vector<Sound> MakeMusic() {
    return {TitleTheme(), Morning(), Sunset(), Fireflies(), AtTheWindow(), Promise(),
            SummerNight(), Memories()};
}

}  // namespace demo_sound
