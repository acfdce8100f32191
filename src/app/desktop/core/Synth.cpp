/*
 * Computes all the game's sounds from formulas. A generator adds voices to a Track of doubles, or
 * hands a function to Loop, and Finish scales the result to a chosen peak and turns it into 16-bit
 * samples. Noise starts from a fixed seed and samples are computed in order, which lets filters
 * keep their state between calls and makes every run give the same sound. SynthesizeSounds
 * collects the clips under their names, and MatchClip turns a name used by the game into one of
 * those.
 */
#include "app/desktop/core/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace desktop {

namespace {

constexpr double kTau = 6.283185307179586;

// Equal temperament around note 69 at 440 Hz: twelve steps double the frequency, so 81 gives 880
// Hz.
double Midi(double n) { return 440.0 * std::pow(2.0, (n - 69.0) / 12.0); }

// Deterministic noise, so every start sounds the same.
struct Noise {
    // The state must never be zero, since shifts and xors would then keep it zero. From any other
    // value it stays non-zero.
    uint32_t s = 0x9E3779B9u;
    double operator()() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Maps the 32-bit state to the range from just above -1 up to 1.
        return (s / 4294967295.0) * 2.0 - 1.0;
    }
};

struct Track {
    int rate;
    std::vector<double> x;
    bool wrap = false;  // loops: sound that runs past the end continues at the start
    Track(int r, double seconds, bool loop = false) : rate(r), x(static_cast<size_t>(seconds * r), 0.0), wrap(loop) {}
    void Add(size_t i, double v) {
        // Past the end a one-shot track drops the sample, while a looping one folds it back: in a
        // track of 100 samples, index 103 adds to sample 3.
        if (i < x.size()) x[i] += v;
        else if (wrap && !x.empty()) x[i % x.size()] += v;
    }
    // A voice from `start` seconds for `length` seconds; fn(t, phase-free time) gives the sample.
    void Voice(double start, double length, const std::function<double(double)>& fn) {
        // The function gets the time since the voice began, not the time in the track, and is
        // called once per sample in rising order. Filters and noise inside it depend on that
        // order.
        size_t a = static_cast<size_t>(start * rate), n = static_cast<size_t>(length * rate);
        for (size_t k = 0; k < n; ++k) Add(a + k, fn(static_cast<double>(k) / rate));
    }
};

// Linear rise over `attack` seconds, multiplied by a decay that already runs from t = 0. `decay`
// is the time to fall to about 37 percent; an attack of 0 starts at full level.
double Env(double t, double attack, double decay) {
    double a = attack > 0 ? std::min(t / attack, 1.0) : 1.0;
    return a * std::exp(-t / decay);
}

// The tanh flattens the sine's peaks to about 0.995, giving a square with rounded edges and fewer
// harsh overtones.
double SoftSquare(double phase) { return std::tanh(3.0 * std::sin(phase)); }
double Triangle(double phase) { return 2.0 / 3.14159265358979 * std::asin(std::sin(phase)); }

Pcm Finish(const Track& t, double peak, bool loop) {
    // The tiny floor keeps a silent track from dividing by zero below.
    double m = 1e-9;
    for (double v : t.x) m = std::max(m, std::abs(v));
    Pcm p;
    p.sampleRate = t.rate;
    p.loop = loop;
    p.samples.resize(t.x.size());
    // Short fades keep the effects free of clicks at their ends.
    const size_t fade = loop ? 0 : std::min<size_t>(t.x.size() / 4, static_cast<size_t>(t.rate * 0.004));
    // Scaling by the loudest sample m means voices may add up to more than 1 while mixing. The
    // peak must not exceed 1, or the 16-bit range overflows; 0.8 tops out at 26214.
    for (size_t i = 0; i < t.x.size(); ++i) {
        double g = 1.0;
        if (fade && i < fade) g = static_cast<double>(i) / fade;
        if (fade && i >= t.x.size() - fade) g = std::min(g, static_cast<double>(t.x.size() - 1 - i) / fade);
        p.samples[i] = static_cast<int16_t>(std::lround(t.x[i] / m * peak * g * 32767.0));
    }
    return p;
}

