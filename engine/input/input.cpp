/*
 * Turns input events into a state that stays the same for a whole frame. feed queues events under
 * a lock; beginFrame clears the last frame's edges, applies carried, queued and due scripted
 * events in that order, then derives mouse motion, touches, axes and tilt, which the queries read.
 * A change that would hide an opposite one of the same frame is carried to the next, so a quick
 * tap shows both its press and its release. Apart from the queue nothing is locked, so frames and
 * queries must run on one thread.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/frame_system.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"

namespace engine::input {
namespace {

using Type = InputEvent::Type;

constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);
constexpr size_t kMouseButtons = 3;
constexpr size_t kPadButtons = static_cast<size_t>(GamepadButton::Count);
constexpr size_t kPadAxes = static_cast<size_t>(GamepadAxis::Count);
constexpr float kKeyTilt = 0.6f;        // g of tilt while Q or E is held
constexpr float kKeyTiltEasing = 0.1f;  // seconds: the time constant of the tilt's easing
// What the sensor reads until the first acceleration event.
const core::Vector3 kFlat{0.0f, 0.0f, -1.0f};

// A key or button within one frame.
struct Edge {
  // held lasts over frames, while down and up last for one; press and release see to it that down
  // and up are never both set.
  bool held = false;
  bool down = false;
  bool up = false;
};

// A touch together with where it stood when the frame began, from which its motion is measured.
struct TouchState {
  int64_t rawId = 0;  // the id the event source gave; -1 for the mouse
  Touch touch;
  core::Vector2 lastFramePosition;
};

// What a fed event acts on; events of a source that waits for the next frame wait behind it.
using Source = std::pair<int, int64_t>;

struct State {
  // Guards queue and nothing else.
  std::mutex queueMutex;
  std::vector<InputEvent> queue;
  // Events put off to the next frame, in their old order.
  std::vector<InputEvent> carried;

  std::array<Edge, kKeyCount> keys;
  std::array<Edge, kMouseButtons> mouse;
  std::array<Edge, kPadButtons> pad;
  std::array<float, kPadAxes> padAxes{};
  core::Vector2 mousePosition;
  core::Vector2 mouseLastFrame;
  core::Vector2 mouseDelta;

  std::vector<TouchState> fingers;
  // The touch that the left mouse button stands in for while no finger is down.
  std::optional<TouchState> mouseTouch;
  // The list the queries see, rebuilt by finishTouches from mouseTouch and fingers.
  std::vector<Touch> touches;
  bool touchScreenSeen = false;

  core::Vector3 sensor = kFlat;
  float keyTilt = 0.0f;

  InputMap map;
  // Both axis lists run parallel to the map's bindings, so they must be resized whenever the map
  // changes.
  std::vector<float> axisValue;
  std::vector<float> axisRaw;
  // Names already reported as missing, so that each is logged once per map.
  std::set<std::string, std::less<>> warned;

  std::vector<ScriptedEvent> script;
  // Index of the first script event not handed out yet.
  size_t scriptNext = 0;
  double scriptStart = 0.0;
};

State& state() {
  static State s;
  return s;
}

bool ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

Edge* keyEdge(State& s, KeyCode key) {
  auto i = static_cast<size_t>(key);
  // Key 0 has no state: pressing it does nothing and asking for it gives false.
  return i > 0 && i < kKeyCount ? &s.keys[i] : nullptr;
}

Edge* mouseEdge(State& s, int button) {
  return button >= 0 && static_cast<size_t>(button) < kMouseButtons ? &s.mouse[static_cast<size_t>(button)] : nullptr;
}

Edge* padEdge(State& s, GamepadButton button) {
  auto i = static_cast<size_t>(button);
  return i < kPadButtons ? &s.pad[i] : nullptr;
}

// False when the press (or release) must wait: the opposite change happened this frame.
bool press(Edge* e) {
  // A key out of range counts as handled; false would carry the event from frame to frame for
  // ever.
  if (!e) return true;
  if (e->up) return false;
  // A repeated press of a key that is held changes nothing, so key repeat gives no second down.
  if (!e->held) e->held = e->down = true;
  return true;
}

// The mirror of press: waits if the key went down this frame, and gives no up for a key that was
// not held.
bool release(Edge* e) {
  if (!e) return true;
  if (e->down) return false;
  if (e->held) {
    e->held = false;
    e->up = true;
  }
  return true;
}

TouchState* finger(State& s, int64_t rawId) {
  for (TouchState& t : s.fingers) {
    if (t.rawId == rawId) return &t;
  }
  return nullptr;
}

// The smallest id not in use: with fingers 0 and 2 present it gives 1. A lifted finger keeps its
// id until startFrame removes it.
int freeFingerId(const State& s) {
  for (int id = 0;; ++id) {
    bool used = s.mouseTouch && s.mouseTouch->touch.fingerId == id;
    for (const TouchState& t : s.fingers) used = used || t.touch.fingerId == id;
    if (!used) return id;
  }
}

bool touchDown(State& s, const InputEvent& e) {
  s.touchScreenSeen = true;
  if (TouchState* t = finger(s, e.fingerId)) {
    // This finger was lifted or cancelled this frame; the new press waits until that touch is
    // gone.
    if (ended(t->touch.phase)) return false;
    t->touch.position = e.position;  // a second press of a finger that is down: it moved
    return true;
  }
  TouchState t;
  t.rawId = e.fingerId;
  t.touch.fingerId = freeFingerId(s);
  t.touch.position = t.lastFramePosition = e.position;
  t.touch.phase = TouchPhase::Began;
  s.fingers.push_back(t);
  return true;
}

bool touchMove(State& s, const InputEvent& e) {
  TouchState* t = finger(s, e.fingerId);
  // A move of an unknown finger is dropped, not put off.
  if (!t) return true;
  if (ended(t->touch.phase)) return false;
  t->touch.position = e.position;
  return true;
}

bool touchUp(State& s, const InputEvent& e) {
  TouchState* t = finger(s, e.fingerId);
  if (!t) return true;
  // A finger that landed this frame must first be seen as Began, so its lift waits for the next
  // one.
  if (t->touch.phase == TouchPhase::Began) return false;
  t->touch.position = e.position;
  t->touch.phase = TouchPhase::Ended;
  return true;
}

bool anythingBeganThisFrame(const State& s) {
  auto down = [](const Edge& e) { return e.down; };
  bool began = std::any_of(s.keys.begin(), s.keys.end(), down) || std::any_of(s.mouse.begin(), s.mouse.end(), down) ||
               std::any_of(s.pad.begin(), s.pad.end(), down);
  for (const TouchState& t : s.fingers) began = began || t.touch.phase == TouchPhase::Began;
  return began;
}

// Everything held lets go, every finger is cancelled; waits a frame if something just went down.
bool focusLost(State& s) {
  // The releases below would be refused for anything that went down this frame and leave it held,
  // so the whole event waits.
  if (anythingBeganThisFrame(s)) return false;
  for (Edge& e : s.keys) release(&e);
  for (Edge& e : s.mouse) release(&e);
  for (Edge& e : s.pad) release(&e);
  s.padAxes.fill(0.0f);
  for (TouchState& t : s.fingers) t.touch.phase = TouchPhase::Canceled;
  if (s.mouseTouch) s.mouseTouch->touch.phase = TouchPhase::Canceled;
  return true;
}

// False means that the event can't take effect yet and applyAll must carry it over.
bool apply(State& s, const InputEvent& e) {
  switch (e.type) {
    case Type::KeyDown: return press(keyEdge(s, e.key));
    case Type::KeyUp: return release(keyEdge(s, e.key));
    case Type::MouseDown:
      // The position is taken even if the press itself has to wait.
      s.mousePosition = e.position;
      return press(mouseEdge(s, e.button));
    case Type::MouseUp:
      s.mousePosition = e.position;
      return release(mouseEdge(s, e.button));
    case Type::MouseMove: s.mousePosition = e.position; return true;
    case Type::TouchDown: return touchDown(s, e);
    case Type::TouchMove: return touchMove(s, e);
    case Type::TouchUp: return touchUp(s, e);
    case Type::GamepadAxisMoved:
      if (static_cast<size_t>(e.axis) < kPadAxes) s.padAxes[static_cast<size_t>(e.axis)] = e.value;
      return true;
    case Type::GamepadButtonDown: return press(padEdge(s, e.gamepadButton));
    case Type::GamepadButtonUp: return release(padEdge(s, e.gamepadButton));
    case Type::Acceleration: s.sensor = e.acceleration; return true;
    case Type::FocusLost: return focusLost(s);
    case Type::FocusGained: return true;
  }
  return true;
}

// The first number keeps the kinds apart, so key 1 and mouse button 1 do not block each other.
// Events without a source are those that apply never refuses.
std::optional<Source> sourceOf(const InputEvent& e) {
  switch (e.type) {
    case Type::KeyDown:
    case Type::KeyUp: return Source{0, static_cast<int64_t>(e.key)};
    case Type::MouseDown:
    case Type::MouseUp: return Source{1, e.button};
    case Type::TouchDown:
    case Type::TouchMove:
    case Type::TouchUp: return Source{2, e.fingerId};
    case Type::GamepadButtonDown:
    case Type::GamepadButtonUp: return Source{3, static_cast<int64_t>(e.gamepadButton)};
    case Type::FocusLost: return Source{4, 0};
    default: return std::nullopt;
  }
}

// Once an event is put off, later ones of the same source follow it, which keeps their order.
// Down, up, down of one key in a single frame takes three frames: down now, up in the next, and
// the second down in the one after.
void applyAll(State& s, std::vector<InputEvent> events) {
  std::vector<Source> waiting;
  std::vector<InputEvent> later;
  for (const InputEvent& e : events) {
    std::optional<Source> src = sourceOf(e);
    bool blocked = src && std::find(waiting.begin(), waiting.end(), *src) != waiting.end();
    if (blocked || !apply(s, e)) {
      if (src && !blocked) waiting.push_back(*src);
      later.push_back(e);
    }
  }
  s.carried = std::move(later);
}

std::vector<InputEvent> takeEvents(State& s) {
  std::vector<InputEvent> events = std::move(s.carried);
  // A moved-from vector holds nothing certain, hence the clear.
  s.carried.clear();
  {
    std::lock_guard lock(s.queueMutex);
    // Carried events are older and so go before the queue's. The lock is held just for the copy,
    // not while events are applied.
    events.insert(events.end(), s.queue.begin(), s.queue.end());
    s.queue.clear();
  }
  double now = core::Time::realtimeAsDouble() - s.scriptStart;
  // Script times count from playScript. The small slack lets through an event that rounding would
  // put just after now.
  while (s.scriptNext < s.script.size() && s.script[s.scriptNext].time <= now + 1e-6) {
    events.push_back(s.script[s.scriptNext++].event);
  }
  return events;
}

// Must run before this frame's events are applied, or it would wipe out the edges they set.
void startFrame(State& s) {
  for (Edge& e : s.keys) e.down = e.up = false;
  for (Edge& e : s.mouse) e.down = e.up = false;
  for (Edge& e : s.pad) e.down = e.up = false;
  // An ended touch has been visible for one frame by now and goes.
  std::erase_if(s.fingers, [](const TouchState& t) { return ended(t.touch.phase); });
  if (s.mouseTouch && ended(s.mouseTouch->touch.phase)) s.mouseTouch.reset();
  auto settle = [](TouchState& t) {
    t.lastFramePosition = t.touch.position;
    // Each remaining touch starts as Stationary; settleMotion makes it Moved if its position
    // changed.
    t.touch.phase = TouchPhase::Stationary;
  };
  for (TouchState& t : s.fingers) settle(t);
  if (s.mouseTouch) settle(*s.mouseTouch);
  s.mouseLastFrame = s.mousePosition;
}

void settleMotion(TouchState& t, float dt) {
  Touch& touch = t.touch;
  touch.deltaTime = dt;
  // Only the net motion counts: x going from 10 to 14 and back to 12 gives 2, and a finger back
  // where it started stays Stationary. A new touch has no motion.
  touch.deltaPosition = touch.phase == TouchPhase::Began ? core::Vector2() : touch.position - t.lastFramePosition;
  if (touch.phase == TouchPhase::Stationary && touch.deltaPosition != core::Vector2()) touch.phase = TouchPhase::Moved;
}

void updateMouseTouch(State& s) {
  bool fingersPresent = !s.fingers.empty();
  if (s.mouseTouch) {
    TouchState& m = *s.mouseTouch;
    // A real finger takes over from the mouse, whose touch is cancelled instead of ended.
    if (fingersPresent && !ended(m.touch.phase)) {
      m.touch.phase = TouchPhase::Canceled;
    } else if (s.mouse[0].up || !s.mouse[0].held) {
      // A touch already cancelled by focusLost keeps that phase.
      if (!ended(m.touch.phase)) m.touch.phase = TouchPhase::Ended;
    }
    m.touch.position = s.mousePosition;
  } else if (s.mouse[0].down && !fingersPresent) {
    TouchState m;
    m.rawId = -1;
    // Id 0 is free as there are no fingers; one that lands later gets 1 from freeFingerId.
    m.touch.fingerId = 0;
    m.touch.position = m.lastFramePosition = s.mousePosition;
    m.touch.phase = TouchPhase::Began;
    s.mouseTouch = m;
  }
}

void finishTouches(State& s, float dt) {
  // Has to follow the frame's events, since it reads the left button's edges and the fingers.
  updateMouseTouch(s);
  s.touches.clear();
  if (s.mouseTouch) {
    settleMotion(*s.mouseTouch, dt);
    // The mouse's touch comes first in the list, before the fingers.
    s.touches.push_back(s.mouseTouch->touch);
  }
  for (TouchState& t : s.fingers) {
    settleMotion(t, dt);
    s.touches.push_back(t.touch);
  }
}

// The indices are not checked here, so a binding's keys and buttons must lie within the state's
// arrays.
bool anyHeld(const State& s, const std::vector<KeyCode>& keys, const std::vector<GamepadButton>& buttons) {
  for (KeyCode k : keys) {
    if (s.keys[static_cast<size_t>(k)].held) return true;
  }
  for (GamepadButton b : buttons) {
    if (s.pad[static_cast<size_t>(b)].held) return true;
  }
  return false;
}

// For bindings without keys: one with no mouse axis must name a gamepad axis, which is read
// unchecked. Mouse motion is already an amount per frame and isn't multiplied by the frame time.
float analog(const State& s, const AxisBinding& b) {
  if (b.mouse != MouseAxis::None) return (b.mouse == MouseAxis::X ? s.mouseDelta.x : s.mouseDelta.y) * b.sensitivity;
  float v = s.padAxes[static_cast<size_t>(*b.gamepadAxis)];
  float magnitude = std::fabs(v);
  if (magnitude < b.dead) return 0.0f;
  // Rescaled so that the value leaves the dead zone at 0 instead of jumping to it.
  float scaled = b.dead < 1.0f ? (magnitude - b.dead) / (1.0f - b.dead) : 0.0f;
  // With a dead zone of 0.2, -0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, then -0.5 times the
  // sensitivity.
  return core::mathf::sign(v) * scaled * b.sensitivity;
}

void updateAxes(State& s, float dt) {
  const std::vector<AxisBinding>& bindings = s.map.bindings();
  s.axisValue.resize(bindings.size(), 0.0f);
  s.axisRaw.resize(bindings.size(), 0.0f);
  for (size_t i = 0; i < bindings.size(); ++i) {
    const AxisBinding& b = bindings[i];
    float sign = b.invert ? -1.0f : 1.0f;
    if (!b.usesKeys()) {
      // Analog input has no ramp, so the smoothed and the raw value are the same.
      s.axisValue[i] = s.axisRaw[i] = sign * analog(s, b);
      continue;
    }
    // Opposite keys held together cancel out to 0.
    float target = (anyHeld(s, b.positiveKeys, b.positiveButtons) ? 1.0f : 0.0f) -
                   (anyHeld(s, b.negativeKeys, b.negativeButtons) ? 1.0f : 0.0f);
    // The ramp runs on the unsigned value; inversion applies to what is read.
    float value = sign * s.axisValue[i];
    if (target != 0.0f) {
      // With snap, a change of direction starts from 0 instead of first running back through the
      // old side.
      if (b.snap && value * target < 0.0f) value = 0.0f;
      // Sensitivity is the speed towards a held key and gravity the speed back to 0: sensitivity 3
      // with a frame of 0.1 seconds gives steps of 0.3.
      value = core::mathf::moveTowards(value, target, b.sensitivity * dt);
    } else {
      value = core::mathf::moveTowards(value, 0.0f, b.gravity * dt);
    }
    s.axisValue[i] = sign * value;
    s.axisRaw[i] = sign * target;
  }
}

void updateTilt(State& s, float dt) {
  float target = (s.keys[static_cast<size_t>(KeyCode::E)].held ? kKeyTilt : 0.0f) -
                 (s.keys[static_cast<size_t>(KeyCode::Q)].held ? kKeyTilt : 0.0f);
  // The share of the way covered in dt, the same however the time is cut into frames. After 0.1
  // seconds it is about 0.63, so the tilt goes from 0 to about 0.38 of 0.6; it can't overshoot.
  float k = 1.0f - std::exp(-dt / kKeyTiltEasing);
  s.keyTilt += (target - s.keyTilt) * k;
  // The easing only creeps towards its target, so the last bit is closed here.
  if (std::fabs(s.keyTilt - target) < 1e-4f) s.keyTilt = target;
}

const std::vector<size_t>* bindingsOf(std::string_view name) {
  State& s = state();
  const std::vector<size_t>* found = s.map.find(name);
  // The insert succeeds only the first time a name is missing, which limits the warning to one.
  if (!found && s.warned.insert(std::string(name)).second) {
    core::Log::warning("[Input]: the axis or button '" + std::string(name) + "' is not set up");
  }
  return found;
}

// The strongest value among the bindings of a name.
float strongest(std::string_view name, const std::vector<float>& values) {
  const std::vector<size_t>* found = bindingsOf(name);
  if (!found) return 0.0f;
  float best = 0.0f;
  for (size_t i : *found) {
    // Compares sizes but keeps the sign: of -0.8 and 0.5 it gives -0.8. On a tie the earlier
    // binding wins.
    if (i < values.size() && std::fabs(values[i]) > std::fabs(best)) best = values[i];
  }
  return best;
}

// Looks at the positive keys and buttons only, each by itself: pressing a second key of a name
// while the first is held counts as a new down.
template <class Pick>
bool anyPositive(std::string_view name, Pick pick) {
  const std::vector<size_t>* found = bindingsOf(name);
  if (!found) return false;
  State& s = state();
  for (size_t i : *found) {
    const AxisBinding& b = s.map.bindings()[i];
    for (KeyCode k : b.positiveKeys) {
      if (pick(s.keys[static_cast<size_t>(k)])) return true;
    }
    for (GamepadButton g : b.positiveButtons) {
      if (pick(s.pad[static_cast<size_t>(g)])) return true;
    }
  }
  return false;
}

// Calls Input::beginFrame() at the start of each world frame.
class InputSystem final : public core::FrameSystem {
 public:
  void beginFrame() override { Input::beginFrame(); }
};

}  // namespace

// The event takes effect at the next beginFrame, not at once.
void Input::feed(const InputEvent& event) {
  State& s = state();
  std::lock_guard lock(s.queueMutex);
  s.queue.push_back(event);
}

void Input::beginFrame() {
  State& s = state();
  float dt = core::Time::unscaledDeltaTime();
  // The order matters: edges are cleared before events set new ones, and the mouse delta must be
  // known before updateAxes reads it.
  startFrame(s);
  applyAll(s, takeEvents(s));
  s.mouseDelta = s.mousePosition - s.mouseLastFrame;
  finishTouches(s, dt);
  updateAxes(s, dt);
  updateTilt(s, dt);
}

// Hides this frame's presses, releases and touches from later queries. Held keys and axes stay,
// and fingers still down are listed again in the next frame.
void Input::consumeFrame() {
  State& s = state();
  for (Edge& e : s.keys) e.down = e.up = false;
  for (Edge& e : s.mouse) e.down = e.up = false;
  for (Edge& e : s.pad) e.down = e.up = false;
  s.touches.clear();
}

void Input::install() {
  // Static because the world is given a pointer to it.
  static InputSystem system;
  core::World::current().addSystem(&system);
}

void Input::reset() {
  State& s = state();
  {
    std::lock_guard lock(s.queueMutex);
    s.queue.clear();
  }
  s.carried.clear();
  s.keys = {};
  s.mouse = {};
  s.pad = {};
  s.padAxes.fill(0.0f);
  s.mousePosition = s.mouseLastFrame = s.mouseDelta = {};
  s.fingers.clear();
  s.mouseTouch.reset();
  s.touches.clear();
  s.touchScreenSeen = false;
  s.sensor = kFlat;
  s.keyTilt = 0.0f;
  s.axisValue.assign(s.map.bindings().size(), 0.0f);
  s.axisRaw.assign(s.map.bindings().size(), 0.0f);
  s.warned.clear();
  s.script.clear();
  s.scriptNext = 0;
  // The map goes too, so names are unknown until a new one is set.
  s.map = InputMap();
  s.axisValue.clear();
  s.axisRaw.clear();
}

bool Input::getKey(KeyCode key) {
  Edge* e = keyEdge(state(), key);
  return e && e->held;
}

bool Input::getKeyDown(KeyCode key) {
  Edge* e = keyEdge(state(), key);
  return e && e->down;
}

bool Input::getKeyUp(KeyCode key) {
  Edge* e = keyEdge(state(), key);
  return e && e->up;
}

// Counts keys alone, not mouse or gamepad buttons.
bool Input::anyKey() {
  const State& s = state();
  return std::any_of(s.keys.begin(), s.keys.end(), [](const Edge& e) { return e.held; });
}

bool Input::anyKeyDown() {
  const State& s = state();
  return std::any_of(s.keys.begin(), s.keys.end(), [](const Edge& e) { return e.down; });
}

bool Input::getMouseButton(int button) {
  Edge* e = mouseEdge(state(), button);
  return e && e->held;
}

bool Input::getMouseButtonDown(int button) {
  Edge* e = mouseEdge(state(), button);
  return e && e->down;
}

bool Input::getMouseButtonUp(int button) {
  Edge* e = mouseEdge(state(), button);
  return e && e->up;
}

core::Vector2 Input::mousePosition() { return state().mousePosition; }

int Input::touchCount() { return static_cast<int>(state().touches.size()); }

Touch Input::getTouch(int index) {
  const std::vector<Touch>& t = state().touches;
  // An index out of range gives a default Touch.
  return index >= 0 && static_cast<size_t>(index) < t.size() ? t[static_cast<size_t>(index)] : Touch{};
}

// The list behind this reference changes with the next beginFrame, consumeFrame or reset.
const std::vector<Touch>& Input::touches() { return state().touches; }

bool Input::touchScreenSeen() { return state().touchScreenSeen; }

core::Vector3 Input::acceleration() {
  const State& s = state();
  // Holding E on a flat device leads towards (0.6, 0, -1), Q towards -0.6.
  return s.sensor + core::Vector3(s.keyTilt, 0.0f, 0.0f);
}

float Input::getAxis(std::string_view name) { return strongest(name, state().axisValue); }

float Input::getAxisRaw(std::string_view name) { return strongest(name, state().axisRaw); }

bool Input::getButton(std::string_view name) {
  return anyPositive(name, [](const Edge& e) { return e.held; });
}

bool Input::getButtonDown(std::string_view name) {
  return anyPositive(name, [](const Edge& e) { return e.down; });
}

bool Input::getButtonUp(std::string_view name) {
  return anyPositive(name, [](const Edge& e) { return e.up; });
}

// Axis values start again from 0, but held keys stay held, so their axes ramp up anew. Missing
// names are reported afresh for the new map.
void Input::setInputMap(InputMap map) {
  State& s = state();
  s.map = std::move(map);
  s.axisValue.assign(s.map.bindings().size(), 0.0f);
  s.axisRaw.assign(s.map.bindings().size(), 0.0f);
  s.warned.clear();
}

const InputMap& Input::inputMap() { return state().map; }

bool Input::loadInputMapFromContent() {
  for (const std::filesystem::path& root : scene::Resources::contentRoots()) {
    std::filesystem::path file = root / "Input" / "axes.json";
    std::error_code ec;
    // With the error code, a file that can't be examined counts as absent instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    core::Result<InputMap> map = InputMap::load(file, "Input/axes.json");
    if (!map) {
      core::Log::error("[Input]: the input map " + map.error());
      // The first root that has the file decides: if it can't be loaded, later roots are not tried
      // and the old map stays.
      return false;
    }
    setInputMap(std::move(map).value());
    return true;
  }
  core::Log::error("[Input]: no input map (Input/axes.json) under the content roots");
  return false;
}

// Replaces any script still running. Events must be in order of time, because takeEvents stops at
// the first one not yet due.
void Input::playScript(InputScript script) {
  State& s = state();
  s.script = script.events();
  s.scriptNext = 0;
  s.scriptStart = core::Time::realtimeAsDouble();
}

bool Input::scriptFinished() {
  const State& s = state();
  // True once the last event was handed out, though it may still be carried to a later frame; also
  // true with no script.
  return s.scriptNext >= s.script.size();
}

// Like the other inject methods it goes through feed, so injected input obeys the same carrying
// rules as real input.
void Input::injectKey(KeyCode key, bool down) {
  InputEvent e;
  e.type = down ? Type::KeyDown : Type::KeyUp;
  e.key = key;
  feed(e);
}

void Input::injectMouseButton(int button, bool down, core::Vector2 position) {
  InputEvent e;
  e.type = down ? Type::MouseDown : Type::MouseUp;
  e.button = button;
  e.position = position;
  feed(e);
}

void Input::injectMouseMove(core::Vector2 position) {
  InputEvent e;
  e.type = Type::MouseMove;
  e.position = position;
  feed(e);
}

void Input::injectTouch(int fingerId, core::Vector2 position, TouchPhase phase) {
  InputEvent e;
  // Ended and Canceled both become a lift, which shows as Ended; Moved and Stationary both become
  // a move.
  e.type = phase == TouchPhase::Began ? Type::TouchDown : ended(phase) ? Type::TouchUp : Type::TouchMove;
  e.fingerId = fingerId;
  e.position = position;
  feed(e);
}

void Input::injectGamepadAxis(GamepadAxis axis, float value) {
  InputEvent e;
  e.type = Type::GamepadAxisMoved;
  e.axis = axis;
  e.value = value;
  feed(e);
}

void Input::injectGamepadButton(GamepadButton button, bool down) {
  InputEvent e;
  e.type = down ? Type::GamepadButtonDown : Type::GamepadButtonUp;
  e.gamepadButton = button;
  feed(e);
}

void Input::injectAcceleration(core::Vector3 acceleration) {
  InputEvent e;
  e.type = Type::Acceleration;
  e.acceleration = acceleration;
  feed(e);
}

}  // namespace engine::input
