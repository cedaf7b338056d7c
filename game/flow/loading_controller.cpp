/*
 * Runs a loader scene from caption to scene switch. start builds the caption, mutes the sound,
 * picks the target and starts the Loader routine; update writes the shared progress count into the
 * caption on each frame. Loader first follows the real load, then counts up to 100 on a timer, and
 * only then lets the new scene take over. The load sits behind the Load interface, so a starter
 * set through setLoadStarter can replace the scene manager.
 */
#include "game/flow/loading_controller.h"

#include <utility>

#include "engine/audio/audio_listener.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/screen.h"
#include "engine/gui/font.h"
#include "engine/platform/preference_store.h"
#include "engine/render/quality_settings.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "game/data/language_text.h"

namespace game::flow {

using data::IO;
using engine::core::Routine;

namespace {

// Past this share of the load the real progress is no longer shown; the timed count in Loader
// covers the rest.
constexpr float kFastLoadEnd = 0.85f;

// The scene manager's background load.
class SceneManagerLoad final : public LoadingController::Load {
 public:
  explicit SceneManagerLoad(std::shared_ptr<engine::scene::SceneLoad> load) : load_(std::move(load)) {
    // Held back at once, so that a quick load cannot replace the loader scene before the count has
    // finished.
    load_->allowSceneActivation = false;
  }
  float progress() const override { return load_->progress(); }
  bool failed() const override { return load_->failed(); }
  void allowActivation() override { load_->allowSceneActivation = true; }

