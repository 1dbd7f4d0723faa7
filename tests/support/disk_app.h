#pragma once
// The whole app launched headless on the real file storage, in a fresh folder of its own
// (removed afterwards), with faults a test can make the disk meet.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/services_desktop.h"
#include "tests/support/app_launch.h"

namespace sgtest {

class DiskApp : public HeadlessApp {
 public:
  std::filesystem::path dir;
  eng::StorageFaults faults;
  std::shared_ptr<eng::Storage> disk;

  explicit DiskApp(const std::string& tag) : dir(std::filesystem::temp_directory_path() / (tag + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Launched before: every game played, so no help page opens by itself.
    std::ofstream(dir / sg::GENERAL_FILE) << played_storage(6, true, true)->files[sg::GENERAL_FILE];
  }
  ~DiskApp() {
    shut_down();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // `prepare`: more services of the test's own (after the storage is in place).
  void start(const std::function<void(eng::Services&)>& prepare = {}) {
    disk = eng::make_file_storage(dir.string(), faults);
    LaunchSteps steps;
    steps.prepare = [this, prepare](eng::Services& s) {
      s.storage = disk;
      if (prepare) prepare(s);
    };
    steps.first_ms = 100;
    launch(960, 640, nullptr, steps);
  }
  eng::testing::FakeAlerts& alerts() { return *std::static_pointer_cast<eng::testing::FakeAlerts>(services.alerts); }
  // How many alerts showed this text.
  int shown(const std::string& text) {
    int n = 0;
    for (const auto& a : alerts().shown) n += a.text == text;
    return n;
  }
  std::vector<std::string> names_like(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().filename().string());
    return out;
  }
};

}  // namespace sgtest
