/*
 * Reads typed, range-checked values from one JSON object and throws RecipeError with the source
 * and dotted path when something is wrong. The value readers fetch through raw(), which notes the
 * key as used, so rejectUnknown() belongs after the last read. Nested objects get a Fields of
 * their own with a longer path and an empty list of used keys, so each needs its own
 * rejectUnknown() call.
 */
#include "fields.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "recipe_error.hpp"

namespace lrc::sfx {

// Only a reference to the JSON is kept, so the parsed document must outlive this object and the
// children made from it.
Fields::Fields(const nlohmann::json& object, std::string source, std::string path)
    : object_(object), source_(std::move(source)), path_(std::move(path)) {
  if (!object_.is_object()) failHere("must be a JSON object");
}

std::string Fields::pathOf(std::string_view key) const {
  // With path "a[1]" and key "b" this gives "a[1].b"; at the top level it is just "b".
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void Fields::fail(std::string_view key, std::string_view problem) const {
  throw RecipeError(source_ + ": " + pathOf(key) + ": " + std::string(problem));
}

void Fields::failHere(std::string_view problem) const {
  throw RecipeError(source_ + ": " + (path_.empty() ? "top level" : path_) + ": " +
                    std::string(problem));
}

bool Fields::has(std::string_view key) const { return object_.contains(key); }

const nlohmann::json& Fields::raw(std::string_view key) {
  if (!has(key)) fail(key, "is required");
  // Noted before the caller checks the type. has() alone does not mark a key as used.
  used_.emplace_back(key);
  return object_.at(std::string(key));
}

void Fields::number(std::string_view key, double& out, double lo, double hi) {
  if (!has(key)) return;
  const auto& value = raw(key);
  // The type test must come first, because get<double>() throws a JSON error of its own on a
  // non-number. Both bounds are allowed values.
  if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < lo ||
      value.get<double>() > hi) {
    std::ostringstream problem;
    problem << "must be a number from " << lo << " to " << hi;
    fail(key, problem.str());
  }
  out = value.get<double>();
}

void Fields::integer(std::string_view key, int& out, int lo, int hi) {
  if (!has(key)) return;
  const auto& value = raw(key);
  // Looks at how the number is stored, so 2.0 is refused even though its value is whole.
  if (!value.is_number_integer() || value.get<long long>() < lo || value.get<long long>() > hi) {
    fail(key, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  }
  out = value.get<int>();
}

void Fields::flag(std::string_view key, bool& out) {
  if (!has(key)) return;
  const auto& value = raw(key);
  if (!value.is_boolean()) fail(key, "must be true or false");
  out = value.get<bool>();
}

void Fields::text(std::string_view key, std::string& out) {
  if (!has(key)) return;
  const auto& value = raw(key);
  if (!value.is_string()) fail(key, "must be a string");
  out = value.get<std::string>();
}

Fields Fields::object(std::string_view key) {
  const auto& value = raw(key);
  if (!value.is_object()) fail(key, "must be a JSON object");
  return Fields(value, source_, pathOf(key));
}

std::vector<Fields> Fields::objects(std::string_view key) {
  const auto& value = raw(key);
  if (!value.is_array()) fail(key, "must be an array of objects");
  std::vector<Fields> items;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // An element that is not an object throws from the constructor, with its index in the path,
    // such as "key[2]".
    items.emplace_back(value[i], source_, pathOf(key) + "[" + std::to_string(i) + "]");
  }
  return items;
}

void Fields::rejectUnknown() const {
  for (const auto& [key, value] : object_.items()) {
    if (std::find(used_.begin(), used_.end(), key) == used_.end()) {
      fail(key, "unknown field");
    }
  }
}

}  // namespace lrc::sfx