// A seamless loop of `seconds` from a generator of any sound: the tail past the end is
// cross-faded into the start.
Pcm Loop(int rate, double seconds, double fadeSeconds, double peak, const std::function<double(double)>& gen) {
    // Renders f samples more than the loop holds. f must not exceed n, because the cross-fade
    // writes the first f samples of the track.
    size_t n = static_cast<size_t>(seconds * rate), f = static_cast<size_t>(fadeSeconds * rate);
    std::vector<double> raw(n + f);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = gen(static_cast<double>(i) / rate);
    Track t(rate, seconds, true);
    for (size_t i = 0; i < n; ++i) t.x[i] = raw[i];
    for (size_t i = 0; i < f; ++i) {
        // At i = 0 the weight is 0 and the sample is raw[n], the natural successor of raw[n - 1]
        // at the loop's end. The weight then rises until raw[f] follows on unmixed. With f = 0
        // this loop does not run, so nothing is divided by zero.
        double w = static_cast<double>(i) / f;
        t.x[i] = raw[i] * w + raw[n + i] * (1.0 - w);
    }
    return Finish(t, peak, true);
}

// The two upper partials fade faster than the fundamental, so the strike is bright and the ring is
// pure. The factor 3.01 is slightly off a whole multiple, which makes the tone shimmer.
double Bell(double t, double f, double decay) {
    return Env(t, 0.002, decay) * (std::sin(kTau * f * t) + 0.35 * std::sin(kTau * 2 * f * t) * std::exp(-t / (decay * 0.4)) +
                                   0.12 * std::sin(kTau * 3.01 * f * t) * std::exp(-t / (decay * 0.25)));
}

Pcm Click(int r) {
    Track t(r, 0.05);
    Noise n;
    t.Voice(0, 0.05, [&](double s) {
        double f = 900 + 900 * std::exp(-s / 0.01);
        return Env(s, 0.0005, 0.009) * std::sin(kTau * f * s) + 0.15 * n() * std::exp(-s / 0.002);
    });
    return Finish(t, 0.7, false);
}

Pcm Pickup(int r) {
    Track t(r, 0.13);
    t.Voice(0, 0.13, [](double s) {
        // The phase is the integral of a gliding frequency, 520 + 700 * (1 - exp(-s / 0.03)), so
        // the pitch rises smoothly from 520 towards 1220 Hz.
        double ph = kTau * (520 * s + 700 * (s - 0.03 * (1 - std::exp(-s / 0.03))));
        return Env(s, 0.002, 0.04) * (std::sin(ph) + 0.25 * std::sin(2 * ph));
    });
    return Finish(t, 0.75, false);
}

Pcm LevelUp(int r) {
    Track t(r, 0.85);
    // Each note starts 0.09 s after the one before and is shortened by the same amount, so all end
    // with the track. The last starts at 0.27 s, lasts 0.58 s and has the longest decay, 0.46.
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        t.Voice(i * 0.09, 0.85 - i * 0.09, [&, i](double s) { return Bell(s, Midi(notes[i]), 0.22 + 0.08 * i); });
    return Finish(t, 0.8, false);
}

Pcm Unlock(int r) {
    Track t(r, 1.2);
    // A rising chord, then a bright sparkle.
    for (double n : {60.0, 64.0, 67.0})
        t.Voice(0, 0.5, [&, n](double s) { return 0.5 * Env(s, 0.01, 0.18) * Triangle(kTau * Midi(n) * s); });
    for (double n : {72.0, 76.0, 79.0})
        t.Voice(0.18, 1.0, [&, n](double s) { return 0.6 * Env(s, 0.008, 0.35) * Triangle(kTau * Midi(n) * s); });
    const double sparkle[] = {96, 91, 100, 96, 103};
    for (int i = 0; i < 5; ++i)
        t.Voice(0.22 + i * 0.06, 0.5, [&, i](double s) { return 0.25 * Bell(s, Midi(sparkle[i]), 0.09); });
    return Finish(t, 0.8, false);
}

