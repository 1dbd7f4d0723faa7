#pragma once
// Reading a picture file safely: its header is read first, and a picture that claims more
// pixels than the art could ever need is refused before any of it is decoded.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

namespace eng::detail {

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
  PictureFormat format = PictureFormat::Png;
  uint32_t w = 0, h = 0;  // pixels
};

// The format and pixel size a PNG or JPEG file's header gives; nothing when the file cannot
// be read or is neither.
std::optional<PictureHeader> read_picture_header(const std::string& file);

// The longest side, in pixels, that a file drawn at `ratio` pixels per point may have:
// 8192 for the four-times files, in proportion for the others.
uint32_t picture_side_bound(double ratio);

// Decodes the file with the decoder its header names, or gives nullptr and says why in
// `why` (nothing there when the file is absent). A file over the side bound, or whose
// decoding runs out of memory, is not decoded.
SDL_Surface* decode_picture_file(const std::string& file, double ratio, std::string& why);

}  // namespace eng::detail
