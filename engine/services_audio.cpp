// Sound through SDL_mixer: our channel k (1-based) is mixer channel k - 1; the music stream
// stands for the music channel (1 unless play_music says otherwise) and takes its volume.
#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <optional>

#include "engine/log.h"
#include "engine/runtime_library.h"
#include "engine/services_desktop.h"

namespace eng {
namespace {

// The mixer library is loaded at run time, not linked: it and the decoders it brings would
// otherwise be loaded before the program's first line runs, on every start-up.
struct Mixer {
  // decltype only reads the function's type from the SDL_mixer header and never uses the function
  // itself, so the pointers get exact signatures without the program having to link the library.
  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_Quit) Quit = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_ReserveChannels) ReserveChannels = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_LoadMUS) LoadMUS = nullptr;
  decltype(&Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  std::string error;  // why it could not be loaded; empty when it was

  bool loaded() const { return error.empty(); }
};

// Only the dynamic loader is used here, so this may run on any thread.
Mixer load_mixer() {
  Mixer m;
  // This object goes away on return, but RuntimeLibrary never closes its handle, so the function
  // pointers stay valid.
  RuntimeLibrary lib("libSDL2_mixer-2.0.so.0");
  lib.find(m.Init, "Mix_Init");
  lib.find(m.Quit, "Mix_Quit");
  lib.find(m.OpenAudio, "Mix_OpenAudio");
  lib.find(m.CloseAudio, "Mix_CloseAudio");
  lib.find(m.AllocateChannels, "Mix_AllocateChannels");
  lib.find(m.ReserveChannels, "Mix_ReserveChannels");
  lib.find(m.Volume, "Mix_Volume");
  lib.find(m.VolumeMusic, "Mix_VolumeMusic");
  lib.find(m.LoadWAV_RW, "Mix_LoadWAV_RW");
  lib.find(m.FreeChunk, "Mix_FreeChunk");
  lib.find(m.LoadMUS, "Mix_LoadMUS");
  lib.find(m.FreeMusic, "Mix_FreeMusic");
  lib.find(m.PlayChannel, "Mix_PlayChannel");
  lib.find(m.PlayMusic, "Mix_PlayMusic");
  lib.find(m.HaltChannel, "Mix_HaltChannel");
  lib.find(m.HaltMusic, "Mix_HaltMusic");
  lib.find(m.Playing, "Mix_Playing");
  // One missing function is enough to make the whole mixer count as not loaded, so later code need
  // not test single pointers.
  m.error = lib.error();
  return m;
}

class SdlAudio : public Audio {
 public:
  // Music is held back only when the device also opens late; with open_at_first_sound false,
  // hold_music has no effect.
  SdlAudio(std::string program_dir, bool open_at_first_sound, bool hold_music)
      : program_dir_(std::move(program_dir)), holding_music_(open_at_first_sound && hold_music) {
    for (auto& v : volumes_) v = 1;
    if (open_at_first_sound) {
      // The library loads beside the window's set-up; the device opens when first needed.
      loading_ = std::async(std::launch::async, load_mixer);
    } else {
      mix_ = load_mixer();
      open_device();
    }
  }

