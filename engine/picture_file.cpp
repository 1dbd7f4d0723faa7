/*
 * Finds the format and pixel size in a PNG or JPEG header, and decodes the file only when neither
 * side exceeds a bound that grows with the pixel ratio. Both reading functions open the file and
 * parse its header through the same helpers. Decoding then rewinds that same stream and passes it
 * to SDL_image with the format found; the caller must free the surface it gets.
 */
#include "engine/picture_file.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

namespace eng::detail {

namespace {

struct RwCloser {
  void operator()(SDL_RWops* f) const { SDL_RWclose(f); }
};
using Rw = std::unique_ptr<SDL_RWops, RwCloser>;

uint32_t big_endian(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

bool read_bytes(SDL_RWops* f, unsigned char* to, size_t n) { return SDL_RWread(f, to, 1, n) == n; }

// A JPEG's size is in its first frame header; the segments before it are skipped by their
// lengths. Gives false at the scan, the end of the file or anything that is not a segment.
bool jpeg_size(SDL_RWops* f, uint32_t& w, uint32_t& h) {
  // Bounds the work on a file made of endless tiny segments.
  constexpr int MOST_SEGMENTS = 4096;
  for (int seg = 0; seg < MOST_SEGMENTS; ++seg) {
    unsigned char m = 0;
    if (!read_bytes(f, &m, 1) || m != 0xFF) return false;
    // Extra 0xFF fill bytes may stand before a marker code; the first other byte is the code.
    while (m == 0xFF)
      if (!read_bytes(f, &m, 1)) return false;
    if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length follows
    if (m == 0xD9 || m == 0xDA) return false;                           // end or scan before a frame
    unsigned char len[2];
    if (!read_bytes(f, len, 2)) return false;
    const uint32_t n = big_endian(len, 2);
    if (n < 2) return false;
    // C4, C8 and CC lie in the frame range but are not frame headers: Huffman tables, a reserved
    // code and arithmetic coding conditioning.
    const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (frame) {
      unsigned char sof[5];
      // The five bytes are precision, height, then width. With the two length bytes they make the
      // minimum of 7.
      if (n < 7 || !read_bytes(f, sof, 5)) return false;
      h = big_endian(sof + 1, 2);
      w = big_endian(sof + 3, 2);
      return true;
    }
    // The length counts its own two bytes, already read: a segment of length 16 has 14 left to
    // skip.
    if (SDL_RWseek(f, static_cast<Sint64>(n) - 2, RW_SEEK_CUR) < 0) return false;
  }
  return false;
}

std::optional<PictureHeader> header_of(SDL_RWops* f) {
  unsigned char head[24];
  const size_t got = SDL_RWread(f, head, 1, sizeof head);
  static const unsigned char png_sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // IHDR must be the first chunk, so its type sits at byte 12, after the signature and chunk
  // length, with width at 16 and height at 20.
  if (got == sizeof head && std::memcmp(head, png_sig, 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0)
    return PictureHeader{PictureFormat::Png, big_endian(head + 16, 4), big_endian(head + 20, 4)};
  if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
    PictureHeader p{PictureFormat::Jpeg, 0, 0};
    // Up to 24 bytes were consumed above, so the scan restarts just after the two-byte start
    // marker.
    if (SDL_RWseek(f, 2, RW_SEEK_SET) == 2 && jpeg_size(f, p.w, p.h)) return p;
  }
  return std::nullopt;
}

// Only a regular file is opened: a pipe in a picture's place would block the opening.
Rw open_picture(const std::string& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  return Rw(SDL_RWFromFile(file.c_str(), "rb"));
}

}  // namespace

std::optional<PictureHeader> read_picture_header(const std::string& file) {
  Rw f = open_picture(file);
  if (!f) return std::nullopt;
  return header_of(f.get());
}

uint32_t picture_side_bound(double ratio) {
  constexpr double SIDE_PER_RATIO = 8192.0 / 4;
  // A ratio of 2 gives 2048 * 2 = 4096; ratios below 1 count as 1 and give 2048.
  return static_cast<uint32_t>(std::lround(SIDE_PER_RATIO * std::max(1.0, ratio)));
}

SDL_Surface* decode_picture_file(const std::string& file, double ratio, std::string& why) {
  why.clear();
  std::error_code ec;
  const auto st = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(st)) return nullptr;
  if (!std::filesystem::is_regular_file(st)) {
    why = file + " is not a regular file";
    return nullptr;
  }
  Rw f = open_picture(file);
  if (!f) {
    why = file + " cannot be opened";
    return nullptr;
  }
  const std::optional<PictureHeader> head = header_of(f.get());
  if (!head) {
    why = file + " is not a PNG or JPEG picture";
    return nullptr;
  }
  const uint32_t side = picture_side_bound(ratio);
  if (head->w > side || head->h > side) {
    why = file + " claims " + std::to_string(head->w) + " x " + std::to_string(head->h) + " pixels, more than " +
          std::to_string(side) + " a side";
    return nullptr;
  }
  // Reading the header moved the stream, and the decoder must start at the first byte.
  if (SDL_RWseek(f.get(), 0, RW_SEEK_SET) != 0) {
    why = file + " cannot be read";
    return nullptr;
  }
  // The 0 tells SDL_image not to close the stream; its owner does that on return, and a 1 would
  // close it twice.
  SDL_Surface* s = IMG_LoadTyped_RW(f.get(), 0, head->format == PictureFormat::Png ? "PNG" : "JPG");
  if (!s) why = file + " cannot be decoded (" + std::string(SDL_GetError()) + ")";
  return s;
}

}  // namespace eng::detail
