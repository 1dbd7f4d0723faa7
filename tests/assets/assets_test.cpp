// Every asset the code loads exists in the build folder at all its scales, and every image
// the art program wrote decodes with its scaled files at exactly two and four times its size.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assets/asset_paths.h"

namespace fs = std::filesystem;
using asset_test::asset_paths;
using asset_test::string_literals;
using asset_test::with_suffix;

namespace {

// The build has to define both macros as string literals, one for the folder with the finished
// assets and one for the source tree.
const fs::path RUNTIME = SERENIGMA_RUNTIME_DIR;
const fs::path SOURCE = SERENIGMA_SOURCE_DIR;

// Binary mode keeps line-end bytes as they are, which the PNG signature depends on. A file that
// can't be opened gives an empty string, which the header checks below then reject by length.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size& o) const { return w == o.w && h == o.h; }
};

// Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 as a plain int
// would reach the sign bit. Bytes 00 00 01 68 give 256 + 104 = 360. The caller must make sure that
// four bytes are there.
uint32_t be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Width and height from a PNG's IHDR chunk.
std::optional<Size> png_size(const std::string& data) {
  static const unsigned char SIG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 33 bytes cover the 8-byte signature and a whole IHDR chunk: 4 of length, 4 of type, 13 of data
  // and 4 of checksum. The length test comes first so that the reads at 12, 16 and 20 stay inside
  // the data.
  if (data.size() < 33 || data.compare(0, 8, std::string(reinterpret_cast<const char*>(SIG), 8)) != 0) return {};
  if (data.compare(12, 4, "IHDR") != 0) return {};
  auto* p = reinterpret_cast<const unsigned char*>(data.data());
  return Size{static_cast<int>(be32(p + 16)), static_cast<int>(be32(p + 20))};
}

// Width and height from a baseline or progressive JPEG's frame header.
std::optional<Size> jpg_size(const std::string& data) {
  auto* p = reinterpret_cast<const unsigned char*>(data.data());
  size_t n = data.size();
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return {};
  size_t i = 2;
  // Walks the segments that follow the start marker until a frame header turns up. The bound keeps
  // the furthest read, at i + 8, inside the data.
  while (i + 9 < n) {
    if (p[i] != 0xFF) return {};
    unsigned char m = p[i + 1];
    size_t len = (size_t(p[i + 2]) << 8) | p[i + 3];
    // In a frame header the height comes before the width, at offsets 5 and 7, after the marker,
    // the length and one byte of sample precision.
    if (m == 0xC0 || m == 0xC1 || m == 0xC2) return Size{(p[i + 7] << 8) | p[i + 8], (p[i + 5] << 8) | p[i + 6]};
    // The stored length counts its own two bytes but not the marker. A segment at offset 2 with
    // length 16 therefore leads to the next one at 2 + 2 + 16 = 20. Even a length of 0 moves i
    // forward, so the loop ends.
    i += 2 + len;
  }
  return {};
}

// The dot is part of the search, so the suffix counts only directly before an extension.
bool is_scaled_name(const std::string& name) {
  return name.find("@2x.") != std::string::npos || name.find("@4x.") != std::string::npos;
}


}  // namespace

// ---- the source scanner ---------------------------------------------------------------

TEST(AssetScanner, FindsWholeAssetLiteralsOnly) {
  struct Case {
    const char* src;
    std::vector<std::string> want;
  };
  // Most sources are raw strings so that their quotes need no escapes. The sample that itself
  // holds a raw string can't be one, because its closing parenthesis and quote would end the outer
  // literal early. The '"' sample guards against a quoted character opening a string and shifting
  // each literal after it.
  const Case cases[] = {
      {R"(img("graphics/home_button.40.png", 40, 40);)", {"graphics/home_button.40.png"}},
      {R"(play("sound/chime3.mp3"); music("music/track.mp3");)", {"sound/chime3.mp3", "music/track.mp3"}},
      {R"(auto p = "graphics/pebble/pebble_emboss_" + code + ".png";)", {}},
      {R"(auto p = std::string("graphics/cube/cube.") + n + ".png";)", {}},
      {R"(auto dir = "graphics/shade/";)", {}},
      {R"(auto s = "graphics/crane.sprite";)", {}},
      {R"(// img("graphics/in_a_comment.png")
          /* "graphics/in_a_block.png" */ x("graphics/real.png");)",
       {"graphics/real.png"}},
      {R"(log("see \"graphics/quoted.png\" here"); y("graphics/after_escape.jpg");)", {"graphics/after_escape.jpg"}},
      {R"(char q = '"'; z("graphics/after_char.png");)", {"graphics/after_char.png"}},
      {"r(R\"(graphics/raw.png)\"); w(\"graphics/w.png\");", {"graphics/w.png"}},
      {R"(v("data/graphics/x.png"); u("graphics/.png");)", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(asset_paths(c.src), c.want) << c.src;
}

TEST(AssetScanner, ScaledNamesInsertTheSuffixBeforeTheExtension) {
  // Names may hold several dots, and the suffix goes before the last one, so the 40 in "a.40.png"
  // stays in the stem.
  EXPECT_EQ(with_suffix("graphics/a.40.png", "@2x"), "graphics/a.40@2x.png");
  EXPECT_EQ(with_suffix("graphics/crane.sprite.71.png", "@4x"), "graphics/crane.sprite.71@4x.png");
  EXPECT_EQ(with_suffix("graphics/wood_floor.jpg", "@2x"), "graphics/wood_floor@2x.jpg");
}

// ---- every loaded asset exists --------------------------------------------------------

TEST(Assets, EveryPathTheCodeNamesExistsAtEveryScale) {
  std::map<std::string, std::string> wanted;  // path -> first source file naming it
  for (const char* folder : {"app", "menus", "games"}) {
    fs::path dir = SOURCE / folder;
    // A folder that doesn't exist is passed over, since the directory iterator would throw on it.
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".cc")) continue;
      for (const std::string& p : asset_paths(read_file(entry.path())))
        wanted.emplace(p, fs::relative(entry.path(), SOURCE).string());
    }
  }
  // Missing files are gathered and reported together with the source file that names them, so one
  // run shows the full list.
  std::vector<std::string> missing;
  for (const auto& [path, from] : wanted) {
    std::vector<std::string> files = {path};
    std::string ext = fs::path(path).extension().string();
    // Only .png and .jpg files under graphics/ need three files: "graphics/wood_floor.jpg" also
    // asks for its @2x and @4x forms, while "sound/chime3.mp3" asks for itself alone.
    if (path.rfind("graphics/", 0) == 0 && (ext == ".png" || ext == ".jpg")) {
      files.push_back(with_suffix(path, "@2x"));
      files.push_back(with_suffix(path, "@4x"));
    }
    for (const std::string& f : files)
      if (!fs::is_regular_file(RUNTIME / f)) missing.push_back(f + "  (named in " + from + ")");
  }
  std::string list;
  for (const auto& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << missing.size() << " asset files are missing from " << RUNTIME << ":" << list;
}

