// The installed program: `cmake --install` into a temporary DESTDIR and the Debian package
// unpacked into a temporary folder each hold every file a desktop expects, pass the desktop's
// own validators, and run from elsewhere with their pictures found relative to the binary.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A std::string rather than a literal, so that the file names below can be joined with +.
const std::string APP_ID = SG_APP_ID;
const int ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256, 512};

// rc stays -1 when the command could not be started or did not exit normally, so it never equals
// an expected exit code.
struct Outcome {
  int rc = -1;
  std::string out;  // stdout and stderr together
};

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// is written by closing the string, adding an escaped quote and opening it again: it's becomes
// 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command line in `cwd` (when given).
Outcome run(const std::string& command, const fs::path& cwd = {}) {
  // With && the command does not run in the wrong folder when cd fails. The redirection belongs to
  // the command, so a message from cd itself is not captured.
  const std::string line = (cwd.empty() ? "" : "cd " + quoted(cwd.string()) + " && ") + command + " 2>&1";
  Outcome r;
  FILE* p = ::popen(line.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // The output has been read to its end by now, so the child cannot be stuck on a full pipe while
  // pclose waits for it.
  const int status = ::pclose(p);
  r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A file that cannot be opened reads as an empty string, so the searches for text in it fail.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A fresh folder under the system's temporary folder, removed with the object.
struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp overwrites the X's in place, which is why it gets the string's own writable buffer.
    // If it fails, path stays empty.
    std::string templ = (fs::temp_directory_path() / "serenigma-install-XXXXXX").string();
    if (::mkdtemp(templ.data())) path = templ;
  }
  ~TempDir() {
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// A picture that cannot be loaded keeps its zero size, so a size check also proves that the file
// is there and readable.
struct Picture {
  int w = 0, h = 0;
  double lit = 0;  // share of pixels that are not (nearly) black
};

Picture look_at(const fs::path& file) {
  Picture pic;
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return pic;
  // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any machine, so px[0] to
  // px[2] below are the colours.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return pic;
  pic.w = s->w;
  pic.h = s->h;
  long lit = 0;
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, which counts bytes and may include padding beyond 4 * w.
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8* px = row + 4 * x;
      // The brightest channel decides, so a dark but saturated blue such as (0, 0, 50) counts as
      // lit. Alpha is ignored.
      if (std::max({px[0], px[1], px[2]}) > 40) ++lit;
    }
  }
  pic.lit = s->w > 0 && s->h > 0 ? static_cast<double>(lit) / (s->w * s->h) : 0;
  SDL_FreeSurface(s);
  return pic;
}

// Every file a desktop installation needs, under `root` (the prefix as installed).
void expect_installed_files(const fs::path& root) {
  // These are EXPECTs, so one run names all the missing files instead of stopping at the first.
  const fs::path share = root / "share";
  EXPECT_TRUE(fs::is_regular_file(root / "bin/serenigma"));
  for (const char* sub : {"graphics", "sound", "music", "data", "data/words"})
    EXPECT_TRUE(fs::is_directory(share / "serenigma" / sub)) << sub;
  EXPECT_TRUE(fs::is_regular_file(share / "serenigma/graphics/home_button.40.png"));
  EXPECT_TRUE(fs::is_regular_file(share / "serenigma/data/slide_puzzles.json"));
  EXPECT_TRUE(fs::is_regular_file(share / "serenigma/screenshots/menu.png"));
  EXPECT_FALSE(fs::exists(share / "serenigma/data/slide.cpp")) << "source files were installed as data";
  EXPECT_TRUE(fs::is_regular_file(share / "applications" / (APP_ID + ".desktop")));
  EXPECT_TRUE(fs::is_regular_file(share / "metainfo" / (APP_ID + ".metainfo.xml")));
  EXPECT_TRUE(fs::is_regular_file(share / "man/man6/serenigma.6"));
  EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor/scalable/apps" / (APP_ID + ".svg")));
  for (int px : ICON_SIZES) {
    const std::string size = std::to_string(px) + "x" + std::to_string(px);
    const Picture icon = look_at(share / "icons/hicolor" / size / "apps" / (APP_ID + ".png"));
    EXPECT_EQ(icon.w, px) << size;
    EXPECT_EQ(icon.h, px) << size;
  }
}

