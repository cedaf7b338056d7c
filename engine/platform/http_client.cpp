/*
 * Keeps the pointer behind HttpClient::current() and provides the client that refuses its
 * requests.
 */
#include "engine/platform/http_client.h"

#include "engine/core/missing_runtime.h"

namespace engine::platform {
namespace {

class NoHttpClient final : public HttpClient {
 public:
  std::shared_ptr<HttpRequest> get(std::string url, HttpOptions) override {
    auto r = std::make_shared<HttpRequest>(std::move(url));
    // Completed before it is returned, so the caller finds isDone() true at once.
    r->complete(false, 0, {}, "no HTTP client");
    return r;
  }
};

// Not owned: the client must outlive its time as the current one.
HttpClient* currentClient = nullptr;

}  // namespace

HttpClient& HttpClient::current() {
  if (!currentClient) core::missingRuntime("HttpClient");
  return *currentClient;
}

std::shared_ptr<HttpClient> HttpClient::none() { return std::make_shared<NoHttpClient>(); }

void HttpClient::setCurrent(HttpClient* client) { currentClient = client; }

}  // namespace engine::platform
