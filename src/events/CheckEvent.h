#pragma once
// `halvik --check-event FILE`: reads an event file as the game does and prints each line as
// "N: display text", or the error naming file, line and problem. 0 when the file reads, else 1.
#include <ostream>
#include <string>

namespace halvik {

int CheckEventFile(const std::string& path, std::ostream& out);

}  // namespace halvik
