/*
 * Mirrors the game's colliders and rigidbodies in a Bullet scene, steps it and writes the
 * resulting poses back. Changes mark proxies dirty, and syncStructure applies the marks before a
 * step or a query. A fixed step brings the game's changes in, steps Bullet, writes poses back,
 * delivers contact events and then may show interpolated poses. A body's solid colliders are
 * children of one compound centred on its centre of mass; triggers and colliders without a body
 * are objects of their own. Transform versions tell the game's moves from the ones written here,
 * so a pose written to a transform must be followed by storing its version.
 */
#include "engine/physics/internal/simulation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/internal/callback_delivery.h"
#include "engine/physics/internal/convert.h"
#include "engine/physics/internal/ray_query.h"
#include "engine/physics/internal/sweep_query.h"
#include "engine/physics/internal/shape_builder.h"

namespace engine::physics::internal {
namespace {

// Below these speeds for two seconds a body falls asleep (Bullet's defaults would put a car
// crawling into a parking space to sleep).
constexpr float kSleepLinear = 0.08f;
constexpr float kSleepAngular = 0.08f;
constexpr float kPlaceholderRadius = 0.05f;

// Drag takes drag * dt of the velocity away each step (so a falling body's speed ends at
// g / drag); Bullet's damping keeps (1 - damping) ^ dt.
float dampingFor(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  // With drag 1 and dt 0.02 a step keeps 0.98, so the damping is 1 - 0.98 ^ 50, about 0.636, and
  // Bullet gets back to 0.98 for the step. Once drag * dt reaches 1 nothing is kept and the
  // damping is 1.
  float kept = std::max(1.0f - drag * dt, 0.0f);
  return std::clamp(1.0f - std::pow(kept, 1.0f / dt), 0.0f, 1.0f);
}

btTransform originPose(const core::Transform& t) { return toBt(t.position(), t.rotation()); }

btTransform shift(const btVector3& by) { return btTransform(btQuaternion::getIdentity(), by); }

bool samePose(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  return std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// A transform counts as being under itself, so a collider on the body's own object is included.
bool isUnder(const core::Transform& t, const core::Transform& ancestor) {
  for (const core::Transform* p = &t; p; p = p->parent()) {
    if (p == &ancestor) return true;
  }
  return false;
}

template <class T>
void eraseProxy(std::vector<std::unique_ptr<T>>& list, const T* p) {
  std::erase_if(list, [p](const std::unique_ptr<T>& q) { return q.get() == p; });
}

}  // namespace

Simulation::Simulation() = default;
Simulation::~Simulation() = default;

void Simulation::ensureScene() {
  if (scene_) return;
  scene_ = std::make_unique<BulletScene>(matrix_);
  matrixChanged_ = false;  // nothing is in it yet
}

// A fresh Bullet world for every fresh start keeps runs repeatable.
void Simulation::dropSceneIfEmpty() {
  if (!colliders_.empty() || !bodies_.empty()) return;
  // Remembered pairs are keyed by serial, and the serials are about to be handed out again from 1.
  contacts_.clear();
  scene_.reset();
  nextSerial_ = 1;
}

// --- Registration -------------------------------------------------------------------------

void Simulation::add(Collider& collider) {
  // The proxy pointer doubles as the mark of being registered, so adding twice does nothing.
  if (collider.proxy_) return;
  ensureScene();
  auto p = std::make_unique<ColliderProxy>();
  p->collider = &collider;
  p->transform = &collider.transform();
  p->gameObject = &collider.gameObject();
  // Bodies and colliders draw from the same counter, which gives one registration order over both;
  // readdAll sorts by it.
  p->serial = nextSerial_++;
  collider.proxy_ = p.get();
  colliders_.push_back(std::move(p));
  structureDirty_ = true;
}

void Simulation::remove(Collider& collider) {
  ColliderProxy* p = collider.proxy_;
  if (!p) return;
  // Bullet's object and the compound hold pointers into the proxy, so it is detached before it is
  // destroyed.
  detach(*p);
  collider.proxy_ = nullptr;
  eraseProxy(colliders_, p);
  dropSceneIfEmpty();
}

void Simulation::add(Rigidbody& rb) {
  if (rb.proxy_) return;
  ensureScene();
  auto b = std::make_unique<BodyProxy>();
  b->rigidbody = &rb;
  b->serial = nextSerial_++;
  b->compound = std::make_unique<btCompoundShape>(false, 0);  // few children: a list, in a fixed order
  b->placeholder = std::make_unique<btSphereShape>(kPlaceholderRadius);
  // Keeps the compound from being empty while the body has no solids. attachToBody takes it out
  // for the first solid and detach puts it back after the last.
  b->compound->addChildShape(btTransform::getIdentity(), b->placeholder.get());
  // Mass and inertia are provisional: the first applySettings marks the mass dirty and updateMass
  // sets the real values.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b->compound.get(), btVector3(1, 1, 1));
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(&b->info);
  b->body->setSleepingThresholds(kSleepLinear, kSleepAngular);
  b->info.body = b.get();
  rb.proxy_ = b.get();
  // Colliders on or below this object may now belong to the new body; assign finds out at the next
  // sync.
  for (auto& c : colliders_) {
    if (isUnder(c->collider->transform(), rb.transform())) c->pending = true;
  }
  bodies_.push_back(std::move(b));
  structureDirty_ = true;
}

void Simulation::remove(Rigidbody& rb) {
  BodyProxy* b = rb.proxy_;
  if (!b) return;
  // The colliders outlive their body. They leave its compound before it is destroyed and wait as
  // pending, so the next sync gives them to a body further up or makes them static.
  for (auto& c : colliders_) {
    if (c->body != b) continue;
    detach(*c);
    c->pending = true;
    structureDirty_ = true;
  }
  if (b->inBulletWorld) scene_->remove(*b->body);
  rb.proxy_ = nullptr;
  eraseProxy(bodies_, b);
  dropSceneIfEmpty();
}

void Simulation::colliderChanged(ColliderProxy& collider) {
  collider.pending = true;
  structureDirty_ = true;
}

void Simulation::invalidateMass(BodyProxy& body) {
  body.massDirty = true;
  structureDirty_ = true;
}

// --- Structure ----------------------------------------------------------------------------

void Simulation::syncStructure() {
  if (!structureDirty_) return;
  structureDirty_ = false;
  // The order matters: assign marks mass and filter dirty on the bodies it touches, and
  // applySettings can mark both as well, so they run before updateMass and refreshFilter.
  for (auto& c : colliders_) {
    if (c->pending) assign(*c);
  }
  float dt = core::Time::fixedDeltaTime();
  for (auto& b : bodies_) {
    applySettings(*b, dt);
    if (b->massDirty) updateMass(*b);
    if (b->filterDirty || !b->inBulletWorld) refreshFilter(*b);
  }
  for (auto& c : colliders_) {
    if (c->object && (c->filterDirty || !c->inBulletWorld)) refreshFilter(*c);
  }
}

// The search starts at the collider's own object and goes up, so the closest body wins. Bodies
// that are not registered are passed over.
BodyProxy* Simulation::nearestBody(const Collider& c) const {
  for (const core::GameObject* go = &c.gameObject(); go; go = go->parentObject()) {
    for (Rigidbody* rb : go->getComponents<Rigidbody>()) {
      if (rb->proxy_) return rb->proxy_;
    }
  }
  return nullptr;
}

void Simulation::assign(ColliderProxy& c) {
  // The collider may be a compound child or an object of its own from before; both are undone
  // first, which also clears c.body.
  detach(c);
  c.pending = false;
  c.trigger = c.collider->isTrigger();
  c.layer = c.gameObject->layer();
  c.seenVersion = c.collider->transform().version();
  BodyProxy* b = nearestBody(*c.collider);
  if (b && !c.trigger) {
    attachToBody(c, *b);
  } else {
    // A trigger remembers the body it follows without joining its compound.
    c.body = b;
    attachAsObject(c);
  }
}

void Simulation::detach(ColliderProxy& c) {
  if (c.object) {
    if (c.inBulletWorld) scene_->remove(*c.object);
    c.object.reset();
    c.inBulletWorld = false;
  } else if (c.body && c.childIndex >= 0) {
    BodyProxy& b = *c.body;
    int i = c.childIndex;
    // Bullet moves the last child into the freed place; the list follows it.
    b.compound->removeChildShapeByIndex(i);
    // With solids A, B, C and i = 0, C moves to place 0 and its childIndex becomes 0. Child i and
    // solids[i] must stay the same collider, since ray queries pair them by index.
    if (i != static_cast<int>(b.solids.size()) - 1) {
      b.solids[i] = b.solids.back();
      b.solids[i]->childIndex = i;
    }
    b.solids.pop_back();
    if (b.solids.empty()) b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
    b.filterDirty = true;
    invalidateMass(b);
  }
  c.body = nullptr;
  c.childIndex = -1;
  // Only now has Bullet let go of the shape, and the shape of its triangles.
  c.shape.reset();
  c.triangles.reset();
}

// The scale is recorded even when no shape comes out. The collider then stays out of Bullet, and
// syncCollider asks for another try once the scale changes.
bool Simulation::buildShape(ColliderProxy& c, bool convex) {
  c.built = c.collider->shape();
  c.builtScale = c.collider->transform().lossyScale();
  c.builtConvex = convex;
  BuiltShape s = ShapeBuilder::build(c.built, c.builtScale, convex);
  if (!s.shape) {
    core::Log::warning("[Physics]: collider on \"" + c.collider->gameObject().name() + "\" has no usable shape");
    return false;
  }
  s.shape->setUserPointer(&c);
  c.shape = std::move(s.shape);
  c.triangles = std::move(s.triangles);
  c.offset = s.offset;
  c.volume = s.volume;
  return true;
}

// Up the local placements to the body (cheaper than two world poses, and exact for the usual
// unscaled car); through a scaled parent the world poses are used.
btTransform Simulation::relativeToBody(const ColliderProxy& c, const BodyProxy& b) const {
  const core::Transform& bodyT = b.rigidbody->transform();
  btTransform rel = shift(c.offset);
  // Each turn puts one more local pose in front, from the collider up to the body. Local poses
  // carry no scale, so a scaled parent in between, or a chain that never meets the body, falls
  // back to world poses.
  for (const core::Transform* t = &c.collider->transform(); t != &bodyT; t = t->parent()) {
    const core::Transform* parent = t->parent();
    if (!parent || (parent != &bodyT && parent->localScale() != core::Vector3::one())) {
      return originPose(bodyT).inverse() * originPose(c.collider->transform()) * shift(c.offset);
    }
    btVector3 p = toBt(t->localPosition());
    // The body's own scale stretches only the positions of its direct children: local x = 1 under
    // scale 2 sits at 2.
    if (parent == &bodyT && parent->localScale() != core::Vector3::one()) p *= toBt(parent->localScale());
    rel = btTransform(toBt(t->localRotation()), p) * rel;
  }
  return rel;
}

btTransform Simulation::worldPoseOf(const ColliderProxy& c) const {
  return originPose(c.collider->transform()) * shift(c.offset);
}

void Simulation::attachToBody(ColliderProxy& c, BodyProxy& b) {
  if (!buildShape(c, true)) return;
  // This has to go before the new child is added, or child indices and places in solids would
  // differ by one.
  if (b.solids.empty()) b.compound->removeChildShapeByIndex(0);  // the placeholder
  c.body = &b;
  c.relative = relativeToBody(c, b);
  c.childIndex = static_cast<int>(b.solids.size());
  b.solids.push_back(&c);
  // Bullet takes the compound's origin as the centre of mass, so children are placed relative to
  // com. updateMass places them again when com changes.
  b.compound->addChildShape(shift(-toBt(b.com)) * c.relative, c.shape.get());
  b.filterDirty = true;
  invalidateMass(b);
}

void Simulation::attachAsObject(ColliderProxy& c) {
  if (!buildShape(c, false)) return;
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c.shape.get());
  obj->setUserPointer(&c.info);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  obj->setWorldTransform(worldPoseOf(c));
  // Sleeping static objects are left out of the per-step bounds update.
  obj->forceActivationState(c.body ? ACTIVE_TAG : ISLAND_SLEEPING);
  c.object = std::move(obj);
  // refreshFilter adds the object to the world, after it has filled in the layers.
  c.inBulletWorld = false;
  c.filterDirty = true;
}

void Simulation::placeChildren(BodyProxy& b) {
  btTransform back = shift(-toBt(b.com));
  // Passing false leaves the compound's bounds alone until all children have moved.
  for (ColliderProxy* c : b.solids) b.compound->updateChildTransform(c->childIndex, back * c->relative, false);
  b.compound->recalculateLocalAabb();
}

void Simulation::updateMass(BodyProxy& b) {
  Rigidbody& rb = *b.rigidbody;
  // writtenVersion is 0 until the body gets its first pose, which comes from the transform. Later
  // the Bullet body is the source, and its origin is worked out with the old com, so this must
  // come before com changes.
  bool placed = b.writtenVersion != 0;
  btTransform origin = placed ? b.body->getWorldTransform() * shift(-toBt(b.com)) : originPose(rb.transform());
  if (rb.centerOfMassSet_) {
    b.com = rb.centerOfMass_;
  } else {
    btVector3 sum(0, 0, 0);
    float volume = 0.0f;
    // Mean of the child centres weighted by volume: volume 1 at x = 0 and volume 3 at x = 4 give x
    // = 3. Without volume the centre is the body's origin.
    for (const ColliderProxy* c : b.solids) {
      sum += c->relative.getOrigin() * c->volume;
      volume += c->volume;
    }
    b.com = volume > 0.0f ? fromBt(sum / volume) : core::Vector3{};
  }
  placeChildren(b);
  // Bullet reads mass 0 as immovable, which suits a kinematic body; the floor keeps a dynamic body
  // with mass 0 from turning into one.
  float mass = rb.isKinematic ? 0.0f : std::max(rb.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0.0f) b.compound->calculateLocalInertia(mass, inertia);
  b.body->setMassProps(mass, inertia);
  b.body->updateInertiaTensor();
  // The centre of mass may have shifted within the body, but the body's origin stays where it was.
  btTransform comWorld = origin * shift(toBt(b.com));
  b.body->setWorldTransform(comWorld);
  b.body->setInterpolationWorldTransform(comWorld);
  if (!placed) {
    b.writtenVersion = rb.transform().version();
    b.previousPose = b.currentPose = origin;
  }
  // Fast bodies sweep a sphere between poses so that they do not pass through thin walls.
  btVector3 lo, hi;
  b.compound->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 half = (hi - lo) * 0.5f;
  // A box of 2 x 1 x 4 has a thinnest half size of 0.5: a move longer than 0.5 in a step is swept,
  // with a sphere of radius 0.4.
  float thinnest = std::max(std::min({half.x(), half.y(), half.z()}), 0.01f);
  b.body->setCcdMotionThreshold(thinnest);
  b.body->setCcdSweptSphereRadius(thinnest * 0.8f);
  b.massDirty = false;
  if (b.inBulletWorld) scene_->refreshBounds(*b.body);
}

void Simulation::refreshFilter(BodyProxy& b) {
  uint32_t group = 0;
  for (const ColliderProxy* c : b.solids) {
    // A layer outside 0..31 sets no bit; shifting by it would be undefined.
    if (c->layer >= 0 && c->layer < 32) group |= 1u << c->layer;
  }
  b.info.group = group;
  b.info.mask = matrix_.maskFor(group);
  b.info.dynamic = !b.rigidbody->isKinematic;
  b.info.detect = b.rigidbody->detectCollisions;
  // Taking the body out and in again makes the broadphase find its pairs afresh.
  if (b.inBulletWorld) scene_->remove(*b.body);
  for (const ColliderProxy* c : b.solids) contacts_.refiltered(c->serial);
  scene_->add(*b.body);
  b.inBulletWorld = true;
  b.filterDirty = false;
}

void Simulation::refreshFilter(ColliderProxy& c) {
  c.info.collider = &c;
  c.info.body = c.body;
  c.info.group = c.layer >= 0 && c.layer < 32 ? 1u << c.layer : 0u;
  c.info.mask = matrix_.maskFor(c.info.group);
  c.info.dynamic = false;
  c.info.trigger = c.trigger;
  // A trigger that follows a body takes part only while that body detects collisions.
  c.info.detect = c.body ? c.body->rigidbody->detectCollisions : true;
  if (c.inBulletWorld) scene_->remove(*c.object);
  contacts_.refiltered(c.serial);
  scene_->add(*c.object);
  c.inBulletWorld = true;
  c.filterDirty = false;
}

void Simulation::applySettings(BodyProxy& b, float dt) {
  const Rigidbody& rb = *b.rigidbody;
  BodySettings s{rb.mass, rb.drag, rb.angularDrag, dt, rb.useGravity, rb.isKinematic, rb.detectCollisions};
  // Rigidbody settings are compared with the last applied copy instead of being reported, so this
  // runs for each body on every step. dt is part of the copy because the damping depends on it.
  if (b.settingsApplied && s == b.applied) return;
  bool first = !b.settingsApplied;
  btRigidBody& body = *b.body;
  if (first || s.isKinematic != b.applied.isKinematic) {
    int flags = body.getCollisionFlags();
    if (s.isKinematic) {
      body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      // A kinematic body moves when the game says so, hence it must not fall asleep.
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      // The forced call is needed: setActivationState does not leave DISABLE_DEACTIVATION.
      body.forceActivationState(ACTIVE_TAG);
    }
  }
  // Without this flag Bullet would overwrite the body's gravity with the world's whenever the body
  // is added again.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(s.useGravity ? gravity_ : btVector3(0, 0, 0));
  body.setDamping(dampingFor(s.drag, dt), dampingFor(s.angularDrag, dt));
  if (first || s.mass != b.applied.mass || s.isKinematic != b.applied.isKinematic) b.massDirty = true;
  if (first || s.isKinematic != b.applied.isKinematic || s.detectCollisions != b.applied.detectCollisions) {
    b.filterDirty = true;
    // Triggers that follow this body copy its detectCollisions into their own info, so they need a
    // refresh too.
    for (auto& c : colliders_) {
      if (c->body == &b && c->object) c->filterDirty = true;
    }
  }
  b.applied = s;
  b.settingsApplied = true;
}

void Simulation::setGravity(const btVector3& g) {
  gravity_ = g;
  for (auto& b : bodies_) b->body->setGravity(b->rigidbody->useGravity ? g : btVector3(0, 0, 0));
}

// --- Step ---------------------------------------------------------------------------------

void Simulation::bringIn(float dt) {
  // Two syncs are needed: the first brings in what is already marked, and syncCollider can then
  // find a changed scale and mark a collider for rebuilding. The last loop picks up objects whose
  // filter was marked after that, for instance by syncBody.
  syncStructure();
  if (matrixChanged_) readdAll();
  for (auto& c : colliders_) syncCollider(*c);
  syncStructure();
  for (auto& b : bodies_) syncBody(*b, dt);
  for (auto& c : colliders_) {
    if (c->object && (c->filterDirty || !c->inBulletWorld)) refreshFilter(*c);
  }
}

// Every object out and in again, in registration order, so that the Bullet world's order (and
// with it the results) does not depend on when the matrix changed.
void Simulation::readdAll() {
  matrixChanged_ = false;
  struct Entry {
    uint64_t serial;
    BodyProxy* body;
    ColliderProxy* collider;
  };
  std::vector<Entry> all;
  for (auto& b : bodies_) {
    if (b->inBulletWorld) all.push_back({b->serial, b.get(), nullptr});
  }
  for (auto& c : colliders_) {
    if (c->object && c->inBulletWorld) all.push_back({c->serial, nullptr, c.get()});
  }
  std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.serial < b.serial; });
  // All objects leave before the first one returns; taking them out and in one at a time would mix
  // old and new order.
  for (const Entry& e : all) {
    if (e.body) {
      scene_->remove(*e.body->body);
      e.body->inBulletWorld = false;
    } else {
      scene_->remove(*e.collider->object);
      e.collider->inBulletWorld = false;
    }
  }
  for (const Entry& e : all) {
    if (e.body) {
      refreshFilter(*e.body);
    } else {
      refreshFilter(*e.collider);
    }
  }
}

