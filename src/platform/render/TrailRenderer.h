#pragma once
// A ribbon behind a moving entity: the positions it passed in the last `time` seconds, from
// `width` and `color` at the entity down to `endWidth` and color × `endColor` at the tail.
// Points are taken at step 7 of the frame, after everything moved.
#include "platform/render/Color.h"
#include "platform/render/Renderer.h"

#include <deque>

namespace halvik {

class TrailRenderer : public Renderer {
 public:
  float time = 5;                    // seconds a point stays
  float width = 1;                   // units at the head
  float endWidth = 0;                // units at the tail
  Color color = Color::White();      // at the head
  Color endColor{1, 1, 1, 0};        // multiplies `color` at the tail
  float minVertexDistance = 0.1f;    // units moved before a new point is kept
  bool emitting = true;              // false: no new points; the trail drains

  static void Fields(FieldTable<TrailRenderer>& t);

  // Forgets every point: the next one starts a new trail where the entity is.
  void Clear();
  int positionCount() const { return int(points_.size()); }
  Vec3 GetPosition(int index) const { return points_[size_t(index)].position; }  // oldest first

  void OnEnable() override;
  void Simulate() override;
  bool Draw(RenderView& view, QuadBatch& batch) override;

 private:
  struct Point {
    Vec3 position;
    float born;
  };
  std::deque<Point> points_;
};

}  // namespace halvik
