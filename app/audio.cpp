/*
 * Turns the two user settings, 0 to 100, into a volume from 0 to 1 per channel. apply_volumes
 * reads them with defaults and runs channel_volume for each channel.
 */
#include "app/audio.h"

#include <algorithm>

#include "app/state_files.h"
#include "engine/services.h"

namespace sg {

double channel_volume(int channel, double sound_volume, double music_volume) {
  static constexpr double QUIET[6] = {QUIET1, QUIET2, QUIET3, QUIET4, QUIET5, QUIET6};
  double sound = std::clamp(sound_volume, 0.0, 100.0) / 100;
  double music = std::clamp(music_volume, 0.0, 100.0) / 100;
  if (channel == MUSIC_CHANNEL) return music;
  // The quiet channels scale the sound setting: channel 5 at sound 50 gives 0.4 * 0.5 = 0.2.
  if (channel >= QUIET1_CHANNEL && channel <= QUIET6_CHANNEL) return QUIET[channel - QUIET1_CHANNEL] * sound;
  return sound;
}

void apply_volumes(eng::Audio& audio, const nlohmann::json& general) {
  auto read = [&](const char* key, double def) {
    // The object test comes first, so settings of another JSON type yield the defaults.
    if (!general.is_object() || !general.contains(key)) return def;
    auto n = number_of(general[key]);
    return n ? *n : def;
  };
  double sound = read("sound_volume", DEFAULT_SOUND_VOLUME);
  double music = read("music_volume", DEFAULT_MUSIC_VOLUME);
  for (int ch = 1; ch <= NUM_AUDIO_CHANNELS; ++ch) audio.set_volume(ch, channel_volume(ch, sound, music));
}

}  // namespace sg