  ~SdlAudio() override {
    // A valid future means that nothing was ever played and the device never opened, so waiting
    // for the loader thread is all there is to do.
    if (loading_.valid()) loading_.wait();
    if (!open_) return;
    // Playback is halted before the chunks and the music are freed, since the mixer reads from
    // them while they play.
    mix_.HaltChannel(-1);
    mix_.HaltMusic();
    for (auto& [path, chunk] : chunks_)
      if (chunk) mix_.FreeChunk(chunk);
    if (music_) mix_.FreeMusic(music_);
    mix_.CloseAudio();
    mix_.Quit();
    // SDL's audio subsystem is shut down only if this object started it.
    if (inited_sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void reserve_channels(int n) override {
    // Out-of-range counts are pulled to the nearest bound: -3 becomes 0 and 40 becomes 32. With
    // all 32 reserved, play finds no channel by itself and returns 0.
    if (n < 0 || n > NUM_CHANNELS) {
      log_line("audio: cannot reserve " + std::to_string(n) + " channels");
      n = n < 0 ? 0 : NUM_CHANNELS;
    }
    reserved_ = n;
    if (open_) mix_.ReserveChannels(n);
  }

  void set_volume(int channel, double volume) override {
    if (!valid_channel(channel, "set the volume of")) return;
    // Tested before the clamp, which would let NaN through to the rounding in mixer_volume.
    if (!std::isfinite(volume)) {
      log_line("audio: volume for channel " + std::to_string(channel) + " is not a number; ignored");
      return;
    }
    volume = std::clamp(volume, 0.0, 1.0);
    // Remembered even while the device is closed; open_device hands the stored volumes to the
    // mixer.
    volumes_[channel] = volume;
    if (!open_) return;
    mix_.Volume(channel - 1, mixer_volume(volume));
    if (channel == music_channel_) mix_.VolumeMusic(mixer_volume(volume));
  }

  double volume(int channel) const override {
    return (channel >= 1 && channel <= NUM_CHANNELS) ? volumes_[channel] : 0;
  }

  int play(const std::string& path, int channel, int loops) override {
    if (channel != 0 && !valid_channel(channel, "play on")) return 0;
    open_if_waiting();
    if (!open_) return 0;
    Mix_Chunk* chunk = load_chunk(path);
    if (!chunk) return 0;
    if (channel == 0) {
      channel = find_free_channel();
      // With every unreserved channel busy, the sound that started longest ago is cut off in
      // favour of the new one.
      if (channel == 0) channel = oldest_unreserved();
      if (channel == 0) return 0;
    }
    if (mix_.PlayChannel(channel - 1, chunk, loops) < 0) {
      log_line("audio: could not play " + path + ": " + SDL_GetError());
      return 0;
    }
    // Stamps the channel with a growing number, so a smaller stamp means an earlier start and 0
    // means never used.
    started_[channel] = ++play_counter_;
    return channel;
  }

  void stop(int channel) override {
    if (!valid_channel(channel, "stop")) return;
    // Comes before the open_ test because held music exists while the device may still be closed;
    // without this the stopped music would start at the first frame.
    if (channel == music_channel_) held_music_.reset();
    if (!open_) return;
    mix_.HaltChannel(channel - 1);
    if (channel == music_channel_) mix_.HaltMusic();
  }

  void play_music(const std::string& path, int channel, int loops) override {
    if (!valid_channel(channel, "play music on")) return;
    // Set even when the music is only held, since first_frame_shown passes this channel back in.
    music_channel_ = channel;
    if (holding_music_) {
      // A later call replaces an earlier one, so only the last music asked for starts.
      held_music_ = HeldMusic{path, loops};
      return;
    }
    open_if_waiting();
    if (!open_) return;
    // The same path reuses the loaded stream and starts it again. After a failed load music_ is
    // null, so the next call tries the file once more.
    if (!music_ || music_path_ != path) {
      if (music_) {
        mix_.HaltMusic();
        mix_.FreeMusic(music_);
        music_ = nullptr;
      }
      music_path_ = path;
      music_ = mix_.LoadMUS(full_path(path).c_str());
      if (!music_) {
        log_line("audio: could not load the music " + path + ": " + SDL_GetError());
        return;
      }
    }
    mix_.VolumeMusic(mixer_volume(volumes_[channel]));
    // Every negative count becomes -1, which the mixer takes as looping forever.
    if (mix_.PlayMusic(music_, loops < 0 ? -1 : loops) < 0)
      log_line("audio: could not play the music " + path + ": " + SDL_GetError());
  }

  int find_free_channel() const override {
    // While the device is closed nothing can be playing, so the first unreserved channel counts as
    // free: 3 when two are reserved.
    for (int k = reserved_ + 1; k <= NUM_CHANNELS; ++k)
      if (!open_ || !mix_.Playing(k - 1)) return k;
    return 0;
  }

  // The desktop mixer always shares the sound device with other programs.
  void set_mix_with_others(bool) override {}

  void first_frame_shown() override {
    if (!holding_music_) return;
    // Must be cleared before play_music is called, or that call would only hold the music again.
    holding_music_ = false;
    if (!held_music_) return;
    const HeldMusic m = *held_music_;
    held_music_.reset();
    play_music(m.path, music_channel_, m.loops);
  }

 private:
  std::string program_dir_;
  bool open_ = false;
  bool inited_sdl_audio_ = false;
  int reserved_ = 0;
  int music_channel_ = 1;
  // One element more than there are channels, so that the 1-based channel number is the index;
  // element 0 is never played on.
  double volumes_[NUM_CHANNELS + 1];
  unsigned long long started_[NUM_CHANNELS + 1] = {};
  unsigned long long play_counter_ = 0;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: failed to load (logged once)
  Mix_Music* music_ = nullptr;
  std::string music_path_;
  Mixer mix_;
  std::future<Mixer> loading_;  // the library on its way while the device waits to open
  struct HeldMusic {
    std::string path;
    int loops;
  };
  bool holding_music_;                   // until the first frame is shown
  std::optional<HeldMusic> held_music_;  // what play_music asked for meanwhile

  // Until a sound or the music is first played, nothing needs the device.
  void open_if_waiting() {
    if (!loading_.valid()) return;
    // get waits for the loader thread if it is still busy and leaves the future invalid, so the
    // device is tried only once, even when opening it fails.
    mix_ = loading_.get();
    open_device();
  }

  void open_device() {
    if (!mix_.loaded()) {
      log_line("audio: the sound library cannot be loaded (" + mix_.error + "); playing nothing");
      return;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_line(std::string("audio: no sound device (") + SDL_GetError() + "); playing nothing");
        return;
      }
      inited_sdl_audio_ = true;
    }
    mix_.Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Asks for 44100 Hz stereo with a buffer of 1024 sample frames, about 23 ms of sound.
    if (mix_.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      log_line(std::string("audio: could not open the sound device (") + SDL_GetError() + "); playing nothing");
      // Undoes the steps above and clears the flag, so the destructor does not shut the subsystem
      // down a second time.
      mix_.Quit();
      if (inited_sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
      inited_sdl_audio_ = false;
      return;
    }
    open_ = true;
    // The mixer starts with fewer channels than this class offers. The reservation and volumes set
    // before the device opened are applied here too.
    mix_.AllocateChannels(NUM_CHANNELS);
    mix_.ReserveChannels(reserved_);
    for (int k = 1; k <= NUM_CHANNELS; ++k) mix_.Volume(k - 1, mixer_volume(volumes_[k]));
  }

  // MIX_MAX_VOLUME is 128, so 0.5 gives 64 and 0.3 gives 38.4, rounded to 38.
  static int mixer_volume(double v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

  bool valid_channel(int channel, const char* what) const {
    if (channel >= 1 && channel <= NUM_CHANNELS) return true;
    log_line(std::string("audio: cannot ") + what + " channel " + std::to_string(channel));
    return false;
  }

  std::string full_path(const std::string& path) const {
    // Absolute paths are used as they are; "snd/a.ogg" under "/opt/app" becomes
    // "/opt/app/snd/a.ogg".
    if (path.empty() || path[0] == '/' || program_dir_.empty()) return path;
    return program_dir_ + "/" + path;
  }

  Mix_Chunk* load_chunk(const std::string& path) {
    auto it = chunks_.find(path);
    // May return the null stored by a failed load, so a bad file is neither read nor logged again.
    if (it != chunks_.end()) return it->second;
    const std::string file = full_path(path);
    Mix_Chunk* chunk = nullptr;
    if (access(file.c_str(), R_OK) != 0) {
      log_line("audio: could not load " + path + ": " + std::strerror(errno));
    } else {
      // We close the stream ourselves: the mixer leaks it on some decoding failures.
      if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
        // The 0 tells the mixer not to close the stream, which leaves that to the SDL_RWclose
        // below on success and failure alike.
        chunk = mix_.LoadWAV_RW(rw, 0);
        if (!chunk) log_line("audio: could not load " + path + ": " + SDL_GetError());
        SDL_RWclose(rw);
      } else {
        log_line("audio: could not load " + path + ": " + SDL_GetError());
      }
    }
    chunks_[path] = chunk;
    return chunk;
  }

  int oldest_unreserved() const {
    int best = 0;
    // With stamps 7, 5 and 9 on channels 3, 4 and 5 this picks 4. Equal stamps keep the lower
    // channel, and the result is 0 when all are reserved.
    for (int k = reserved_ + 1; k <= NUM_CHANNELS; ++k)
      if (best == 0 || started_[k] < started_[best]) best = k;
    return best;
  }
};

}  // namespace

std::shared_ptr<Audio> make_sdl_audio(const std::string& program_dir, bool open_at_first_sound, bool hold_music) {
  return std::make_shared<SdlAudio>(program_dir, open_at_first_sound, hold_music);
}

}  // namespace eng
