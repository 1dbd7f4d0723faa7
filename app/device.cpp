/*
 * Sorts a device by its model text into one platform family, with the simulator flag set
 * independently from the environment.
 */
#include "app/device.h"

namespace sg {

Device device_from(const eng::PlatformInfo& info) {
  Device d;
  d.isSimulator = info.environment == "simulator";
  const std::string& model = info.model;
  // rfind with position 0 is a prefix test, so "iPad7,5" sets both Apple flags.
  if (model.rfind("iP", 0) == 0) {
    d.isApple = true;
    d.is_iPad = model.rfind("iPad", 0) == 0;
  } else if (model == "Not Supported Yet") {
    d.isWindowsPhone = true;
  } else {
    d.isAndroid = true;
  }
  return d;
}

}  // namespace sg
