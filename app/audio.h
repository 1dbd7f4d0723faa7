#pragma once
// Audio channels and the volume rule. Channels 1 to 8 are reserved: automatic channel
// choice uses only 9 and up.
#include <array>

#include <nlohmann/json.hpp>

namespace eng { class Audio; }

namespace sg {

constexpr int MUSIC_CHANNEL = 1;
constexpr int SFX_CHANNEL = 2;
constexpr int QUIET1_CHANNEL = 3;
constexpr int QUIET2_CHANNEL = 4;
constexpr int QUIET3_CHANNEL = 5;
constexpr int QUIET4_CHANNEL = 6;
constexpr int QUIET5_CHANNEL = 7;
constexpr int QUIET6_CHANNEL = 8;
constexpr int UNRESERVED_CHANNEL = 9;
constexpr int NUM_AUDIO_CHANNELS = 32;

constexpr double QUIET1 = 0.8;
constexpr double QUIET2 = 0.6;
constexpr double QUIET3 = 0.4;
constexpr double QUIET4 = 0.25;
constexpr double QUIET5 = 0.12;
constexpr double QUIET6 = 0.06;

inline constexpr const char* MUSIC_PATH = "music/Spa-Day_5m_q6.mp3";

// Volume (0..1) of a channel (1..32) for the two settings (0..100).
double channel_volume(int channel, double sound_volume, double music_volume);
// Sets all 32 channel volumes from the general settings (sound_volume, music_volume read
// as numbers; a numeric text counts; missing or bad values read as 80 and 50).
void apply_volumes(eng::Audio& audio, const nlohmann::json& general);

}  // namespace sg
