/*
 * Checks the list, lookup, text and range helpers of sg against small inputs whose results can be
 * worked out by hand. Random order is pinned with scripted draws, or compared after sorting when
 * the draws are unknown. Printed output is read back through the engine's log capture, which has
 * to be emptied before the call under test because it may still hold earlier lines.
 */
#include "app/util.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace {

using nlohmann::json;

TEST(Util, ShuffleSwapsFromTheEnd) {
  // i = 4 swaps with 2, i = 3 with 3, i = 2 with 1.
  std::vector<int> v = {1, 2, 3, 4};
  // Four elements take three draws. The list goes from {1,2,3,4} to {1,4,3,2}, stays as it is when
  // 3 swaps with itself, and ends as {4,1,3,2}. No draws left over proves that no step was
  // skipped.
  sg::ScriptedRandom rng({2, 3, 1});
  sg::shuffle(&v, rng);
  EXPECT_EQ(v, (std::vector<int>{4, 1, 3, 2}));
  EXPECT_EQ(rng.ints_left(), 0u);
}

TEST(Util, ShuffleEdgeCases) {
  sg::SeededRandom rng(7);
  std::vector<int> one = {5}, none;
  sg::shuffle(&one, rng);
  sg::shuffle(&none, rng);
  EXPECT_EQ(one, std::vector<int>{5});
  EXPECT_TRUE(none.empty());
  std::vector<int>* nil = nullptr;
  // FAIL sits inside the try so that a call that returns normally is an error too; an exception of
  // another type is not caught here and fails the test.
  try {
    sg::shuffle(nil, rng);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "table.shuffle() expected a table, got nil");
  }
  std::vector<int> many = {1, 2, 3, 4, 5, 6, 7, 8};
  // No random source is passed, so the order is unknown. Sorting first checks that no element was
  // lost or doubled.
  sg::shuffle(many);
  std::sort(many.begin(), many.end());
  EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Util, StringToTable) {
  EXPECT_EQ(sg::string_to_table("tea"), (std::vector<std::string>{"t", "e", "a"}));
  EXPECT_TRUE(sg::string_to_table("").empty());
}

TEST(Util, IndexOfIsOneBasedAndFirst) {
  std::vector<std::string> v = {"a", "b", "a"};
  EXPECT_EQ(sg::indexOf(v, std::string("a")), 1);
  EXPECT_EQ(sg::indexOf(v, std::string("b")), 2);
  EXPECT_EQ(sg::indexOf(v, std::string("z")), std::nullopt);
  const std::vector<int>* nil = nullptr;
  EXPECT_EQ(sg::indexOf(nil, 1), std::nullopt);
  // A JSON array is searched like a vector, but a JSON string or object has no positions and gives
  // nullopt, even where contains() would find the value in the object.
  EXPECT_EQ(sg::indexOf(json::array({3, 4, 4}), json(4)), 2);
  EXPECT_EQ(sg::indexOf(json("x"), json("x")), std::nullopt);
  EXPECT_EQ(sg::indexOf(json::object({{"a", 1}}), json(1)), std::nullopt);
}

TEST(Util, ContainsUsesPlainEquality) {
  EXPECT_TRUE(sg::contains(std::vector<int>{1, 2, 3}, 2));
  EXPECT_FALSE(sg::contains(std::vector<int>{1, 2, 3}, 4));
  EXPECT_TRUE(sg::contains(std::map<std::string, int>{{"x", 7}}, 7));
  EXPECT_FALSE(sg::contains(std::map<std::string, int>{{"x", 7}}, 8));
  EXPECT_TRUE(sg::contains(json::object({{"k", "v"}}), json("v")));
  // Two distinct tables are never equal.
  EXPECT_FALSE(sg::contains(json::array({json::array({1})}), json::array({1})));
}