// Every step, for every collider: its layer and whether it moved (shape changes come through
// colliderChanged).
void Simulation::syncCollider(ColliderProxy& c) {
  // A pending collider is rebuilt as a whole, which reads its layer and pose afresh.
  if (c.pending) return;
  int layer = c.gameObject->layer();
  if (layer != c.layer) {
    c.layer = layer;
    if (c.object) c.filterDirty = true;
    if (c.body && !c.object) c.body->filterDirty = true;
  }
  if (c.object && c.body) {
    // A trigger that follows a body sleeps and wakes with it.
    c.object->forceActivationState(c.body->body->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
  }
  uint64_t version = c.transform->version();
  if (version == c.seenVersion) return;
  c.seenVersion = version;
  // The scale is part of the shape, so a new one calls for a rebuild rather than a move.
  if (c.transform->lossyScale() != c.builtScale) {
    colliderChanged(c);
    return;
  }
  if (c.object) {
    moveObject(c);
  } else if (c.body && c.childIndex >= 0) {
    btTransform rel = relativeToBody(c, *c.body);
    // The version can change while the collider keeps its place on the body; then there is nothing
    // to update and the body is not woken.
    if (samePose(rel, c.relative)) return;
    c.relative = rel;
    c.body->compound->updateChildTransform(c.childIndex, shift(-toBt(c.body->com)) * rel, true);
    c.body->body->activate();
  }
}

// A static collider that moves wakes the bodies around it (one resting on it may have to fall).
void Simulation::moveObject(ColliderProxy& c) {
  btVector3 lo0, hi0, lo1, hi1;
  // The old bounds are taken before the move and joined with the new ones, so bodies around the
  // place it left wake as well as those where it arrives.
  c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo0, hi0);
  c.object->setWorldTransform(worldPoseOf(c));
  if (!c.inBulletWorld) return;
  scene_->refreshBounds(*c.object);
  if (c.body) return;
  c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo1, hi1);
  lo0.setMin(lo1);
  hi0.setMax(hi1);
  scene_->wakeBodiesIn(lo0, hi0);
}

