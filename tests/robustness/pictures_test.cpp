// The whole app with a hostile picture in place of one of the menu's: a file of a few dozen
// bytes that claims 20000 x 20000 pixels. The menu shows without it, the log says so once,
// and the app goes on into a game and back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/engine_internal.h"
#include "engine/log.h"
#include "menus/mainmenu.h"
#include "tests/support/app_launch.h"
#include "tests/support/picture_files.h"

namespace {

namespace fs = std::filesystem;

// The build's folder of pictures and sounds, seen through links, with one picture (at every
// resolution) replaced.
class AssetsWithOnePictureReplaced {
 public:
  AssetsWithOnePictureReplaced(const std::string& picture, const std::vector<unsigned char>& bytes) {
    const fs::path from(SERENIGMA_RUNTIME_DIR);
    dir_ = fs::temp_directory_path() / ("sg_robust_pictures_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& entry : fs::directory_iterator(from))
      if (entry.path().filename() != "graphics") fs::create_symlink(entry.path(), dir_ / entry.path().filename());
    fs::create_directories(dir_ / "graphics");
    for (const auto& entry : fs::recursive_directory_iterator(from / "graphics")) {
      const fs::path to = dir_ / fs::relative(entry.path(), from);
      if (entry.is_directory())
        fs::create_directories(to);
      else
        fs::create_symlink(entry.path(), to);
    }
    for (const char* suffix : {"", "@2x", "@4x"}) {
      const fs::path file = dir_ / eng::detail::suffixed_path(picture, suffix);
      fs::remove(file);
      sgtest::write_bytes(file, bytes);
    }
  }
  ~AssetsWithOnePictureReplaced() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string dir() const { return dir_.string(); }

 private:
  fs::path dir_;
};

class HugeMenuPicture : public ::testing::Test, public sgtest::HeadlessApp {
 protected:
  void TearDown() override { shut_down(); }
};

TEST_F(HugeMenuPicture, IsDrawnAsMissingWithOneLogLine) {
  const std::string picture = "graphics/mainmenu_logotext.45.png";
  AssetsWithOnePictureReplaced assets(picture, sgtest::png_claiming(20000, 20000));
  sgtest::LaunchSteps steps;
  steps.asset_dir = assets.dir();
  eng::take_log_capture();
  launch(1920, 1080, sgtest::played_storage(3, true, false), steps);
  settle();
  const std::string shot = assets.dir() + "/menu.png";
  ASSERT_TRUE(driver->screenshot(shot));
  // Into a game and back to the menu, drawing all the way.
  driver->advance(1500);  // the tiles are revealed
  sg::MainMenu* menu = sg::find_mainmenu(*engine);
  ASSERT_TRUE(menu);
  eng::Group* tile = menu->tile("shapes");
  ASSERT_TRUE(tile);
  const eng::Point p = tile->local_to_content({0, 0});
  driver->tap(p.x, p.y);
  for (int i = 0; i < 300 && engine->scenes().current_name() != "gamescreen_tangram"; ++i) driver->advance(1000.0 / 60);
  settle();
  EXPECT_EQ(engine->scenes().current_name(), "gamescreen_tangram");
  EXPECT_TRUE(driver->screenshot(shot));
  engine->scenes().go_to("mainmenu");
  settle();
  EXPECT_TRUE(driver->screenshot(shot));
  // One line about the picture, and it says why.
  const std::string log = eng::take_log_capture();
  std::istringstream in(log);
  int lines = 0;
  for (std::string l; std::getline(in, l);) lines += l.find("mainmenu_logotext") != std::string::npos;
  EXPECT_EQ(lines, 1) << log;
  EXPECT_NE(log.find("Missing image " + picture + ": "), std::string::npos) << log;
  EXPECT_NE(log.find("claims 20000 x 20000 pixels"), std::string::npos) << log;
}

}  // namespace
