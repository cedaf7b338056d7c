/*
 * Opens libcurl at run time and fills a table with its functions, so the program can start on a
 * system without the library. The outcome, good or bad, is kept in one static: a failure is logged
 * once and not tried again.
 */
#include "engine/platform/curl_library.h"

#include <dlfcn.h>

#include "engine/core/log.h"

namespace engine::platform {
namespace {

constexpr const char* kLibraryName = "libcurl.so.4";

struct Loaded {
  CurlLibrary functions;
  bool ok = false;
  std::string error;
};

Loaded load() {
  Loaded loaded;
  // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps
  // libcurl's names out of other libraries' lookups.
  void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    loaded.error = std::string("cannot load ") + kLibraryName + ": " + dlerror();
    return loaded;
  }
#define PARKING_CURL_RESOLVE(name)                                                        \
  loaded.functions.name = reinterpret_cast<decltype(loaded.functions.name)>(              \
      dlsym(handle, "curl_" #name));                                                      \
  if (!loaded.functions.name) {                                                           \
    loaded.error = std::string(kLibraryName) + " has no curl_" #name;                     \
    return loaded;                                                                        \
  }
  // Each entry expands to one lookup, easy_init to "curl_easy_init" for instance; the first one
  // missing ends the load with ok still false.
  PARKING_CURL_FUNCTIONS(PARKING_CURL_RESOLVE)
#undef PARKING_CURL_RESOLVE
  // The library stays loaded for the process's life: its global state cannot be undone safely.
  if (loaded.functions.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    loaded.error = "curl_global_init failed";
    return loaded;
  }
  loaded.ok = true;
  return loaded;
}

const Loaded& loadedOnce() {
  // C++ runs this initialiser once even when several threads arrive together; the others wait for
  // it.
  static const Loaded loaded = [] {
    Loaded l = load();
    if (!l.ok) core::Log::error("[HTTP]: " + l.error + "; every request will fail");
    return l;
  }();
  return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
  const Loaded& loaded = loadedOnce();
  return loaded.ok ? &loaded.functions : nullptr;
}

const std::string& CurlLibrary::loadError() { return loadedOnce().error; }

}  // namespace engine::platform
