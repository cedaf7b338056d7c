#pragma once
// The loader scenes between the menu and a mission: mutes the sound, optionally frees memory and
// applies the quality level, loads the target scene in the background under a caption with a
// percentage, and switches to it when the count reaches 100 %. A scene that cannot be loaded
// sends the player back to the menu.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/gui/screen_text.h"

namespace game::flow {

class LoadingController : public engine::core::Component {
 public:
  // The caption in the four languages.
  struct Caption {
    std::string English;
    std::string German;
    std::string French;
    std::string Russian;
  };

  // A scene being prepared in the background, as the loader follows it.
  class Load {
   public:
    virtual ~Load() = default;
    // 0..1.
    virtual float progress() const = 0;
    virtual bool failed() const = 0;
    // Lets the prepared scene replace the loader scene.
    virtual void allowActivation() = 0;
  };
  // Starts a held-back load of a scene by name.
  using LoadStarter = std::function<std::shared_ptr<Load>(const std::string& scene)>;

  static void registerType();
  // Tests replace the scene manager's background loads; an empty starter restores them.
  static void setLoadStarter(LoadStarter starter);

  std::string LevelToLoad = "world";
  bool LoadMenuOnly = false;
  bool UnloadAll = false;
  bool applyQualityLevel = false;
  bool CnAic = false;
  std::string FontName;
  int FontLdOffset = 0;
  int FontMdOffset = 0;
  int FontHdOffset = 0;
  Caption caption;
  engine::core::Ref<engine::gui::ScreenText> dynamicText;
  std::string defaultText;
  std::shared_ptr<Load> asyncOp;
  engine::core::Rect clickRect;
  bool clickOnce = true;
  int useBackLink = 0;
  int progress = 0;

  void start() override;
  void update() override;

  engine::core::Routine Loader();
  // The caption for a language: German, French or Russian when filled in, else English.
  const std::string& captionFor(const std::string& language) const;

 private:
  void createCaption();
  void setProgress();
  void returnToMenu();
};

}  // namespace game::flow
