// Sound through SDL_mixer: our channel k (1-based) is mixer channel k - 1; the music stream
// stands for the music channel (1 unless play_music says otherwise) and takes its volume.
#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/log.h"
#include "engine/services_desktop.h"

namespace eng {
namespace {

class SdlAudio : public Audio {
 public:
  explicit SdlAudio(std::string program_dir) : program_dir_(std::move(program_dir)) {
    for (auto& v : volumes_) v = 1;
    open_device();
  }

  ~SdlAudio() override {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
    if (inited_sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void reserve_channels(int n) override {
    if (n < 0 || n > NUM_CHANNELS) {
      log_line("audio: cannot reserve " + std::to_string(n) + " channels");
      n = n < 0 ? 0 : NUM_CHANNELS;
    }
    reserved_ = n;
    if (open_) Mix_ReserveChannels(n);
  }

  void set_volume(int channel, double volume) override {
    if (!valid_channel(channel, "set the volume of")) return;
    if (!std::isfinite(volume)) {
      log_line("audio: volume for channel " + std::to_string(channel) + " is not a number; ignored");
      return;
    }
    volume = std::clamp(volume, 0.0, 1.0);
    volumes_[channel] = volume;
    if (!open_) return;
    Mix_Volume(channel - 1, mixer_volume(volume));
    if (channel == music_channel_) Mix_VolumeMusic(mixer_volume(volume));
  }

  double volume(int channel) const override {
    return (channel >= 1 && channel <= NUM_CHANNELS) ? volumes_[channel] : 0;
  }

  int play(const std::string& path, int channel, int loops) override {
    if (channel != 0 && !valid_channel(channel, "play on")) return 0;
    if (!open_) return 0;
    Mix_Chunk* chunk = load_chunk(path);
    if (!chunk) return 0;
    if (channel == 0) {
      channel = find_free_channel();
      if (channel == 0) channel = oldest_unreserved();
      if (channel == 0) return 0;
    }
    if (Mix_PlayChannel(channel - 1, chunk, loops) < 0) {
      log_line("audio: could not play " + path + ": " + Mix_GetError());
      return 0;
    }
    started_[channel] = ++play_counter_;
    return channel;
  }

  void stop(int channel) override {
    if (!valid_channel(channel, "stop")) return;
    if (!open_) return;
    Mix_HaltChannel(channel - 1);
    if (channel == music_channel_) Mix_HaltMusic();
  }

  void play_music(const std::string& path, int channel, int loops) override {
    if (!valid_channel(channel, "play music on")) return;
    music_channel_ = channel;
    if (!open_) return;
    if (!music_ || music_path_ != path) {
      if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
      }
      music_path_ = path;
      music_ = Mix_LoadMUS(full_path(path).c_str());
      if (!music_) {
        log_line("audio: could not load the music " + path + ": " + Mix_GetError());
        return;
      }
    }
    Mix_VolumeMusic(mixer_volume(volumes_[channel]));
    if (Mix_PlayMusic(music_, loops < 0 ? -1 : loops) < 0)
      log_line("audio: could not play the music " + path + ": " + Mix_GetError());
  }

  int find_free_channel() const override {
    for (int k = reserved_ + 1; k <= NUM_CHANNELS; ++k)
      if (!open_ || !Mix_Playing(k - 1)) return k;
    return 0;
  }

  // The desktop mixer always shares the sound device with other programs.
  void set_mix_with_others(bool) override {}

 private:
  std::string program_dir_;
  bool open_ = false;
  bool inited_sdl_audio_ = false;
  int reserved_ = 0;
  int music_channel_ = 1;
  double volumes_[NUM_CHANNELS + 1];
  unsigned long long started_[NUM_CHANNELS + 1] = {};
  unsigned long long play_counter_ = 0;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: failed to load (logged once)
  Mix_Music* music_ = nullptr;
  std::string music_path_;

  void open_device() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_line(std::string("audio: no sound device (") + SDL_GetError() + "); playing nothing");
        return;
      }
      inited_sdl_audio_ = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      log_line(std::string("audio: could not open the sound device (") + Mix_GetError() + "); playing nothing");
      Mix_Quit();
      if (inited_sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
      inited_sdl_audio_ = false;
      return;
    }
    open_ = true;
    Mix_AllocateChannels(NUM_CHANNELS);
    Mix_ReserveChannels(reserved_);
    for (int k = 1; k <= NUM_CHANNELS; ++k) Mix_Volume(k - 1, mixer_volume(volumes_[k]));
  }

  static int mixer_volume(double v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

  bool valid_channel(int channel, const char* what) const {
    if (channel >= 1 && channel <= NUM_CHANNELS) return true;
    log_line(std::string("audio: cannot ") + what + " channel " + std::to_string(channel));
    return false;
  }

  std::string full_path(const std::string& path) const {
    if (path.empty() || path[0] == '/' || program_dir_.empty()) return path;
    return program_dir_ + "/" + path;
  }

  Mix_Chunk* load_chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    const std::string file = full_path(path);
    Mix_Chunk* chunk = nullptr;
    if (access(file.c_str(), R_OK) != 0) {
      log_line("audio: could not load " + path + ": " + std::strerror(errno));
    } else {
      // We close the stream ourselves: the mixer leaks it on some decoding failures.
      if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
        chunk = Mix_LoadWAV_RW(rw, 0);
        if (!chunk) log_line("audio: could not load " + path + ": " + Mix_GetError());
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
    for (int k = reserved_ + 1; k <= NUM_CHANNELS; ++k)
      if (best == 0 || started_[k] < started_[best]) best = k;
    return best;
  }
};

}  // namespace

std::shared_ptr<Audio> make_sdl_audio(const std::string& program_dir) { return std::make_shared<SdlAudio>(program_dir); }

}  // namespace eng
