#pragma once
// Picture files made at test time: a file of a few dozen bytes can claim any size.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace sgtest {

inline void write_bytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void put_u32(std::vector<unsigned char>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// A well-formed PNG of a few dozen bytes whose header claims w x h pixels (its image data is
// an empty stream: a decoder would set the whole picture up before finding that out).
inline std::vector<unsigned char> png_claiming(uint32_t w, uint32_t h) {
  auto crc = [](const unsigned char* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
      c ^= p[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const char* type, std::vector<unsigned char> data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put_u32(out, crc(body.data(), body.size()));
  };
  std::vector<unsigned char> ihdr;
  put_u32(ihdr, w);
  put_u32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
  chunk("IHDR", ihdr);
  chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  chunk("IEND", {});
  return out;
}

// A JPEG header whose frame claims w x h pixels (w and h below 65536).
inline std::vector<unsigned char> jpeg_claiming(uint32_t w, uint32_t h) {
  std::vector<unsigned char> out = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
  out.insert(out.end(), {0xFF, 0xC0, 0x00, 0x11, 8, static_cast<unsigned char>(h >> 8), static_cast<unsigned char>(h),
                         static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w), 3, 1, 0x22, 0, 2, 0x11, 1, 3,
                         0x11, 1});
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

}  // namespace sgtest
