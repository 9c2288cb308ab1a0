/*
 * Puts up a question of random digits and runs a stored callback once they have been typed in
 * order. ask() fills the answer and shows the object, and OnKey() then checks every digit as it
 * comes. Success, a wrong digit and the close button all end in close(), which empties the answer;
 * an empty answer is what marks the gate as down.
 */
#include "shell/ParentalGate.hpp"

#include <algorithm>

#include "common/engine.hpp"
#include "common/random.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

namespace {
const char* const kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
}

void ParentalGate::describe(Describe<ParentalGate>& d) {
    d.field("question", &ParentalGate::question)
     .field("entered", &ParentalGate::entered)
     .field("digits", &ParentalGate::digits)
     .field("answer", &ParentalGate::answer)
     .field("next", &ParentalGate::next)
     .action("OnKey", &ParentalGate::OnKey)
     .action("OnClose", &ParentalGate::OnClose);
}

void ParentalGate::ask(std::function<void()> passed) {
    passed_ = std::move(passed);
    typed_.clear();
    answer.clear();
    std::string words;
    // The clamp gives at least one digit, so a raised gate has an answer to match. Digits 4, 0, 7
    // make the answer "407" and the words "four, zero, seven".
    for (int i = 0; i < std::clamp(digits, 1, 6); ++i) {
        int digit = randomBelow("ParentalGate", 10);
        answer += char('0' + digit);
        words += std::string(i ? ", " : "") + kWords[digit];
    }
    if (question) question->text = "Grown-ups: press " + words;
    if (entered) entered->text.clear();
    setNext();
    gameObject().setActive(true);
}

void ParentalGate::OnKey() {
    const std::string& name = engine().pressedName;
    // Only names of the exact form "Key7" count, and none while the gate is down.
    if (answer.empty() || name.size() != 4 || !name.starts_with("Key") || name[3] < '0' || name[3] > '9') return;
    SoundManager2::instance().PlayMenuIconSound();
    typed_ += name[3];
    if (entered) entered->text = std::string(typed_.size(), '*');
    // Compares only as much as has been typed: with answer "407", "40" goes on and "41" closes.
    if (answer.compare(0, typed_.size(), typed_) != 0) return close();
    if (typed_.size() < answer.size()) return setNext();
    // Taken out first because close() clears passed_. Running it last lets the callback call ask()
    // again without close() wiping the new question.
    auto passed = std::move(passed_);
    close();
    if (passed) passed();
}

void ParentalGate::OnClose() {
    SoundManager2::instance().PlayMenuIconSound();
    close();
}

void ParentalGate::close() {
    answer.clear();
    typed_.clear();
    passed_ = nullptr;
    setNext();
    gameObject().setActive(false);
}

void ParentalGate::setNext() {
    // The count of typed digits is the index of the next one: "407" with "4" typed gives "0".
    next = typed_.size() < answer.size() ? std::string(1, answer[typed_.size()]) : std::string();
}

}  // namespace lrc
