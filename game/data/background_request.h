#pragma once
// A fire-and-forget HTTP GET: a scene object that survives scene loads, requests its address,
// ignores the answer and removes itself a second after the transfer ended.
#include <string>

#include "engine/core/component.h"

namespace game::data {

class BackgroundRequest : public engine::core::Component {
 public:
  std::string URL;  // requested when the component starts (objects placed in a scene)

  // Makes a "BackgroundRequest" object with this component and starts the request.
  static BackgroundRequest* Create(std::string url);
  // Does nothing for an empty address.
  void PerformRequest(std::string url);

  void start() override;

  static void registerType();

 private:
  engine::core::Routine request(std::string url);
};

}  // namespace game::data
