// Drag tools: a UI image the player drags with one finger. It follows the
// finger, springs back to its home spot when released, and reacts to what its
// collider touches through ordered rule tables, one table per concern file.
//
// A tool class derives from DragTool<itself> and provides:
//
//   class Tool : public DragTool<Tool> {
//   public:
//       static constexpr const char* kTypeName = "Tool";
//       std::vector<Obj> items;                        // the objects its rules act on
//       static constexpr auto kSlots = &Tool::items;   // the list `slot(i)` reads...
//       static constexpr const char* kSlotsName = "items";  // ...and its field name
//       static const std::vector<const RuleTable<Tool>*>& rules();  // its tables, in dispatch order
//       static void pulse(const Obj& o);               // makes `o` pop (enables its ScaleTweenHelper)
//       static void describe(Describe<Tool>& d);       // list anchorPos and hint_Img there too
//   private:
//       static const RuleTable<Tool>& washingRules();  // in Tool_washing.cpp, beside its handlers
//       void blowDirt(GameObject& dirt);
//   };
//
//   const RuleTable<Tool>& Tool::washingRules() {
//       static const RuleTable<Tool> t{
//           .contact = {
//               {name("blower"), name("dirt"), &Tool::blowDirt, 3},  // reads items 0..2
//               {name("sponge"), tag("bubble"), [](Tool& t, GameObject& b) { engine().destroy(&b); }},
//           },
//           .drag = {{name("blower"), &Tool::blowerBegin, {}, &Tool::blowerEnd}},
//       };
//       return t;
//   }
//
// Every rule of every table is examined, in table order then row order, and
// every one that matches runs (there is no early exit). The base does the part
// all tools share before the rules: on drag begin scale 1, home spot saved,
// hint shown; on each movement the tool follows the pointer with z = 0; on
// drag end the tool snaps home and the hint hides. A tool that hid itself or
// whose component was disabled during the drag gets no drag end.
//
// The validator reads the same tables: a tool whose name no rule names, a
// rule whose target the scene lacks, a rule whose slots are unset, and what
// a rule's own `check` finds.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/component.hpp"
#include "common/engine.hpp"
#include "common/lookup.hpp"
#include "common/progress.hpp"
#include "common/ui.hpp"

namespace lrc {

/// What a rule looks for on one object: its name, its tag, the tool's own name
/// (a part and the slot named like it), or anything.
struct Match {
    enum class By { Any, Name, Tag, SameName };
    By by = By::Any;
    std::vector<std::string> values;  ///< any of these (Name, Tag)

