/*
 * Simulates and draws simple particles whose settings come from a field table. Simulate starts a
 * system that is waiting to play and calls Advance, which ages, moves and removes the live
 * particles before emitting new ones by bursts and by rate. Emit draws each new particle's values
 * from the system's own random state. Draw turns the particles into quads, fading colour and size
 * by age. Positions are kept in local or world space according to simulationSpace, so Emit and
 * Draw must agree on it.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Time.h"
#include "platform/scene/Entity.h"
#include "platform/scene/FieldTable.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace halvik {
namespace {

constexpr float kGravity = 9.81f;
// Shared by the systems that have no randomSeed, so each starts from a different state. It begins
// at a fixed value, so the same order of first draws gives the same sequences in another run.
uint64_t seedCounter = 0x9E3779B97F4A7C15ull;

// The state only moves by a fixed odd step, so it visits all 64-bit values before repeating; the
// mixing affects the returned number alone.
uint64_t SplitMix(uint64_t& s) {
  uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void ReadValue(const Json& j, MinMax& out, FieldContext&) {
  if (j.is_number()) {
    out = MinMax(j.get<float>());
  } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    out = MinMax(j[0].get<float>(), j[1].get<float>());
  } else {
    throw FieldError("expects a number or [min, max]");
  }
}

void ReadValue(const Json& j, ParticleSystem::Burst& out, FieldContext&) {
  if (!j.is_object()) throw FieldError("a burst expects {\"time\": seconds, \"count\": n or [min, max]}");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "time" && it.key() != "count") throw FieldError("burst: unknown key \"" + it.key() + "\"");
  if (j.contains("time")) {
    if (!j["time"].is_number()) throw FieldError("burst \"time\" expects seconds");
    out.time = j["time"].get<float>();
  }
  if (j.contains("count")) {
    const Json& c = j["count"];
    if (c.is_number_integer()) {
      // maxCount is left alone, and EmitBursts uses count by itself unless maxCount is larger.
      out.count = c.get<int>();
    } else if (c.is_array() && c.size() == 2 && c[0].is_number_integer() && c[1].is_number_integer()) {
      out.count = c[0].get<int>();
      out.maxCount = c[1].get<int>();
    } else {
      throw FieldError("burst \"count\" expects a whole number or [min, max]");
    }
  }
}

ParticleSystem::ParticleSystem() { sortingOrder = 10; }

void ParticleSystem::Fields(FieldTable<ParticleSystem>& t) {
  t.Inherit<Renderer>();                                            // sortingOrder default 10
  t.Add("duration", &ParticleSystem::duration);                     // seconds per cycle, 5
  t.Add("loop", &ParticleSystem::loop);                             // true
  t.Add("playOnAwake", &ParticleSystem::playOnAwake);               // true: plays when enabled
  t.Add("startDelay", &ParticleSystem::startDelay);                 // seconds, 0
  t.Add("startLifetime", &ParticleSystem::startLifetime);           // seconds or [min, max], 5
  t.Add("startSpeed", &ParticleSystem::startSpeed);                 // units/s or [min, max], 5
  t.Add("startSize", &ParticleSystem::startSize);                   // units or [min, max], 1
  t.Add("startColor", &ParticleSystem::startColor);                 // white
  t.Add("gravityModifier", &ParticleSystem::gravityModifier);       // × 9.81 down, 0
  t.Add("gravity", &ParticleSystem::gravityModifier);               // the same
  t.Add("maxParticles", &ParticleSystem::maxParticles);             // 1000
  t.Add("simulationSpace", &ParticleSystem::simulationSpace);       // "Local" or "World"
  t.Add("rateOverTime", &ParticleSystem::rateOverTime);             // per second, 10
  t.Add("bursts", &ParticleSystem::bursts);                         // [{"time": 0, "count": 20}]
  t.Add("shape", &ParticleSystem::shape);                           // "Cone" (around +y) or "Circle"
  t.Add("shapeAngle", &ParticleSystem::shapeAngle);                 // degrees either side, 25
  t.Add("shapeRadius", &ParticleSystem::shapeRadius);               // units, 0
  t.Add("endColor", &ParticleSystem::endColor);                     // × startColor at death, white
  t.Add("endSize", &ParticleSystem::endSize);                       // × startSize at death, 1
  t.Add("sprite", &ParticleSystem::sprite);                         // none: squares
  t.Add("randomSeed", &ParticleSystem::randomSeed, [](ParticleSystem& p, const Json& j, FieldContext&) {
    if (!j.is_number_integer() || j.get<long long>() < 0) throw FieldError("expects a whole number");
    p.randomSeed = uint32_t(j.get<long long>());
  });
}

// The seed is picked at the first draw, with randomSeed 0 meaning the shared counter. The top 24
// bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
float ParticleSystem::Rand() {
  if (rng_ == 0) rng_ = randomSeed ? uint64_t(randomSeed) : SplitMix(seedCounter);
  return float(SplitMix(rng_) >> 40) / float(1 << 24);
}

// Does nothing while already playing; restarting takes a Stop first. Live particles and the random
// state carry over.
void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = emitting_ = true;
  delayLeft_ = std::max(startDelay, 0.0f);
  cycleTime_ = 0;
  emitCarry_ = 0;
}

// Without clear, the live particles stay and Advance goes on moving them until they die.
void ParticleSystem::Stop(bool clear) {
  playing_ = emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  // World particles take the entity's place and rotation at birth and then stay behind when it
  // moves. Local ones are stored relative to it, and Draw applies the transform.
  const Vec3 origin = simulationSpace == SimulationSpace::World ? transform().position() : Vec3(0);
  const Quat rot = simulationSpace == SimulationSpace::World ? transform().rotation() : Quat(1, 0, 0, 0);
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    Particle p;
    float angle;  // from +y, radians, positive towards -x
    if (shape == Shape::Circle) angle = Rand() * 6.2831853f;
    else angle = glm::radians((Rand() * 2 - 1) * shapeAngle);
    Vec3 dir(-std::sin(angle), std::cos(angle), 0);
    // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the
    // radius, which encloses a quarter of the area. Without it they would crowd the centre.
    float r = shapeRadius * std::sqrt(Rand());
    float a = Rand() * 6.2831853f;
    p.position = origin + rot * Vec3(r * std::cos(a), r * std::sin(a), 0);
    p.velocity = rot * dir * Pick(startSpeed);
    // Draw divides by the lifetime, so it must stay above zero.
    p.lifetime = std::max(Pick(startLifetime), 1e-4f);
    p.size = Pick(startSize);
    particles_.push_back(p);
  }
}

void ParticleSystem::EmitBursts(float from, float to) {
  for (const Burst& b : bursts)
    if (b.time >= from && b.time < to) {
      // The + 1 makes the maximum reachable: [10, 20] gives 10 + int(Rand() * 11), which is 10 to
      // 20.
      int n = b.maxCount > b.count ? b.count + int(Rand() * float(b.maxCount - b.count + 1)) : b.count;
      Emit(n);
    }
}

void ParticleSystem::Advance(float dt) {
  if (dt < 0) dt = 0;
  // Age, move and retire the live particles first, so new ones start at age 0.
  const Vec3 g = Vec3(0, -kGravity * gravityModifier, 0);
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so the move already uses this step's gravity.
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    float left = dt;
    // The start delay uses up time first: with 0.3 s of delay left and a step of 0.5 s, 0.2 s
    // remain for emission.
    float used = std::min(delayLeft_, left);
    delayLeft_ -= used;
    left -= used;
    // Walk the emission time through cycle ends, bursting and emitting in each stretch.
    const float d = std::max(duration, 1e-4f);
    while (emitting_ && left > 0) {
      float from = cycleTime_;
      // Stretches end at the cycle's end. With duration 1, cycle time 0.9 and 0.3 s left, a
      // looping system emits for 0.9-1.0 and then for 0-0.2.
      float to = std::min(from + left, d);
      // A remainder too small to change the float sum would otherwise keep the loop running
      // forever.
      if (to <= from) break;
      EmitBursts(from, to);
      // Fractions carry over between steps: 10 per second at 0.016 s adds 0.16, so the first
      // particle comes on the seventh step and 0.12 remains.
      emitCarry_ += rateOverTime * (to - from);
      int n = int(emitCarry_);
      emitCarry_ -= float(n);
      Emit(n);
      left -= to - from;
      cycleTime_ = to;
      if (cycleTime_ >= d) {
        if (loop) cycleTime_ = 0;
        else emitting_ = false;
      }
    }
  }
  // A system that has finished emitting still counts as playing until its last particle is gone.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// Playing waits for the frame's particle step, so a system made in code can still be set up.
void ParticleSystem::OnEnable() { autoPlay_ = true; }

void ParticleSystem::OnDisable() {
  // Cancels a start that Simulate has not acted on yet.
  autoPlay_ = false;
  Stop(true);
}

void ParticleSystem::Simulate() {
  if (autoPlay_) {
    autoPlay_ = false;
    if (playOnAwake) Play();
  }
  Advance(Time::deltaTime);
}

bool ParticleSystem::Draw(RenderView& view, QuadBatch& batch) {
  if (particles_.empty()) return false;
  SDL_Texture* tex = sprite ? sprite->texture() : nullptr;
  glm::vec4 uv = sprite ? sprite->texelRect() : glm::vec4(0, 0, 1, 1);
  const glm::mat4 toWorld = simulationSpace == SimulationSpace::Local ? transform().localToWorld() : glm::mat4(1);
  bool any = false;
  for (const Particle& p : particles_) {
    // Stays below 1, because Advance removes particles that have reached their lifetime.
    float t = p.age / p.lifetime;
    Color c = Color::Lerp(startColor, startColor * endColor, t);
    if (c.a <= 0) continue;
    // The size factor runs from 1 to endSize: size 2 with endSize 0.5 at half its life gives 0.5 *
    // 2 * 0.75 = 0.75.
    float half = 0.5f * p.size * (1 + (endSize - 1) * t);
    // Only the centre goes through the entity's transform, so its rotation and scale move local
    // particles without turning or enlarging their quads.
    Vec3 center = Vec3(toWorld * glm::vec4(p.position, 1));
    glm::mat4 mvp = view.worldToPixel * glm::translate(glm::mat4(1), center);
    any |= view.DrawQuad(batch, tex, mvp, {-half, -half}, {half, half}, uv, c.ToSDL());
  }
  return any;
}

}  // namespace halvik
