#include "engine/platform/http_client.h"

namespace engine::platform {
namespace {

// Until a real client is installed every request fails at once.
class NoHttpClient final : public HttpClient {
 public:
  std::shared_ptr<HttpRequest> get(std::string url, HttpOptions) override {
    auto r = std::make_shared<HttpRequest>(std::move(url));
    r->complete(false, 0, {}, "no HTTP client");
    return r;
  }
};

HttpClient* currentClient = nullptr;

}  // namespace

HttpClient& HttpClient::current() {
  static NoHttpClient fallback;
  return currentClient ? *currentClient : fallback;
}

void HttpClient::setCurrent(HttpClient* client) { currentClient = client; }

}  // namespace engine::platform
