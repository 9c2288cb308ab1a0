// What the two loading screens share: their fields and the time-paced bar.
#pragma once

#include <string>

#include "common/component.hpp"
#include "common/engine.hpp"
#include "common/platform.hpp"
#include "common/ui.hpp"

namespace lrc {

template <class T> class LoadingBar : public Behaviour<T> {
public:
    Obj LoadingScreen;        ///< full-screen loading picture, hidden until needed
    CRef<Image> Progressbar;  ///< the bar: its fill amount 0..1
    float wait = 0;           ///< seconds of scaled time, set in the scene

    static void describe(Describe<T>& d);

    /// Starts LoadAsynchronously(sceneToLoad).
    void LoadGame(const std::string& sceneToLoad) {
        // The wait and the bar give the next scene's pictures time to be made.
        lrc::engine().platform().prepareScene(sceneToLoad);
        this->startSequence(static_cast<T*>(this)->LoadAsynchronously(sceneToLoad));
    }

protected:
    /// One tick of the bar; the bar is never reset, so a second load on the
    /// same screen finds it full.
    void stepBar() {
        myProgress += 0.05f;
        Progressbar->setFill(myProgress);
    }
    bool barFull() const { return myProgress >= 1; }

private:
    float myProgress = 0;  ///< the bar's value; 20 steps of 0.05 make just over 1
};

}  // namespace lrc
