/*
 * Converts float and double to and from text behind one pair of names, FromChars and ToChars, with
 * the result types of the standard. Without libc++ the calls go straight to std. With it they go
 * through two templates, Read on top of strtof and strtod, and Write on top of fmt.
 */
#pragma once
// std::from_chars and std::to_chars for float and double. The web build's libc++ has only the
// integer forms; there the same contract is kept with strtod and {fmt}'s shortest form.
#include <charconv>

#ifdef _LIBCPP_VERSION
#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#endif

namespace halvik::charconv {

#ifndef _LIBCPP_VERSION
inline std::from_chars_result FromChars(const char* first, const char* last, float& v) {
  return std::from_chars(first, last, v, std::chars_format::general);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& v) {
  return std::from_chars(first, last, v, std::chars_format::general);
}
inline std::to_chars_result ToChars(char* first, char* last, float v) { return std::to_chars(first, last, v); }
inline std::to_chars_result ToChars(char* first, char* last, double v) { return std::to_chars(first, last, v); }
#else
namespace detail {
template <class T>
std::from_chars_result Read(const char* first, const char* last, T& v) {
  // As from_chars: no leading space or plus sign, no hexadecimal form.
  if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
    return {first, std::errc::invalid_argument};
  // strtod needs a terminated string, which a pointer range does not promise, hence the copy.
  std::string text(first, last);
  size_t sign = text[0] == '-' ? 1 : 0;
  // "0x1F" is cut to "0" and "-0x1F" to "-0", so the result is zero and the returned pointer stops
  // at the x.
  if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
    text.resize(sign + 1);
  char* end = nullptr;
  errno = 0;
  // float has its own call because reading a double and narrowing it could round twice.
  T r = sizeof(T) == sizeof(float) ? T(std::strtof(text.c_str(), &end)) : T(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  // The pointer is already past the number here, while v keeps its old value, as it does on the
  // other errors.
  if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
  v = r;
  return {ptr, std::errc()};
}
template <class T>
std::to_chars_result Write(char* first, char* last, T v) {
  auto r = fmt::format_to_n(first, size_t(last - first), "{}", v);
  // format_to_n reports the full length even when it cuts the text: 0.1 into two characters gives
  // size 3, so this fails.
  if (r.size > size_t(last - first)) return {last, std::errc::value_too_large};
  return {r.out, std::errc()};
}
}  // namespace detail
inline std::from_chars_result FromChars(const char* first, const char* last, float& v) {
  return detail::Read(first, last, v);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& v) {
  return detail::Read(first, last, v);
}
inline std::to_chars_result ToChars(char* first, char* last, float v) { return detail::Write(first, last, v); }
inline std::to_chars_result ToChars(char* first, char* last, double v) { return detail::Write(first, last, v); }
#endif

}  // namespace halvik::charconv
