// bw_synth: renders the game's sounds from the recipes below into 16-bit PCM WAV files.
//   bw_synth click    out.wav   a short soft wooden tick for buttons and tools
//   bw_synth sparkle  out.wav   a bright rising twinkle for a finished step
//   bw_synth mainmenu out.wav   the title tune, 15 s, made to loop without a seam
//   bw_synth lullaby out.wav    the rest picture's quiet tune, 44 s, made to loop without a seam
// Everything is computed from fixed numbers and a fixed noise seed, so every build writes the same
// bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 2.0 * std::numbers::pi;

std::size_t frames(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * kRate));
}

double midiHz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A stereo take. A looping take wraps everything written past its end round to its start: a note
// that rings over the last bar line sounds on under the first bar, so the end runs straight into
// the start. A one-shot take drops what falls past its end.
class Take {
 public:
  Take(double seconds, bool loops)
      : left_(frames(seconds)), right_(frames(seconds)), loops_(loops) {}

  std::size_t size() const { return left_.size(); }

  // pan: -1 left .. +1 right, at constant power.
  void add(std::size_t i, double v, double pan) {
    if (i >= size()) {
      if (!loops_) return;
      i %= size();
    }
    const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
    left_[i] += v * std::cos(angle) * std::numbers::sqrt2;
    right_[i] += v * std::sin(angle) * std::numbers::sqrt2;
  }

  void normalise(double peak) {
    double loudest = 0;
    for (std::size_t i = 0; i < size(); ++i)
      loudest = std::max({loudest, std::abs(left_[i]), std::abs(right_[i])});
    if (loudest <= 0) return;
    for (std::size_t i = 0; i < size(); ++i) {
      left_[i] *= peak / loudest;
      right_[i] *= peak / loudest;
    }
  }

  // The last few milliseconds of a one-shot go smoothly to silence.
  void fadeOutTail(double seconds) {
    const std::size_t n = std::min(size(), frames(seconds));
    for (std::size_t k = 0; k < n; ++k) {
      const double g = 0.5 + 0.5 * std::cos(std::numbers::pi * static_cast<double>(k + 1) /
                                            static_cast<double>(n));
      left_[size() - n + k] *= g;
      right_[size() - n + k] *= g;
    }
  }

  bool writeWav(const std::string& path, int channels) const;

 private:
  std::vector<double> left_, right_;
  bool loops_;
};

void putLE(std::ofstream& out, std::uint32_t v, int bytes) {
  for (int b = 0; b < bytes; ++b) out.put(static_cast<char>((v >> (8 * b)) & 0xffu));
}

