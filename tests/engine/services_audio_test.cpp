/*
 * Plays a generated WAV through the SDL audio service and checks which channel it gets, how
 * volumes are kept and what the log says. The channel tests use endless loops, which keep a
 * channel busy as long as needed. Other tests name a driver that cannot open: its log line shows
 * the moment the service tries the device, be it at creation, at the first sound or at the first
 * frame. They change a process-wide environment variable and put it back at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/services_desktop.h"
#include "engine/services_test.h"

namespace fs = std::filesystem;

namespace {

// A mono 16-bit WAV of silence.
void write_wav(const fs::path& p, int samples) {
  auto u32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream f(p, std::ios::binary);
  // Two bytes a sample: the 44100 samples used here make 88200 bytes, one second of sound.
  uint32_t data = static_cast<uint32_t>(samples) * 2;
  f.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file; the header is 44 long, hence 36 plus
  // the data.
  u32(f, 36 + data);
  f.write("WAVEfmt ", 8);
  // A format block of 16 bytes follows: PCM, one channel, the sample rate, bytes per second (44100
  // * 2), bytes per sample and bits per sample.
  u32(f, 16);
  u16(f, 1);
  u16(f, 1);
  u32(f, 44100);
  u32(f, 88200);
  u16(f, 2);
  u16(f, 16);
  f.write("data", 4);
  u32(f, data);
  std::string zeros(data, '\0');
  f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

class AudioTest : public ::testing::Test {
 protected:
  // The process id keeps test programs running at the same time out of each other's folders.
  fs::path dir = fs::temp_directory_path() / ("sg_audio_" + std::to_string(::getpid()));
  void SetUp() override {
    // A driver chosen by the environment wins. Either way the variable is set from here on; the
    // tests that save it in a std::string need that, as getenv() would otherwise give null.
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::create_directories(dir / "sound");
    write_wav(dir / "sound" / "tap.wav", 44100);
    // Empties the log, so that a test starts without lines left by the one before.
    eng::take_log_capture();
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(AudioTest, AutomaticChannelsSkipTheReservedOnesAndReuseTheOldest) {
  auto a = eng::make_sdl_audio(dir.string());
  a->reserve_channels(8);
  EXPECT_EQ(a->find_free_channel(), 9);
  // Looping sounds keep their channels busy.
  EXPECT_EQ(a->play("sound/tap.wav", 0, -1), 9);
  EXPECT_EQ(a->play("sound/tap.wav", 0, -1), 10);
  EXPECT_EQ(a->play("sound/tap.wav", 2, -1), 2);  // a reserved channel when asked by number
  EXPECT_EQ(a->find_free_channel(), 11);
  // Channel 0 asks for an automatic one; this fills the rest up to 32, the last channel.
  for (int k = 11; k <= 32; ++k) EXPECT_EQ(a->play("sound/tap.wav", 0, -1), k);
  EXPECT_EQ(a->find_free_channel(), 0);
  // All busy: the oldest unreserved one is taken over.
  EXPECT_EQ(a->play("sound/tap.wav", 0, -1), 9);
  // 9 has just been restarted and is now the newest, so 10 is the oldest left.
  EXPECT_EQ(a->play("sound/tap.wav", 0, -1), 10);
  a->stop(20);
  EXPECT_EQ(a->find_free_channel(), 20);
}

TEST_F(AudioTest, VolumesAreKeptPerChannelAndClamped) {
  auto a = eng::make_sdl_audio(dir.string());
  struct Case {
    int channel;
    double set, expect;
  };
  const Case cases[] = {{1, 0.5, 0.5}, {2, 1.5, 1.0}, {3, -0.2, 0.0}, {32, 0.06, 0.06}};
  for (const auto& c : cases) {
    a->set_volume(c.channel, c.set);
    EXPECT_DOUBLE_EQ(a->volume(c.channel), c.expect) << c.channel;
  }
  a->set_volume(4, std::nan(""));
  EXPECT_DOUBLE_EQ(a->volume(4), 1.0);
  a->set_volume(0, 0.5);
  a->set_volume(33, 0.5);
  // 0 and 33 lie just outside the channels 1 to 32: setting them has no effect and they read as 0.
  EXPECT_DOUBLE_EQ(a->volume(0), 0);
  EXPECT_DOUBLE_EQ(a->volume(33), 0);
}

TEST_F(AudioTest, BadSoundsAndChannelsPlayNothing) {
  auto a = eng::make_sdl_audio(dir.string());
  eng::take_log_capture();
  EXPECT_EQ(a->play("sound/missing.wav"), 0);
  EXPECT_NE(eng::take_log_capture().find("sound/missing.wav"), std::string::npos);
  EXPECT_EQ(a->play("sound/missing.wav"), 0);
  EXPECT_EQ(eng::take_log_capture(), "");  // logged once per file
  std::ofstream(dir / "sound" / "junk.wav") << "not a sound";
  EXPECT_EQ(a->play("sound/junk.wav"), 0);
  // A good sound on a channel out of range is turned down too, with 0 for nothing played.
  EXPECT_EQ(a->play("sound/tap.wav", 33), 0);
  EXPECT_EQ(a->play("sound/tap.wav", -1), 0);
  a->play_music("music/missing.mp3", 1);  // logged, nothing else
  a->stop(1);
}

TEST_F(AudioTest, NoSoundDeviceIsNotAFailure) {
  std::string old = std::getenv("SDL_AUDIODRIVER");
  setenv("SDL_AUDIODRIVER", "serenigma-no-such-driver", 1);
  eng::take_log_capture();
  {
    // The enclosing block ends the service before the driver variable is put back.
    auto a = eng::make_sdl_audio(dir.string());
    EXPECT_NE(eng::take_log_capture().find("audio: "), std::string::npos);
    a->reserve_channels(8);
    a->set_volume(1, 0.3);
    // Volumes are held by the service itself, so they work with no device behind them.
    EXPECT_DOUBLE_EQ(a->volume(1), 0.3);
    EXPECT_EQ(a->play("sound/tap.wav"), 0);
    a->play_music("sound/tap.wav", 1);
    a->stop(9);
  }
  setenv("SDL_AUDIODRIVER", old.c_str(), 1);
}

// The desktop app's audio: the device opens at the first sound, with what was set before.
TEST_F(AudioTest, ADeferredDeviceOpensAtTheFirstSoundWithTheChannelsSetBefore) {
  auto a = eng::make_sdl_audio(dir.string(), true);
  a->reserve_channels(8);
  a->set_volume(9, 0.25);
  // The reserved channels count even before the device is open.
  EXPECT_EQ(a->find_free_channel(), 9);
  EXPECT_EQ(a->play("sound/tap.wav", 0, -1), 9);
  EXPECT_EQ(a->find_free_channel(), 10);  // the looping sound keeps 9 busy
  EXPECT_EQ(a->play("sound/tap.wav", 0, -1), 10);
  EXPECT_DOUBLE_EQ(a->volume(9), 0.25);
  EXPECT_EQ(eng::take_log_capture(), "");
  // One that never plays goes quietly, its library possibly still on the way.
  auto b = eng::make_sdl_audio(dir.string(), true);
}

TEST_F(AudioTest, WithoutADeviceADeferredOpenSaysSoAtTheFirstSound) {
  std::string old = std::getenv("SDL_AUDIODRIVER");
  setenv("SDL_AUDIODRIVER", "serenigma-no-such-driver", 1);
  eng::take_log_capture();
  {
    auto a = eng::make_sdl_audio(dir.string(), true);
    a->set_volume(1, 0.3);
    // Silence shows that the device has not been tried yet, as this one cannot open without a log
    // line.
    EXPECT_EQ(eng::take_log_capture(), "");
    a->play_music("sound/tap.wav", 1);
    EXPECT_NE(eng::take_log_capture().find("audio: "), std::string::npos);
    EXPECT_EQ(a->play("sound/tap.wav"), 0);
    EXPECT_DOUBLE_EQ(a->volume(1), 0.3);
  }
  setenv("SDL_AUDIODRIVER", old.c_str(), 1);
}

// The desktop app's music waits for the first frame: nothing opens the device before it (here
// a device that cannot open, which says so when tried); music stopped meanwhile never starts.
TEST_F(AudioTest, HeldMusicStartsWhenTheFirstFrameIsShown) {
  std::string old = std::getenv("SDL_AUDIODRIVER");
  setenv("SDL_AUDIODRIVER", "serenigma-no-such-driver", 1);
  for (bool stopped : {false, true}) {
    eng::take_log_capture();
    auto a = eng::make_sdl_audio(dir.string(), true, true);
    a->play_music("sound/tap.wav", 1);
    if (stopped) a->stop(1);
    EXPECT_EQ(eng::take_log_capture(), "") << stopped;
    a->first_frame_shown();
    const std::string log = eng::take_log_capture();
    if (stopped) {
      // stop() dropped the held music, so the first frame has nothing to start and the device
      // stays untouched.
      EXPECT_EQ(log, "");
    } else {
      EXPECT_NE(log.find("audio: "), std::string::npos) << log;
    }
    a->first_frame_shown();  // once only
    EXPECT_EQ(eng::take_log_capture(), "") << stopped;
  }
  setenv("SDL_AUDIODRIVER", old.c_str(), 1);
}

TEST(FakeAudio, RecordsPlaysOnTheFirstUnreservedChannel) {
  eng::testing::FakeAudio a;
  a.reserve_channels(8);
  // An automatic play lands right after the 8 reserved channels, as in the real service when
  // nothing is playing; a channel given by number is taken as it is.
  EXPECT_EQ(a.play("sound/tap.wav"), 9);
  EXPECT_EQ(a.play("sound/tap.wav", 3), 3);
  ASSERT_EQ(a.plays.size(), 2u);
  EXPECT_EQ(a.plays[1].channel, 3);
  a.play_music("music/Spa-Day_5m_q6.mp3", 1);
  EXPECT_EQ(a.music_path, "music/Spa-Day_5m_q6.mp3");
}

}  // namespace
