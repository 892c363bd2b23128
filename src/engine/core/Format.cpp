/*
 * Expands a pattern in one pass from left to right: plain runs are copied, doubled braces become
 * one, and an item is split into argument number, field width and specifier before its value is
 * printed. ParseFormatItem turns the specifier into a FormatItem; FormatArgs then prints texts and
 * decimal integers itself and sends the rest through FormatOne to FormatInteger or FormatFloat.
 * Errors leave through Bad as an exception, so a caller gets the whole text or none.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace ck {
namespace {

// Joins pieces by appending (operator+ on a literal trips a false -Wrestrict of GCC 12 at -O3).
template <typename... Parts>
std::string Cat(const Parts&... parts) {
  std::string s;
  (s.append(std::string_view(parts)), ...);
  return s;
}

[[noreturn]] void Bad(std::string_view pattern, size_t at, const std::string& what) {
  throw std::invalid_argument(Cat("bad format pattern \"", pattern, "\" at ", std::to_string(at), ": ", what));
}

std::string Digits(uint64_t v, int base, bool upper) {
  // 32 characters hold a 64-bit value in base 10 (20 digits) or 16 (16 digits); base 2 would not
  // fit.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v, base);
  std::string s(buf, r.ptr);
  if (upper)
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return s;
}

// Negating in unsigned arithmetic also works for the smallest int64_t, whose positive counterpart
// does not fit the signed type.
uint64_t Magnitude(int64_t v) { return v < 0 ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

std::string PadDigits(std::string digits, int minDigits) {
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return digits;
}

// Works from the decimal point (or the end) to the left, so an insertion does not shift the places
// still to come: "-1234567.89" becomes "-1234,567.89", then "-1,234,567.89". The sign is not
// counted as a digit, so "-123" gets no comma.
void GroupThousands(std::string& s) {
  size_t end = s.find('.');
  if (end == std::string::npos) end = s.size();
  size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
  for (size_t i = end; i > start + 3; i -= 3) s.insert(i - 3, 1, ',');
}

std::string Fixed(double v, int decimals) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  // The largest double has 309 digits before the point; with a sign, the point and the 99 decimals
  // ParseFormatItem allows, that is 410 characters.
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string s(buf, r.ptr);
  // Rounding to nothing loses the sign: "-0.00" reads as "0.00".
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

// Stays a template so that a float is printed as a float: 0.1f gives "0.1", where widening it to
// double first would give "0.10000000149011612".
template <typename F>
std::string Shortest(F v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

struct FormatItem {
  char kind = 0;       // 0 when there is no specifier
  int precision = -1;  // -1 when not given
  bool zeros = false;  // a zero pattern such as "000"
};

FormatItem ParseFormatItem(std::string_view pattern, size_t at, std::string_view formatText) {
  FormatItem s;
  if (formatText.empty()) return s;
  // A run of zeros gives the least number of digits by its length: "000" prints 7 as "007". Zeros
  // mixed with anything else, as in "0.0", fall through to the unknown format error.
  if (formatText.find_first_not_of('0') == std::string_view::npos) {
    s.zeros = true;
    s.precision = static_cast<int>(formatText.size());
    return s;
  }
  s.kind = formatText[0];
  if (std::string_view("DdXxFfNnGg").find(s.kind) == std::string_view::npos)
    Bad(pattern, at, Cat("unknown format \"", formatText, "\""));
  std::string_view digits = formatText.substr(1);
  if (!digits.empty()) {
    int n = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole rest must be a number, so "D2x" is refused. The upper limit also keeps the output
    // of Fixed within its buffer.
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || n > 99)
      Bad(pattern, at, Cat("bad precision in format \"", formatText, "\""));
    s.precision = n;
  }
  return s;
}

std::string FormatInteger(bool negative, uint64_t mag, const FormatItem& s, std::string_view pattern, size_t at) {
  const std::string_view sign = negative ? "-" : "";
  if (s.zeros) return Cat(sign, PadDigits(Digits(mag, 10, false), s.precision));
  switch (s.kind) {
    case 0:
    case 'G':
    case 'g':
      return Cat(sign, Digits(mag, 10, false));
    case 'D':
    case 'd':
      return Cat(sign, PadDigits(Digits(mag, 10, false), s.precision));
    case 'X':
    case 'x': {
      // Negative numbers print their two's complement, as 32-bit when they fit.
      uint64_t bits = negative ? (uint64_t(0) - mag) : mag;
      if (negative && mag <= 0x80000000ull) bits &= 0xffffffffull;
      return PadDigits(Digits(bits, 16, s.kind == 'X'), s.precision);
    }
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
      // The decimals of an integer are plain zeros, so it is never converted to double and large
      // values keep all their digits.
      std::string out = Cat(sign, Digits(mag, 10, false));
      int decimals = s.precision < 0 ? 2 : s.precision;
      if (decimals > 0) out.append(1, '.').append(static_cast<size_t>(decimals), '0');
      if (s.kind == 'N' || s.kind == 'n') GroupThousands(out);
      return out;
    }
  }
  // Not reached with a kind ParseFormatItem accepts; a kind added there needs a case here and in
  // FormatFloat.
  Bad(pattern, at, "unknown format");
}

template <typename F>
std::string FormatFloat(F v, const FormatItem& s, std::string_view pattern, size_t at) {
  if (s.zeros) {
    // Rounds to a whole number first and pads without the sign: -7.6 with "000" gives "-8", then
    // "-008". -0.3 gives "000", as Fixed drops the sign of a zero.
    std::string t = Fixed(static_cast<double>(v), 0);
    // NaN and the infinities are words here and must not be padded with zeros; the N case keeps
    // commas out of them for the same reason.
    if (!std::isfinite(v)) return t;
    bool neg = t[0] == '-';
    std::string d = PadDigits(neg ? t.substr(1) : t, s.precision);
    return neg ? Cat("-", d) : d;
  }
  switch (s.kind) {
    case 0:
    case 'G':
    case 'g':
      return Shortest(v);
    case 'F':
    case 'f':
      return Fixed(static_cast<double>(v), s.precision < 0 ? 2 : s.precision);
    case 'N':
    case 'n': {
      std::string out = Fixed(static_cast<double>(v), s.precision < 0 ? 2 : s.precision);
      if (std::isfinite(v)) GroupThousands(out);
      return out;
    }
    // D and X end up here: they are valid specifiers, but not for a fraction.
    default:
      Bad(pattern, at, Cat("format \"", std::string_view(&s.kind, 1), "\" needs an integer argument"));
  }
}

std::string FormatOne(const FormatArg& arg, const FormatItem& s, std::string_view pattern, size_t at) {
  const auto& v = arg.value();
  if (auto* i = std::get_if<int64_t>(&v)) return FormatInteger(*i < 0, Magnitude(*i), s, pattern, at);
  if (auto* u = std::get_if<uint64_t>(&v)) return FormatInteger(false, *u, s, pattern, at);
  if (auto* f = std::get_if<float>(&v)) return FormatFloat(*f, s, pattern, at);
  if (auto* d = std::get_if<double>(&v)) return FormatFloat(*d, s, pattern, at);
  // A bool prints as a word whatever the specifier says, though ParseFormatItem has already
  // refused a malformed one.
  if (auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  return std::string(std::get<std::string_view>(v));  // texts ignore the specifier
}

}  // namespace

std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args) {
  std::string out;
  size_t i = 0;
  const size_t n = pattern.size();
  while (i < n) {
    char c = pattern[i];
    if (c == '}') {
      if (i + 1 < n && pattern[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      Bad(pattern, i, "a lone '}' (write \"}}\" for a brace)");
    }
    if (c != '{') {
      // Copies everything up to the next brace in one go; the brace itself is handled by the next
      // round of the loop.
      size_t next = pattern.find_first_of("{}", i);
      if (next == std::string_view::npos) next = n;
      out.append(pattern.substr(i, next - i));
      i = next;
      continue;
    }
    if (i + 1 < n && pattern[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // {index[,alignment][:format]}
    const size_t start = i;
    // The first '}' ends the item, so a specifier cannot contain one.
    size_t close = pattern.find('}', i);
    if (close == std::string_view::npos) Bad(pattern, start, "'{' is never closed");
    std::string_view item = pattern.substr(i + 1, close - i - 1);
    if (item.find('{') != std::string_view::npos) Bad(pattern, start, "'{' inside a format item");
    std::string_view formatText;
    if (size_t colon = item.find(':'); colon != std::string_view::npos) {
      formatText = item.substr(colon + 1);
      item = item.substr(0, colon);
    }
    std::string_view align;
    // Kept apart from the text of the alignment so that "{0,}" is reported as a bad width instead
    // of passing as no width.
    const bool hasAlign = item.find(',') != std::string_view::npos;
    if (hasAlign) {
      size_t comma = item.find(',');
      align = item.substr(comma + 1);
      item = item.substr(0, comma);
    }
    auto trim = [](std::string_view s) {
      while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
      while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
      return s;
    };
    item = trim(item);
    align = trim(align);
    size_t index = 0;
    {
      auto r = std::from_chars(item.data(), item.data() + item.size(), index);
      // Comparing r.ptr with the end refuses trailing characters, as in "{0x}"; from_chars alone
      // would stop after the 0 and succeed.
      if (item.empty() || r.ec != std::errc() || r.ptr != item.data() + item.size())
        Bad(pattern, start, Cat("\"", item, "\" is not an argument number"));
    }
    if (index >= args.size())
      Bad(pattern, start,
          Cat("argument {", std::to_string(index), "} does not exist (", std::to_string(args.size()),
              std::string_view(args.size() == 1 ? " argument given)" : " arguments given)")));
    int width = 0;
    if (hasAlign) {
      const char* b = align.data();
      const char* e = align.data() + align.size();
      // from_chars reads a minus but not a plus, so the plus is skipped by hand.
      if (b != e && *b == '+') ++b;
      auto r = std::from_chars(b, e, width);
      if (b == e || r.ec != std::errc() || r.ptr != e || width > 10000 || width < -10000)
        Bad(pattern, start, Cat("\"", align, "\" is not a field width"));
    }
    const FormatItem parsed = ParseFormatItem(pattern, start, formatText);
    // Decimal integers and texts, the names' usual pieces, are formed without allocating.
    char buf[128];
    std::string_view piece;
    // Owns the characters that piece points to on the slow path, so it has to live until piece is
    // appended.
    std::string slow;
    const FormatArg::Value& v = args[index].value();
    const bool decimal = parsed.zeros || parsed.kind == 0 || parsed.kind == 'D' || parsed.kind == 'd';
    if (auto* text = std::get_if<std::string_view>(&v)) {
      piece = *text;
    } else if (decimal && (std::holds_alternative<int64_t>(v) || std::holds_alternative<uint64_t>(v))) {
      // Follows the same rules as the decimal cases of FormatInteger, so a change to sign or
      // padding belongs in both. With "D4", -12 has n = 2 and becomes '-', two zeros, "12"; the
      // sign does not count towards the digits.
      const int64_t* si = std::get_if<int64_t>(&v);
      const bool negative = si && *si < 0;
      const uint64_t mag = si ? Magnitude(*si) : std::get<uint64_t>(v);
      char digits[24];
      const size_t n = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, mag).ptr - digits);
      size_t len = 0;
      if (negative) buf[len++] = '-';
      for (size_t z = n; z < static_cast<size_t>(std::max(parsed.precision, 0)); ++z) buf[len++] = '0';
      for (size_t d = 0; d < n; ++d) buf[len++] = digits[d];
      piece = std::string_view(buf, len);
    } else {
      slow = FormatOne(args[index], parsed, pattern, start);
      piece = slow;
    }
    // The width counts bytes and pads without cutting: "ab" with width -5 gets three spaces after
    // it, with width 5 three before it, and a longer piece stays whole.
    const size_t field = static_cast<size_t>(width < 0 ? -width : width);
    const size_t pad = piece.size() < field ? field - piece.size() : 0;
    if (width > 0) out.append(pad, ' ');
    out.append(piece);
    if (width < 0) out.append(pad, ' ');
    i = close + 1;
  }
  return out;
}

}  // namespace ck
