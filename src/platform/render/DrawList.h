#pragma once
// One frame of drawing to the screen, kept as data: clears, clip rectangles and runs of
// triangles. Graphics collects a frame into one list and compares it with the frame shown
// before; a frame that draws exactly the same is neither drawn nor presented again, so an
// idle menu costs next to nothing.
#include "platform/render/ScreenCover.h"

#include <SDL_render.h>

#include <cstdint>

#include <vector>

namespace halvik {

class DrawList {
 public:
  void Clear(SDL_Color color);
  void Clip(const SDL_Rect* rect);  // null: no clipping
  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);

  // Draws the commands from `executed()` on through the renderer. What an opaque copy drawn
  // later paints over is left out: quads it hides whole, and the hidden parts of large
  // unscaled copies (the sky under the ground).
  void Execute(SDL_Renderer* renderer);
  // Pixels the last Execute left out so.
  int64_t hiddenPixels() const { return hidden_; }
  int executed() const { return executed_; }
  // A command not drawn yet draws with the texture.
  bool Pending(const SDL_Texture* texture) const;
  bool empty() const { return commands_.empty(); }
  size_t vertexCount() const { return vertices_.size(); }
  void Reset();
  void Swap(DrawList& other) noexcept;

  bool operator==(const DrawList& other) const;

  // One command straight away, for a texture being drawn into.
  static void DrawGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                           const int* indices, int indexCount);

 private:
  enum class Kind : int { Clear, Clip, NoClip, Geometry };
  struct Command {
    Kind kind;
    SDL_Texture* texture;
    SDL_Rect rect;     // Clip
    SDL_Color color;   // Clear
    int firstVertex, vertexCount, firstIndex, indexCount;  // Geometry
    bool operator==(const Command& o) const;
  };

  // Command i is an opaque copy over the whole screen (an upright rectangle, unblended).
  bool HidesTheScreen(SDL_Renderer* renderer, size_t i) const;
  // Decides, from the last command back to `executed_`, what of each is drawn (see plan_).
  void Plan(SDL_Renderer* renderer);
  void DrawPlanned(SDL_Renderer* renderer, size_t i);

  std::vector<Command> commands_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int executed_ = 0;
  // By command from `executed_` on: -1 drawn whole, or where its quads' entries begin in
  // quadPlan_: 0 drawn, -1 hidden, k > 0 drawn as the rectangles from pieces_[k - 1] on,
  // up to one with no width.
  std::vector<int> plan_;
  std::vector<int> quadPlan_;
  std::vector<SDL_Rect> pieces_;  // pairs: on the screen, in the texture
  size_t planned_ = 0;            // the first command plan_ holds
  std::vector<int> kept_;         // indices of the quads of a command still drawn
  std::vector<SDL_Rect> clips_, parts_;  // Plan's, kept for their room
  ScreenCover cover_;
  int64_t hidden_ = 0;
};

}  // namespace halvik
