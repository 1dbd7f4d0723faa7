// serenigma-art --out DIR [--only NAME]: draws every registered product into DIR.
#include <SDL_image.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "art/art.h"

namespace {

void usage(FILE* to) {
  std::fprintf(to,
               "usage: serenigma-art --out DIR [--only NAME]\n"
               "  Draws every image, sound and the music into DIR (graphics/, sound/, music/).\n"
               "  --only NAME   run only the product of this name\n"
               "  --list        print the product names and stop\n");
}

struct Outcome {
  std::vector<std::string> written;
  std::string error;  // empty: the product succeeded
};

}  // namespace

// Exits with 0 on success, --help or --list, 1 when a product failed, and 2 when the arguments or
// the set of product names are wrong.
int main(int argc, char** argv) {
  std::string out_dir, only;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option given last has no value after it, so it falls through to the error branch. The ++i
    // steps over the value, which is taken even if it starts with dashes.
    if ((a == "--out" || a == "--only") && i + 1 < argc) {
      (a == "--out" ? out_dir : only) = argv[++i];
    } else if (a == "--list") {
      list = true;
    } else if (a == "--help" || a == "-h") {
      usage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "serenigma-art: unknown or incomplete argument \"%s\"\n", a.c_str());
      usage(stderr);
      return 2;
    }
  }

  // Works on a sorted copy: registration order across source files is not fixed by the language,
  // and sorting also puts equal names side by side for the check below.
  std::vector<art::Product> products = art::products();
  std::sort(products.begin(), products.end(),
            [](const art::Product& a, const art::Product& b) { return std::strcmp(a.name, b.name) < 0; });
  for (size_t i = 1; i < products.size(); ++i) {
    if (std::strcmp(products[i - 1].name, products[i].name) == 0) {
      std::fprintf(stderr, "serenigma-art: two products are named \"%s\"\n", products[i].name);
      return 2;
    }
  }
  if (list) {
    for (const auto& p : products) std::printf("%s\n", p.name);
    return 0;
  }
  if (out_dir.empty()) {
    usage(stderr);
    return 2;
  }
  if (!only.empty()) {
    auto it = std::find_if(products.begin(), products.end(), [&](const art::Product& p) { return only == p.name; });
    if (it == products.end()) {
      std::fprintf(stderr, "serenigma-art: no product named \"%s\"\n", only.c_str());
      return 2;
    }
    products = {*it};
  }

  // The JPEG writer loads its codec on first use; do it once before the threads start.
  IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);

  auto start = std::chrono::steady_clock::now();
  // One slot per product, sized before the threads start. No two threads claim the same index, so
  // the slots need no lock, and they are read after the joins.
  std::vector<Outcome> outcomes(products.size());
  std::atomic<size_t> next{0};
  auto worker = [&] {
    // next++ hands out each index once. With 3 products and 2 threads, the claims are 0, 1 and 2,
    // then each thread draws a number of 3 or more and stops.
    for (size_t i = next++; i < products.size(); i = next++) {
      art::Context ctx;
      ctx.out_dir = out_dir;
      ctx.only = only;
      try {
        products[i].fn(ctx);
      } catch (const std::exception& e) {
        // An exception that left the thread function would end the whole program, so it becomes
        // this product's error and the other products go on.
        outcomes[i].error = e.what();
      } catch (...) {
        outcomes[i].error = "unknown exception";
      }
      // Runs after a failure too, so files listed before the exception still count.
      outcomes[i].written = std::move(ctx.written);
    }
  };
  // hardware_concurrency may return 0, hence the floor of 1. With 16 cores and 5 products this
  // gives 8, then 5.
  unsigned n_threads = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), 8u));
  n_threads = std::min<unsigned>(n_threads, std::max<size_t>(products.size(), 1));
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < n_threads; ++t) threads.emplace_back(worker);
  for (auto& t : threads) t.join();

  size_t files = 0, failed = 0;
  std::map<std::string, std::string> writer_of;
  for (size_t i = 0; i < products.size(); ++i) {
    if (!outcomes[i].error.empty()) {
      ++failed;
      std::fprintf(stderr, "serenigma-art: product \"%s\" failed: %s\n", products[i].name, outcomes[i].error.c_str());
    }
    for (const auto& path : outcomes[i].written) {
      ++files;
      // emplace keeps the first writer, so a repeated path names both products; it warns without
      // changing the exit status.
      auto [it, fresh] = writer_of.emplace(path, products[i].name);
      if (!fresh)
        std::fprintf(stderr, "serenigma-art: warning: \"%s\" is drawn by both \"%s\" and \"%s\"\n", path.c_str(),
                     it->second.c_str(), products[i].name);
    }
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("serenigma-art: %zu products, %zu files written to %s in %.1f s%s\n", products.size(), files,
              out_dir.c_str(), secs, failed ? (", " + std::to_string(failed) + " failed").c_str() : "");
  IMG_Quit();
  // Release the font caches the text drawing filled, so leak checkers see a clean exit.
  cairo_debug_reset_static_data();
  // Must follow the cairo reset, because cairo's caches hold fontconfig objects.
  FcFini();
  return failed ? 1 : 0;
}
