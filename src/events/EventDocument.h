#pragma once
// An event file open in the editor: its commands, where it lives and whether it has unsaved
// changes. Adding, inserting, deleting and moving lines keeps the commands' own objects.
#include "events/DialogueHolder.h"

#include <string>
#include <string_view>
#include <vector>

namespace halvik {

class EventDocument {
 public:
  std::string path;  // "" until saved or opened
  DialogueHolder holder;
  bool dirty = false;

  // Reads a file from disk; throws EventFileError (a missing file included).
  static EventDocument Open(const std::string& path);
  // Writes atomically; throws FileError. An empty `to` saves to `path`.
  void Save(const std::string& to = "");

  size_t size() const { return holder.items.size(); }
  DialogueItem* At(size_t line) const { return line < size() ? holder.items[line].get() : nullptr; }
  // "N: display text", as the game's check lists lines.
  std::vector<std::string> Lines() const;

  // A new command of that type at the end or before `line`; false for an unknown type.
  bool Add(std::string_view typeName);
  bool Insert(size_t line, std::string_view typeName);
  bool Delete(size_t line);
  // Swaps a line with its neighbour (`delta` -1 up, +1 down); false at either end.
  bool Move(size_t line, int delta);
};

}  // namespace halvik