void Simulation::syncBody(BodyProxy& b, float dt) {
  applySettings(b, dt);
  if (b.massDirty) updateMass(b);
  if (b.filterDirty) refreshFilter(b);
  const Rigidbody& rb = *b.rigidbody;
  const core::Transform& t = rb.transform();
  // A version other than the last one written means the game moved the transform, and the body
  // jumps there. Otherwise Bullet's own pose stands.
  if (t.version() != b.writtenVersion) {
    btTransform origin = originPose(t);
    btTransform comWorld = origin * shift(toBt(b.com));
    b.body->setWorldTransform(comWorld);
    // For a dynamic body the interpolation pose jumps along, so the move is not taken for motion.
    // A kinematic body keeps the old one, because Bullet derives its velocity from the difference.
    if (!rb.isKinematic) {
      b.body->setInterpolationWorldTransform(comWorld);
      b.body->activate(true);
    }
    // Setting both poses keeps interpolation from sliding the body over from its old place.
    b.previousPose = b.currentPose = origin;
    b.showingInterpolated = false;
    b.writtenVersion = t.version();
    if (b.inBulletWorld) scene_->refreshBounds(*b.body);
  }
  b.linearBefore = b.body->getLinearVelocity();
  b.angularBefore = b.body->getAngularVelocity();
  b.comBefore = b.body->getCenterOfMassPosition();
}

