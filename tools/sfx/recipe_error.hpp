#pragma once

#include <stdexcept>

namespace lrc::sfx {

// Any problem with a recipe. The message always starts with the recipe file,
// then the field, so a typo in one of forty files is quick to find.
class RecipeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace lrc::sfx
