#pragma once
// A probe for what reaches an entity in combat: every "Damage", "ShowText" and "OnDeath",
// registered as "DamageProbe" for fixture templates; and pools of such probes.
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "player/DamageMessage.h"
#include "player/GameObjectPool.h"

#include <string>
#include <vector>

namespace halvik::test {

class DamageProbe : public Component {
 public:
  std::vector<DamageMessage> hits;
  std::vector<std::string> texts;
  int deaths = 0;
  void Damage(const DamageMessage& m) { hits.push_back(m); }
  void ShowText(const std::string& s) { texts.push_back(s); }
  void OnDeath() { ++deaths; }
  bool HandleMessage(std::string_view name, const MessageArg& arg) override {
    static const MessageTable<DamageProbe> table{
        {"Damage", &DamageProbe::Damage}, {"ShowText", &DamageProbe::ShowText}, {"OnDeath", &DamageProbe::OnDeath}};
    return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
  }
  static void Register() { ComponentRegistry::Add<DamageProbe>("DamageProbe"); }
};

// A pool of `size` inactive probes under `key`, made in code.
inline std::vector<DamageProbe*> MakeProbePool(const std::string& key, int size) {
  std::vector<Ref<Entity>> copies;
  std::vector<DamageProbe*> probes;
  for (int i = 0; i < size; ++i) {
    Entity* e = Engine::CreateEntity(key);
    probes.push_back(e->AddComponent<DamageProbe>());
    e->SetActive(false);
    copies.emplace_back(e);
  }
  GameObjectPool::gameObjectPool[key] = copies;
  return probes;
}

// Every text the probes were sent, probe by probe.
inline std::vector<std::string> Texts(const std::vector<DamageProbe*>& probes) {
  std::vector<std::string> out;
  for (auto* p : probes) out.insert(out.end(), p->texts.begin(), p->texts.end());
  return out;
}

}  // namespace halvik::test