    /// Whether `o` matches; `tool` is the tool's own object (for SameName).
    bool matches(const GameObject& o, const GameObject& tool) const;
    /// "\"blower\"", "tag \"leave\"", "the tool's own name", "any object".
    std::string text() const;
};

inline Match anyObject() { return {}; }
inline Match name(std::string n) { return {Match::By::Name, {std::move(n)}}; }
inline Match names(std::vector<std::string> ns) { return {Match::By::Name, std::move(ns)}; }
inline Match tag(std::string t) { return {Match::By::Tag, {std::move(t)}}; }
/// The touched object is named like the tool.
inline Match sameName() { return {Match::By::SameName, {}}; }

/// "prefix<first>suffix" .. "prefix<last>suffix": {"part1", ..., "part9"}.
std::vector<std::string> numbered(const std::string& prefix, int first, int last, const std::string& suffix = {});

template <class T> using ContactFn = std::function<void(T&, GameObject& other)>;
template <class T> using DragFn = std::function<void(T&)>;
template <class T> using CheckFn = std::function<void(const T&, std::vector<std::string>& problems)>;

/// Several drag steps as one, run in the order given.
template <class T> DragFn<T> inOrder(std::vector<DragFn<T>> steps) {
    return [steps = std::move(steps)](T& t) {
        for (const DragFn<T>& s : steps) s(t);
    };
}

/// (own name or tag, touched name or tag) -> handler.
template <class T> struct ContactRule {
    Match self, other;
    ContactFn<T> run;
    std::size_t slots = 0;  ///< entries 0..slots-1 of the slot list this rule reads
    /// More of what the rule needs of the scene, for the validator (a bar's fill image...).
    CheckFn<T> check{};
};

/// Own name or tag -> what the tool does when a drag begins, on each movement
/// and when it ends, after the shared steps. Any of the three may be empty;
/// `DragTool::pointer()` is the event being handled.
template <class T> struct DragRule {
    Match self;
    DragFn<T> begin, move, end;
    std::size_t slots = 0;
};

/// One concern's rules.
template <class T> struct RuleTable {
    std::vector<ContactRule<T>> contact = {};  ///< first touch (collision or trigger enter)
    std::vector<ContactRule<T>> stay = {};     ///< every physics step while in a trigger
    std::vector<DragRule<T>> drag = {};
};

// --- shared steps, usable by any rule ------------------------------------------

/// Moves `effect` to `at`'s world x, y with z = 0 and plays the particle
/// effects of its children 0 and 1 (a snap or burst of sparkles).
void burst(const Obj& effect, const GameObject& at);

/// A copy of `stamp` at the world position of `from`, unrotated, moved under
/// `parent` keeping its world position, with local scale 1. Null (after one
/// log line) when `stamp`, `from` or `parent` is missing.
GameObject* spray(const Obj& stamp, const Obj& from, const Obj& parent);

/// A rub count and the opacity the rubbed image takes when the count reaches it.
struct RubStage {
    int count;
    float alpha;
};
/// Counts one more rub in `count` (increment first) and gives the opacity of
/// the stage that count reaches, or none between stages.
std::optional<float> rub(int& count, const std::vector<RubStage>& stages);

/// Sets the alpha of `o`'s image to `alpha`, its colour to white.
void setWhiteAlpha(const Obj& o, float alpha);

// --- the base --------------------------------------------------------------------

template <class T> class DragTool : public Behaviour<T> {
public:
    Vec2 anchorPos;  ///< anchored position when the drag began (the home spot)
    Obj hint_Img;    ///< hint shown while the tool is dragged

    void onBeginDrag(const PointerEvent& e) override {
        GameObject& me = this->gameObject();
        me.localScale = {1, 1, 1};
        anchorPos = me.anchoredPosition();
        show(hint_Img);
        runDrag(e, &DragRule<T>::begin);
    }
    void onDrag(const PointerEvent& e) override {
        followPointer(e);
        runDrag(e, &DragRule<T>::move);
    }
    void onEndDrag(const PointerEvent& e) override {
        snapHome();
        hide(hint_Img);
        runDrag(e, &DragRule<T>::end);
    }
    void onCollisionEnter(GameObject& other) override { runContact(other, &RuleTable<T>::contact); }
    void onTriggerEnter(GameObject& other) override { runContact(other, &RuleTable<T>::contact); }
    void onTriggerStay(GameObject& other) override { runContact(other, &RuleTable<T>::stay); }

    /// Problems the rule tables find in the scene (see the top of this file);
    /// a tool that checks more overrides this and calls it first.
    void validate(std::vector<std::string>& problems) const override;

protected:
    DragTool() = default;

    /// The pointer event of the drag rule that is running.
    const PointerEvent& pointer() const { return *pointer_; }

    /// Entry `i` of the slot list, or an empty reference that says which entry was wanted.
    Obj slot(std::size_t i) const { return entryOf(self().*T::kSlots, i, T::kSlotsName, *this); }

    /// The tool's world position follows the pointer, with z = 0.
    void followPointer(const PointerEvent& e) { this->gameObject().setPosition({e.world.x, e.world.y, 0}); }

    /// Back home: scale 1 and the anchored position saved when the drag began.
    void snapHome() {
        GameObject& me = this->gameObject();
        me.localScale = {1, 1, 1};
        me.setAnchoredPosition(anchorPos);
    }

    /// The tool is placed on `target`: the target's image comes on, the tool
    /// and its hint go. (Play the correct sound first where the rule asks.)
    void placeOn(GameObject& target);

    /// A next tool's button: its Button enabled, and it pops.
    void unlock(const Obj& button) {
        enable<Button>(button);
        T::pulse(button);
    }

    /// Plays (or stops) the particle effect on the tool's own child `c`.
    void playChildEffect(int c, bool on = true) { playEffect(this->gameObject().child(c), on); }

private:
    const T& self() const { return static_cast<const T&>(*this); }
    T& self() { return static_cast<T&>(*this); }

    void runDrag(const PointerEvent& e, DragFn<T> DragRule<T>::*which) {
        pointer_ = &e;
        GameObject& me = this->gameObject();
        for (const RuleTable<T>* table : T::rules())
            for (const DragRule<T>& r : table->drag)
                if (r.*which && r.self.matches(me, me)) (r.*which)(self());
        pointer_ = nullptr;
    }
    void runContact(GameObject& other, std::vector<ContactRule<T>> RuleTable<T>::*which) {
        GameObject& me = this->gameObject();
        for (const RuleTable<T>* table : T::rules())
            for (const ContactRule<T>& r : table->*which)
                if (r.self.matches(me, me) && r.other.matches(other, me)) r.run(self(), other);
    }

    const PointerEvent* pointer_ = nullptr;
};

/// The validator's part of DragTool, shared by every tool class.
struct DragToolCheck {
    struct Row {
        const Match* self;
        const Match* other;  ///< null for a drag rule
        std::size_t slots;
        std::function<void(std::vector<std::string>&)> check;  ///< the rule's own check, if any
    };
    /// Adds the problems of the tool `tool` whose rules are `rows`, whose slot
    /// list (field `slotsName`) is `slots`.
    static void check(const GameObject& tool, const std::vector<Row>& rows, const std::vector<Obj>& slots,
                      const char* slotsName, std::vector<std::string>& problems);
};

template <class T> void DragTool<T>::validate(std::vector<std::string>& problems) const {
    std::vector<DragToolCheck::Row> rows;
    for (const RuleTable<T>* table : T::rules()) {
        for (auto* list : {&table->contact, &table->stay})
            for (const ContactRule<T>& r : *list) {
                std::function<void(std::vector<std::string>&)> own;
                if (r.check) own = [this, &r](std::vector<std::string>& p) { r.check(self(), p); };
                rows.push_back({&r.self, &r.other, r.slots, std::move(own)});
            }
        for (const DragRule<T>& r : table->drag) rows.push_back({&r.self, nullptr, r.slots, {}});
    }
    DragToolCheck::check(this->gameObject(), rows, self().*T::kSlots, T::kSlotsName, problems);
}

void placeOnTarget(GameObject& tool, const Obj& hint, GameObject& target);

template <class T> void DragTool<T>::placeOn(GameObject& target) { placeOnTarget(this->gameObject(), hint_Img, target); }

}  // namespace lrc
