// The floor for the physics world's step: plain Bullet stepping the same world (300 static boxes,
// 8 car-sized compound bodies kept moving, 40 small boxes), with nothing of ours around it.
// Reports the median step as "median_us".
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Member order matters, as members die in reverse: objects go before the shapes they use, both go
// before the world, and the world goes before the dispatcher, broadphase and solver it points to.
// cars only borrows bodies that objects owns.
struct Floor {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btAxisSweep3 broadphase{btVector3(-10000, -10000, -10000), btVector3(10000, 10000, 10000)};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> cars;

  btCollisionShape* keep(btCollisionShape* s) {
    shapes.emplace_back(s);
    return s;
  }
  void addStatic(const btVector3& at, const btVector3& half) {
    auto* o = new btCollisionObject();
    o->setCollisionShape(keep(new btBoxShape(half)));
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    // A plain collision object is static by default. Asleep, it is left out when bounds are
    // refreshed each step, since the constructor turns the forced refresh off.
    o->setActivationState(ISLAND_SLEEPING);
    objects.emplace_back(o);
    world.addCollisionObject(o);
  }
  btRigidBody* addBody(btCollisionShape* shape, float mass, const btVector3& at) {
    btVector3 inertia;
    shape->calculateLocalInertia(mass, inertia);
    auto* b = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
    // With no motion state the body starts at the origin, so it is placed here, before
    // addRigidBody enters its bounds in the broadphase.
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    objects.emplace_back(b);
    world.addRigidBody(b);
    return b;
  }
  btCollisionShape* carShape() {
    // A compound shape does not own its children, so they go through keep() too.
    auto* c = static_cast<btCompoundShape*>(keep(new btCompoundShape(false)));
    c->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.8f, 0)), keep(new btBoxShape(btVector3(0.875f, 0.66f, 1.95f))));
    for (float x : {-0.75f, 0.75f}) {
      for (float z : {-1.25f, 1.25f}) c->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(x, 0.29f, z)), keep(new btSphereShape(0.25f)));
    }
    return c;
  }

  Floor() {
    world.setForceUpdateAllAabbs(false);
    addStatic(btVector3(0, -0.5f, 0), btVector3(150, 0.5f, 150));
    // Rows of 30, 8 apart: i = 31 gives x = -112, z = -112.
    for (int i = 0; i < 299; ++i) addStatic(btVector3(-120.0f + 8.0f * static_cast<float>(i % 30), 1, -120.0f + 8.0f * static_cast<float>(i / 30)), btVector3(0.5f, 1, 0.5f));
    btCollisionShape* car = carShape();
    for (int i = 0; i < 8; ++i) cars.push_back(addBody(car, 1400.0f, btVector3(-45.0f + 30.0f * static_cast<float>(i % 4), 0.05f, -20.0f + 40.0f * static_cast<float>(i / 4))));
    btCollisionShape* cone = keep(new btBoxShape(btVector3(0.15f, 0.25f, 0.15f)));
    for (int i = 0; i < 40; ++i) addBody(cone, 2.5f, btVector3(-40.0f + 2.0f * static_cast<float>(i), 0.25f, 60.0f));
  }
  ~Floor() {
    // Must happen while the world and the objects are both alive; the world's destructor would
    // otherwise reach for deleted objects.
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  // The cars drive circles: their velocity is set as a driver's inputs would move them.
  void step(float t) {
    for (size_t i = 0; i < cars.size(); ++i) {
      float a = t * 0.6f + static_cast<float>(i);
      // Vertical speed is carried over so that gravity still acts. At speed 5 and 0.6 rad/s the
      // circle's radius is about 8.3.
      cars[i]->setLinearVelocity(btVector3(5.0f * std::cos(a), cars[i]->getLinearVelocity().y(), 5.0f * std::sin(a)));
      // Setting a velocity does not wake a sleeping body.
      cars[i]->activate();
    }
    // With zero substeps Bullet takes exactly one step of the length given.
    world.stepSimulation(0.02f, 0, 0.02f);
  }
};

void BM_PlainBulletStep(benchmark::State& state) {
  Floor floor;
  float t = 0.0f;
  for (int i = 0; i < 250; ++i) floor.step(t += 0.02f);
  std::vector<double> steps;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    floor.step(t += 0.02f);
    auto t1 = std::chrono::steady_clock::now();
    steps.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  // Only the middle element has to be in its sorted place; with 4 samples that is index 2, the
  // upper of the two middle ones.
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2), steps.end());
  state.counters["median_us"] = steps[steps.size() / 2];
}
BENCHMARK(BM_PlainBulletStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
