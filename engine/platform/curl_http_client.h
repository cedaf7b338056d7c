#pragma once
// The HTTP client of the desktop game: GET requests over http and https, run by one background
// worker that drives every transfer at once. Requests report through HttpRequest's done flag.
// libcurl (curl_library.h) and the worker wait for the first request: a game that sends none
// never loads them.
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/http_client.h"

namespace engine::platform {

struct CurlLibrary;

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient();
  // Cancels the transfers in flight (they complete as failed, "cancelled") and joins the worker.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  // Any thread. An address that is not http or https fails at once.
  std::shared_ptr<HttpRequest> get(std::string url, HttpOptions options = {}) override;

 private:
  class Worker;
  Worker& worker(const CurlLibrary& curl);

  std::once_flag workerStarted_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace engine::platform