void Simulation::writeBack() {
  for (auto& bp : bodies_) {
    BodyProxy& b = *bp;
    Rigidbody& rb = *b.rigidbody;
    // Kinematic bodies are driven by their transforms, so nothing flows back to them.
    if (!b.inBulletWorld || rb.isKinematic) continue;
    btRigidBody& body = *b.body;
    if (!body.isActive()) {
      // With both poses equal, a sleeping body is shown at rest instead of replaying its last
      // step.
      b.previousPose = b.currentPose;
      continue;
    }
    btVector3 w = body.getAngularVelocity();
    // A negative limit means no limit. The spin axis is kept and only the speed is cut.
    if (rb.maxAngularVelocity >= 0.0f && w.length() > rb.maxAngularVelocity) {
      body.setAngularVelocity(w.normalized() * rb.maxAngularVelocity);
    }
    // Bullet's pose is that of the centre of mass; the transform wants the body's origin.
    btTransform origin = body.getWorldTransform() * shift(-toBt(b.com));
    b.previousPose = b.currentPose;
    b.currentPose = origin;
    core::Transform& t = rb.transform();
    t.setPositionAndRotation(fromBt(origin.getOrigin()), fromBt(origin.getRotation()));
    // Stored after the write, or syncBody would take this pose for a move by the game.
    b.writtenVersion = t.version();
    b.showingInterpolated = false;
  }
}