std::int16_t toPcm(double v) {
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

bool Take::writeWav(const std::string& path, int channels) const {
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    std::fprintf(stderr, "bw_synth: cannot write %s\n", path.c_str());
    return false;
  }
  const auto ch = static_cast<std::uint32_t>(channels);
  const auto dataBytes = static_cast<std::uint32_t>(size()) * ch * 2u;
  out.write("RIFF", 4);
  putLE(out, 36u + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  putLE(out, 16, 4);  // PCM format chunk
  putLE(out, 1, 2);
  putLE(out, ch, 2);
  putLE(out, kRate, 4);
  putLE(out, kRate * ch * 2u, 4);
  putLE(out, ch * 2u, 2);
  putLE(out, 16, 2);
  out.write("data", 4);
  putLE(out, dataBytes, 4);
  for (std::size_t i = 0; i < size(); ++i) {
    if (channels == 1) {
      putLE(out, static_cast<std::uint16_t>(toPcm(0.5 * (left_[i] + right_[i]))), 2);
    } else {
      putLE(out, static_cast<std::uint16_t>(toPcm(left_[i])), 2);
      putLE(out, static_cast<std::uint16_t>(toPcm(right_[i])), 2);
    }
  }
  out.flush();
  if (!out) {
    std::fprintf(stderr, "bw_synth: error writing %s\n", path.c_str());
    return false;
  }
  return true;
}

// Fixed-seed white noise in -1..1 (xorshift32).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// Rises over `attack`, holds until `length`, then falls to zero over `release`: smooth at both
// ends so no note starts or stops with a step.
double gate(double t, double attack, double length, double release) {
  if (t < 0) return 0;
  double g = t < attack ? t / attack : 1.0;
  if (t > length)
    g *= t < length + release ? 0.5 + 0.5 * std::cos(std::numbers::pi * (t - length) / release)
                              : 0.0;
  return g;
}

struct Partial {
  double ratio, level, decay;  // frequency ratio to the note, loudness, seconds to fall to 1/e
};

// A struck or plucked tone made of decaying partials (the bells, the tune's melody and chords).
void struck(Take& take, double start, double hz, double length, double gain, double pan,
            const std::vector<Partial>& partials, double attack = 0.004, double release = 0.05) {
  const std::size_t first = frames(start);
  const std::size_t n = frames(length + release);
  for (std::size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / kRate;
    double v = 0;
    for (const Partial& p : partials) {
      if (hz * p.ratio >= 0.45 * kRate) continue;  // above the band: it would only alias
      v += p.level * std::exp(-t / p.decay) * std::sin(kTau * hz * p.ratio * t);
    }
    take.add(first + k, gain * gate(t, attack, length, release) * v, pan);
  }
}

// A soft, round whistle that holds its note, with a slow vibrato that comes in late.
void whistle(Take& take, double start, double hz, double length, double gain, double pan) {
  const std::size_t first = frames(start);
  const double release = 0.08;
  const std::size_t n = frames(length + release);
  double phase = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / kRate;
    const double depth = 0.004 * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
    phase += kTau * hz * (1.0 + depth * std::sin(kTau * 5.2 * t)) / kRate;
    const double v = std::sin(phase) + 0.18 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase);
    take.add(first + k, gain * gate(t, 0.03, length, release) * v, pan);
  }
}

// A round bass note: a little body on a sine, fading gently while held.
void bass(Take& take, double start, double hz, double length, double gain) {
  const std::size_t first = frames(start);
  const double release = 0.06;
  const std::size_t n = frames(length + release);
  for (std::size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / kRate;
    const double body = 0.55 + 0.45 * std::exp(-t / 0.25);
    const double w = kTau * hz * t;
    const double v = std::sin(w) + 0.28 * std::sin(2 * w) + 0.08 * std::sin(3 * w);
    take.add(first + k, gain * body * gate(t, 0.008, length, release) * v, 0.0);
  }
}

// A soft drum: a sine that drops in pitch as it dies away.
void thump(Take& take, double start, double gain) {
  const std::size_t first = frames(start);
  const std::size_t n = frames(0.32);
  double phase = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / kRate;
    const double hz = 52.0 + 90.0 * std::exp(-t / 0.03);
    phase += kTau * hz / kRate;
    take.add(first + k, gain * gate(t, 0.002, 0.24, 0.08) * std::exp(-t / 0.09) * std::sin(phase),
             0.0);
  }
}

// A shaker: a breath of high noise.
void shaker(Take& take, double start, double gain, double pan, Noise& noise) {
  const std::size_t first = frames(start);
  const std::size_t n = frames(0.09);
  double previous = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / kRate;
    const double white = noise.next();
    const double high = white - previous;  // first difference: keeps the hiss, loses the rumble
    previous = white;
    take.add(first + k, gain * gate(t, 0.003, 0.03, 0.06) * std::exp(-t / 0.025) * high, pan);
  }
}

// ---- recipes -----------------------------------------------------------------------------