TEST(Util, CopyIsShallowAndReverseIsNew) {
  using Inner = std::shared_ptr<std::vector<int>>;
  std::vector<Inner> source = {std::make_shared<std::vector<int>>(std::vector<int>{1})};
  auto copied = sg::copy(source);
  // Pushing through the copy shows up in the source because both hold the same inner vector, while
  // the nullptr added to the copy leaves the source at one element.
  copied[0]->push_back(2);
  copied.push_back(nullptr);
  EXPECT_EQ(*source[0], (std::vector<int>{1, 2}));
  EXPECT_EQ(source.size(), 1u);
  std::vector<int> v = {1, 2, 3};
  EXPECT_EQ(sg::reverse(v), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
}

TEST(Util, ToString) {
  // Keys "1" and "2" run on from 1, so their values print without a key. Further down, "3" has no
  // 1 and 2 before it and prints as [3]=.
  json t = {{"1", 1}, {"2", 2}, {"x", "a"}};
  EXPECT_EQ(sg::tostring(t), "{1,2,x=\"a\"}");
  EXPECT_EQ(sg::tostring(json::array({1, json::array({2, 3}), "b"})), "{1,{2,3},\"b\"}");
  EXPECT_EQ(sg::tostring(json{{"3", true}, {"my key", 1.5}}), "{[3]=true,[\"my key\"]=1.5}");
  // Text with double quotes and no single quote is wrapped in single quotes; once both kinds
  // occur, double quotes are used and the inner ones escaped.
  EXPECT_EQ(sg::val_to_str(json("say \"hi\"")), "'say \"hi\"'");
  EXPECT_EQ(sg::val_to_str(json("it's \"x\"")), "\"it's \\\"x\\\"\"");
  EXPECT_EQ(sg::val_to_str(json("a\nb")), "\"a\\nb\"");
  EXPECT_EQ(sg::key_to_str(json("_a1")), "_a1");
  EXPECT_EQ(sg::key_to_str(json("1a")), "[\"1a\"]");
  EXPECT_EQ(sg::tostring(json::object()), "{}");
}

TEST(Util, RPrintStopsAtTheLimit) {
  json t = json::array();
  for (int i = 0; i < 150; ++i) t.push_back(i);
  eng::take_log_capture();
  sg::rPrint(t);
  std::string log = eng::take_log_capture();
  size_t leaves = 0, errors = 0, pos = 0;
  while ((pos = log.find("number ", pos)) != std::string::npos) ++leaves, ++pos;
  pos = 0;
  while ((pos = log.find("ERROR: Item limit reached.", pos)) != std::string::npos) ++errors, ++pos;
  EXPECT_EQ(leaves, 100u);
  EXPECT_EQ(errors, 1u);
  // Printed indexes start at 1, so value 99 is the hundredth and last leaf inside the default
  // limit.
  EXPECT_NE(log.find("\t[100]number 99"), std::string::npos) << log.substr(0, 200);
  EXPECT_EQ(log.find("\t[101]number 100"), std::string::npos);

  eng::take_log_capture();
  // The one leaf takes the limit from 5 to 4; the two tables around it cost nothing.
  EXPECT_EQ(sg::rPrint(json{{"a", {{"b", "x"}}}}, 5), 4);
  log = eng::take_log_capture();
  EXPECT_NE(log.find("\t[a]\t[b]string x"), std::string::npos) << log;
}

TEST(Util, Srange) {
  struct Case {
    int a, b, step;
    std::vector<int> expected;
  };
  // A falling range is the rising one reversed: 6 down to 1 by 2 gives 5, 3, 1, not 6, 4, 2. Equal
  // ends, a zero step and a step wider than the span give an empty list.
  const std::vector<Case> cases = {
      {1, 5, 1, {1, 2, 3, 4, 5}}, {5, 1, 1, {5, 4, 3, 2, 1}}, {1, 6, 2, {1, 3, 5}}, {6, 1, 2, {5, 3, 1}},
      {3, 3, 1, {}},              {1, 2, 3, {}},              {1, 2, 1, {1, 2}},    {1, 4, 3, {1, 4}},
      {1, 4, 0, {}}};
  for (const auto& c : cases) EXPECT_EQ(sg::srange(c.a, c.b, c.step), c.expected) << c.a << " " << c.b << " " << c.step;
}

}  // namespace
