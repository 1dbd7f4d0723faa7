/*
 * Opens shared libraries by file name and looks up one function in them, checking that the
 * pointer, ok() and error() agree: a missing library or symbol leaves the pointer null, turns ok()
 * false and puts the culprit's name in the message.
 */
#include <gtest/gtest.h>

#include "engine/runtime_library.h"

namespace {

TEST(RuntimeLibrary, SaysWhatIsMissing) {
  struct Case {
    const char* file;
    const char* function;
    bool ok;
    const char* error_has;
  };
  const Case cases[] = {
      {"libSDL2-2.0.so.0", "SDL_GetVersion", true, ""},
      {"libSDL2-2.0.so.0", "SDL_NoSuchFunction", false, "it has no SDL_NoSuchFunction"},
      {"libserenigma-no-such-library.so.0", "SDL_GetVersion", false, "libserenigma-no-such-library.so.0"},
  };
  for (const auto& c : cases) {
    eng::RuntimeLibrary lib(c.file);
    void (*fn)(void*) = nullptr;
    lib.find(fn, c.function);
    EXPECT_EQ(lib.ok(), c.ok) << c.file << " " << c.function;
    EXPECT_EQ(fn != nullptr, c.ok) << c.file << " " << c.function;
    EXPECT_NE(lib.error().find(c.error_has), std::string::npos) << lib.error();
  }
}

}  // namespace