// A wooden tick: two short, slightly out-of-tune modes of a small block and a breath of noise on
// the strike, all gone within 60 ms.
Take click() {
  Take take(0.06, false);
  struck(take, 0, 880.0, 0.045, 0.9, 0,
         {{1.0, 1.0, 0.012}, {2.31, 0.45, 0.006}, {3.9, 0.15, 0.003}}, 0.0008, 0.012);
  Noise noise(0x51a7c0deu);
  for (std::size_t k = 0; k < frames(0.004); ++k) {
    const double t = static_cast<double>(k) / kRate;
    take.add(k, 0.25 * gate(t, 0.0005, 0.001, 0.003) * noise.next(), 0);
  }
  take.fadeOutTail(0.008);
  take.normalise(0.6);
  return take;
}

// Seven little glass bells running up a major chord, with a last high shimmer.
Take sparkle() {
  Take take(0.8, false);
  const std::vector<Partial> bell = {{1.0, 1.0, 0.28}, {2.76, 0.32, 0.12}, {5.4, 0.12, 0.05}};
  const int notes[] = {84, 88, 91, 96, 100, 103, 108};
  double t = 0;
  double pan = -0.5;
  for (int note : notes) {
    struck(take, t, midiHz(note), 0.32, 0.5, pan, bell, 0.002, 0.12);
    t += 0.062;
    pan += 1.0 / 6.0;
  }
  // the shimmer: the top two notes again, quietly, a hair apart so they beat gently
  struck(take, 0.46, midiHz(103) * 1.003, 0.2, 0.22, -0.3, bell, 0.002, 0.12);
  struck(take, 0.50, midiHz(108) * 0.997, 0.18, 0.2, 0.3, bell, 0.002, 0.1);
  take.fadeOutTail(0.03);
  take.normalise(0.7);
  return take;
}

// The title tune: C major, 128 beats a minute, eight bars of 4/4 (exactly 15 s). A whistled
// melody over a plucked music-box double, oom-pah bass and chords, a soft drum on 1 and 3 and a
// shaker on the eighths. The last bar turns on G7 back to C, and everything is written into a
// looping take, so the end flows into the start.
Take mainmenu() {
  constexpr double beat = 60.0 / 128.0;
  constexpr int bars = 8;
  Take take(bars * 4 * beat, true);

  struct Note {
    int midi;
    double beats;
  };
  const std::vector<Note> melody = {
      {76, 1}, {76, 0.5}, {77, 0.5}, {79, 1},   {76, 1},  // C
      {81, 1}, {79, 0.5}, {76, 0.5}, {72, 2},             // Am
      {74, 1}, {77, 0.5}, {81, 0.5}, {79, 1},   {77, 1},  // F
      {76, 1}, {74, 0.5}, {76, 0.5}, {74, 2},             // G
      {76, 1}, {76, 0.5}, {77, 0.5}, {79, 1},   {84, 1},  // C
      {81, 1}, {79, 0.5}, {81, 0.5}, {76, 2},             // Am
      {77, 1}, {81, 1},   {79, 0.5}, {77, 0.5}, {74, 1},  // F, G
      {72, 1}, {76, 0.5}, {79, 0.5}, {71, 1},   {74, 1},  // C, G7
  };
  const std::vector<Partial> musicBox = {
      {1.0, 1.0, 0.5}, {2.0, 0.3, 0.18}, {3.0, 0.1, 0.08}, {4.0, 0.05, 0.05}};
  double at = 0;
  for (const Note& n : melody) {
    const double hz = midiHz(n.midi);
    whistle(take, at * beat, hz, n.beats * beat * 0.86, 0.22, -0.2);
    struck(take, at * beat, hz, n.beats * beat * 0.9, 0.2, -0.1, musicBox);
    at += n.beats;
  }

  // Two chords a bar (first half, second half): the bass takes the root on 1 and on 3, the
  // chord answers on 2 and 4.
  struct Chord {
    int bass;
    int tones[3];
  };
  const Chord C{48, {60, 64, 67}}, Am{45, {57, 60, 64}}, F{41, {57, 60, 65}}, G{43, {59, 62, 67}},
      G7{43, {59, 62, 65}};
  const Chord halves[bars][2] = {{C, C}, {Am, Am}, {F, F}, {G, G},
                                 {C, C}, {Am, Am}, {F, G}, {C, G7}};
  const int thirdBeatBass[bars] = {43, 40, 48, 50, 43, 40, 43, 43};  // fifths on beat 3 for lilt
  const std::vector<Partial> pluck = {{1.0, 1.0, 0.3}, {2.0, 0.35, 0.1}, {3.0, 0.12, 0.05}};
  Noise noise(0x0b1e55edu);
  for (int bar = 0; bar < bars; ++bar) {
    const double b0 = bar * 4 * beat;
    const bool change = halves[bar][0].bass != halves[bar][1].bass;
    bass(take, b0, midiHz(halves[bar][0].bass), 1.6 * beat, 0.34);
    bass(take, b0 + 2 * beat, midiHz(change ? halves[bar][1].bass : thirdBeatBass[bar]), 1.6 * beat,
         0.34);
    for (int half = 0; half < 2; ++half) {
      for (int i = 0; i < 3; ++i) {
        struck(take, b0 + (1 + 2 * half) * beat, midiHz(halves[bar][half].tones[i]), 0.42 * beat,
               0.07, 0.35 - 0.1 * i, pluck);
      }
    }
    thump(take, b0, 0.5);
    thump(take, b0 + 2 * beat, 0.4);
    for (int e = 0; e < 8; ++e) shaker(take, b0 + e * 0.5 * beat, e % 2 ? 0.1 : 0.055, 0.45, noise);
  }
  take.normalise(0.7);
  return take;
}

