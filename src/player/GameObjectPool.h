#pragma once
// Named pools of entities made in advance from a template and switched on and off instead of
// made and destroyed during play. The table is class-wide; call the operations directly.
// A copy is free while its own active flag is off; it goes back by deactivating itself.
//
//   GameObjectPool::InitPoolItem("DMG", damageTextPrefab, 20);
//   if (Entity* text = GameObjectPool::GetInstance("DMG", pos, Vec3(0))) text->SendMessage("ShowText", s);
//
// The pooled copies belong to the area they were made in: every change of the active scene
// empties the table, and each owner makes its pools again in the new area. A pool that a
// persistent owner keeps in every area (InitKeptPool) is also made at once when it is asked
// for before the owner's rebuild came round.
#include "platform/scene/Component.h"
#include "platform/scene/Prefabs.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace halvik {

class GameObjectPool : public Component {
 public:
  // Key -> the copies of one InitPoolItem call, in creation order.
  static std::map<std::string, std::vector<Ref<Entity>>, std::less<>> gameObjectPool;

  // Makes `size` copies of the template, each deactivated at once. False, with the log line
  // "The key NAME already exists.", when the key exists (the first pool stays); false with an
  // error when the template is unset or broken (no key is made, so a later call may succeed).
  static bool InitPoolItem(const std::string& name, const PrefabRef& templ, int size);
  static bool InitPoolItem(const std::string& name, std::string_view prefabName, int size);
  // InitPoolItem for a pool `owner` keeps in every area ("Ded", "DMG" of the player). The table
  // forgets it on an area change like any other, and the owner makes it again a moment later;
  // asked for in between, GetInstance makes it at once from this template and size, as long as
  // the owner lives. The last call for a key is the one remembered.
  static bool InitKeptPool(const std::string& name, const PrefabRef& templ, int size, Object& owner);

  // Activates the first free copy (creation order) at `pos` with the rotation; null, with an
  // error line, when the key is missing or every copy is in use. The pool never grows.
  static Entity* GetInstance(std::string_view key, const Vec3& pos, const Vec3& eulerDegrees);
  static Entity* GetInstance(std::string_view key, const Vec3& pos, const Quat& rotation = Quat(1, 0, 0, 0));

  static bool HasPool(std::string_view key);
  // True when `entity` is one of the copies in the current table.
  static bool Contains(const Entity* entity);

  // Subscribed to the active-scene change: empties the table (the copies go with the area).
  void ResetScene(const std::string& prev, const std::string& next);

  void Start() override;
  void OnDestroy() override;

 private:
  static void Clear();
  static void EnsureSceneListener();
  // Makes the kept pool `key` again when its owner still lives; false when there is none.
  static bool MakeKept(std::string_view key);
  int listener_ = 0;
};

}  // namespace halvik
