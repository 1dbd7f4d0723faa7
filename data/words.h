#pragma once
// Word lists by word length, one word a line in data/words/:
//   condict_4.txt ... condict_9.txt     the words game (no word has an anagram in its list)
//   wordlist_3.txt ... wordlist_14.txt  the wordshapes game (sorted, each word once)
// Words are lower-case a to z only, of exactly the list's length. The lists come from
// SCOWL; its notice is data/words/scowl_copyright.txt.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sg::data {

inline constexpr int CONDICT_MIN_LENGTH = 4;
inline constexpr int CONDICT_MAX_LENGTH = 9;
inline constexpr int WORDLIST_MIN_LENGTH = 3;
inline constexpr int WORDLIST_MAX_LENGTH = 14;

std::string condict_module_name(int length);   // "condict_4"
std::string wordlist_module_name(int length);  // "wordlist_3"

// Why `word` cannot be a word of a list of this length, or nothing.
std::optional<std::string> word_fault(const std::string& word, int length);

// Reads data_dir/words/<module>.txt afresh. Blank lines are ignored; a word of the wrong
// length or with characters outside a to z is skipped with a log line. When nothing good is
// left (or the file is missing), a few built-in words of that length are returned instead.
std::vector<std::string> load_word_list(const std::string& module, int length, const std::string& data_dir);

// The words game's list of one length, and all six by length.
std::vector<std::string> load_condict(int length, const std::string& data_dir);
std::map<int, std::vector<std::string>> load_condicts(const std::string& data_dir);

// The wordshapes game's list of one length (sorted and each word once, also when the file
// is not), and all twelve by length.
std::vector<std::string> load_wordlist(int length, const std::string& data_dir);
std::map<int, std::vector<std::string>> load_wordlists(const std::string& data_dir);

// Built-in words of one length (3 to 14), used when a list cannot be read.
std::vector<std::string> fallback_words(int length);

// ---- the anagram check of the words game's lists ----
// Only the exact word wins the words game, so the letters of none of its words may spell
// another word a player could lay out. That other word is looked for in a larger list than
// the one the words come from: SCOWL's English, American and British word files with their
// common variant spellings, up to size 60 (a full spelling dictionary's).
inline constexpr int ANAGRAM_CHECK_SIZE = 60;
// Those files that exist under `scowl_dir`.
std::vector<std::string> anagram_check_files(const std::string& scowl_dir);
// The letters of a word in order: anagrams share it.
std::string letters_key(std::string word);
// Letters key -> the words of the files made of a to z only (all of them, also those no
// list would ship), each once.
std::map<std::string, std::vector<std::string>> words_by_letters(const std::vector<std::string>& files);

}  // namespace sg::data
