/*
 * Boots the game around stand-alone services owned by the fixture and gives tests two ways into a
 * mission. loadCarpark() takes the generated scene and reads the stored selection, while
 * loadLevel() registers a builder that assembles a small level from a LevelSpec. After either one,
 * tests step frames, inject input and write fields of the level run. The controller and the car
 * are looked up by object name at each call, because a load replaces them, so a scene must be
 * loaded before level() is used.
 */
#include "mission_fixture.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/blueprint.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "game/mission/drive_thru_zone.h"
#include "game/mission/navi_guide.h"
#include "game/mission/parking_zone_controller.h"
#include "game/ui/hud_element.h"
#include "game/ui/menu_text_button.h"

namespace parking::testing {

using engine::core::GameObject;
using engine::core::Vector3;
using engine::scene::Resources;
using engine::scene::SceneManager;
using game::mission::LevelController;
using game::mission::ZoneID;

namespace {

// Builds the smallest car the level run can place: a root, a "Car" body with the driving
// component, a camera node and two measuring points. Parents are added before their children,
// since a child needs its parent's index.
std::shared_ptr<engine::scene::Prefab> makeCarPrefab() {
  auto blueprint = std::make_shared<engine::scene::Blueprint>();
  engine::scene::NodeSpec root;
  root.name = "TestCar";
  // placeCar() reads this height back from node 0 and adds it to the target's y.
  root.position = {0.0f, 0.3f, 0.0f};
  const int top = blueprint->addNode(root);
  engine::scene::NodeSpec body;
  body.name = "Car";
  body.parent = top;
  const int chassis = blueprint->addNode(body);
  engine::scene::ComponentSpec controls;
  controls.type = engine::core::ComponentRegistry::instance().find("MobileCarController");
  controls.node = chassis;
  // Without a registered type the body simply goes without the component.
  if (controls.type) blueprint->addComponent(controls);
  engine::scene::NodeSpec cam;
  cam.name = "cam";
  cam.parent = top;
  blueprint->addNode(cam);
  // The points lie 1.5 before and behind the body, the same distances buildTracks() gives a
  // parking zone's "front" and "rear". A car placed on a zone with the zone's yaw therefore covers
  // both points across the floor.
  for (auto [name, z] : {std::pair{"point_frontal", 1.5f}, std::pair{"point_rear", -1.5f}}) {
    engine::scene::NodeSpec point;
    point.name = name;
    point.parent = chassis;
    point.position = {0.0f, 0.0f, z};
    blueprint->addNode(point);
  }
  return std::make_shared<engine::scene::Prefab>(blueprint);
}

LevelController::Button textButton(const std::string& name, const std::string& caption, float x, float y) {
  auto* go = GameObject::create(name);
  go->addComponent<engine::gui::ScreenText>();
  auto* button = go->addComponent<game::ui::MenuTextButton>();
  // Just the first of the four texts is filled.
  button->caption.alts.push_back({caption, "", "", ""});
  button->FontName = "Menu";
  button->Position = {x, y, 10};
  button->shwubbleParameter.DriveSpeed = 10.0f;
  button->shwubbleParameter.DistanceInPercent = 1.0f;
  return button;
}

engine::core::Ref<engine::gui::ScreenTexture> screenTexture(const std::string& name) {
  auto* go = GameObject::create(name);
  return go->addComponent<engine::gui::ScreenTexture>();
}

// Gives a source that stays quiet until play() is called.
engine::core::Ref<engine::audio::AudioSource> soundSource(const std::string& name) {
  // Made once, on the first call, and shared by later sources, so it keeps the first caller's
  // name. 22050 samples on one channel at 22050 Hz are one second of silence.
  static const auto clip = engine::audio::AudioClip::create(name, std::vector<float>(22050, 0.0f), 1, 22050);
  auto* source = GameObject::create(name)->addComponent<engine::audio::AudioSource>();
  source->clip = clip;
  source->playOnAwake = false;
  return source;
}

engine::core::Ref<game::ui::HudElement> hudElement(const std::string& name, float x, float y) {
  auto* go = GameObject::create(name);
  go->addComponent<engine::gui::ScreenTexture>();
  auto* hud = go->addComponent<game::ui::HudElement>();
  // Custom sizes are used because the texture component gets no image here from which a size could
  // be taken.
  hud->texture.mode = game::ui::HudElement::TextureProp::Modes::UseCustomSizes;
  hud->texture.CustomLdSizeInPx = {40.0f, 20.0f};
  hud->texture.CustomHdSizeInPx = {80.0f, 40.0f};
  hud->position.x = x;
  hud->position.y = y;
  hud->position.outsideFactor = 0.3f;
  hud->position.blendMode = game::ui::HudElement::PositionProp::BlendMode::DefaultOutside;
  hud->enableAttachedText = true;
  hud->attachedText.FontName = "Hud";
  return hud;
}

}  // namespace

// Runs for each boot, so a size changed by setScreen() takes effect with the restart. The services
// are lent, not handed over: they are members of the fixture and keep their contents from one run
// to the next.
void MissionFixture::configure(engine::runtime::RuntimeOptions& options) {
  options.width = width_;
  options.height = height_;
  options.preferences = borrowed(store_);
  options.device = borrowed(device_);
  options.bridge = borrowed(bridge_);
  options.http = borrowed(http_);
}

// The guide's tests read the frame's 2D list, which the renderer would draw and clear.
void MissionFixture::prepare(engine::runtime::Runtime& runtime) {
  GameFixture::prepare(runtime);
  runtime.world().removeSystem(&runtime.renderer());
  carPrefab_ = makeCarPrefab();
  ringTexture_ = engine::render::Texture::solid(90, 60, engine::core::Color::white());
  arrowTexture_ = engine::render::Texture::solid(80, 40, engine::core::Color::white());
  // The last part of the path must equal the LD names that buildGuide() writes into the guide's
  // signs.
  Resources::put("Texture", "Interface/test_ring_LD", ringTexture_);
  Resources::put("Texture", "Interface/test_arrow_LD", arrowTexture_);
}

void MissionFixture::setScreen(int width, int height) {
  width_ = width;
  height_ = height;
  // The restart ends the running game, so the scene has to be loaded again and references into the
  // old one must not be used.
  restart();
}

// Call it before loading a scene. It also switches music on, so a test that wants it off must set
// that afterwards.
void MissionFixture::select(int car, int theme, int mission, int difficulty) {
  using game::data::IO;
  IO::State::setLoadCar(car);
  IO::State::setLoadTheme(theme);
  IO::State::setLoadMission(mission);
  IO::Settings::setDifficulty(difficulty);
  IO::Settings::setMusic(1);
}

void MissionFixture::loadCarpark(const std::string& name) {
  // A failed ASSERT returns from here before routeReports() runs, which would otherwise reach
  // through a missing "_logic" object.
  ASSERT_TRUE(SceneManager::loadSceneNow(name)) << "the scene is generated by the build";
  ASSERT_NE(GameObject::find("_logic"), nullptr);
  routeReports();
}

// The generated scene names no address for usage reports; the held client records them.
void MissionFixture::routeReports() { level().lsa = "http://reports.test/l"; }

void MissionFixture::loadLevel(const std::string& name, LevelSpec spec) {
  // The builder holds its own copy of the spec, as it can run again on a reload, long after the
  // caller's object is gone.
  SceneManager::registerBuilder(name, [this, spec] { buildLevel(spec); });
  ASSERT_TRUE(SceneManager::loadSceneNow(name));
}

// Components are added first and filled in afterwards; this works because the level run starts in
// the first frame, when the whole level stands. Parts switched off in the spec leave their
// references in the controller unset.
void MissionFixture::buildLevel(const LevelSpec& spec) {
  auto* logic = GameObject::create("_logic");
  auto* lc = logic->addComponent<LevelController>();
  if (spec.withGuide) buildGuide(*logic);
  lc->CarPrefab = carPrefab_;
  lc->lsa = "http://reports.test/l";
  for (const std::string& text : spec.texts) lc->multiLangStrings.push_back({"", text, "", "", ""});
  GameObject::create("arrowMarker");
  for (int i = 0; i < spec.startCounters; ++i) lc->StartCounter.push_back(screenTexture("Counter" + std::to_string(i)));
  buildTracks(*lc, spec);
  if (spec.withHud) buildHud(*lc);
  if (spec.withDialogs) buildDialogs(*lc);
}

void MissionFixture::buildGuide(GameObject& logic) {
  auto* guide = logic.addComponent<game::mission::NaviGuide>();
  auto& signs = guide->GuideElement;
  signs.Cleared = screenTexture("SignCleared");
  signs.Match = screenTexture("SignMatch");
  signs.Next = screenTexture("SignNext");
  signs.uTurn = screenTexture("SignUTurn");
  signs.Wait = screenTexture("SignWait");
  signs.CircleTexNameLD = "test_ring_LD";
  signs.CircleTexNameHD = "test_ring_HD";
  signs.ArrowTexNameLD = "test_arrow_LD";
  signs.ArrowTexNameHD = "test_arrow_HD";
  guide->feedback = soundSource("GuideFeedback");
  guide->audWait = soundSource("GuideWait");
}

// Repeats the same zones for each track, 100 apart along x, so a zone at x 5 lies at 5 in track 0
// and at 105 in track 1.
void MissionFixture::buildTracks(LevelController& lc, const LevelSpec& spec) {
  auto* tracks = GameObject::create("Tracks");
  for (int t = 0; t < spec.tracks; ++t) {
    auto* group = GameObject::create("Track" + std::to_string(t));
    group->transform().setParent(&tracks->transform());
    auto* start = GameObject::create("startPos");
    start->transform().setParent(&group->transform());
    // World coordinates, set after parenting. The groups stay at the origin, so local and world
    // places agree.
    start->transform().setPosition({static_cast<float>(100 * t), 0.0f, 0.0f});
    for (size_t z = 0; z < spec.zones.size(); ++z) {
      const ZoneSpec& s = spec.zones[z];
      auto* go = GameObject::create("Zone" + std::to_string(z + 1));
      go->transform().setParent(&group->transform());
      go->transform().setPosition(s.position + Vector3{static_cast<float>(100 * t), 0.0f, 0.0f});
      go->transform().setEulerAngles({0.0f, s.yaw, 0.0f});
      go->addComponent<engine::render::MeshRenderer>();
      auto* id = go->addComponent<ZoneID>();
      // Numbers start at 1 and repeat in each track, so an id names a single zone just within one
      // track.
      id->id = static_cast<int32_t>(z + 1);
      id->connectingType = s.kind;
      id->sectionTimeType = s.sectionTime;
      // One limit serves all three difficulties, so the time does not depend on the selected one.
      id->GivenSectiontimeEasy = id->GivenSectiontimeNormal = id->GivenSectiontimeHard = s.sectionSeconds;
      if (s.kind == ZoneID::ConnectingType::Parking) {
        go->addComponent<game::mission::ParkingZoneController>();
        for (auto [name, zPos] : {std::pair{"front", 1.5f}, std::pair{"rear", -1.5f}}) {
          auto* point = GameObject::create(name);
          // Passing false keeps the local values, so the point takes over the zone's yaw; its
          // offset of 1.5 then lies along the zone's own axis.
          point->transform().setParent(&go->transform(), false);
          point->transform().setLocalPosition({0.0f, 0.0f, zPos});
        }
      } else {
        go->addComponent<game::mission::DriveThruZone>()->canDisableSectorTime = s.canDisableSectorTime;
      }
    }
    // Tracks start switched off, so that zones with the same id in other tracks stay out of play.
    group->setActive(false);
    lc.Missions.push_back({"Track" + std::to_string(t), &start->transform(), group});
  }
}

// Fills the five HUD slots; with withHud false they stay empty.
void MissionFixture::buildHud(LevelController& lc) {
  lc.outHUD.Lives = hudElement("Lifes", 0.1f, 0.9f);
  lc.outHUD.SectorTime = hudElement("SectorTime", 0.5f, 0.9f);
  lc.outHUD.Reason = hudElement("Reason", 0.5f, 0.2f);
  lc.outHUD.Zones = hudElement("Zones", 0.3f, 0.9f);
  lc.outHUD.Speedometer = hudElement("Speedometer", 0.9f, 0.1f);
}

// The pause choices stand in a column at x 0.5, the result choices in a row at y 0.3. Up and down
// suit the first, left and right the second, so keep this layout for tests that use the arrow
// keys.
void MissionFixture::buildDialogs(LevelController& lc) {
  lc.PauseDialog.Head = textButton("PauseHead", "Pause", 0.5f, 0.85f);
  lc.PauseDialog.Continue = textButton("PauseContinue", "Continue", 0.5f, 0.6f);
  lc.PauseDialog.Restart = textButton("PauseRestart", "Restart", 0.5f, 0.45f);
  lc.PauseDialog.Exit = textButton("PauseExit", "Exit", 0.5f, 0.3f);
  lc.PauseDialog.Overlay = screenTexture("PauseOverlay");
  lc.FinishFailed.Head = textButton("FailHead", "Failed", 0.5f, 0.85f);
  lc.FinishFailed.Restart = textButton("FailRestart", "Restart", 0.3f, 0.3f);
  lc.FinishFailed.Exit = textButton("FailExit", "Exit", 0.7f, 0.3f);
  lc.FinishFailed.Overlay = screenTexture("FailOverlay");
  lc.FinishFailed.Audio = soundSource("FailSound");
  lc.FinishVictory.Head = textButton("WinHead", "Won", 0.5f, 0.85f);
  lc.FinishVictory.Restart = textButton("WinRestart", "Restart", 0.2f, 0.3f);
  lc.FinishVictory.Next = textButton("WinNext", "Next", 0.5f, 0.3f);
  lc.FinishVictory.Exit = textButton("WinExit", "Exit", 0.8f, 0.3f);
  lc.FinishVictory.Overlay = screenTexture("WinOverlay");
  lc.FinishVictory.Audio = soundSource("WinSound");
  lc.simLoad = textButton("Loading", "Loading", 0.5f, 0.5f);
  auto music = soundSource("Music");
  music->gameObject().setTag("Music");
  music->loop = true;
  // Started by hand because soundSource() turns playOnAwake off; looping keeps the one-second clip
  // going.
  music->play();
}

void MissionFixture::runCountdown() {
  // Steps no frame when the level has already started, and stops after 400 frames so that a stuck
  // countdown fails the test instead of hanging it.
  for (int i = 0; i < 400 && !level().levelHasStarted; ++i) step();
  ASSERT_TRUE(level().levelHasStarted);
}

LevelController& MissionFixture::level() {
  return *GameObject::find("_logic")->getComponent<LevelController>();
}

// The car is placed by the level run in its first frame, so at least one step must follow the
// load.
GameObject& MissionFixture::car() { return *GameObject::find("Player"); }

void MissionFixture::placeCar(Vector3 at, float yaw) {
  engine::core::Transform& root = car().transform();
  engine::core::Transform* body = root.find("Car");
  // A car without a separate body is moved by its root alone, with `at` taken as it is and no
  // height added.
  if (!body) {
    root.setPositionAndRotation(at, engine::core::Quaternion::euler(0.0f, yaw, 0.0f));
    return;
  }
  // The body may have rolled away from the root since the car was placed.
  root.setRotation(engine::core::Quaternion::euler(0.0f, yaw, 0.0f));
  body->setRotation(root.rotation());
  // Measured after both rotations, since turning the root also moves its child. With the body 0.5
  // to the right of the root and a target x of 10, the root goes to 9.5 and the body ends at 10.
  const Vector3 off = body->position() - root.position();
  std::shared_ptr<engine::scene::Prefab> prefab = level().CarPrefab;
  // A generated scene may leave CarPrefab unset; the prefab is then loaded by the name of the
  // selected car. If that gives nothing, the height counts as 0.
  if (!prefab) prefab = Resources::load<engine::scene::Prefab>(
      "Prefabs/Cars/" + game::data::IO::Car[static_cast<size_t>(level().CarID)].Name);
  const float height = prefab ? prefab->blueprint().node(0).position.y : 0.0f;
  root.setPosition({at.x - off.x, at.y + height, at.z - off.z});
  // Without this the speed from before the move would carry the car away from its new place.
  for (auto* rb : car().getComponentsInChildren<engine::physics::Rigidbody>()) {
    rb->setVelocity({});
    rb->setAngularVelocity({});
  }
}

Vector3 MissionFixture::zoneAt(int id) {
  GameObject* z = zone(id);
  // Records the failure but returns the origin, so the test goes on without reading through a null
  // pointer.
  EXPECT_NE(z, nullptr) << "zone " << id;
  return z ? z->transform().position() : Vector3{};
}

// Returns the first zone with this id, or null when there is none.
GameObject* MissionFixture::zone(int id) {
  for (ZoneID* z : world().findObjectsOfType<ZoneID>()) {
    if (z->id == id) return &z->gameObject();
  }
  return nullptr;
}

void MissionFixture::clickAt(engine::core::Vector2 point) {
  engine::input::Input::injectMouseButton(0, true, point);
  // The press is handled in this frame, so its effect can be checked on return. The release is
  // merely queued and needs the caller's next step.
  step();
  engine::input::Input::injectMouseButton(0, false, point);
}

void MissionFixture::click(const LevelController::Button& button) {
  // Checks that the button exists, not that it is visible. The centre is read at this moment, so a
  // button still sliding would be hit at its passing place.
  ASSERT_TRUE(button && button->button);
  clickAt(button->button->getScreenRect().center());
}

// Takes two frames, one with the key down and one with it up, so actions bound to the release are
// done on return.
void MissionFixture::pressKeyUp(engine::input::KeyCode key) {
  engine::input::Input::injectKey(key, true);
  step();
  engine::input::Input::injectKey(key, false);
  step();
}

void MissionFixture::setElapsed(float seconds) {
  // Elapsed time is the time since the load minus this offset. At 8 s, asking for 35 sets -27, and
  // 8 - (-27) = 35; the value then grows with the frames.
  level().startTimeOffset = engine::core::Time::timeSinceLevelLoad() - seconds;
}

int MissionFixture::countObjects(const std::string& name) const {
  int n = 0;
  // Objects already marked for destruction remain in the list for a while and are left out.
  for (const auto& go : engine::core::World::current().objects()) n += go->name() == name && !go->destroyRequested() ? 1 : 0;
  return n;
}

int MissionFixture::reports(const std::string& state) const {
  int n = 0;
  // The state must directly follow "&s=" at the end of the address, so "Fail" does not count
  // "RestartOnFail". The 3 is the length of that prefix. The count covers the whole test, as the
  // addresses outlive reloads and restarts.
  for (const std::string& url : http_.urls) n += url.size() >= state.size() + 3 && url.ends_with("&s=" + state) ? 1 : 0;
  return n;
}

}  // namespace parking::testing
