// One declaration per component class of its scene-settable fields, bindable
// actions and content expectations. The scene loader, the state dump and the
// validator all read it.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "common/assets.hpp"
#include "common/binding.hpp"
#include "common/math.hpp"
#include "common/object.hpp"

namespace lrc {

class Component;

enum class FieldKind {
    Bool, Int, Float, String, Vec2, Vec3, Color,
    Object, ObjectList, ComponentRef, Sprite, SpriteList, Clip, Ease, Bindings, FloatList, StringList
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    std::function<void*(Component&)> ptr;     ///< address of the field in a component
    std::string refType;                      ///< component type of a ComponentRef field
    std::vector<std::string> enumNames;       ///< optional names for an Int field (index = value)
    std::function<bool(const Component&)> isSet;  ///< reference fields: whether it refers to something
    bool plain() const {
        return kind == FieldKind::Bool || kind == FieldKind::Int || kind == FieldKind::Float ||
               kind == FieldKind::String || kind == FieldKind::Ease;
    }
    template <class V> V& ref(Component& c) const { return *static_cast<V*>(ptr(c)); }
    template <class V> const V& ref(const Component& c) const {
        return *static_cast<V*>(ptr(const_cast<Component&>(c)));
    }
};

struct ActionInfo {
    std::string name;
    bool takesArg = false;
    std::function<void(Component&, const std::string&)> call;
};

/// A content expectation: returns an empty string when met, else what is wrong.
struct Expectation {
    std::function<std::string(const Component&)> check;
};

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<ActionInfo> actions;
    std::vector<Expectation> expects;
    std::function<std::unique_ptr<Component>()> create;

    const FieldInfo* field(const std::string& n) const {
        for (auto& f : fields) if (f.name == n) return &f;
        return nullptr;
    }
    const ActionInfo* action(const std::string& n) const {
        for (auto& a : actions) if (a.name == n) return &a;
        return nullptr;
    }
};

enum class EaseField : int {};  // tag for `ease()` fields stored as int

template <class T> class Describe {
public:
    explicit Describe(TypeInfo& t) : t_(t) {}

    template <class V> Describe& field(const char* name, V T::*m) {
        FieldInfo f;
        f.name = name;
        f.kind = kindOf<V>();
        f.ptr = [m](Component& c) -> void* { return &(static_cast<T&>(c).*m); };
        if constexpr (isCRef<V>::value) f.refType = isCRef<V>::type::kTypeName;
        if constexpr (std::is_same_v<V, Obj> || isCRef<V>::value)
            f.isSet = [m](const Component& c) { return static_cast<bool>(static_cast<const T&>(c).*m); };
        t_.fields.push_back(std::move(f));
        return *this;
    }
    /// A field declared in a base class of T.
    template <class V, class B>
        requires(!std::is_same_v<B, T> && std::is_base_of_v<B, T>)
    Describe& field(const char* name, V B::*m) {
        return field(name, static_cast<V T::*>(m));
    }
    /// The field just declared (an object or component reference) must be set:
    /// the validator reports "`name` set" when it is not.
    Describe& required() {
        const FieldInfo& f = t_.fields.back();
        if (!f.isSet) throw std::logic_error("required(): `" + f.name + "` is not a reference field");
        auto isSet = f.isSet;
        t_.expects.push_back({[what = "`" + f.name + "` set", isSet](const Component& c) {
            return isSet(c) ? std::string() : what;
        }});
        return *this;
    }
    /// An int field holding an ease curve number; scene data may give its name.
    Describe& ease(const char* name, int T::*m) {
        field(name, m);
        t_.fields.back().kind = FieldKind::Ease;
        return *this;
    }
    /// An int field whose values scene data may also give by name (index = value).
    Describe& enumField(const char* name, int T::*m, std::vector<std::string> names) {
        field(name, m);
        t_.fields.back().enumNames = std::move(names);
        return *this;
    }
    /// An action declared in a base class of T.
    template <class B>
        requires(!std::is_same_v<B, T> && std::is_base_of_v<B, T>)
    Describe& action(const char* name, void (B::*m)()) {
        return action(name, static_cast<void (T::*)()>(m));
    }
    Describe& action(const char* name, void (T::*m)()) {
        t_.actions.push_back({name, false, [m](Component& c, const std::string&) { (static_cast<T&>(c).*m)(); }});
        return *this;
    }
    Describe& action(const char* name, void (T::*m)(const std::string&)) {
        t_.actions.push_back({name, true, [m](Component& c, const std::string& a) { (static_cast<T&>(c).*m)(a); }});
        return *this;
    }
    Describe& action(const char* name, void (T::*m)(std::string)) {
        t_.actions.push_back({name, true, [m](Component& c, const std::string& a) { (static_cast<T&>(c).*m)(a); }});
        return *this;
    }
    Describe& action(const char* name, void (T::*m)(int)) {
        t_.actions.push_back({name, true, [m](Component& c, const std::string& a) {
                                  (static_cast<T&>(c).*m)(std::atoi(a.c_str()));
                              }});
        return *this;
    }
    /// "expect": `check` returns true when the content is as the class needs; `what` says what it needs.
    Describe& expect(std::string what, std::function<bool(const T&)> check) {
        t_.expects.push_back({[what, check](const Component& c) {
            return check(static_cast<const T&>(c)) ? std::string() : what;
        }});
        return *this;
    }
    /// Shorthand: list field `m` holds at least `n` entries that are set.
    Describe& expectCount(const char* name, std::vector<Obj> T::*m, std::size_t n) {
        return expect(std::string("at least ") + std::to_string(n) + " set `" + name + "` entries",
                      [m, n](const T& c) {
                          std::size_t k = 0;
                          for (auto& o : c.*m) if (o) ++k;
                          return (c.*m).size() >= n && k >= n;
                      });
    }

private:
    template <class V> struct isCRef : std::false_type {};
    template <class U> struct isCRef<CRef<U>> : std::true_type { using type = U; };

    template <class V> static constexpr FieldKind kindOf() {
        if constexpr (std::is_same_v<V, bool>) return FieldKind::Bool;
        else if constexpr (std::is_same_v<V, int>) return FieldKind::Int;
        else if constexpr (std::is_same_v<V, float>) return FieldKind::Float;
        else if constexpr (std::is_same_v<V, std::string>) return FieldKind::String;
        else if constexpr (std::is_same_v<V, Vec2>) return FieldKind::Vec2;
        else if constexpr (std::is_same_v<V, Vec3>) return FieldKind::Vec3;
        else if constexpr (std::is_same_v<V, Color>) return FieldKind::Color;
        else if constexpr (std::is_same_v<V, Obj>) return FieldKind::Object;
        else if constexpr (std::is_same_v<V, std::vector<Obj>>) return FieldKind::ObjectList;
        else if constexpr (isCRef<V>::value) return FieldKind::ComponentRef;
        else if constexpr (std::is_same_v<V, Sprite>) return FieldKind::Sprite;
        else if constexpr (std::is_same_v<V, std::vector<Sprite>>) return FieldKind::SpriteList;
        else if constexpr (std::is_same_v<V, Clip>) return FieldKind::Clip;
        else if constexpr (std::is_same_v<V, std::vector<Binding>>) return FieldKind::Bindings;
        else if constexpr (std::is_same_v<V, std::vector<float>>) return FieldKind::FloatList;
        else if constexpr (std::is_same_v<V, std::vector<std::string>>) return FieldKind::StringList;
        else static_assert(sizeof(V) == 0, "field type not supported by scene data");
    }

    TypeInfo& t_;
};

}  // namespace lrc