// True while the frame is at least one step ahead of the last one. With dt 0.02 and the frame at
// 1.05, a last step at 1.00 leaves more to come, one at 1.04 does not. The small tolerance absorbs
// rounding.
bool Simulation::stepsComing(float dt) const { return frameTime_ - lastFixedTime_ >= dt - 1e-7; }

void Simulation::showInterpolated() {
  float dt = core::Time::fixedDeltaTime();
  // With the last step at 1.04, the frame at 1.05 and dt 0.02, alpha is 0.5, halfway from the
  // previous pose to the current one. What is shown thus trails the simulation by up to a step.
  float alpha = std::clamp(static_cast<float>((frameTime_ - lastFixedTime_) / dt), 0.0f, 1.0f);
  for (auto& bp : bodies_) {
    BodyProxy& b = *bp;
    Rigidbody& rb = *b.rigidbody;
    if (rb.interpolation != RigidbodyInterpolation::Interpolate || rb.isKinematic || !b.inBulletWorld) continue;
    core::Transform& t = rb.transform();
    // A transform moved by the game since the physics wrote it is left as the game put it.
    if (t.version() != (b.showingInterpolated ? b.shownVersion : b.writtenVersion)) continue;
    btVector3 p = b.previousPose.getOrigin().lerp(b.currentPose.getOrigin(), alpha);
    btQuaternion q = b.previousPose.getRotation().slerp(b.currentPose.getRotation(), alpha);
    t.setPositionAndRotation(fromBt(p), fromBt(q));
    b.shownVersion = t.version();
    b.showingInterpolated = true;
  }
}

