#pragma once
// libcurl, opened when the HTTP client sends its first request. libcurl and the TLS and login
// libraries it links (OpenSSL, GnuTLS, Kerberos, LDAP...) take about 8 MiB of a process once
// loaded and set up; a game that sends no request never loads them.
#include <string>

// The type checks are macros over the functions' own names; calls go through the table below.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

namespace engine::platform {

#define PARKING_CURL_FUNCTIONS(X)                                                                                \
  X(global_init) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_strerror) X(multi_init)     \
      X(multi_cleanup) X(multi_setopt) X(multi_add_handle) X(multi_remove_handle) X(multi_perform) X(multi_poll) \
          X(multi_wakeup) X(multi_info_read) X(url) X(url_set) X(url_get) X(url_cleanup) X(free)

// libcurl's functions, each named as in curl.h without its "curl_".
struct CurlLibrary {
#define PARKING_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
  PARKING_CURL_FUNCTIONS(PARKING_CURL_MEMBER)
#undef PARKING_CURL_MEMBER

  // Any thread. The first call loads the library and runs its global set-up; null where that
  // failed, with the reason in loadError().
  static const CurlLibrary* get();
  static const std::string& loadError();
};

}  // namespace engine::platform
