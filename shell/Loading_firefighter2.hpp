// Firefighter-side loading screen: clicks at once, waits, and when leaving the
// level selection shows a loading picture whose bar fills at a fixed pace.
#pragma once

#include "shell/LoadingBar.hpp"

namespace lrc {

class Loading_firefighter2 : public LoadingBar<Loading_firefighter2> {
public:
    static constexpr const char* kTypeName = "Loading_firefighter2";
    Seq LoadAsynchronously(std::string sceneToLoad);
};

extern template class LoadingBar<Loading_firefighter2>;

}  // namespace lrc
