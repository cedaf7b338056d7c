/*
 * Create() with its address and start() with the scene's URL both lead to PerformRequest(), whose
 * routine ends by destroying the object.
 */
#include "game/data/background_request.h"

#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/http_client.h"

namespace game::data {

namespace core = engine::core;

BackgroundRequest* BackgroundRequest::Create(std::string url) {
  core::GameObject* go = core::GameObject::create("BackgroundRequest");
  auto* request = go->addComponent<BackgroundRequest>();
  request->PerformRequest(std::move(url));
  return request;
}

void BackgroundRequest::PerformRequest(std::string url) {
  if (url.empty()) return;
  // Without this, a scene change during the transfer would take the object with it.
  core::World::current().keepAcrossScenes(&gameObject());
  startRoutine(request(std::move(url)));
}

// Create() leaves URL empty, so for its objects this adds no second request.
void BackgroundRequest::start() { PerformRequest(URL); }

core::Routine BackgroundRequest::request(std::string url) {
  std::shared_ptr<engine::platform::HttpRequest> transfer = engine::platform::HttpClient::current().get(std::move(url));
  co_await core::waitFor(transfer);
  co_await core::waitSeconds(1.0f);
  transfer.reset();
  core::destroy(&gameObject());
}

void BackgroundRequest::registerType() {
  // Scene files go by this registered name, which differs from the class name.
  core::registerComponent<BackgroundRequest>("qxBackgroundRequest").field("URL", &BackgroundRequest::URL);
}

}  // namespace game::data
