// The grown-ups' gate: three digits spelt out in words, entered on number keys. A child
// who cannot read passes it by chance once in a thousand tries; a wrong digit closes it.
#pragma once

#include <functional>
#include <string>

#include "common/component.hpp"
#include "common/ui.hpp"

namespace lrc {

class ParentalGate : public Behaviour<ParentalGate> {
public:
    static constexpr const char* kTypeName = "ParentalGate";

    CRef<Text> question;   ///< shows the digits to press, in words
    CRef<Text> entered;    ///< one mark per digit pressed so far
    int digits = 3;        ///< digits in a question, 1..6
    /// The digits to press, for the state dump (scripts pass the gate through its keys).
    std::string answer;
    /// The digit to press next ("" while the gate is down), so a script can tap its way through.
    std::string next;

    static void describe(Describe<ParentalGate>& d);

    /// Shows the gate with a new question; `passed` runs once the right digits are pressed.
    void ask(std::function<void()> passed);
    /// Handler of the keys "Key0" ... "Key9".
    void OnKey();
    /// The close button: hides the gate, nothing runs.
    void OnClose();

private:
    void close();
    void setNext();
    std::string typed_;
    std::function<void()> passed_;
};

}  // namespace lrc
