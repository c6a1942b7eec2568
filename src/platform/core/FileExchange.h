#pragma once
// Files the player hands to the game or takes away from it, outside the data folder: in a
// browser, a download and the file picker. The desktop has none of its own (its data folder
// holds plain files the player can copy), so there Available() is false unless a test puts a
// stand-in in place.
#include <functional>
#include <optional>
#include <string>

namespace halvik {

// A file the player chose: its name and bytes, or why it could not be read.
struct ChosenFile {
  std::string name;
  std::string bytes;
  std::string error;  // empty when `bytes` holds the whole file
};

class FileExchange {
 public:
  // What does the exchanging; a browser page has its own, tests set one.
  struct Backend {
    std::function<void(const std::string& name, const std::string& bytes)> offer;
    std::function<void(size_t maxBytes)> request;
  };

  static bool Available();
  // Hands `bytes` to the player as a file called `name` (a download).
  static void Offer(const std::string& name, const std::string& bytes);
  // Asks the player for a file of at most `maxBytes`; it arrives on a later frame (TakeChosen),
  // or never when the player cancels. A new request forgets a file not yet taken.
  static void Request(size_t maxBytes);
  static std::optional<ChosenFile> TakeChosen();

  // The backend hands over the chosen file (on the web, from the page's file picker).
  static void Deliver(ChosenFile file);
  static void SetBackend(Backend backend);
};

}  // namespace halvik
