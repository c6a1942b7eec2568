#pragma once
// Numbers as event text writes and reads them: the runner writes variable values into text,
// the if-then command and the editor read them back, so both sides live here.
#include <cstdint>
#include <string>
#include <string_view>

namespace halvik {

class NumberText {
 public:
  // General format: up to 7 significant digits, no trailing zeros ("3", "2.5", "1E+07").
  static std::string Format(float value);
  // What Format writes and what a person types: spaces around, a sign, group separators in
  // the whole part, a decimal point, an exponent, "Infinity", "-Infinity", "NaN".
  static bool Parse(std::string_view text, float& out);
  // Optional sign, decimal digits, spaces around; false outside the 32-bit range.
  static bool ParseInt(std::string_view text, int32_t& out);

  // XML Schema forms used by event files: "INF", "-INF", "NaN"; shortest text that reads back.
  static std::string FormatXmlFloat(float value);
  static bool ParseXmlFloat(std::string_view text, float& out);
  static bool ParseXmlBool(std::string_view text, bool& out);

  static std::string_view Trim(std::string_view text);
};

}  // namespace halvik
