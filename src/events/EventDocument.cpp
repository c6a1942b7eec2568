/*
 * Loads an event file into a list of commands, edits that list by line index and writes it back.
 * Edits that succeed set dirty, and only a completed save clears it.
 */
#include "events/EventDocument.h"

#include "events/EventFile.h"
#include "platform/core/Files.h"

namespace halvik {

EventDocument EventDocument::Open(const std::string& path) {
  std::string text;
  try {
    text = files::ReadText(path);
  } catch (const FileError& e) {
    // Rethrown as EventFileError so callers catch one type for unreadable and malformed files
    // alike.
    throw EventFileError(e.what());
  }
  EventDocument doc;
  doc.holder = EventFile::Read(text, path);
  doc.path = path;
  return doc;
}

void EventDocument::Save(const std::string& to) {
  const std::string& target = to.empty() ? path : to;
  if (target.empty()) throw FileError("no file name to save to");
  files::WriteTextAtomic(target, EventFile::Write(holder));
  // Reached only if the write did not throw, so a failed save keeps the old path and the dirty
  // mark.
  path = target;
  dirty = false;
}

std::vector<std::string> EventDocument::Lines() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) out.push_back(std::to_string(i) + ": " + holder.items[i]->ToString());
  return out;
}

bool EventDocument::Add(std::string_view typeName) { return Insert(size(), typeName); }

bool EventDocument::Insert(size_t line, std::string_view typeName) {
  auto item = EventFile::MakeCommand(typeName);
  // A line equal to size() is allowed and appends, which Add relies on.
  if (!item || line > size()) return false;
  holder.items.insert(holder.items.begin() + ptrdiff_t(line), std::move(item));
  dirty = true;
  return true;
}

bool EventDocument::Delete(size_t line) {
  if (line >= size()) return false;
  holder.items.erase(holder.items.begin() + ptrdiff_t(line));
  dirty = true;
  return true;
}

bool EventDocument::Move(size_t line, int delta) {
  if (line >= size()) return false;
  if (delta < 0 && line == 0) return false;
  // Only the sign of delta counts: -3 still moves up one line.
  size_t other = delta < 0 ? line - 1 : line + 1;
  if (other >= size()) return false;
  std::swap(holder.items[line], holder.items[other]);
  dirty = true;
  return true;
}

}  // namespace halvik
