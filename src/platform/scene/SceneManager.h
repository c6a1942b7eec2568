#pragma once
// Scenes by name: assets/scenes/NAME.tmx. Files are parsed first (for the background form on
// a worker thread, or, where there are no threads, a part each frame); the scene is made at the end of a frame, after deferred destroys:
// every entity not kept across loads goes, the map's layers and objects are made, and the
// "active scene changed" listeners are told.
#include "platform/scene/Object.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace halvik {

struct AsyncOperation {
  std::string sceneName;
  std::atomic<float> progress = 0;  // rises to 0.9 while the files are parsed
  bool isDone = false;  // true once the scene is active (or the load failed)
  bool failed = false;
  std::string error;
  bool allowSceneActivation = true;
};

class SceneManager {
 public:
  // Parses now; the scene replaces the current one at the end of this frame.
  static void LoadScene(const std::string& name);
  // Parses in the background; activation at the end of the first frame after parsing.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Parses and activates at once (start-up, tests). Throws DataError on a broken scene.
  static void LoadSceneNow(const std::string& name);

  static const std::string& ActiveSceneName();
  // A bool map property of the active scene with a plain name (not "Component.field").
  static bool ActiveSceneFlag(std::string_view property);
  static bool SceneExists(const std::string& name);
  static bool IsLoading();
  // Under a simulated clock (headless runs): a background load is waited for on the frame
  // after it was asked for, so the frame it lands on never depends on the machine's speed and
  // a seed and an input script always play the same.
  static void SetFixedLoadTimes(bool on);
  // Background loads on a worker thread (the default but in a browser), or without threads:
  // the map on the first frame after the request, its templates on the next, then activation.
  static void SetLoadThreads(bool on);

  using Listener = std::function<void(const std::string& previous, const std::string& next)>;
  // With an owner, the listener goes when the owner is destroyed.
  static int OnActiveSceneChanged(Listener listener, Object* owner = nullptr);
  static void RemoveListener(int id);

  // Engine loop, step 10.
  static void ActivatePending();
  static void Reset();
};

}  // namespace halvik
