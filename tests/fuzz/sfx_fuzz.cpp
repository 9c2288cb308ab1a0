// Sound recipes: parsed, laid out in time, and rendered when short.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "recipe_error.hpp"
#include "recipe_parser.hpp"
#include "render.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The last argument turns exceptions off, so text that is not JSON comes back as a discarded
    // value.
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    // RecipeError is the accepted answer to a bad recipe; an exception of another type escapes and
    // ends the run.
    try {
        const lrc::sfx::Recipe recipe = lrc::sfx::parseRecipe(json, "fuzz.json");
        if (size < 600) (void)lrc::sfx::render(recipe);
    } catch (const lrc::sfx::RecipeError&) {
    }
    return 0;
}
