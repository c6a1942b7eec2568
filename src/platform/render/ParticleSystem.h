#pragma once
// A particle emitter and its renderer. Play starts a cycle of `duration` seconds (repeated
// when `loop`) that emits `rateOverTime` particles per second plus its bursts; each particle
// lives `startLifetime` seconds, leaves along the shape at `startSpeed`, falls with
// `gravityModifier` times 9.81 units/s², and fades from `startColor` towards
// startColor × `endColor` and from `startSize` towards startSize × `endSize`.
// Simulated on the scaled game clock at step 7 of the frame. Its own random generator, so
// effects never disturb the game-wide sequence.
#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace halvik {

// A value drawn per particle between two bounds; in data a number or [min, max].
struct MinMax {
  float min = 0, max = 0;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}
  MinMax(float a, float b) : min(a), max(b) {}
  float constant() const { return max; }  // the upper bound, as a duration estimate needs
};
void ReadValue(const Json& j, MinMax& out, FieldContext& ctx);

class ParticleSystem : public Renderer {
 public:
  enum class Shape { Cone, Circle };  // cone: around local +y within shapeAngle; circle: any way
  enum class SimulationSpace { Local, World };

  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 10;  // or minCount..maxCount
    int maxCount = -1;
  };

  // Main module.
  float duration = 5;         // seconds of one emission cycle
  bool loop = true;
  bool playOnAwake = true;    // plays each time it becomes enabled (at that frame's particle step)
  float startDelay = 0;       // seconds before the first cycle
  MinMax startLifetime{5};    // seconds
  MinMax startSpeed{5};       // units per second
  MinMax startSize{1};        // units
  Color startColor = Color::White();
  float gravityModifier = 0;  // × 9.81 units/s² downwards
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  // Emission.
  float rateOverTime = 10;  // particles per second
  std::vector<Burst> bursts;
  // Shape.
  Shape shape = Shape::Cone;
  float shapeAngle = 25;  // degrees either side of +y
  float shapeRadius = 0;  // units: particles start within this circle
  // Over lifetime.
  Color endColor = Color::White();  // multiplies startColor at the end of a life
  float endSize = 1;                // multiplies startSize at the end of a life
  const Sprite* sprite = nullptr;   // none draws plain squares
  uint32_t randomSeed = 0;          // 0: a different sequence for each system

  ParticleSystem();
  static void Fields(FieldTable<ParticleSystem>& t);

  void Play();  // restarts unless already playing
  void Stop(bool clear = false);  // stops emitting; live particles finish unless cleared
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return int(particles_.size()); }
  float time() const { return cycleTime_; }  // seconds into the current cycle

  struct Particle {
    Vec3 position;  // world, or local to the entity in Local space
    Vec3 velocity;
    float age = 0, lifetime = 1, size = 1;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances by scaled seconds (Simulate calls it with the frame time).
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void Simulate() override;
  bool Draw(RenderView& view, QuadBatch& batch) override;

 private:
  float Rand();  // 0..1
  float Pick(const MinMax& v) { return v.min + (v.max - v.min) * Rand(); }
  void EmitBursts(float from, float to);

  std::vector<Particle> particles_;
  bool playing_ = false, emitting_ = false, autoPlay_ = false;
  float delayLeft_ = 0, cycleTime_ = 0, emitCarry_ = 0;
  uint64_t rng_ = 0;
};

}  // namespace halvik

namespace halvik {
HALVIK_ENUM_NAMES(ParticleSystem::Shape, "Cone", "Circle");
HALVIK_ENUM_NAMES(ParticleSystem::SimulationSpace, "Local", "World");
}  // namespace halvik
