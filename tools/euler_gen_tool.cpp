// euler-gen-tool: writes the patterns puzzle modules data/euler_3x3_3.json, euler_4x4_4.json and
// euler_5x5_5.json. Each record is a random Graeco-Latin square with n cells given whose
// completion the exact solver proves unique. Fixed seeds: a re-run writes the same files.
//
// usage: euler-gen-tool [DATA_DIR]   (default: the source tree's data/)
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/euler.h"

namespace {

using sg::data::EulerRecord;

// Makes puzzle records by trial: generate draws a full random square, reveals n shuffled cells and
// keeps the result when it is new, has allowed counts and can be completed in one way only. A
// Target holds the board size, the number wanted, the seed and a cap on attempts, so a batch may
// end smaller than asked. One generator serves both the square and the shuffle, so a change in the
// order of draws changes the records. write_module then stores each batch as JSON.
struct Target {
  int n;
  size_t count;
  uint64_t seed;
  long max_attempts;
};

std::vector<EulerRecord> generate(const Target& t) {
  const int n = t.n, cells = n * n;
  std::mt19937_64 rng(t.seed);
  std::set<std::vector<int>> seen;
  std::vector<EulerRecord> out;
  std::vector<int> empty(static_cast<size_t>(cells), 0), square, order(static_cast<size_t>(cells));
  for (long attempt = 0; attempt < t.max_attempts && out.size() < t.count; ++attempt) {
    square.clear();
    // Zeros mean open cells, so completing the empty grid with the generator yields a random full
    // square; the limit of 1 stops at the first.
    if (sg::data::count_euler_completions(n, empty, 1, &square, &rng) != 1) continue;
    for (int i = 0; i < cells; ++i) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), rng);
    EulerRecord rec;
    rec.solution = square;
    rec.givens.assign(static_cast<size_t>(cells), 0);
    uint32_t colours = 0, shapes = 0;
    for (int k = 0; k < n; ++k) {
      size_t i = static_cast<size_t>(order[static_cast<size_t>(k)]);
      rec.givens[i] = square[i];
      auto p = sg::data::decode_euler_code(square[i], n);
      // One bit for each colour and shape seen, so repeats count once: colours 0, 2, 2 give binary
      // 101, which popcount reads as 2.
      colours |= 1u << p->colour, shapes |= 1u << p->shape;
    }
    rec.num_colours = __builtin_popcount(colours);
    rec.num_shapes = __builtin_popcount(shapes);
    if (seen.count(rec.givens)) continue;
    if (sg::data::euler_record_fault(rec, n)) continue;  // counts outside the allowed pairs
    // A limit of 2 is enough to tell one completion from several. The cheaper checks run before
    // this search.
    if (sg::data::count_euler_completions(n, rec.givens, 2) != 1) continue;
    seen.insert(rec.givens);
    out.push_back(std::move(rec));
  }
  return out;
}

bool write_module(const std::string& path, const std::vector<EulerRecord>& recs) {
  // The text goes to a side file that replaces the module by a rename, after the inner block has
  // closed the stream.
  std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f << "{\"puzzles\": [\n";
    for (size_t i = 0; i < recs.size(); ++i)
      f << sg::data::euler_record_to_json(recs[i]).dump() << (i + 1 < recs.size() ? ",\n" : "\n");
    f << "]}\n";
    if (!f) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : std::string(SERENIGMA_SOURCE_DIR) + "/data";
  const Target targets[] = {{3, 1000, 3003, 400000}, {4, 1000, 4004, 2000000}, {5, 1200, 5005, 4000000}};
  for (const auto& t : targets) {
    auto start = std::chrono::steady_clock::now();
    auto recs = generate(t);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string path = dir + "/" + sg::data::euler_module_name(t.n) + ".json";
    if (!write_module(path, recs)) {
      std::cerr << "euler-gen: cannot write " << path << "\n";
      return 1;
    }
    std::cout << path << ": " << recs.size() << " records in " << secs << " s\n";
  }
  return 0;
}
