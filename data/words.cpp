/*
 * Reads one text file per word length, keeps the lines that pass word_fault and falls back to
 * built-in words when none do. The two games' loaders share load_word_list and differ in the
 * module name; the wordshapes one also restores the sorted, duplicate-free order. The by-length
 * maps call these loaders once per length, and each call reads its file again. Apart from that,
 * the anagram check lists the SCOWL files that exist and groups their words under their sorted
 * letters, so that anagrams meet under one key.
 */
#include "data/words.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "data/module_files.h"
#include "engine/log.h"

namespace sg::data {

std::string condict_module_name(int length) { return "condict_" + std::to_string(length); }
std::string wordlist_module_name(int length) { return "wordlist_" + std::to_string(length); }

std::optional<std::string> word_fault(const std::string& word, int length) {
  // The size counts bytes: a four-letter word with one accented UTF-8 letter has five or more, so
  // it is reported as a wrong length.
  if (static_cast<int>(word.size()) != length)
    return "has " + std::to_string(word.size()) + " letters, not " + std::to_string(length);
  for (char c : word)
    if (c < 'a' || c > 'z') return "holds a character other than a to z";
  return std::nullopt;
}

std::vector<std::string> fallback_words(int length) {
  // Plain words with no anagram among common words, so that they also serve the words game.
  static const std::map<int, std::vector<std::string>> words = {
      {3, {"cat", "sun", "map", "pen", "cup"}},
      {4, {"tree", "book", "frog", "fish", "bird"}},
      {5, {"house", "water", "light", "cloud", "plant"}},
      {6, {"window", "summer", "pencil", "butter", "yellow"}},
      {7, {"morning", "library", "holiday", "picture", "blanket"}},
      {8, {"mountain", "elephant", "sunshine", "calendar", "umbrella"}},
      {9, {"butterfly", "chocolate", "adventure", "beautiful", "breakfast"}},
      {10, {"strawberry", "playground", "friendship", "everything", "throughout"}},
      {11, {"grandmother", "fingerprint", "imagination", "butterflies", "thunderbolt"}},
      {12, {"championship", "neighborhood", "construction", "photographer"}},
      {13, {"understanding", "international", "communication"}},
      {14, {"responsibility", "transportation", "administration"}},
  };
  // A length outside 3 to 14 gives an empty list, so load_word_list can still return nothing for
  // such a length.
  auto it = words.find(length);
  return it == words.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> load_word_list(const std::string& module, int length, const std::string& data_dir) {
  std::string source = "words/" + module + ".txt";
  std::vector<std::string> out;
  if (auto lines = read_text_lines(data_dir + "/" + source)) {
    out.reserve(lines->size());
    size_t skipped = 0;
    for (size_t i = 0; i < lines->size(); ++i) {
      const auto& w = (*lines)[i];
      // Blank lines are passed over without a log line and do not count as skipped, but i still
      // counts them.
      if (w.empty()) continue;
      if (auto f = word_fault(w, length)) {
        // Name the first few; a badly broken file gets one line for the rest.
        if (++skipped <= 5) eng::log_line("data: " + source + " line " + std::to_string(i + 1) + " skipped: the word " + *f);
        continue;
      }
      out.push_back(w);
    }
    // With 8 bad lines, five are named one by one and this line gives the total of 8; with 5 or
    // fewer there is no total.
    if (skipped > 5) eng::log_line("data: " + source + ": " + std::to_string(skipped) + " lines skipped in all");
  }
  if (out.empty()) {
    eng::log_line("data: " + source + " gave no words; using the built-in ones");
    out = fallback_words(length);
  }
  return out;
}

std::vector<std::string> load_condict(int length, const std::string& data_dir) {
  return load_word_list(condict_module_name(length), length, data_dir);
}

std::map<int, std::vector<std::string>> load_condicts(const std::string& data_dir) {
  std::map<int, std::vector<std::string>> out;
  for (int n = CONDICT_MIN_LENGTH; n <= CONDICT_MAX_LENGTH; ++n) out[n] = load_condict(n, data_dir);
  return out;
}

std::vector<std::string> load_wordlist(int length, const std::string& data_dir) {
  auto words = load_word_list(wordlist_module_name(length), length, data_dir);
  // adjacent_find sees only neighbouring repeats, which is enough because it runs only once the
  // list is known to be sorted. Built-in words come through here too: cat, sun, map, pen, cup
  // leaves as cat, cup, map, pen, sun.
  if (!std::is_sorted(words.begin(), words.end()) || std::adjacent_find(words.begin(), words.end()) != words.end()) {
    eng::log_line("data: words/" + wordlist_module_name(length) + ".txt is not sorted with each word once; sorting it");
    std::sort(words.begin(), words.end());
    // unique drops only neighbouring repeats, so the sort has to come first.
    words.erase(std::unique(words.begin(), words.end()), words.end());
  }
  return words;
}

std::map<int, std::vector<std::string>> load_wordlists(const std::string& data_dir) {
  std::map<int, std::vector<std::string>> out;
  for (int n = WORDLIST_MIN_LENGTH; n <= WORDLIST_MAX_LENGTH; ++n) out[n] = load_wordlist(n, data_dir);
  return out;
}

std::vector<std::string> anagram_check_files(const std::string& scowl_dir) {
  static const char* const SPELLINGS[] = {"english",   "american",  "british",
                                          "british_z", "variant_1", "british_variant_1"};
  static const int SIZES[] = {10, 20, 35, 40, 50, 55, 60, 70, 80, 95};
  std::vector<std::string> files;
  for (const char* spelling : SPELLINGS)
    for (int size : SIZES) {
      // SIZES must stay in rising order: the first size above the limit ends the loop for this
      // spelling.
      if (size > ANAGRAM_CHECK_SIZE) break;
      std::string path = scowl_dir + "/" + spelling + "-words." + std::to_string(size);
      // With an error code, a path that cannot be examined counts as absent instead of throwing.
      std::error_code ec;
      if (std::filesystem::is_regular_file(path, ec)) files.push_back(std::move(path));
    }
  return files;
}

std::string letters_key(std::string word) {
  // The word is a copy, so the caller's stays as it is: "listen" and "silent" both give "eilnst".
  std::sort(word.begin(), word.end());
  return word;
}

std::map<std::string, std::vector<std::string>> words_by_letters(const std::vector<std::string>& files) {
  // The set drops words repeated across files, and its order makes the words under each key
  // alphabetical.
  std::set<std::string> words;
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::string w;
    while (std::getline(in, w)) {
      // Binary mode may leave the '\r' of a CRLF line end, which word_fault would reject.
      if (!w.empty() && w.back() == '\r') w.pop_back();
      // Given the word's own size, word_fault can object only to its characters.
      if (!w.empty() && !word_fault(w, static_cast<int>(w.size()))) words.insert(w);
    }
  }
  std::map<std::string, std::vector<std::string>> by_key;
  for (const auto& w : words) by_key[letters_key(w)].push_back(w);
  return by_key;
}

}  // namespace sg::data