Pcm Trash(int r) {
    Track t(r, 0.3);
    Noise n;
    double lp = 0;
    t.Voice(0, 0.3, [&](double s) {
        // A one-pole low-pass: each sample moves 18 percent of the way to new noise. lp lives
        // outside the lambda to carry over between calls, and because the step is per sample,
        // another rate changes the colour of the sound.
        lp += 0.18 * (n() - lp);
        double thud = std::sin(kTau * (70 + 60 * std::exp(-s / 0.03)) * s) * Env(s, 0.001, 0.06);
        double rattle = lp * Env(s, 0.001, 0.07) * (1.0 + 0.6 * std::sin(kTau * 33 * s));
        return thud + 1.4 * rattle;
    });
    return Finish(t, 0.75, false);
}

Pcm Coins(int r) {
    Track t(r, 0.5);
    const double at[] = {0.0, 0.07, 0.15};
    const double base[] = {2093, 2350, 2217};
    for (int i = 0; i < 3; ++i)
        t.Voice(at[i], 0.5 - at[i], [&, i](double s) {
            double f = base[i];
            // The ratios 1.51 and 2.27 are not whole numbers, which makes the ring metallic
            // instead of musical.
            return Env(s, 0.0005, 0.06) * (std::sin(kTau * f * s) + 0.6 * std::sin(kTau * f * 1.51 * s) +
                                           0.35 * std::sin(kTau * f * 2.27 * s));
        });
    return Finish(t, 0.7, false);
}

Pcm Horn(int r) {
    Track t(r, 0.62);
    for (double start : {0.0, 0.3})
        t.Voice(start, 0.26, [](double s) {
            // Rises in 12 ms and falls to zero over the last 40 ms. The 0.26 must equal the
            // voice's length: a longer voice would make the factor negative and swell again.
            double env = std::min(s / 0.012, 1.0) * std::min((0.26 - s) / 0.04, 1.0);
            double vib = 1.0 + 0.004 * std::sin(kTau * 6 * s);
            return env * 0.5 * (SoftSquare(kTau * 392 * vib * s) + SoftSquare(kTau * 494 * vib * s));
        });
    return Finish(t, 0.75, false);
}

Pcm Hum(int r) {
    Noise n;
    double lp = 0;
    // The sines all complete whole periods in one second, so they join by themselves; the 0.1 s
    // cross-fade is there for the noise.
    return Loop(r, 1.0, 0.1, 0.6, [&](double s) {
        lp += 0.05 * (n() - lp);
        double am = 1.0 + 0.15 * std::sin(kTau * 4 * s);
        double h = std::sin(kTau * 100 * s) + 0.5 * std::sin(kTau * 200 * s) + 0.3 * std::sin(kTau * 300 * s) +
                   0.12 * std::sin(kTau * 500 * s);
        return am * h + 2.0 * lp;
    });
}

Pcm Tone(int r) {
    // A whole number of periods per second, so the loop joins without a seam.
    return Loop(r, 1.0, 0.0, 0.6, [](double s) {
        return std::sin(kTau * 440 * s) + 0.25 * std::sin(kTau * 880 * s) + 0.1 * std::sin(kTau * 1320 * s);
    });
}