// The program under `root`, run from another folder with a fresh data folder, draws the
// menu (not a black frame).
void expect_menu_drawn(const fs::path& root) {
  TempDir elsewhere;
  const fs::path png = elsewhere.path / "menu.png";
  // The screenshot's name is relative and the program runs in elsewhere.path, so the picture lands
  // where png points. Nothing in the command tells the program where its graphics are.
  const Outcome r = run(quoted((root / "bin/serenigma").string()) + " --data " + quoted((elsewhere.path / "data").string()) +
                        " --window 960x640 --screenshot menu.png --at 1200",
                    elsewhere.path);
  ASSERT_EQ(r.rc, 0) << r.out;
  const Picture pic = look_at(png);
  EXPECT_EQ(pic.w, 960) << r.out;
  EXPECT_EQ(pic.h, 640);
  // Of the 614400 pixels, more than 552960 must be lit.
  EXPECT_GT(pic.lit, 0.9) << "the menu came out dark";
}

// Each test gets a fresh fixture and so its own installation, which it may alter without affecting
// the other. The folder goes with the fixture.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the install: with an empty DESTDIR the files would go to the real /usr.
    ASSERT_FALSE(dest.path.empty());
    const Outcome r = run("DESTDIR=" + quoted(dest.path.string()) + " " + quoted(SG_CMAKE) + " --install " +
                      quoted(SG_BUILD_DIR) + " --prefix /usr --component serenigma");
    ASSERT_EQ(r.rc, 0) << r.out;
    // DESTDIR is put in front of the prefix, so /usr ends up as dest/usr.
    root = dest.path / "usr";
  }
  TempDir dest;
  fs::path root;
};

}  // namespace

TEST_F(Installed, HoldsEveryFilePassesTheValidatorsAndDrawsTheMenuFromAnotherFolder) {
  expect_installed_files(root);

  const Outcome desktop = run("desktop-file-validate " + quoted((root / "share/applications" / (APP_ID + ".desktop")).string()));
  EXPECT_EQ(desktop.rc, 0) << desktop.out;
  // The validator can exit with 0 and still print hints, so the output must be empty too.
  EXPECT_EQ(desktop.out, "") << "desktop-file-validate has hints or warnings";

  const Outcome meta = run("appstreamcli validate --no-net --no-color " +
                       quoted((root / "share/metainfo" / (APP_ID + ".metainfo.xml")).string()));
  EXPECT_EQ(meta.rc, 0) << meta.out;
  // Only lines starting with "E: " or "W: " count against the file; informational lines are
  // allowed.
  EXPECT_FALSE(std::regex_search(meta.out, std::regex("(^|\n)[WE]: "))) << meta.out;

  // --version, and every option --help lists is in the manual page.
  const std::string bin = quoted((root / "bin/serenigma").string());
  const Outcome version = run(bin + " --version");
  EXPECT_EQ(version.rc, 0);
  EXPECT_EQ(version.out, std::string("serenigma ") + SERENIGMA_VERSION + "\n");
  const Outcome help = run(bin + " --help");
  EXPECT_EQ(help.rc, 0);
  const std::string man = read_file(root / "share/man/man6/serenigma.6");
  EXPECT_NE(man.find(".TH SERENIGMA 6"), std::string::npos);
  std::set<std::string> options;
  // Captures the lowercase letters after two dashes, so "--data" yields "data". The set drops
  // repeated mentions.
  const std::regex option("--([a-z]+)");
  for (std::sregex_iterator it(help.out.begin(), help.out.end(), option), end; it != end; ++it) options.insert((*it)[1]);
  // Without a lower bound, a help text with no recognised options would let the loop below pass
  // without checking anything.
  EXPECT_GE(options.size(), 8u) << help.out;
  // The manual's source writes an option as \fB\-\-data\fR. The closing \fR keeps a short name
  // from matching the start of a longer one.
  for (const auto& o : options) EXPECT_NE(man.find("\\fB\\-\\-" + o + "\\fR"), std::string::npos) << "--" << o;

  expect_menu_drawn(root);
}

