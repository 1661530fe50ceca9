#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include "engine/assets/Assets.h"

namespace platform {
namespace {

// Sounds are read from the packaged files, decoded once and kept; a missing
// or undecodable file is said once in the console and then plays nothing.
// clang-format off
EM_JS(void, bw_audio_init, (), {
  if (Module.bwAudio) return;
  const Context = window.AudioContext || window.webkitAudioContext;
  const audio = { ctx: Context ? new Context() : null, sounds: {}, music: null, musicPath: null,
                  musicLoop: true, musicOn: true, soundsOn: true, out: null,
                  gestured: !!Module.bwGestured, audible: true };
  // Everything plays through one volume.
  if (audio.ctx) { audio.out = audio.ctx.createGain(); audio.out.connect(audio.ctx.destination); }
  audio.load = function(path) {
    if (!(path in audio.sounds)) {
      let bytes = null;
      try { bytes = FS.readFile(path); } catch (e) {}
      if (!bytes || !audio.ctx) {
        console.error("sound: " + path + " cannot be read; it plays nothing");
        audio.sounds[path] = Promise.resolve(null);
      } else {
        audio.sounds[path] = audio.ctx.decodeAudioData(bytes.buffer.slice(0))
          .catch(function() {
            console.error("sound: " + path + " cannot be decoded; it plays nothing");
            return null;
          });
      }
    }
    return audio.sounds[path];
  };
  // Starts the tune the game asks for, once it is decoded, unless the game
  // has asked for another since or the music is switched off.
  audio.playMusic = function(file, loop) {
    if (audio.music) { audio.music.stop(); audio.music = null; }
    audio.musicPath = file;
    audio.musicLoop = loop;
    if (!audio.musicOn) return;
    audio.load(file).then(function(buffer) {
      if (!buffer || audio.musicPath !== file || audio.music || !audio.musicOn) return;
      const source = audio.ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = audio.musicLoop;
      source.connect(audio.out);
      source.start();
      audio.music = source;
    });
  };
  audio.effect = function(path, loop, pitch, pan, gain) {
    if (!audio.ctx || !audio.soundsOn) return;
    // Asked for before the first tap, or in the background, it would burst
    // out later. From the first tap on, one asked for while the browser is
    // still letting the sound start plays as soon as it does.
    if (!audio.gestured || !audio.audible) return;
    audio.load(path).then(function(buffer) {
      if (!buffer) return;
      const ctx = audio.ctx;
      const source = ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = loop !== 0;
      source.playbackRate.value = pitch;
      const volume = ctx.createGain();
      volume.gain.value = gain;
      let out = volume;
      if (ctx.createStereoPanner) {
        const panner = ctx.createStereoPanner();
        panner.pan.value = pan;
        volume.connect(panner);
        out = panner;
      }
      source.connect(volume);
      out.connect(audio.out);
      source.start();
    });
  };
  audio.sync = function() {
    if (!audio.ctx) return;
    if (audio.gestured && audio.audible) audio.ctx.resume(); else audio.ctx.suspend();
  };
  // The child's taps let the sound start (the page calls this on each
  // until it runs): the browser allows it only in answer to one.
  Module.bwStartAudio = function() { audio.gestured = true; audio.sync(); };
  Module.bwAudio = audio;
  audio.sync();
});

EM_JS(void, bw_audio_music, (const char* path, int loop), {
  Module.bwAudio.playMusic(UTF8ToString(path), loop !== 0);
});

EM_JS(void, bw_audio_stop_music, (), {
  const audio = Module.bwAudio;
  audio.musicPath = null;
  if (audio.music) { audio.music.stop(); audio.music = null; }
});

EM_JS(void, bw_audio_effect, (const char* path, int loop, float pitch, float pan, float gain), {
  Module.bwAudio.effect(UTF8ToString(path), loop, pitch, pan, gain);
});

EM_JS(void, bw_audio_switches, (int music, int sounds, int volume), {
  const audio = Module.bwAudio;
  if (!audio) return;  // a muted page
  if (audio.out) audio.out.gain.value = Math.max(0, Math.min(100, volume)) / 100;
  audio.soundsOn = sounds !== 0;
  const wasOn = audio.musicOn;
  audio.musicOn = music !== 0;
  if (!audio.musicOn && audio.music) { audio.music.stop(); audio.music = null; }
  if (audio.musicOn && !wasOn && audio.musicPath) audio.playMusic(audio.musicPath, audio.musicLoop);
});

EM_JS(void, bw_audio_audible, (int audible), {
  if (!Module.bwAudio) return;  // a muted page has no sound to stop
  Module.bwAudio.audible = audible !== 0;
  Module.bwAudio.sync();
});
// clang-format on

}  // namespace

WebAudio::WebAudio() {
  bw_audio_init();
}

void WebAudio::playBackgroundMusic(const std::string& path, bool loop) {
  bw_audio_music(eng::Assets::fullPath(path).c_str(), loop ? 1 : 0);
}

void WebAudio::stopBackgroundMusic() {
  bw_audio_stop_music();
}

void WebAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
  bw_audio_effect(eng::Assets::fullPath(path).c_str(), loop ? 1 : 0, pitch, pan, gain);
}

void WebAudio::setSwitches(bool music, bool sounds, int volume) {
  bw_audio_switches(music ? 1 : 0, sounds ? 1 : 0, volume);
}

void WebAudio::setAudible(bool audible) {
  bw_audio_audible(audible ? 1 : 0);
}

}  // namespace platform
