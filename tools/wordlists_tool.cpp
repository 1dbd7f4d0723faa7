// wordlists-tool: writes the word lists data/words/condict_4.txt ... condict_9.txt and
// data/words/wordlist_3.txt ... wordlist_14.txt from the SCOWL lists installed by the Debian
// package scowl (/usr/share/dict/scowl), and copies SCOWL's notice beside them.
//
// Words are taken from the most common SCOWL sizes first (10, then 20, then 35, ...), in a
// fixed pseudo-random order within a size, until a list reaches its target. Only lower-case
// a to z words of exactly the length are used, never one from the list of words a calm
// family game should not show; a words-game word must have no anagram in the larger list
// of sg::data::anagram_check_files (British spellings and the words no list ships
// included), since only the exact word wins. The same SCOWL files give the same lists.
//
// usage: wordlists-tool [DATA_DIR [SCOWL_DIR]]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/words.h"

namespace {

const int SIZES[] = {10, 20, 35, 40, 50};

// Words kept out of every list: vulgar, crude or hurtful words, and a few that are harmless
// alone but not what a relaxing game should deal. Roots also remove every word they begin.
const std::set<std::string> EXCLUDED = {
    "arse", "arses", "ass", "asses", "asshole", "bastard", "bastards", "bitch", "bitches", "bitchy", "bloody",
    "bollocks", "boob", "boobs", "bugger", "buggers", "bullshit", "butthole", "clit", "cock", "cocks", "crap",
    "crappy", "cum", "damn", "damned", "damning", "dick", "dicks", "dildo", "dyke", "fag", "fags", "faggot",
    "fart", "farted", "farting", "farts", "goddamn", "hell", "hells", "homo", "horny", "jerkoff", "kike",
    "knob", "negro", "negroes", "nigger", "nipple", "nipples", "orgasm", "orgasms", "penis", "piss", "pissed",
    "porn", "porno", "prick", "pricks", "pube", "pubes", "pussy", "queer", "queers", "rape", "raped", "rapes",
    "raping", "rapist", "rapists", "retard", "retarded", "retards", "scrotum", "semen", "sex", "sexy",
    "shag", "slut", "sluts", "slutty", "spastic", "sperm", "testicle", "testicles", "tit", "tits", "titty",
    "turd", "turds", "twat", "vagina", "vaginas", "wank", "whore", "whores", "suicide", "suicides",
    "genocide", "nazi", "nazis", "masturbate", "masturbation", "erection", "erections", "condom", "condoms",
    "abortion", "abortions", "breast", "breasts", "damnation", "kinky", "lust", "lusts", "moron", "morons",
    "idiot", "idiots", "idiotic", "stupid", "lunatic", "lunatics", "cripple", "crippled", "naked", "nude",
    "obscene", "obscenity", "prostitute", "prostitutes", "prostitution", "sexes", "sexist", "sexism",
    "sexual", "sexuality", "sexually", "racist", "racists", "pervert", "perverts", "incest",
    "foreplay", "knockers", "lynch", "lynched", "lynching", "rectum", "teat", "teats",
};
const char* const EXCLUDED_ROOTS[] = {"fuck", "shit", "cunt", "nigg", "whor", "bitch", "bastard", "slut",
                                      "faggot", "wank", "piss", "porn", "rapist", "masturbat", "sodom"};

bool excluded(const std::string& w) {
  if (EXCLUDED.count(w)) return true;
  for (const char* root : EXCLUDED_ROOTS)
    if (w.rfind(root, 0) == 0) return true;
  return false;
}

bool plain_word(const std::string& w) {
  if (w.empty()) return false;
  for (char c : w)
    if (c < 'a' || c > 'z') return false;
  return true;
}

// A fixed order within one SCOWL size (FNV-1a of the word, mixed so that words with
// the same letters at the end do not cluster), so that no spelling is favoured when only
// part of a size is taken.
uint64_t order_of(const std::string& w) {
  uint64_t h = 1469598103934665603ull;
  for (char c : w) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  h ^= h >> 30, h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 27, h *= 0x94d049bb133111ebull;
  return h ^ (h >> 31);
}

struct Target {
  std::string module;
  int length;
  size_t count;
  bool words_game;  // no anagrams, written unsorted
};

bool write_lines(const std::string& path, const std::vector<std::string>& words) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    for (const auto& w : words) f << w << "\n";
    if (!f) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto start = std::chrono::steady_clock::now();
  std::string data_dir = argc > 1 ? argv[1] : std::string(SERENIGMA_SOURCE_DIR) + "/data";
  std::string scowl = argc > 2 ? argv[2] : "/usr/share/dict/scowl";
  std::filesystem::create_directories(data_dir + "/words");

