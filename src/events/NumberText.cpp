/*
 * Converts numbers and booleans to and from text in two forms: a general one that spells out
 * "Infinity", and the XML one that uses "INF". The parsers trim the text first, and write to out
 * only when they return true. Both float parsers deal with the special words themselves and share
 * NormaliseDecimal, which checks and tidies the text, followed by ToFloat, which converts it.
 */
#include "events/NumberText.h"

#include "platform/core/CharConv.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace halvik {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [sign] digits [. digits] [(e|E) [sign] digits], at least one mantissa digit. Group
// separators (",") are allowed in the whole part when `groups` is set and are dropped.
bool NormaliseDecimal(std::string_view s, bool groups, std::string& out) {
  // Rewrites the text into a form FromChars can take: with groups set, "+1,234.5E+3" becomes
  // "1234.5e+3". A leading plus is dropped because from_chars accepts none there.
  out.clear();
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') out += '-';
    ++i;
  }
  int digits = 0;
  bool lastWasDigit = false;
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      out += s[i];
      ++digits;
      lastWasDigit = true;
    } else if (groups && s[i] == ',' && lastWasDigit) {
      // A comma must follow a digit, so "1,,2" stops at the second comma and fails the final
      // length check. The size of a group is not checked: "1,2" gives "12".
      lastWasDigit = false;
    } else {
      break;
    }
  }
  if (i < s.size() && s[i] == '.') {
    out += '.';
    for (++i; i < s.size() && IsDigit(s[i]); ++i) {
      out += s[i];
      ++digits;
    }
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass and "." does
  // not.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    out += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out += s[i++];
    int expDigits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++expDigits) out += s[i];
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

bool ToFloat(const std::string& normal, float& out) {
  float v = 0;
  auto [ptr, ec] = charconv::FromChars(normal.data(), normal.data() + normal.size(), v);
  if (ptr != normal.data() + normal.size()) return false;
  // The result is picked from the signs in the text: "1e99" gives infinity, "-1e99" minus
  // infinity, and "-1e-99" negative zero.
  if (ec == std::errc::result_out_of_range) {
    // Past the float range: as large as a float gets, or as small, with its sign.
    bool negative = !normal.empty() && normal[0] == '-';
    size_t e = normal.find('e');
    bool tiny = e != std::string::npos && normal.size() > e + 1 && normal[e + 1] == '-';
    out = tiny ? (negative ? -0.0f : 0.0f) : (negative ? -INFINITY : INFINITY);
    return true;
  }
  if (ec != std::errc()) return false;
  out = v;
  return true;
}

}  // namespace

std::string_view NumberText::Trim(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

std::string NumberText::Format(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Negative zero also compares equal to 0, so it is written without its sign.
  if (value == 0) return "0";
  // Seven digits round off the noise of float arithmetic. 1234567.75 becomes "1234568", and
  // 12345678 needs an exponent: "1.234568E+07".
  std::string s = fmt::format("{:.7G}", value);
  return s;
}

bool NumberText::Parse(std::string_view text, float& out) {
  text = Trim(text);
  if (text == "NaN") {
    out = NAN;
    return true;
  }
  if (text == "Infinity" || text == "+Infinity") {
    out = INFINITY;
    return true;
  }
  if (text == "-Infinity") {
    out = -INFINITY;
    return true;
  }
  std::string normal;
  if (!NormaliseDecimal(text, true, normal)) return false;
  return ToFloat(normal, out);
}

bool NumberText::ParseInt(std::string_view text, int32_t& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int32_t v = 0;
  // "2147483648" is refused through ec, and "12a" because ptr stops short of the end.
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

std::string NumberText::FormatXmlFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  return fmt::format("{}", value);
}

bool NumberText::ParseXmlFloat(std::string_view text, float& out) {
  text = Trim(text);
  // The common case, a plain decimal, read straight from the text. from_chars alone would
  // also take "inf" and "nan", which the format does not, so the text must start a number.
  if (!text.empty()) {
    // Only a minus counts as a sign here. "+1.5" skips this block and is read by NormaliseDecimal
    // below, as is a number past the float range, which ToFloat then settles.
    size_t lead = text[0] == '-' ? 1 : 0;
    if (lead < text.size() && (IsDigit(text[lead]) || text[lead] == '.')) {
      float v = 0;
      auto [ptr, ec] = charconv::FromChars(text.data(), text.data() + text.size(), v);
      if (ec == std::errc() && ptr == text.data() + text.size()) {
        out = v;
        return true;
      }
    }
  }
  if (text == "NaN") {
    out = NAN;
    return true;
  }
  if (text == "INF" || text == "+INF") {
    out = INFINITY;
    return true;
  }
  if (text == "-INF") {
    out = -INFINITY;
    return true;
  }
  std::string normal;
  // Group separators are off in this form, so "1,5" is refused here, while Parse reads it as 15.
  if (!NormaliseDecimal(text, false, normal)) return false;
  return ToFloat(normal, out);
}

bool NumberText::ParseXmlBool(std::string_view text, bool& out) {
  text = Trim(text);
  if (text == "true" || text == "1") {
    out = true;
    return true;
  }
  if (text == "false" || text == "0") {
    out = false;
    return true;
  }
  return false;
}

}  // namespace halvik
