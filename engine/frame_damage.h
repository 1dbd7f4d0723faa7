#pragma once
// What changed on a target from one frame to the next. A frame is compared with the one
// drawn before it command by command (pictures by their serial, so the earlier frame's
// pictures may be gone by then); the pixels that can differ are those under the commands
// that are not in both frames, in the same order. Drawing every command restricted to those
// regions on top of the earlier frame's pixels gives exactly the new picture.
#include <cstdint>
#include <vector>

#include "engine/canvas.h"

namespace eng::canvas {

class Damage {
 public:
  // The regions of the w x h target that `f` must draw again over the frame given last,
  // disjoint and within the target: none when `f` draws the same picture; the whole target
  // (one region) for the first frame, after a change of size or forget(), for a frame that
  // does not begin by clearing the whole target, and when most of it changed. Remembers `f`
  // as the frame now on the target.
  std::vector<IRect> next(const Frame& f, int w, int h);
  // The target no longer holds what the last frame drew (a new surface, an expose): the
  // next frame is drawn whole.
  void forget() { valid_ = false; }
  // Whether the regions are the one whole w x h target.
  static bool whole(const std::vector<IRect>& regions, int w, int h);

  // The most regions a frame is drawn in; more are merged.
  static constexpr size_t MAX_REGIONS = 16;

 private:
  struct Kept {
    Frame::Cmd cmd;  // tex cleared: the picture is named by the serial only
    uint64_t serial = 0;
  };
  std::vector<Kept> cmds_;
  std::vector<Vertex> verts_;
  int w_ = 0, h_ = 0;
  bool valid_ = false;
};

}  // namespace eng::canvas
