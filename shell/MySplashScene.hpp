// The splash: waits, then hands over to the next scene.
#pragma once

#include <string>

#include "common/component.hpp"

namespace lrc {

class MySplashScene : public Behaviour<MySplashScene> {
public:
    static constexpr const char* kTypeName = "MySplashScene";

    float TimeToLoadNext = 0;     ///< seconds of scaled time before leaving
    std::string NextSceneName;    ///< scene to load; empty falls back to scene number 1

    static void describe(Describe<MySplashScene>& d);

    void start() override { startSequence(loadNext()); }

private:
    Seq loadNext();
};

}  // namespace lrc
