/*
 * Works out a bit mask of overridden hooks from the types of member pointers. hooksOf tests each
 * hook through detail::overrides and sets its Hook bit, with no object and no virtual call
 * involved. The mask says that a hook is overridden, not whether it may run now.
 */
#pragma once
// Which life-cycle hooks a component type overrides, found at compile time, so that the world
// calls only those.
#include <cstdint>
#include <type_traits>

namespace engine::physics {
class Collision;
class Collider;
}  // namespace engine::physics

namespace engine::core {

class Component;

// One bit per hook, so a set of them fits in the uint32_t that hooksOf returns; a new hook needs a
// free bit here and a line in hooksOf.
enum Hook : uint32_t {
  kHookAwake = 1u << 0,
  kHookOnEnable = 1u << 1,
  kHookStart = 1u << 2,
  kHookUpdate = 1u << 3,
  kHookLateUpdate = 1u << 4,
  kHookFixedUpdate = 1u << 5,
  kHookOnGui = 1u << 6,
  kHookOnDisable = 1u << 7,
  kHookOnDestroy = 1u << 8,
  kHookCollisionEnter = 1u << 9,
  kHookCollisionStay = 1u << 10,
  kHookCollisionExit = 1u << 11,
  kHookTriggerEnter = 1u << 12,
  kHookTriggerStay = 1u << 13,
  kHookTriggerExit = 1u << 14,
  kHookApplicationPause = 1u << 15,
  // Masks for testing with &: a nonzero result means at least one of the three hooks is
  // overridden.
  kHookCollisionAny = kHookCollisionEnter | kHookCollisionStay | kHookCollisionExit,
  kHookTriggerAny = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit,
};

namespace detail {
// A hook is overridden when &T::hook no longer has Component as its class. Hooks must be public.
template <class T, class Member>
constexpr bool overrides(Member) {
  // An inherited hook keeps the type void (Component::*)(...), while an override in T or in a base
  // between T and Component names that class instead. The four types cover the hook signatures; a
  // hook with a new signature must be added, or it would count as overridden everywhere.
  return !std::is_same_v<Member, void (Component::*)()> &&
         !std::is_same_v<Member, void (Component::*)(const physics::Collision&)> &&
         !std::is_same_v<Member, void (Component::*)(physics::Collider&)> &&
         !std::is_same_v<Member, void (Component::*)(bool)>;
}
}  // namespace detail

// T must be complete here, and overloading a hook's name in T makes &T::hook ambiguous, which does
// not compile. A type that overrides awake and update gives 1 | 8 = 9.
template <class T>
constexpr uint32_t hooksOf() {
  uint32_t h = 0;
  if (detail::overrides<T>(&T::awake)) h |= kHookAwake;
  if (detail::overrides<T>(&T::onEnable)) h |= kHookOnEnable;
  if (detail::overrides<T>(&T::start)) h |= kHookStart;
  if (detail::overrides<T>(&T::update)) h |= kHookUpdate;
  if (detail::overrides<T>(&T::lateUpdate)) h |= kHookLateUpdate;
  if (detail::overrides<T>(&T::fixedUpdate)) h |= kHookFixedUpdate;
  if (detail::overrides<T>(&T::onGUI)) h |= kHookOnGui;
  if (detail::overrides<T>(&T::onDisable)) h |= kHookOnDisable;
  if (detail::overrides<T>(&T::onDestroy)) h |= kHookOnDestroy;
  if (detail::overrides<T>(&T::onCollisionEnter)) h |= kHookCollisionEnter;
  if (detail::overrides<T>(&T::onCollisionStay)) h |= kHookCollisionStay;
  if (detail::overrides<T>(&T::onCollisionExit)) h |= kHookCollisionExit;
  if (detail::overrides<T>(&T::onTriggerEnter)) h |= kHookTriggerEnter;
  if (detail::overrides<T>(&T::onTriggerStay)) h |= kHookTriggerStay;
  if (detail::overrides<T>(&T::onTriggerExit)) h |= kHookTriggerExit;
  if (detail::overrides<T>(&T::onApplicationPause)) h |= kHookApplicationPause;
  return h;
}

}  // namespace engine::core
