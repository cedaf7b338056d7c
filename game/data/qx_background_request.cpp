/*
 * Sends a web request from a game object of its own and destroys that object afterwards. The
 * address comes either from Create or from the URL field when the component starts; both ways lead
 * through PerformRequest to the routine.
 */
#include "game/data/qx_background_request.h"

#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/http_client.h"

namespace game::data {

namespace core = engine::core;

qxBackgroundRequest* qxBackgroundRequest::Create(std::string url) {
  core::GameObject* go = core::GameObject::create("BackgroundRequest");
  auto* request = go->addComponent<qxBackgroundRequest>();
  request->PerformRequest(std::move(url));
  return request;
}

void qxBackgroundRequest::PerformRequest(std::string url) {
  // An object made by Create is started too; while its URL field is empty, this check prevents a
  // second request.
  if (url.empty()) return;
  // The routine runs on this object, so the object has to outlive a scene change during the
  // transfer.
  core::World::current().keepAcrossScenes(&gameObject());
  startRoutine(request(std::move(url)));
}

void qxBackgroundRequest::start() { PerformRequest(URL); }

core::Routine qxBackgroundRequest::request(std::string url) {
  std::shared_ptr<engine::platform::HttpRequest> transfer = engine::platform::HttpClient::current().get(std::move(url));
  co_await core::waitFor(transfer);
  // The outcome is not examined: a failed transfer is followed by the same pause and clean-up as a
  // successful one.
  co_await core::waitSeconds(1.0f);
  transfer.reset();
  core::destroy(&gameObject());
}

void qxBackgroundRequest::registerType() {
  core::registerComponent<qxBackgroundRequest>("qxBackgroundRequest").field("URL", &qxBackgroundRequest::URL);
}

}  // namespace game::data
