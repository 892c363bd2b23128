#pragma once
// Composite formatting of the game's name patterns: "{0}" is the first argument, "{0:D2}" an
// integer with at least two digits, "{1,2:D2}" the same right-aligned in a field of two,
// "{0,-5}" left-aligned in five, "{{" and "}}" literal braces. Used for object and resource
// names such as Door0512, Fire03 and Key0709#abc.
//
// Format specifiers: integers take D/d[n] (at least n digits), X/x[n] (hexadecimal), F/f[n] and
// N/n[n] (fixed point, N with thousands separators) and zero patterns such as "000"; floats take
// F/f[n], N/n[n], G/g or nothing (shortest text that reads back the same); texts take none.
// A bad pattern (argument index out of range, unclosed brace, unknown specifier) throws
// std::invalid_argument saying what is wrong and where.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace ck {

class FormatArg {
 public:
  using Value = std::variant<int64_t, uint64_t, float, double, bool, std::string_view>;

  template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>,
                                         int> = 0>
  FormatArg(T v) {  // NOLINT: arguments convert implicitly
    if constexpr (std::is_signed_v<T>)
      value_ = static_cast<int64_t>(v);
    else
      value_ = static_cast<uint64_t>(v);
  }
  FormatArg(bool v) : value_(v) {}                                       // NOLINT
  FormatArg(char c) : chars_{c}, value_(std::string_view(chars_, 1)) {}  // NOLINT
  FormatArg(float v) : value_(v) {}                                      // NOLINT
  FormatArg(double v) : value_(v) {}                                     // NOLINT
  FormatArg(const char* s) : value_(std::string_view(s ? s : "")) {}     // NOLINT
  FormatArg(std::string_view s) : value_(s) {}                           // NOLINT
  FormatArg(const std::string& s) : value_(std::string_view(s)) {}       // NOLINT

  FormatArg(const FormatArg& o) : value_(o.value_) { Rebind(o); }
  FormatArg& operator=(const FormatArg& o) {
    value_ = o.value_;
    Rebind(o);
    return *this;
  }

  const Value& value() const { return value_; }

 private:
  void Rebind(const FormatArg& o) {
    if (auto* sv = std::get_if<std::string_view>(&o.value_); sv && sv->data() == o.chars_) {
      chars_[0] = o.chars_[0];
      value_ = std::string_view(chars_, 1);
    }
  }
  char chars_[1] = {0};
  Value value_;
};

std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatArgs(pattern, list);
}

}  // namespace ck