// Takes interpolated poses off the transforms before a step. Left in place, syncBody would see an
// unknown version and move the body back to the pose that was only shown.
void Simulation::restorePhysicsPoses() {
  for (auto& bp : bodies_) {
    BodyProxy& b = *bp;
    if (!b.showingInterpolated) continue;
    b.showingInterpolated = false;
    core::Transform& t = b.rigidbody->transform();
    // The game moved the transform after it was shown; its pose stays, and syncBody will take it
    // up.
    if (t.version() != b.shownVersion) continue;
    t.setPositionAndRotation(fromBt(b.currentPose.getOrigin()), fromBt(b.currentPose.getRotation()));
    b.writtenVersion = t.version();
  }
}

void Simulation::beginFrame() {
  int64_t frame = core::Time::frameCount();
  if (frame <= lastFrame_) lastFixedTime_ = 0.0;  // the clocks were reset
  lastFrame_ = frame;
  frameTime_ = core::Time::timeAsDouble();
  bool any = std::any_of(bodies_.begin(), bodies_.end(), [](const auto& b) {
    return b->rigidbody->interpolation == RigidbodyInterpolation::Interpolate;
  });
  if (!any) return;
  // If a step is due in this frame, transforms go back to the physics poses first, and fixedStep
  // shows interpolated ones again after the last step.
  if (stepsComing(core::Time::fixedDeltaTime())) {
    restorePhysicsPoses();
  } else {
    showInterpolated();
  }
}

