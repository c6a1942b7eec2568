// The folders of src/ depend one way, in the order the README writes down for engineers: a
// file includes only from its own folder and the folders before it.
#include "platform/core/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace halvik {
namespace {

namespace fs = std::filesystem;

// The line "platform <- state <- ... <- game" of the README, as folder names low to high.
std::vector<std::string> WrittenOrder() {
  std::istringstream readme(files::ReadText(fs::path(HALVIK_SOURCE_DIR) / "README.md"));
  const std::regex graph(R"(^\s*platform( <- [a-z]+)+\s*$)");
  for (std::string line; std::getline(readme, line);) {
    if (!std::regex_match(line, graph)) continue;
    std::vector<std::string> order;
    std::istringstream words(line);
    for (std::string w; words >> w;)
      if (w != "<-") order.push_back(w);
    return order;
  }
  return {};
}

TEST(IncludeOrderTest, NoFileOfSrcIncludesAgainstTheWrittenFolderOrder) {
  const std::vector<std::string> order = WrittenOrder();
  ASSERT_GE(order.size(), 2u) << "README.md: no folder graph line \"platform <- ... <- game\"";
  auto rank = [&](const std::string& folder) {
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == folder) return int(i);
    return -1;
  };
  const fs::path src = fs::path(HALVIK_SOURCE_DIR) / "src";
  const std::regex include(R"(^\s*#\s*include\s*"([a-z]+)/[^"]*")");
  int seen = 0;
  for (const auto& item : fs::recursive_directory_iterator(src)) {
    if (!item.is_regular_file()) continue;
    const fs::path rel = fs::relative(item.path(), src);
    const std::string folder = rel.begin()->string();
    const int own = rank(folder);
    EXPECT_GE(own, 0) << "src/" << folder << " is not in the README's folder graph";
    std::istringstream text(files::ReadText(item.path()));
    int lineNo = 0;
    for (std::string line; std::getline(text, line);) {
      ++lineNo;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const int other = rank(m[1].str());
      if (other < 0) continue;  // a library's own folder, not one of ours
      ++seen;
      EXPECT_LE(other, own) << "src/" << rel.string() << ":" << lineNo << ": " << folder << " includes "
                            << m[1].str() << ", which comes after it";
    }
  }
  EXPECT_GT(seen, 0) << "no include of a src folder was found: the scan reads nothing";
}

}  // namespace
}  // namespace halvik