Pcm Ambience(int r) {
    // The clinks draw from their own generator, so changing their number leaves the murmur's noise
    // as it is.
    Noise n, pick;
    double lp1 = 0, lp2 = 0;
    // Where the dishes clink: a fixed handful of moments in the eight seconds.
    struct Clink {
        double at, f;
    };
    std::vector<Clink> clinks;
    for (int i = 0; i < 9; ++i) clinks.push_back({(pick() * 0.5 + 0.5) * 8.0, 2500 + 1800 * (pick() * 0.5 + 0.5)});
    return Loop(r, 8.0, 0.5, 0.45, [&](double s) {
        lp1 += 0.03 * (n() - lp1);
        lp2 += 0.03 * (lp1 - lp2);
        double murmur = lp2 * 9.0 * (0.75 + 0.25 * std::sin(kTau * 0.31 * s) * std::sin(kTau * 0.7 * s + 1.0));
        double c = 0;
        for (auto& k : clinks) {
            // Time since the clink began, counted round the 8.5 s that Loop renders (8 plus the
            // 0.5 fade). Adding 8.5 keeps fmod's argument positive. For a clink at 3 s, s = 3.1
            // gives 0.1 and sounds, while s = 2.9 gives 8.4 and is silent.
            double d = std::fmod(s - k.at + 8.5, 8.5);
            if (d < 0.25) c += 0.08 * Env(d, 0.0005, 0.04) * std::sin(kTau * k.f * d);
        }
        return murmur + c;
    });
}

Pcm Music(int r) {
    // 120 beats a minute: a bar lasts 2 s and the eight bars 16 s.
    const double beat = 0.5, bar = 4 * beat;
    const int bars = 8;
    Track t(r, bars * bar, true);
    // Claps and hats share this generator in the order they are added, so an extra hit changes the
    // noise of all later ones.
    Noise n;
    struct Chord {
        double root, third, fifth;
    };
    const Chord chords[bars] = {{48, 52, 55}, {43, 47, 50}, {45, 48, 52}, {41, 45, 48},
                                {48, 52, 55}, {40, 43, 47}, {41, 45, 48}, {43, 47, 50}};
    struct Note {
        int bar;
        double beat, midi;
    };
    const Note melody[] = {
        {0, 0, 76}, {0, 0.5, 79}, {0, 1, 81}, {0, 1.5, 79}, {0, 2, 76}, {0, 2.5, 74}, {0, 3, 72},
        {1, 0, 74}, {1, 0.5, 79}, {1, 1.5, 74}, {1, 2, 74}, {1, 2.5, 76}, {1, 3, 74},
        {2, 0, 72}, {2, 0.5, 76}, {2, 1, 81}, {2, 1.5, 79}, {2, 2.5, 76}, {2, 3, 72},
        {3, 0, 69}, {3, 0.5, 72}, {3, 1, 77}, {3, 2, 76}, {3, 2.5, 72}, {3, 3.5, 74},
        {4, 0, 76}, {4, 0.5, 79}, {4, 1, 81}, {4, 1.5, 79}, {4, 2, 76}, {4, 2.5, 74}, {4, 3, 72},
        {5, 0, 79}, {5, 0.5, 76}, {5, 1, 79}, {5, 1.5, 81}, {5, 2, 79}, {5, 3, 76},
        {6, 0, 77}, {6, 0.5, 81}, {6, 1, 84}, {6, 2, 81}, {6, 2.5, 77}, {6, 3, 79},
        {7, 0, 79}, {7, 1, 74}, {7, 1.5, 76}, {7, 2, 79}, {7, 3, 74}, {7, 3.5, 71},
    };
    for (int b = 0; b < bars; ++b) {
        const Chord& c = chords[b];
        double t0 = b * bar;
        // Bass: root, root, fifth, octave.
        const double bassAt[] = {0, 1.5, 2, 3};
        const double bassNote[] = {c.root - 12, c.root - 12, c.fifth - 12, c.root};
        for (int i = 0; i < 4; ++i) {
            double f = Midi(bassNote[i]);
            t.Voice(t0 + bassAt[i] * beat, 0.45, [f](double s) {
                return 0.32 * Env(s, 0.004, 0.22) * (Triangle(kTau * f * s) + 0.5 * std::sin(kTau * f * 0.5 * s));
            });
        }
        // Bright chord stabs on the off-beats.
        for (int i = 0; i < 4; ++i)
            for (double m : {c.root + 12, c.third + 12, c.fifth + 12}) {
                double f = Midi(m);
                t.Voice(t0 + (i + 0.5) * beat, 0.2,
                        [f](double s) { return 0.07 * Env(s, 0.003, 0.07) * SoftSquare(kTau * f * s); });
            }
        // Drums: kick on 1 and 3, clap on 2 and 4, a soft hat on every eighth.
        for (int i : {0, 2})
            t.Voice(t0 + i * beat, 0.2, [](double s) {
                // Integrated phase again: the pitch drops from 120 towards 50 Hz.
                return 0.55 * Env(s, 0.001, 0.07) * std::sin(kTau * (50 * s + 70 * 0.03 * (1 - std::exp(-s / 0.03))));
            });
        for (int i : {1, 3})
            t.Voice(t0 + i * beat, 0.15, [&n](double s) { return 0.16 * Env(s, 0.001, 0.035) * n(); });
        for (int i = 0; i < 8; ++i) {
            double prev = 0;
            t.Voice(t0 + i * beat * 0.5, 0.05, [&n, prev](double s) mutable {
                double v = n();
                // The difference of neighbouring samples removes the low end and leaves a hiss.
                // prev is captured by value, so each hat starts from 0.
                double hp = v - prev;
                prev = v;
                return 0.05 * Env(s, 0.0005, 0.012) * hp;
            });
        }
    }
    for (const Note& m : melody) {
        double f = Midi(m.midi);
        // Notes ring for 0.6 s and overlap the next. The last one starts at 15.75 s, so its final
        // 0.35 s wraps to the start of the loop.
        t.Voice(m.bar * bar + m.beat * beat, 0.6, [f](double s) {
            // A marimba-like bar: a sine with a quickly fading fourth partial.
            return 0.22 * Env(s, 0.002, 0.2) * (std::sin(kTau * f * s) + 0.3 * std::sin(kTau * f * 4 * s) * std::exp(-s / 0.03));
        });
    }
    return Finish(t, 0.8, true);
}

}  // namespace

