/*
 * Connects a component to the engine of its owning object: enable changes, sequences and delayed
 * calls are forwarded there along with the component. Without an owner nothing is forwarded.
 */
#include "common/component.hpp"

#include "common/engine.hpp"

namespace lrc {

Component::~Component() = default;

void markStandIn(Component& c) { c.standIn_ = true; }

void Component::setEnabled(bool on) {
    if (enabled_ == on || standIn_) return;
    enabled_ = on;
    // The new flag is stored even while the object is hidden; the engine hears of the change only
    // when the object is active.
    if (!owner_ || owner_->isInert() || !owner_->activeInHierarchy()) return;
    if (on) owner_->engine()->activated(*this);
    else owner_->engine()->deactivated(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && !owner_->isInert() && owner_->activeInHierarchy();
}

void Component::startSequence(Seq s) {
    if (!owner_ || owner_->isInert() || !owner_->activeInHierarchy()) return;  // hidden objects run none
    owner_->engine()->startSequence(*this, std::move(s));
}

void Component::stopAllSequences() {
    if (owner_ && owner_->engine()) owner_->engine()->stopSequences(*this);
}

void Component::invoke(std::function<void()> fn, float seconds, std::string name) {
    // Unlike startSequence, this doesn't ask whether the object is active, so a hidden object can
    // still schedule a call.
    if (!owner_ || owner_->isInert()) return;
    owner_->engine()->invoke(*this, std::move(fn), seconds, std::move(name));
}

void Component::cancelInvoke(const std::string& name) {
    if (owner_ && owner_->engine()) owner_->engine()->cancelInvoke(*this, name);
}

bool Component::isInvoking(const std::string& name) const {
    return owner_ && owner_->engine() && owner_->engine()->isInvoking(*this, name);
}

void Component::complainOnce(const std::string& what) const {
    std::string where = owner_ ? owner_->path() : std::string("<none>");
    // The path is part of the key, so the same complaint from an object at another path is logged
    // separately.
    logErrorOnce(type().name + "@" + where + "#" + what, type().name + " on '" + where + "': " + what);
}

}  // namespace lrc
