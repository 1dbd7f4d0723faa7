/*
 * Opens a shared library with dlopen and looks its functions up by name, keeping the first failure
 * as text.
 */
#include "engine/runtime_library.h"

#include <dlfcn.h>

namespace eng {

RuntimeLibrary::RuntimeLibrary(const char* file) {
  handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = why ? why : std::string(file) + " not found";
  }
}

void* RuntimeLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace eng
