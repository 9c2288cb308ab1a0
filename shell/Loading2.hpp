// Ambulance-side loading screen: waits, and when leaving the case selection
// shows a loading picture whose bar fills at a fixed pace, then loads.
#pragma once

#include "shell/LoadingBar.hpp"

namespace lrc {

class Loading2 : public LoadingBar<Loading2> {
public:
    static constexpr const char* kTypeName = "Loading2";
    Seq LoadAsynchronously(std::string sceneToLoad);
};

extern template class LoadingBar<Loading2>;

}  // namespace lrc
