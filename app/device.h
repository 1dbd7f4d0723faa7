#pragma once
// Device flags from the platform's model and environment names.
#include "engine/services.h"

namespace sg {

struct Device {
  bool isSimulator = false;
  bool isApple = false;
  bool is_iPad = false;
  bool isWindowsPhone = false;
  bool isAndroid = false;  // neither Apple nor Windows Phone (the desktop too)
};

// Exactly one of isApple, isWindowsPhone and isAndroid is true.
Device device_from(const eng::PlatformInfo& info);

}  // namespace sg
