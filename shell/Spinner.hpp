// Spinners turn their object about its own z axis every frame on scaled time
// (wheels, fans, lamps); a time scale of 0 stops them.
#pragma once

#include "common/component.hpp"
#include "common/engine.hpp"

namespace lrc {

/// Sign -1 turns clockwise for a positive speed, +1 counter-clockwise.
template <class T, int Sign> class Spinner : public Behaviour<T> {
public:
    float _speed = 0;  ///< degrees per second

    static void describe(Describe<T>& d);
    void update() override { this->gameObject().localRotation += Sign * _speed * deltaTime(); }
};

}  // namespace lrc
