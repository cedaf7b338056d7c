/*
 * Gives each scene test a temporary content directory, a running world, registered component types
 * and a log capture. SetUp fixes the directory path before starting the world, since the runtime
 * options are filled from it, and begins capturing last. Tests then write files, load scenes by
 * name and compare the error lines and the journal that Probe hooks append to. The journal is
 * static and outlives a test, so SetUp empties it.
 */
#include "tests/engine/scene/scene_fixture.h"

#include <unistd.h>

#include <fstream>

#include "engine/scene/resources.h"
#include "engine/scene/scene_file_source.h"
#include "engine/scene/scene_manager.h"

namespace scene_test {

// Built on first use and shared by all Probes, so the order of lines is the order of hooks across
// objects.
std::vector<std::string>& Probe::journal() {
  static std::vector<std::string> lines;
  return lines;
}

void Probe::awake() {
  // An empty peer is written as "peer=none", but an empty target adds nothing: "awake Last
  // peer=none" against "awake First peer=last target=Child".
  journal().push_back("awake " + gameObject().name() + (peer ? " peer=" + peer->label : std::string(" peer=none")) +
                      (target ? " target=" + target->name() : std::string()));
}
void Probe::start() { journal().push_back("start " + gameObject().name()); }
void Probe::update() { journal().push_back("update " + gameObject().name()); }

// The names given here are the ones scene files must use. Unnamed is not registered as an enum,
// though Sample has a field of that type.
void registerTestTypes() {
  registerEnum<Anchor>("Sample/Anchor", {{"Center", 0}, {"TopLeft", 1}, {"BottomRight", 6}});
  registerStruct<Inner>("Sample/Inner").field("speed", &Inner::speed).field("anchor", &Inner::anchor).field("ids", &Inner::ids);
  registerStruct<Track>("Sample/Track")
      .field("Name", &Track::Name)
      .field("startPos", &Track::startPos)
      .field("Group", &Track::Group)
      .field("inner", &Track::inner);
  registerComponent<Marker>("Marker").field("value", &Marker::value);
  registerComponent<Sample>("Sample")
      .field("flag", &Sample::flag)
      .field("count", &Sample::count)
      .field("speed", &Sample::speed)
      .field("label", &Sample::label)
      .field("size", &Sample::size)
      .field("offset", &Sample::offset)
      .field("turn", &Sample::turn)
      .field("tint", &Sample::tint)
      .field("inset", &Sample::inset)
      .field("curve", &Sample::curve)
      .field("anchor", &Sample::anchor)
      .field("unnamed", &Sample::unnamed)
      .field("inner", &Sample::inner)
      .field("list", &Sample::list)
      .field("weights", &Sample::weights)
      .field("tracks", &Sample::tracks)
      .field("target", &Sample::target)
      .field("pivot", &Sample::pivot)
      .field("peer", &Sample::peer)
      .field("marker", &Sample::marker)
      .field("picture", &Sample::picture)
      .field("pictures", &Sample::pictures)
      .field("clip", &Sample::clip)
      .field("spawn", &Sample::spawn);
  registerComponent<Probe>("Probe").field("peer", &Probe::peer).field("target", &Probe::target).field("order", &Probe::order);
}

void SceneFixture::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and the test's names keep test processes running at the same time out of each
  // other's directories.
  root_ = std::filesystem::temp_directory_path() /
          ("parking-scene-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
  std::filesystem::remove_all(root_);
  std::filesystem::create_directories(root_);
  WorldFixture::SetUp();
  Probe::journal().clear();
  log_ = std::make_unique<LogCapture>();
}

void SceneFixture::configure(engine::runtime::RuntimeOptions& options) { options.contentRoots = {root_}; }

void SceneFixture::prepare(engine::runtime::Runtime&) {
  // Any .tex file yields an empty Picture without being read, so tests need no real image data.
  engine::scene::Resources::registerLoader(
      "Texture", {".tex"}, [](const std::filesystem::path&, const std::string&) -> engine::scene::Resources::LoadResult {
        return std::shared_ptr<Asset>(std::make_shared<Picture>());
      });
  registerTestTypes();
}

void SceneFixture::TearDown() {
  log_.reset();
  WorldFixture::TearDown();
  std::error_code ec;
  // The error_code overload reports failure without throwing, so a failed cleanup does not fail
  // the test.
  std::filesystem::remove_all(root_, ec);
}

void SceneFixture::write(const std::string& relativePath, std::string_view text) const {
  std::filesystem::path file = root_ / relativePath;
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so the text is on file before a load
  // can follow.
  std::ofstream(file, std::ios::binary) << text;
}

bool SceneFixture::load(const std::string& name) { return engine::scene::SceneManager::loadSceneNow(name); }

// Reading does not clear the log, so repeated calls return earlier errors again.
std::vector<std::string> SceneFixture::errors() const {
  std::vector<std::string> out;
  for (const LogLine& line : log_->lines()) {
    if (line.level == LogLevel::Error) out.push_back(line.text);
  }
  return out;
}

}  // namespace scene_test
