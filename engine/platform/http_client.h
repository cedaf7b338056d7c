#pragma once
// HTTP GET on a background thread, polled from the game thread. A request is an
// AsyncOperation: routines can co_await waitFor(request).
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/async_operation.h"

namespace engine::runtime {
class Runtime;
}

namespace engine::platform {

struct HttpOptions {
  float timeoutSeconds = 20.0f;
  size_t maxBytes = 8u << 20;  // a larger answer fails the request
  int maxRedirects = 5;        // more fail the request
};

class HttpRequest : public core::AsyncOperation {
 public:
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}

  const std::string& url() const { return url_; }
  bool isDone() const override { return done_.load(std::memory_order_acquire); }
  // Valid once done: true for a 2xx answer received whole.
  bool ok() const { return ok_; }
  long status() const { return status_; }
  const std::string& body() const { return body_; }
  const std::string& error() const { return error_; }

  // Called once by the client's worker when the transfer has ended.
  void complete(bool ok, long status, std::string body, std::string error) {
    ok_ = ok;
    status_ = status;
    body_ = std::move(body);
    error_ = std::move(error);
    done_.store(true, std::memory_order_release);
  }

 private:
  std::string url_;
  std::atomic<bool> done_{false};
  bool ok_ = false;
  long status_ = 0;
  std::string body_;
  std::string error_;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts the transfer at once; the request reports when it is done.
  virtual std::shared_ptr<HttpRequest> get(std::string url, HttpOptions options = {}) = 0;

  // The client of the runtime that exists.
  static HttpClient& current();
  // A client whose every request fails at once ("no HTTP client").
  static std::shared_ptr<HttpClient> none();

 private:
  friend class runtime::Runtime;
  static void setCurrent(HttpClient* client);
};

}  // namespace engine::platform
