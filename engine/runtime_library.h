#pragma once
// Libraries opened when first needed instead of linked: every linked library is loaded
// before the program's first line runs, on every start-up.
#include <string>

namespace eng {

class RuntimeLibrary {
 public:
  // Opens the library by its file name, searched for as the dynamic loader searches. It
  // stays loaded while the program runs.
  explicit RuntimeLibrary(const char* file);
  // Empty while the library and every function asked for are there; else why not.
  const std::string& error() const { return error_; }
  bool ok() const { return error_.empty(); }

  // Points fn at the library's function of that name (nullptr, and noted, when missing).
  template <class Fn>
  void find(Fn*& fn, const char* name) {
    fn = reinterpret_cast<Fn*>(symbol(name));
    if (!fn && error_.empty()) error_ = std::string("it has no ") + name;
  }

 private:
  void* symbol(const char* name) const;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace eng
