#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lrc::sfx {

// Reads the members of one JSON object while remembering where the object sits
// in the recipe, so that every complaint names the exact field.
// Readers leave `out` untouched when the key is absent: defaults stay, and a
// note can override just the fields it mentions.
class Fields {
 public:
  Fields(const nlohmann::json& object, std::string source, std::string path);

  [[noreturn]] void fail(std::string_view key, std::string_view problem) const;
  [[noreturn]] void failHere(std::string_view problem) const;
  bool has(std::string_view key) const;

  void number(std::string_view key, double& out, double lo, double hi);
  void integer(std::string_view key, int& out, int lo, int hi);
  void flag(std::string_view key, bool& out);
  void text(std::string_view key, std::string& out);
  Fields object(std::string_view key);
  std::vector<Fields> objects(std::string_view key);
  const nlohmann::json& raw(std::string_view key);

  // Anything never read is a typo or a feature this tool does not have.
  void rejectUnknown() const;

 private:
  std::string pathOf(std::string_view key) const;

  const nlohmann::json& object_;
  std::string source_;
  std::string path_;
  std::vector<std::string> used_;
};

}  // namespace lrc::sfx