 private:
  std::shared_ptr<engine::scene::SceneLoad> load_;
};

// One starter shared by all loaders. As a function-local static it is built on first use, so
// setLoadStarter works however early it is called.
LoadingController::LoadStarter& starter() {
  static LoadingController::LoadStarter s;
  return s;
}

// An empty std::function tests false and falls through to the scene manager. A starter that is set
// must return a non-null load, because Loader uses the result without a check.
std::shared_ptr<LoadingController::Load> startLoad(const std::string& scene) {
  if (starter()) return starter()(scene);
  return std::make_shared<SceneManagerLoad>(engine::scene::SceneManager::loadSceneAsync(scene));
}

}  // namespace

void LoadingController::registerType() {
  using T = LoadingController;
  engine::core::registerStruct<Caption>("LoadingController/Caption")
      .field("English", &Caption::English)
      .field("German", &Caption::German)
      .field("French", &Caption::French)
      .field("Russian", &Caption::Russian);
  engine::core::registerComponent<T>("LoadingController")
      .field("LevelToLoad", &T::LevelToLoad)
      .field("LoadMenuOnly", &T::LoadMenuOnly)
      .field("UnloadAll", &T::UnloadAll)
      .field("applyQualityLevel", &T::applyQualityLevel)
      .field("CnAic", &T::CnAic)
      .field("FontName", &T::FontName)
      .field("FontLdOffset", &T::FontLdOffset)
      .field("FontMdOffset", &T::FontMdOffset)
      .field("FontHdOffset", &T::FontHdOffset)
      .field("caption", &T::caption)
      .field("dynamicText", &T::dynamicText)
      .field("defaultText", &T::defaultText)
      .field("clickRect", &T::clickRect)
      .field("clickOnce", &T::clickOnce)
      .field("useBackLink", &T::useBackLink)
      .field("progress", &T::progress);
}

void LoadingController::setLoadStarter(LoadStarter s) { starter() = std::move(s); }

const std::string& LoadingController::captionFor(const std::string& language) const {
  return data::LanguageText::pick(language, caption.English, caption.German, caption.French, caption.Russian);
}

// LevelToLoad is overwritten here, so a value from the scene file has no effect; it has to be
// settled before Loader reads it. The sound is muted here and this class does not raise it again.
void LoadingController::start() {
  createCaption();
  useBackLink = engine::platform::PreferenceStore::current().getInt("GsSBL");
  engine::audio::AudioListener::setVolume(0.0f);
  LevelToLoad = LoadMenuOnly ? std::string("menu") : IO::State::getLoadString();
  // Counted when the loader opens, so a load that fails later still counts.
  if (CnAic) IO::Settings::setAic(IO::Settings::Aic() + 1);
  startRoutine(Loader());
}

void LoadingController::createCaption() {
  auto* go = engine::core::GameObject::create("dynamicTextField");
  auto* text = go->addComponent<engine::gui::ScreenText>();
  dynamicText = text;
  text->alignment = engine::gui::TextAlignment::Center;
  text->anchor = engine::gui::TextAnchor::UpperCenter;
  // Only the size mode "hd" takes the _HD font; any other mode takes _LD. If the font cannot be
  // loaded, the text keeps the one it was created with.
  const std::string suffix = IO::Settings::SizeMode() == "hd" ? "_HD" : "_LD";
  if (auto font = engine::scene::Resources::load<engine::gui::Font>("Fonts/" + FontName + suffix)) text->setFont(font);
  // The caption is chosen once, so a language change while the loader runs does not show.
  defaultText = captionFor(IO::Settings::SysLang());
  // Centred across and a quarter of the height: a 1920 by 1080 screen gives 960 and 270.
  text->pixelOffset = {static_cast<float>(engine::core::Screen::width()) * 0.5f,
                       static_cast<float>(engine::core::Screen::height()) * 0.25f};
}

void LoadingController::update() {
  if (dynamicText) dynamicText->text = defaultText + " " + std::to_string(progress) + "%";
}

// Turns the load's 0..1 into a whole percentage of at least 1: 0.42 gives 42 and 0.001 gives 1.
// Needs asyncOp to be set, so it is called only after startLoad.
void LoadingController::setProgress() {
  progress = engine::core::mathf::clamp(engine::core::mathf::roundToInt(asyncOp->progress() * 100.0f), 1, 100);
}

Routine LoadingController::Loader() {
  if (UnloadAll) engine::scene::Resources::unloadUnused();
  if (applyQualityLevel) engine::render::QualitySettings::setLevel(IO::Settings::Quality());
  // The caption stands for a second at its initial count before the load begins.
  co_await engine::core::waitSeconds(1.0f);
  asyncOp = startLoad(LevelToLoad);
  // The count is taken on both sides of the frame wait; the second reading catches the value that
  // ends the loop. A load already past 0.85 at the first test skips the loop and leaves the count
  // where it was.
  while (!asyncOp->failed() && asyncOp->progress() < kFastLoadEnd) {
    setProgress();
    co_await engine::core::endOfFrame();
    setProgress();
  }
  if (asyncOp->failed()) {
    returnToMenu();
    co_return;
  }
  co_await engine::core::waitSeconds(1.5f);
  // Adds one per 0.05 seconds: from 86 it takes 14 steps, about 0.7 seconds, and from 0 about 5
  // seconds. Testing for 99 or less makes the last step end on exactly 100.
  while (progress <= 99) {
    progress += 1;
    co_await engine::core::waitSeconds(0.05f);
  }
  // The load may also fail during the timed waits above, so it is tested again before activation.
  if (asyncOp->failed()) {
    returnToMenu();
    co_return;
  }
  asyncOp->allowActivation();
}

// The scene manager has logged why; the player goes back to the menu instead of being stuck.
void LoadingController::returnToMenu() {
  // With the menu itself as the target there is nothing else to fall back on, and starting the
  // menu loader again could repeat the same failure endlessly. The error is logged and the loader
  // scene stays.
  if (LoadMenuOnly) {
    engine::core::Log::error("[LoadingController]: The menu could not be loaded.");
    return;
  }
  engine::core::Log::warning("[LoadingController]: Scene '" + LevelToLoad + "' could not be loaded; back to the menu.");
  engine::scene::SceneManager::loadScene("loader_mm");
}

}  // namespace game::flow