// The rest picture's tune: a slow music-box lullaby in 3/4 over soft held bass notes, no drum,
// quieter than the title tune, made to loop without a seam.
Take lullaby() {
  constexpr double beat = 60.0 / 66.0;
  constexpr int bars = 16;
  Take take(bars * 3 * beat, true);
  struct Note {
    int midi;
    double beats;
  };
  const std::vector<Note> melody = {
      {72, 2}, {76, 1}, {79, 3},           // C C
      {77, 2}, {74, 1}, {72, 3},           // F C
      {69, 2}, {72, 1}, {77, 2}, {76, 1},  // F F
      {74, 3}, {67, 3},                    // G G
      {72, 2}, {76, 1}, {79, 2}, {81, 1},  // C C
      {79, 3}, {77, 3},                    // G F
      {76, 2}, {74, 1}, {72, 2}, {71, 1},  // C G
      {72, 6},                             // C C
  };
  const std::vector<Partial> musicBox = {
      {1.0, 1.0, 0.9}, {2.0, 0.25, 0.3}, {3.0, 0.08, 0.12}, {4.0, 0.03, 0.08}};
  double at = 0;
  for (const Note& n : melody) {
    struck(take, at * beat, midiHz(n.midi), n.beats * beat * 0.95, 0.22, -0.15, musicBox, 0.01,
           0.4);
    at += n.beats;
  }
  const int roots[bars] = {48, 48, 41, 48, 41, 41, 43, 43, 48, 48, 43, 41, 48, 43, 48, 48};
  for (int bar = 0; bar < bars; ++bar) {
    bass(take, bar * 3 * beat, midiHz(roots[bar]), 2.6 * beat, 0.16);
  }
  take.normalise(0.45);
  return take;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bw_synth click|sparkle|mainmenu|lullaby OUT.wav\n");
    return 2;
  }
  const std::string_view recipe = argv[1];
  const std::string out = argv[2];
  if (recipe == "click") return click().writeWav(out, 1) ? 0 : 1;
  if (recipe == "sparkle") return sparkle().writeWav(out, 1) ? 0 : 1;
  if (recipe == "mainmenu") return mainmenu().writeWav(out, 2) ? 0 : 1;
  if (recipe == "lullaby") return lullaby().writeWav(out, 2) ? 0 : 1;
  std::fprintf(stderr, "bw_synth: no recipe called '%s'\n", argv[1]);
  return 2;
}
