#pragma once
// The engine loop and the world of entities. One frame (Step) runs, in order:
//  1 input hooks; 2 clocks; 3 Start of newly enabled components; 4 fixed steps: FixedUpdate,
//  physics hooks, fixed-step routines; 5 Update; 6 frame routines, due Invokes, tween hooks;
//  7 LateUpdate, late hooks (animators, particles); 8 render hooks, then UI render hooks;
//  9 end-of-frame routines; 10 deferred destroys, then a pending scene activation.
#include "platform/scene/Entity.h"

#include <functional>
#include <string>
#include <vector>

namespace halvik {

class Engine {
 public:
  enum class Phase { Input, Physics, Tweens, Late, Render, RenderUI, EndOfFrame };
  // Reset removes every hook: a subsystem registers its hooks again on first use after it.
  static int AddHook(Phase phase, std::function<void()> hook);
  static void RemoveHook(int id);

  // One whole frame; `unscaledDelta` is the real (or simulated) seconds since the last frame.
  static void Step(float unscaledDelta);
  // Returns the whole process to its start state: the world, clocks, routines, class-wide fields.
  static void Reset();

  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }

  // --- the world
  static Entity* CreateEntity(std::string name, Entity* parent = nullptr);
  static void Destroy(Entity* entity);        // at the end of the frame
  static void Destroy(Component* component);  // at the end of the frame
  static void DestroyImmediate(Entity* entity);
  static void DontDestroyOnLoad(Entity* entity);
  static const std::vector<Entity*>& Entities();  // creation order; may hold destroyed-pending
  static Entity* FindWithTag(std::string_view tag);  // active entities only
  static std::vector<Entity*> FindAllWithTag(std::string_view tag);
  static Entity* FindEntity(std::string_view name);  // active entities only

  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    for (Entity* e : Entities())
      if (e && (includeInactive || e->activeInHierarchy()))
        if (T* t = e->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Entity* e : Entities())
      if (e && (includeInactive || e->activeInHierarchy()))
        for (T* t : e->GetComponents<T>()) out.push_back(t);
    return out;
  }

  // While building (prefab instantiation) components get no lifecycle calls; EndBuild then
  // wakes the built tree at once, after its fields are set.
  static void BeginBuild();
  static void EndBuild(Entity* root);

  // Destroys every root entity not kept across scene loads, at once.
  static void DestroySceneEntities();
  // Run at step 10 after destroys (the scene manager's activation).
  static void SetEndOfFrameTask(std::function<void()> task);

  // Internal: component and entity bookkeeping.
  static void OnAttached(Component* component);
  static void ActivateComponent(Component* c);
  static void DeactivateComponent(Component* c);

 private:
  static inline bool quitRequested_ = false;
};

}  // namespace halvik
