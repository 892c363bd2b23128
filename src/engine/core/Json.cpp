/*
 * Prints a document by walking it recursively: Write lays out objects, arrays and fractions itself
 * and leaves the other kinds of value to the library's dump.
 */
#include "engine/core/Json.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace ck {

namespace {

void Write(const Json& j, std::string& out) {
  switch (j.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [name, value] : j.items()) {
        if (!first) out += ", ";
        first = false;
        // The name goes through Write as a string value so that its quotes and control characters
        // are escaped.
        Write(Json(name), out);
        out += ": ";
        Write(value, out);
      }
      out += '}';
      break;
    }
    case Json::value_t::array: {
      out += '[';
      for (size_t i = 0; i < j.size(); ++i) {
        if (i) out += ", ";
        Write(j[i], out);
      }
      out += ']';
      break;
    }
    case Json::value_t::number_float: {
      const float v = j.get<float>();
      char buf[32];
      const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
      out += std::isfinite(v) && ec == std::errc() ? std::string_view(buf, end - buf) : std::string_view("null");
      break;
    }
    default:
      out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

void AppendField(Json& object, std::string name, Json value) {
  // Anything that is not yet an object, null included, is replaced by an empty one and its old
  // value is lost.
  if (!object.is_object()) object = Json::object();
  auto& fields = object.get_ref<Json::object_t&>();
  // Calls the underlying vector directly, because ordered_map's own emplace searches for the name
  // first; a duplicate name would be stored twice.
  fields.Json::object_t::Container::emplace_back(std::move(name), std::move(value));
}

std::string JsonLine(const Json& document) {
  std::string out;
  Write(document, out);
  return out;
}

}  // namespace ck