  // Words by the smallest SCOWL size that holds them.
  std::map<std::string, int> size_of;
  for (int size : SIZES)
    for (const char* variant : {"english-words.", "american-words."}) {
      std::ifstream in(scowl + "/" + variant + std::to_string(size));
      if (!in && std::string(variant) == "english-words.") {
        std::cerr << "wordlists: cannot read " << scowl << "/" << variant << size << "\n";
        return 1;
      }
      std::string w;
      while (std::getline(in, w)) {
        if (!w.empty() && w.back() == '\r') w.pop_back();
        if (!plain_word(w) || excluded(w)) continue;
        size_of.emplace(w, size);
      }
    }
  const auto check_files = sg::data::anagram_check_files(scowl);
  if (check_files.empty()) {
    std::cerr << "wordlists: no word files for the anagram check in " << scowl << "\n";
    return 1;
  }
  const auto by_letters = sg::data::words_by_letters(check_files);
  // True when the word's letters spell another word of the larger list.
  auto has_anagram = [&](const std::string& w) {
    auto it = by_letters.find(sg::data::letters_key(w));
    return it != by_letters.end() && std::any_of(it->second.begin(), it->second.end(),
                                                 [&](const std::string& other) { return other != w; });
  };

  std::vector<Target> targets = {
      {"condict_4", 4, 600, true},   {"condict_5", 5, 1000, true},  {"condict_6", 6, 2000, true},
      {"condict_7", 7, 2100, true},  {"condict_8", 8, 2500, true},  {"condict_9", 9, 2300, true},
      {"wordlist_3", 3, 50, false},  {"wordlist_4", 4, 200, false}, {"wordlist_5", 5, 1400, false},
      {"wordlist_6", 6, 1600, false}, {"wordlist_7", 7, 1900, false}, {"wordlist_8", 8, 2400, false},
      {"wordlist_9", 9, 2500, false}, {"wordlist_10", 10, 1900, false}, {"wordlist_11", 11, 340, false},
      {"wordlist_12", 12, 210, false}, {"wordlist_13", 13, 80, false}, {"wordlist_14", 14, 20, false},
  };
  for (const auto& t : targets) {
    std::vector<std::string> chosen;
    for (int size : SIZES) {
      std::vector<std::string> level;
      for (const auto& [w, s] : size_of) {
        if (s != size || static_cast<int>(w.size()) != t.length) continue;
        if (t.words_game && has_anagram(w)) continue;
        level.push_back(w);
      }
      std::sort(level.begin(), level.end(), [](const auto& a, const auto& b) {
        return order_of(a) != order_of(b) ? order_of(a) < order_of(b) : a < b;
      });
      for (const auto& w : level) {
        if (chosen.size() >= t.count) break;
        chosen.push_back(w);
      }
      if (chosen.size() >= t.count) break;
    }
    if (!t.words_game) std::sort(chosen.begin(), chosen.end());
    std::string path = data_dir + "/words/" + t.module + ".txt";
    // What the list loses against the one it replaces.
    size_t gone = 0;
    {
      const std::set<std::string> now(chosen.begin(), chosen.end());
      std::ifstream old(path);
      for (std::string w; std::getline(old, w);) gone += !w.empty() && !now.count(w);
    }
    if (!write_lines(path, chosen)) {
      std::cerr << "wordlists: cannot write " << path << "\n";
      return 1;
    }
    std::cout << t.module << ": " << chosen.size() << " words, " << gone << " of the previous list gone\n";
  }
  std::error_code ec;
  std::filesystem::copy_file("/usr/share/doc/scowl/copyright", data_dir + "/words/scowl_copyright.txt",
                             std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    std::cerr << "wordlists: cannot copy SCOWL's copyright notice: " << ec.message() << "\n";
    return 1;
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "written in " << secs << " s\n";
  return 0;
}
