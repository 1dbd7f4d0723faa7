/*
 * Checks a storage that keeps JSON values as named files in one folder, mostly through real files
 * under the system's temporary folder. Tests put files in place directly or through the storage,
 * make a call, then compare the result with the bytes and names on disk, so the storage's own
 * answers are not the sole evidence. Failures are brought about with a hook that runs before the
 * rename, or with injected read and write errors. The log capture is shared by the whole process,
 * so a test empties it just before the call whose log lines it checks.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/log.h"
#include "engine/services_desktop.h"
#include "engine/services_test.h"

namespace fs = std::filesystem;

namespace {

fs::path fresh_dir(const std::string& tag) {
  // The tag separates tests within a process and the process id separates runs going on at the
  // same time. The folder is not created here, so whoever uses the path has to make it.
  fs::path p = fs::temp_directory_path() / ("sg_storage_" + tag + "_" + std::to_string(::getpid()));
  fs::remove_all(p);
  return p;
}

std::string read_file(const fs::path& p) {
  // A file that cannot be opened reads as an empty string, so comparing the result with non-empty
  // bytes also shows that the file exists.
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void write_file(const fs::path& p, const std::string& bytes) {
  // Opening replaces earlier content but does not make folders: the parent must exist already, or
  // nothing is written and no error is raised.
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  // Directory iteration has no defined order, so sorting is what lets callers compare against a
  // fixed list.
  std::sort(out.begin(), out.end());
  return out;
}

class StorageTest : public ::testing::Test {
 protected:
  fs::path root = fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Built from root, so it must stay declared after it. It lies two levels below a folder that
  // does not exist yet, which means the storage has to create the parents too.
  fs::path dir = root / "data" / "serenigma";
  void SetUp() override { eng::take_log_capture(); }
  void TearDown() override { fs::remove_all(root); }
};

TEST_F(StorageTest, CreatesFolderAndRoundTrips) {
  auto s = eng::make_file_storage(dir.string());
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(s->folder(), dir.string());
  nlohmann::json v = {{"sound_volume", 80}, {"name", "caf\xc3\xa9"}, {"list", {1, 2, 3}}, {"on", true}};
  ASSERT_TRUE(s->save("settings_general.json", v));
  EXPECT_TRUE(s->exists("settings_general.json"));
  EXPECT_EQ(s->load("settings_general.json"), v);
  // A second save replaces the whole file.
  ASSERT_TRUE(s->save("settings_general.json", nlohmann::json{{"x", 1}}));
  EXPECT_EQ(s->load("settings_general.json"), (nlohmann::json{{"x", 1}}));
  // The exact listing also shows that two saves left no temporary file behind.
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"settings_general.json"});
}

TEST_F(StorageTest, FolderRemovedWhileRunningIsMadeAgainOnSave) {
  auto s = eng::make_file_storage(dir.string());
  fs::remove_all(dir);
  // A bare number is a valid value: what is stored need not be an object or a list.
  ASSERT_TRUE(s->save("a.json", 1));
  EXPECT_EQ(s->load("a.json"), nlohmann::json(1));
}

TEST_F(StorageTest, AbsentFileIsNothingWithoutALogLine) {
  auto s = eng::make_file_storage(dir.string());
  // Drops whatever was logged while the storage was being made, so that the empty check below
  // covers just the two lookups.
  eng::take_log_capture();
  EXPECT_FALSE(s->load("sg_badges.json").has_value());
  EXPECT_FALSE(s->exists("sg_badges.json"));
  EXPECT_EQ(eng::take_log_capture(), "");
}

TEST_F(StorageTest, UnreadableFilesAreNothingWithALogLine) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The whole file has to be one JSON value, so a good object followed by junk fails as well. The
  // binary case gives its length, 3, because its first byte is zero; without it the string would
  // be empty and repeat the first case.
  const Case cases[] = {
      {"empty", ""},
      {"truncated", "{\"sound_volume\": 8"},
      {"not json", "sound_volume=80"},
      {"trailing junk", "{\"a\": 1} x"},
      {"binary", std::string("\x00\xff\x10", 3)},
  };
  auto s = eng::make_file_storage(dir.string());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(dir / "settings_game.json", c.bytes);
    eng::take_log_capture();
    EXPECT_FALSE(s->load("settings_game.json").has_value());
    // load gives nothing for a damaged file and for an absent one alike; exists is what still
    // tells them apart here.
    EXPECT_TRUE(s->exists("settings_game.json"));
    EXPECT_NE(eng::take_log_capture().find("could not read settings_game.json: "), std::string::npos);
  }
  // A folder where the file should be cannot be read either.
  fs::create_directory(dir / "sg_badges.json");
  eng::take_log_capture();
  EXPECT_FALSE(s->load("sg_badges.json").has_value());
  EXPECT_NE(eng::take_log_capture().find("could not read sg_badges.json: "), std::string::npos);
}

TEST_F(StorageTest, NamesThatCouldLeaveTheFolderAreRefused) {
  auto s = eng::make_file_storage(dir.string());
  // A real, valid file one level above the storage folder: if "../outside.json" got through, load
  // would return a value and save would change the bytes compared at the end.
  write_file(root / "data" / "outside.json", "{\"secret\": 1}");
  // The rule is wider than leaving the folder: "sub/x.json" goes downwards and "a..b" stays
  // inside, yet both are refused. The last name needs its length, 3, to keep the zero byte, where
  // a C string would end after "a".
  const std::string names[] = {"", "..", "../outside.json", "sub/x.json", "/etc/passwd", "a..b", std::string("a\0b", 3)};
  for (const auto& n : names) {
    SCOPED_TRACE(n);
    eng::take_log_capture();
    EXPECT_FALSE(s->load(n).has_value());
    EXPECT_FALSE(s->exists(n));
    EXPECT_FALSE(s->save(n, nlohmann::json{{"x", 1}}));
    EXPECT_FALSE(s->copy(n, "copy.json"));
    EXPECT_FALSE(s->copy("copy.json", n));
    EXPECT_NE(eng::take_log_capture().find("refused"), std::string::npos);
  }
  EXPECT_EQ(read_file(root / "data" / "outside.json"), "{\"secret\": 1}");
  EXPECT_TRUE(names_in(dir).empty());
}

TEST_F(StorageTest, SaveInterruptedBeforeTheRenameKeepsTheOldFileWhole) {
  struct Case {
    const char* what;
    bool throws;
  };
  // The hook can stop a save in two ways, and both must come out as a false return; an exception
  // from the hook must not reach the caller of save.
  for (Case c : {Case{"hook throws", true}, Case{"hook refuses", false}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    nlohmann::json old_value = {{"wo_diff", {{"shapes", 3}}}, {"pr_diff", {{"shapes", 5}}}};
    // Written through a separate storage without a hook, since the one under test cannot complete
    // a save.
    ASSERT_TRUE(eng::make_file_storage(dir.string())->save("settings_game.json", old_value));
    const std::string old_bytes = read_file(dir / "settings_game.json");

    std::string temp_seen, temp_bytes, real_bytes_then;
    // The hook receives the path of the temporary file once its content is written and before it
    // takes the real name. It records what is on disk at that moment, and the checks are made
    // after save has returned.
    auto s = eng::make_file_storage(dir.string(), [&](const std::string& temp) -> bool {
      temp_seen = temp;
      temp_bytes = read_file(temp);
      real_bytes_then = read_file(dir / "settings_game.json");
      if (c.throws) throw std::runtime_error("power cut");
      return false;
    });
    // Leaves out "pr_diff" on purpose of the comparison below: a save that merged with the old
    // file would put that key into the temporary file.
    nlohmann::json new_value = {{"wo_diff", {{"shapes", 9}}}};
    eng::take_log_capture();
    EXPECT_FALSE(s->save("settings_game.json", new_value));

    // The new content was complete in a temporary file beside the real one...
    EXPECT_EQ(fs::path(temp_seen).parent_path(), dir);
    EXPECT_NE(fs::path(temp_seen).filename(), "settings_game.json");
    EXPECT_EQ(nlohmann::json::parse(temp_bytes), new_value);
    EXPECT_EQ(real_bytes_then, old_bytes);
    // ...and the interruption left the old file as it was, with no leftovers.
    EXPECT_EQ(read_file(dir / "settings_game.json"), old_bytes);
    EXPECT_EQ(s->load("settings_game.json"), old_value);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"settings_game.json"});
    EXPECT_NE(eng::take_log_capture().find("could not save settings_game.json"), std::string::npos);
  }
}

TEST_F(StorageTest, FailedRenameReportsFailureAndLeavesNoTemporary) {
  auto s = eng::make_file_storage(dir.string());
  // A folder that is not empty holds the target name, so a file cannot be renamed over it. The
  // save gets as far as its last step and must then clean up its temporary file.
  fs::create_directories(dir / "busy.json" / "inside");
  eng::take_log_capture();
  EXPECT_FALSE(s->save("busy.json", nlohmann::json{{"x", 1}}));
  EXPECT_NE(eng::take_log_capture().find("could not save busy.json"), std::string::npos);
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"busy.json"});
}

TEST_F(StorageTest, CopyIsRawAndAtomic) {
  auto s = eng::make_file_storage(dir.string());
  // Does not parse, so an identical copy shows that copy works on bytes and does not go through
  // JSON. That is what allows a damaged file to be kept for later.
  const std::string bad = "{\"num_plays\": 4,, \x01";
  write_file(dir / "settings_general.json", bad);
  ASSERT_TRUE(s->copy("settings_general.json", "settings_general.json.bad"));
  EXPECT_EQ(read_file(dir / "settings_general.json.bad"), bad);
  EXPECT_EQ(read_file(dir / "settings_general.json"), bad);

  eng::take_log_capture();
  EXPECT_FALSE(s->copy("missing.json", "other.json"));
  EXPECT_FALSE(s->exists("other.json"));
  EXPECT_NE(eng::take_log_capture().find("could not copy missing.json"), std::string::npos);

  // An interrupted copy leaves the target as it was.
  write_file(dir / "target.json", "old");
  // The hook guards copy as well as save, so a copy also reaches its target through a temporary
  // file.
  auto interrupted = eng::make_file_storage(dir.string(), [](const std::string&) { return false; });
  EXPECT_FALSE(interrupted->copy("settings_general.json", "target.json"));
  EXPECT_EQ(read_file(dir / "target.json"), "old");
}

TEST_F(StorageTest, LoadCheckedTellsAFileThatCannotBeReadFromOneThatDoesNotParse) {
  struct Case {
    const char* what;
    const char* bytes;  // nullptr: no file
    // Zero means no injected error; otherwise it is the errno that reading the file reports.
    int read_errno;
    eng::FileState state;
  };
  // For example, nested(3) gives "[[[]]]", which is three levels deep.
  auto nested = [](int n) { return std::string(static_cast<size_t>(n), '[') + std::string(static_cast<size_t>(n), ']'); };
  // The object around the brackets adds one level, so too_deep is MAX_STORED_DEPTH + 1 deep.
  const std::string deepest = nested(eng::MAX_STORED_DEPTH), too_deep = "{\"k\": " + nested(eng::MAX_STORED_DEPTH) + "}";
  // The text begins with an escaped quote and goes on with 100 opening brackets. A depth count
  // that took that quote for the end of the text, or ignored quotes, would count the brackets; the
  // real depth is one.
  const std::string brackets_in_text = "{\"k\": \"\\\"" + std::string(100, '[') + "\"}";
  // The characters around the padding number 11: nine in {"pad": " and two in "}. With
  // MAX_STORED_BYTES - 11 letters between them the file is exactly at the limit.
  const std::string padded = "{\"pad\": \"" + std::string(static_cast<size_t>(eng::MAX_STORED_BYTES) - 11, 'x') + "\"}";
  // A space after the value is still valid JSON, so size is the sole reason to turn this one down.
  const std::string too_large = padded + " ";
  ASSERT_EQ(static_cast<long long>(padded.size()), eng::MAX_STORED_BYTES);
  // The rows point into the strings above, which must outlive the table. The two Unreadable rows
  // hold valid JSON, so their state can come only from the injected error.
  const Case cases[] = {
      {"nested as deep as allowed", deepest.c_str(), 0, eng::FileState::Read},
      {"nested one deeper", too_deep.c_str(), 0, eng::FileState::TooDeep},
      {"brackets inside text", brackets_in_text.c_str(), 0, eng::FileState::Read},
      {"as large as allowed", padded.c_str(), 0, eng::FileState::Read},
      {"one byte larger", too_large.c_str(), 0, eng::FileState::TooLarge},
      {"absent", nullptr, 0, eng::FileState::Absent},
      {"object", R"({"shapes": 3})", 0, eng::FileState::Read},
      {"list", "[1]", 0, eng::FileState::Read},
      {"truncated", R"({"shapes": 3)", 0, eng::FileState::NotJson},
      {"no permission", R"({"shapes": 3})", EACCES, eng::FileState::Unreadable},
      {"disk error", R"({"shapes": 3})", EIO, eng::FileState::Unreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    eng::StorageFaults faults;
    faults.read_error = [&](const std::string& name) { return name == "sg_badges.json" ? c.read_errno : 0; };
    auto s = eng::make_file_storage(dir.string(), faults);
    // Has to follow make_file_storage, which creates the folder again after it was removed above.
    if (c.bytes) write_file(dir / "sg_badges.json", c.bytes);
    eng::LoadedFile f = s->load_checked("sg_badges.json");
    EXPECT_EQ(f.state, c.state);
    if (c.state == eng::FileState::Read) EXPECT_EQ(f.value, nlohmann::json::parse(c.bytes));
    if (c.state == eng::FileState::Unreadable) {
      EXPECT_EQ(f.error, std::strerror(c.read_errno));
      EXPECT_FALSE(s->load("sg_badges.json").has_value());
      EXPECT_FALSE(s->copy("sg_badges.json", "aside.json"));
      EXPECT_FALSE(s->exists("aside.json"));
    }
    // Whatever the outcome, looking at a file must leave its bytes alone.
    if (c.bytes) EXPECT_EQ(read_file(dir / "sg_badges.json"), c.bytes);
  }
}

TEST_F(StorageTest, AFileTooLargeToCopyIsMovedAsideWhole) {
  auto s = eng::make_file_storage(dir.string());
  // Valid JSON of MAX_STORED_BYTES + 2 bytes, the brackets being the two extra, so it is over the
  // limit through blank space alone.
  const std::string big = "[" + std::string(static_cast<size_t>(eng::MAX_STORED_BYTES), ' ') + "]";
  write_file(dir / "sg_badges.json", big);
  write_file(dir / "settings_game.json", "{\"k\": 1}");
  EXPECT_FALSE(s->copy("sg_badges.json", "copy.json"));
  EXPECT_TRUE(s->keep_aside("sg_badges.json", "sg_badges.json.bad-1"));
  EXPECT_TRUE(s->keep_aside("settings_game.json", "settings_game.json.bad-1"));
  // The listing shows the two ways of keeping a file aside: the small one was copied and is still
  // under its own name, while the one too large to copy was moved and its old name is gone.
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"settings_game.json", "settings_game.json.bad-1", "sg_badges.json.bad-1"}));
  EXPECT_EQ(read_file(dir / "sg_badges.json.bad-1"), big);
  EXPECT_EQ(read_file(dir / "settings_game.json.bad-1"), "{\"k\": 1}");
}

TEST_F(StorageTest, AFullDiskFailsTheSaveAndLeavesTheFileWhole) {
  auto plain = eng::make_file_storage(dir.string());
  ASSERT_TRUE(plain->save("sg_badges.json", nlohmann::json{{"shapes", 3}}));
  const std::string before = read_file(dir / "sg_badges.json");
  eng::StorageFaults faults;
  // Fails writes for any name, so the save and the copy below both meet the full disk.
  faults.write_error = [](const std::string&) { return ENOSPC; };
  auto full = eng::make_file_storage(dir.string(), faults);
  eng::take_log_capture();
  EXPECT_FALSE(full->save("sg_badges.json", nlohmann::json{{"shapes", 0}}));
  EXPECT_FALSE(full->copy("sg_badges.json", "sg_badges.json.bad-1"));
  EXPECT_NE(eng::take_log_capture().find("No space left on device"), std::string::npos);
  EXPECT_EQ(read_file(dir / "sg_badges.json"), before);
  // Neither a temporary file nor a partial ".bad-1" copy may remain.
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"sg_badges.json"});
}

TEST_F(StorageTest, LeftoverTemporariesOfTheNamedFilesAreRemoved) {
  auto s = eng::make_file_storage(dir.string());
  // Process ids beyond any real one stand for programs that are gone; 1 is always running.
  const std::string gone = "2147483000";
  struct Entry {
    std::string name;
    bool removed;
  };
  // A temporary goes when its name starts with an asked-for file, even with a ".bad-" part
  // between, and ends in the id of a process that is gone or of this process itself. An ending
  // without a number, as in ".tmp-x" or ".tmp-", does not count, and neither does a longer name
  // such as "sg_badges.jsonx".
  const std::vector<Entry> entries = {
      {"sg_badges.json", false},
      {"sg_badges.json.tmp-" + gone, true},
      {"sg_badges.json.tmp-" + std::to_string(::getpid()), true},
      {"settings_game.json.bad-1798275600.tmp-" + gone, true},
      {"notifications_schedule.json.tmp-" + gone, true},
      {"sg_badges.json.tmp-1", false},  // another copy of the program is saving it now
      {"sg_badges.json.bad-1798275600", false},
      {"sg_badges.json.tmp-x", false},
      {"sg_badges.json.tmp-", false},
      {"sg_badges.jsonx.tmp-" + gone, false},
      {"words_remember_words.json.tmp-" + gone, false},  // not a file it was asked about
  };
  for (const auto& e : entries) write_file(dir / e.name, "{}");
  eng::take_log_capture();
  s->remove_temporaries({"sg_badges.json", "settings_game.json", "notifications_schedule.json"});
  for (const auto& e : entries) EXPECT_EQ(!fs::exists(dir / e.name), e.removed) << e.name;
  EXPECT_NE(eng::take_log_capture().find("removed the leftover temporary file"), std::string::npos);
}

TEST(DefaultDataDir, FollowsXdgThenHome) {
  // Copied into strings because setenv and unsetenv may invalidate the pointers getenv returned.
  // The flag beside it keeps an unset variable distinct from an empty one.
  std::string old_xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  bool had_xdg = std::getenv("XDG_DATA_HOME") != nullptr;
  std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";

  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(eng::default_data_dir(), "/srv/data/serenigma");
  // A relative XDG_DATA_HOME is ignored, with the same result as when it is not set.
  setenv("XDG_DATA_HOME", "relative/dir", 1);
  EXPECT_EQ(eng::default_data_dir(), "/home/player/.local/share/serenigma");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(eng::default_data_dir(), "/home/player/.local/share/serenigma");

  setenv("HOME", old_home.c_str(), 1);
  // If the variable was not set at the start, the unsetenv above has already put that back.
  if (had_xdg) setenv("XDG_DATA_HOME", old_xdg.c_str(), 1);
}

TEST(MemoryStorage, BehavesLikeTheFileStorage) {
  eng::testing::MemoryStorage s;
  EXPECT_FALSE(s.load("a.json").has_value());
  ASSERT_TRUE(s.save("a.json", nlohmann::json{{"k", 2}}));
  EXPECT_EQ(s.load("a.json"), (nlohmann::json{{"k", 2}}));
  EXPECT_EQ(s.saves, std::vector<std::string>{"a.json"});
  // Puts broken text straight into the map, since save takes a JSON value and could not produce
  // it.
  s.files["bad.json"] = "{";
  eng::take_log_capture();
  EXPECT_FALSE(s.load("bad.json").has_value());
  EXPECT_NE(eng::take_log_capture().find("could not read bad.json: "), std::string::npos);
  EXPECT_TRUE(s.copy("bad.json", "bad.json.old"));
  EXPECT_EQ(s.files["bad.json.old"], "{");
  // The in-memory storage must refuse the same kind of name as the one on disk, or code tested
  // with it could pass here and fail with real files.
  EXPECT_FALSE(s.save("../x.json", 1));
  EXPECT_FALSE(s.copy("nothing.json", "x.json"));
}

TEST(TestServices, StorageInAFolderWhenGiven) {
  auto mem = eng::testing::make_test_services();
  EXPECT_EQ(mem.storage->folder(), "<memory>");
  ASSERT_TRUE(mem.audio && mem.notifications && mem.alerts && mem.links && mem.platform && mem.analytics);

  fs::path dir = fresh_dir("test_services");
  auto files = eng::testing::make_test_services(dir.string());
  ASSERT_TRUE(files.storage->save("x.json", 5));
  // Read straight from the disk, which shows that the folder given was really used and not the
  // in-memory storage.
  EXPECT_EQ(nlohmann::json::parse(read_file(dir / "x.json")), nlohmann::json(5));
  fs::remove_all(dir);
}

}  // namespace