std::map<std::string, Pcm> SynthesizeSounds(int r) {
    std::map<std::string, Pcm> out;
    // A key renamed here must change in both tables of MatchClip too, or the names it returns will
    // find no clip.
    out["click"] = Click(r);
    out["pickup"] = Pickup(r);
    out["levelup"] = LevelUp(r);
    out["unlock"] = Unlock(r);
    out["trash"] = Trash(r);
    out["coins"] = Coins(r);
    out["hum"] = Hum(r);
    out["horn"] = Horn(r);
    out["tone"] = Tone(r);
    out["music"] = Music(r);
    out["ambience"] = Ambience(r);
    return out;
}

std::string MatchClip(const std::string& gameName) {
    std::string l;
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold.
    for (char c : gameName) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Words a clip may go by in a scene, by the clip they mean; the first match wins.
    static const std::pair<const char*, const char*> kWords[] = {
        {"click", "click"},   {"button", "click"},   {"pickup", "pickup"},   {"pick", "pickup"},
        {"pop", "pickup"},    {"levelup", "levelup"}, {"level", "levelup"},  {"upgrade", "levelup"},
        {"unlock", "unlock"}, {"trash", "trash"},    {"bin", "trash"},       {"coin", "coins"},
        {"money", "coins"},   {"cash", "coins"},     {"hum", "hum"},         {"machine", "hum"},
        {"horn", "horn"},     {"car", "horn"},       {"tone", "tone"},       {"rise", "tone"},
        {"music", "music"},   {"bgm", "music"},      {"ambience", "ambience"}, {"ambient", "ambience"},
        {"ground", "ambience"}, {"crowd", "ambience"},
    };
    static const char* kExact[] = {"click", "pickup", "levelup", "unlock", "trash", "coins",
                                   "hum", "horn", "tone", "music", "ambience"};
    for (const char* e : kExact)
        if (l == e) return e;
    // The table's order decides between several hits: "BackgroundMusic" contains both "music" and
    // "ground", and gives "music" because that row comes first.
    for (auto& [word, clip] : kWords)
        if (l.find(word) != std::string::npos) return clip;
    return "";
}

}  // namespace desktop
