/*
 * Registers the shared scene fields and the LoadGame action, and instantiates the template for
 * both loading screens, whose headers declare those instantiations extern.
 */
#include "shell/LoadingBar.hpp"

#include "shell/Loading2.hpp"
#include "shell/Loading_firefighter2.hpp"

namespace lrc {

template <class T> void LoadingBar<T>::describe(Describe<T>& d) {
    d.field("LoadingScreen", &LoadingBar::LoadingScreen)
     .field("Progressbar", &LoadingBar::Progressbar)
     .field("wait", &LoadingBar::wait)
     .action("LoadGame", &T::LoadGame);
}

template class LoadingBar<Loading2>;
template class LoadingBar<Loading_firefighter2>;

}  // namespace lrc