TEST_F(Installed, WithoutItsShareFolderTellsWhereItLookedAndFails) {
  // Renaming leaves the binary in place but removes the folder it finds its files in.
  fs::rename(root / "share/serenigma", root / "share/serenigma.moved");
  // Both with a window and when drawing a picture: it stops before either.
  for (const std::string args : {"", " --screenshot shot.png"}) {
    TempDir elsewhere;
    // The data folder is relative to the working folder, so the log is read from elsewhere.path
    // below.
    const Outcome r = run(quoted((root / "bin/serenigma").string()) + " --data data" + args, elsewhere.path);
    EXPECT_EQ(r.rc, 1) << r.out;
    EXPECT_NE(r.out.find("Cannot find the program's files (graphics/, sound/, music/, data/); looked in:"),
              std::string::npos)
        << r.out;
    // The newline ends the match, so a longer path that merely begins with this folder does not
    // count.
    EXPECT_NE(r.out.find("]   " + (root / "bin").string() + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("]   " + (root / "share/serenigma").string() + "\n"), std::string::npos) << r.out;
    EXPECT_NE(read_file(elsewhere.path / "data/serenigma.log").find("Cannot find the program's files"), std::string::npos);
    EXPECT_FALSE(fs::exists(elsewhere.path / "shot.png"));
  }
}

TEST(DebianPackage, ListsTheInstalledFilesAndRunsUnpacked) {
  TempDir work;
  ASSERT_FALSE(work.path.empty());
  const Outcome pack = run(quoted(SG_CPACK) + " -G DEB --config " + quoted(std::string(SG_BUILD_DIR) + "/CPackConfig.cmake") +
                       " -B " + quoted(work.path.string()));
  ASSERT_EQ(pack.rc, 0) << pack.out;
  fs::path deb;
  // Found by extension, since the full file name is not known here; only its beginning is checked
  // below.
  for (const auto& e : fs::directory_iterator(work.path))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << pack.out;
  EXPECT_NE(deb.filename().string().find(std::string("serenigma_") + SERENIGMA_VERSION), std::string::npos) << deb;

  const Outcome list = run("dpkg-deb -c " + quoted(deb.string()));
  ASSERT_EQ(list.rc, 0) << list.out;
  // Names are searched with a space in front, as the listing puts one before each path, so a match
  // begins at the path's start.
  for (const std::string& f : std::vector<std::string>{"./usr/bin/serenigma", "./usr/share/applications/" + APP_ID + ".desktop",
                              "./usr/share/metainfo/" + APP_ID + ".metainfo.xml", "./usr/share/man/man6/serenigma.6",
                              "./usr/share/icons/hicolor/16x16/apps/" + APP_ID + ".png",
                              "./usr/share/icons/hicolor/512x512/apps/" + APP_ID + ".png",
                              "./usr/share/serenigma/graphics/home_button.40.png",
                              "./usr/share/serenigma/music/", "./usr/share/serenigma/data/slide_puzzles.json"})
    EXPECT_NE(list.out.find(" " + f), std::string::npos) << f;

  // The libraries it links are computed from the binary; the fonts are named by hand.
  const Outcome depends = run("dpkg-deb -f " + quoted(deb.string()) + " Depends");
  EXPECT_EQ(depends.rc, 0);
  // These are matched as parts of the field, so a package name with a longer ending, such as a
  // version suffix, still counts.
  for (const char* d : {"libsdl2-2.0-0", "libsdl2-image", "libsdl2-ttf", "libc6", "fonts-lato"})
    EXPECT_NE(depends.out.find(d), std::string::npos) << d << " not in: " << depends.out;

  const fs::path root = work.path / "root";
  // Extracts the files only: nothing is installed on the system, and Depends is not enforced.
  const Outcome unpack = run("dpkg-deb -x " + quoted(deb.string()) + " " + quoted(root.string()));
  ASSERT_EQ(unpack.rc, 0) << unpack.out;
  expect_installed_files(root / "usr");
  expect_menu_drawn(root / "usr");
}