// ---- every image decodes at consistent scales -----------------------------------------

TEST(Assets, EveryImageDecodesAndItsScaledFilesAreTwoAndFourTimesItsSize) {
  fs::path graphics = RUNTIME / "graphics";
  // This has to stop the test, because the iterator further down would throw without the folder.
  ASSERT_TRUE(fs::is_directory(graphics)) << "the art program wrote no graphics/ folder in " << RUNTIME;
  // The framework's own files must be among them, or the art program did not run.
  for (const char* p : {"graphics/home_button.40.png", "graphics/paper_bg.360.jpg", "graphics/slider_puck.28.png"})
    EXPECT_TRUE(fs::is_regular_file(RUNTIME / p)) << p;

  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  std::map<std::string, Size> sizes;  // relative path -> pixel size
  std::vector<std::string> bad;
  for (const auto& entry : fs::recursive_directory_iterator(graphics)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    if (ext != ".png" && ext != ".jpg") continue;
    // The generic form uses forward slashes on every platform, so the keys match the names built
    // with with_suffix().
    std::string rel = fs::relative(entry.path(), RUNTIME).generic_string();
    std::string data = read_file(entry.path());
    std::optional<Size> header = ext == ".png" ? png_size(data) : jpg_size(data);
    // A width or height of 2^31 or more turns negative in the cast to int and is caught here as
    // well. A rejected file never enters sizes, so its scaled files are later reported as having
    // no plain file.
    if (!header || header->w <= 0 || header->h <= 0) {
      bad.push_back(rel + ": no valid image header");
      continue;
    }
    SDL_Surface* s = IMG_Load(entry.path().c_str());
    if (!s) {
      bad.push_back(rel + ": does not decode (" + IMG_GetError() + ")");
      continue;
    }
    // The header was parsed by this file's own code and the surface by SDL_image, so a difference
    // means that one of them read the file differently. The surface belongs to this loop and is
    // freed in each round after the comparison.
    if (s->w != header->w || s->h != header->h) bad.push_back(rel + ": header size differs from decoded size");
    SDL_FreeSurface(s);
    sizes[rel] = *header;
  }
  size_t checked = 0;
  for (const auto& [rel, size] : sizes) {
    if (is_scaled_name(rel)) {
      // Every scaled file has its plain file.
      std::string plain = rel;
      plain.erase(plain.find('@'), 3);
      if (!sizes.count(plain)) bad.push_back(rel + ": no plain file " + plain);
      continue;
    }
    for (int k : {2, 4}) {
      std::string scaled = with_suffix(rel, "@" + std::to_string(k) + "x");
      auto it = sizes.find(scaled);
      if (it == sizes.end()) continue;  // a plain-only file (the existence test covers what is loaded)
      ++checked;
      // The sizes must match exactly, with no rounding allowed: a 40x40 image needs 80x80 and
      // 160x160.
      if (!(it->second == Size{size.w * k, size.h * k}))
        bad.push_back(scaled + ": " + std::to_string(it->second.w) + "x" + std::to_string(it->second.h) +
                      ", expected " + std::to_string(size.w * k) + "x" + std::to_string(size.h * k));
    }
  }
  // Without this the test would pass on a folder that holds no scaled files at all.
  EXPECT_GT(checked, 0u);
  std::string list;
  for (const auto& b : bad) list += "\n  " + b;
  EXPECT_TRUE(bad.empty()) << bad.size() << " image problems:" << list;
}

TEST(Assets, EverySoundIsAnMp3Stream) {
  std::vector<std::string> bad;
  for (const char* folder : {"sound", "music"}) {
    fs::path dir = RUNTIME / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".mp3") continue;
      std::string data = read_file(entry.path());
      auto* p = reinterpret_cast<const unsigned char*>(data.data());
      bool id3 = data.size() > 10 && data.compare(0, 3, "ID3") == 0;
      // An MPEG audio frame starts with eleven set bits: a full 0xFF, then the top three bits of
      // the next byte. FF FB passes because FB & E0 is E0. Files that open with an ID3 tag are
      // accepted by that tag instead.
      bool sync = data.size() > 4 && p[0] == 0xFF && (p[1] & 0xE0) == 0xE0;
      if (data.size() < 200 || !(id3 || sync)) bad.push_back(fs::relative(entry.path(), RUNTIME).string());
    }
  }
  std::string list;
  for (const auto& b : bad) list += "\n  " + b;
  EXPECT_TRUE(bad.empty()) << "not MP3 streams:" << list;
}
