// Each data module replaced by garbage in a copy of the data folder: the loader logs it and
// hands back checked built-in content; nothing throws.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/euler.h"
#include "data/slide.h"
#include "data/words.h"
#include "engine/log.h"

namespace {

namespace fs = std::filesystem;

// The tag ends up in the test's name and the text becomes the file's whole content, byte for byte.
struct Garbage {
  std::string tag;
  std::string text;
};

// The binary entry passes its length, 8, because it starts with a zero byte: built from the bare
// literal, the string would end there and be empty. Entries that parse as JSON get past the
// parser, so they exercise the checks on structure and records instead.
const std::vector<Garbage> GARBAGE = {
    {"empty", ""},
    {"binary", std::string("\x00\xff\xfe\x01PK\x03\x04", 8)},
    {"truncated_json", "{\"puzzles\": [[1, 2"},
    {"wrong_type", "{\"puzzles\": 5, \"4x3x5x0\": \"x\"}"},
    {"json_list", "[[1,2,3],[\"a\"]]"},
    {"bad_records", "{\"puzzles\": [null, 3, {\"x\": 1}, [99, 99]], \"3x3x5x0\": [[1e30, \"zz\", [7, -1]], null]}"},
    {"bad_words", "Hello\nwo rd\n\xc3\xa9t\xc3\xa9\n12345\n\n\n"},
};

// One file the loaders read. The kind picks the loader in expect_sound_content, and the size is
// what that loader and its fault check are given.
struct Module {
  std::string file;  // inside the data folder
  int size;          // euler size or word length; 0 for the slide puzzles
  enum Kind { Euler, Slide, Condict, Wordlist } kind;
};

std::vector<Module> modules() {
  std::vector<Module> out;
  for (int n = sg::data::EULER_MIN_SIZE; n <= sg::data::EULER_MAX_SIZE; ++n)
    out.push_back({sg::data::euler_module_name(n) + ".json", n, Module::Euler});
  out.push_back({"slide_puzzles.json", 0, Module::Slide});
  for (int n = sg::data::CONDICT_MIN_LENGTH; n <= sg::data::CONDICT_MAX_LENGTH; ++n)
    out.push_back({"words/" + sg::data::condict_module_name(n) + ".txt", n, Module::Condict});
  for (int n = sg::data::WORDLIST_MIN_LENGTH; n <= sg::data::WORDLIST_MAX_LENGTH; ++n)
    out.push_back({"words/" + sg::data::wordlist_module_name(n) + ".txt", n, Module::Wordlist});
  return out;
}

// A copy of the source data folder with one file replaced (or removed when `text` is null).
class DataCopy {
 public:
  // The folder is named by process id, so test processes running side by side do not share it.
  // Within one process the name repeats, so two copies must not be alive at once: the second would
  // wipe the first.
  DataCopy(const std::string& file, const std::string* text) {
    dir_ = fs::temp_directory_path() / ("sg_robust_data_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, since copying onto
    // existing files would fail.
    fs::remove_all(dir_);
    fs::copy(fs::path(SERENIGMA_SOURCE_DIR) / "data", dir_, fs::copy_options::recursive);
    if (text) {
      // The stream is a temporary that closes at the end of this statement, so the bytes are in
      // the file before a loader opens it.
      std::ofstream(dir_ / file, std::ios::binary | std::ios::trunc) << *text;
    } else {
      // Removing a name that does not exist is no error, which lets GoodModules pass a made-up
      // name to get the whole folder unchanged.
      fs::remove(dir_ / file);
    }
  }
  ~DataCopy() {
    // The error code overload reports a failure without throwing, as an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string dir() const { return dir_.string(); }

 private:
  fs::path dir_;
};

// Loads the module from `dir` and checks what comes back is sound.
void expect_sound_content(const Module& m, const std::string& dir) {
  switch (m.kind) {
    case Module::Euler: {
      auto recs = sg::data::load_euler(m.size, dir);
      ASSERT_FALSE(recs.empty());
      for (const auto& r : recs) EXPECT_FALSE(sg::data::euler_record_fault(r, m.size)) << "a faulty record";
      break;
    }
    case Module::Slide: {
      auto p = sg::data::load_slide_puzzles(dir);
      size_t n = 0;
      for (const auto& [name, recs] : p) {
        auto key = sg::data::parse_slide_key(name);
        // A name that does not parse stops the check here, before the key is dereferenced to judge
        // the list's records.
        ASSERT_TRUE(key) << name;
        for (const auto& r : recs) EXPECT_FALSE(sg::data::slide_record_fault(*key, r)) << name;
        n += recs.size();
      }
      // The count runs over all lists together, so a single empty list passes as long as another
      // has records.
      EXPECT_GT(n, 0u);
      break;
    }
    case Module::Condict:
    case Module::Wordlist: {
      auto words = m.kind == Module::Condict ? sg::data::load_condict(m.size, dir) : sg::data::load_wordlist(m.size, dir);
      ASSERT_FALSE(words.empty());
      for (const auto& w : words) EXPECT_FALSE(sg::data::word_fault(w, m.size)) << w;
      break;
    }
  }
}

struct Case {
  Module module;
  int garbage;  // index into GARBAGE; -1: the file is missing
};

std::vector<Case> cases() {
  std::vector<Case> out;
  // Starts at -1 for the missing file, giving eight cases per module with the seven texts. The
  // cast matters: compared with an unsigned size, -1 would turn into a huge number and the loop
  // would not run.
  for (const auto& m : modules())
    for (int g = -1; g < static_cast<int>(GARBAGE.size()); ++g) out.push_back({m, g});
  return out;
}

std::string case_name(const ::testing::TestParamInfo<Case>& i) {
  std::string s = i.param.module.file + "_" + (i.param.garbage < 0 ? "missing" : GARBAGE[i.param.garbage].tag);
  // Test names may hold letters, digits and underscores, so slide_puzzles.json with the tag empty
  // becomes slide_puzzles_json_empty.
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return s;
}

class GarbageModule : public ::testing::TestWithParam<Case> {};

TEST_P(GarbageModule, IsLoggedAndReplacedBySoundContent) {
  const Case& c = GetParam();
  const std::string* text = c.garbage < 0 ? nullptr : &GARBAGE[static_cast<size_t>(c.garbage)].text;
  DataCopy copy(c.module.file, text);
  // Takes and drops what was logged so far, so that the capture read after the load belongs to
  // this case.
  eng::take_log_capture();
  try {
    expect_sound_content(c.module, copy.dir());
  } catch (const std::exception& e) {
    FAIL() << "exception escaped: " << e.what();
  }
  const std::string log = eng::take_log_capture();
  // The log is searched for the bare file name, without the words/ folder in front.
  const std::string base = fs::path(c.module.file).filename().string();
  EXPECT_NE(log.find(base), std::string::npos) << "no log line names " << base << "; log:\n" << log;
}

INSTANTIATE_TEST_SUITE_P(Modules, GarbageModule, ::testing::ValuesIn(cases()), case_name);

// The untouched copy loads without a word in the log about its modules.
TEST(GoodModules, LoadQuietly) {
  DataCopy copy("none-such", nullptr);
  eng::take_log_capture();
  for (const auto& m : modules()) expect_sound_content(m, copy.dir());
  const std::string log = eng::take_log_capture();
  EXPECT_EQ(log.find("skipped"), std::string::npos) << log;
  EXPECT_EQ(log.find("built-in"), std::string::npos) << log;
}

}  // namespace

namespace {

nlohmann::json read_source_json(const std::string& file) {
  std::ifstream in(std::string(SERENIGMA_SOURCE_DIR) + "/data/" + file);
  return nlohmann::json::parse(in);
}

// One bad record among good ones costs that record only.
TEST(BadRecord, AmongGoodOnesIsSkippedAlone) {
  for (int n = sg::data::EULER_MIN_SIZE; n <= sg::data::EULER_MAX_SIZE; ++n) {
    const std::string file = sg::data::euler_module_name(n) + ".json";
    nlohmann::json doc = read_source_json(file);
    const size_t good = doc["puzzles"].size();
    // Four fields of wrong types or out of range, to be refused as a record while the document
    // around it stays valid JSON.
    doc["puzzles"].push_back(nlohmann::json::array({1e30, -4, "x", nullptr}));
    doc["puzzles"].push_back(doc["puzzles"][0]);
    // The second bad record is a copy of a good one with one number too big for a signed 32-bit
    // integer, so it has the right form and fails on that value.
    doc["puzzles"].back()[3][0] = 4000000000LL;
    const std::string text = doc.dump();
    DataCopy copy(file, &text);
    eng::take_log_capture();
    // An exact count shows both that the two bad records are gone and that no good one went with
    // them.
    EXPECT_EQ(sg::data::load_euler(n, copy.dir()).size(), good) << file;
    const std::string log = eng::take_log_capture();
    // The log numbers puzzles from 1: with 10 good ones, the two added are puzzles 11 and 12.
    EXPECT_NE(log.find(file + " puzzle " + std::to_string(good + 1) + " skipped"), std::string::npos) << log;
    EXPECT_NE(log.find(file + " puzzle " + std::to_string(good + 2) + " skipped"), std::string::npos) << log;
  }
  nlohmann::json doc = read_source_json("slide_puzzles.json");
  std::string list;
  // Keeps the last list that has a valid key and at least one record, since the bad record below
  // borrows a field from the list's first.
  for (const auto& [name, recs] : doc.items())
    if (sg::data::parse_slide_key(name) && recs.is_array() && !recs.empty()) list = name;
  ASSERT_FALSE(list.empty());
  const size_t good = doc[list].size();
  // The first number, 2 to the power 40, does not fit in 32 bits.
  doc[list].push_back(nlohmann::json::array({1LL << 40, doc[list][0][1], nlohmann::json::array({9})}));
  const std::string text = doc.dump();
  DataCopy copy("slide_puzzles.json", &text);
  eng::take_log_capture();
  auto p = sg::data::load_slide_puzzles(copy.dir());
  EXPECT_EQ(p[list].size(), good);
  EXPECT_NE(eng::take_log_capture().find(list + " puzzle " + std::to_string(good + 1) + " skipped"), std::string::npos);
}

}  // namespace