void Simulation::fixedStep(float dt) {
  // Recorded even without a scene, so that the time since the last step stays right once one
  // exists.
  lastFixedTime_ = core::Time::timeAsDouble();
  if (!scene_) return;
  bringIn(dt);
  scene_->step(dt);
  // Queries between steps see moving things where they now are.
  for (auto& b : bodies_) {
    if (b->inBulletWorld && b->body->isActive()) scene_->refreshBounds(*b->body);
  }
  writeBack();
  // Events go out after writeBack, so callbacks find the transforms at the poses this step
  // produced.
  std::vector<ContactEvent> events = contacts_.update(scene_->dispatcher());
  CallbackDelivery::deliver(events);
  if (!stepsComing(dt)) showInterpolated();
}

std::optional<RaycastHit> Simulation::raycast(const RaycastQuery& query) {
  // Brings in added, removed or changed colliders and bodies, so a query sees them before the next
  // step. A plain move of a transform is taken in only by bringIn. The sync runs before the scene
  // is checked, here and in the other queries.
  syncStructure();
  if (!scene_) return std::nullopt;
  return RayQuery::closest(scene_->world(), query);
}

void Simulation::raycast(std::span<const RaycastQuery> queries, std::span<std::optional<RaycastHit>> hits) {
  syncStructure();
  // batch leaves the slots of rays that miss untouched, so old results are cleared here, also when
  // there is no scene.
  for (auto& h : hits) h.reset();
  if (scene_) RayQuery::batch(scene_->world(), queries, hits);
}

std::vector<RaycastHit> Simulation::raycastAll(const RaycastQuery& query) {
  syncStructure();
  if (!scene_) return {};
  return RayQuery::all(scene_->world(), query);
}

std::optional<RaycastHit> Simulation::sphereCast(const SphereCastQuery& query) {
  syncStructure();
  if (!scene_) return std::nullopt;
  return SweepQuery::sphere(scene_->world(), query);
}

}  // namespace engine::physics::internal
