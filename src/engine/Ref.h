#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

// Something a Ref can point at: scene objects and components. The life token expires the moment
// the target is destroyed, so a Ref can tell, without touching freed memory. A target kept to be
// used again (a pooled instance) starts a new life instead, which Refs to its old one see as an
// end.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    ~Tracked() { endings_.fetch_add(1, std::memory_order_relaxed); }

    /// The token a Ref watches; expires when this is destroyed.
    std::weak_ptr<const void> lifeToken() const { return token_; }
    /// Counts the lives this target has begun.
    std::uint32_t life() const { return life_; }
    /// Ends this life without freeing: every Ref made so far reads as none from now on.
    void beginNewLife() {
        ++life_;
        endings_.fetch_add(1, std::memory_order_relaxed);
    }
    /// Counts the lives ended in this program (targets destroyed or begun anew). While it stands
    /// still, a Ref read as alive still is, so a loop over many Refs may keep what it read.
    static std::uint64_t endings() { return endings_.load(std::memory_order_relaxed); }

protected:
    // Copying a value copies no identity: the token and the life stay this target's own.
    Tracked& operator=(const Tracked&) { return *this; }

private:
    static inline std::atomic<std::uint64_t> endings_{0};
    std::shared_ptr<const void> token_ = std::make_shared<char>();
    std::uint32_t life_ = 0;
};

// A reference to a scene object or component that reads as none once its target is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), tracked_(target) {
        if (target) {
            alive_ = tracked_->lifeToken();
            life_ = tracked_->life();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    /// The target, or nullptr when it is unset or destroyed.
    T* get() const { return alive_.expired() || tracked_->life() != life_ ? nullptr : target_; }
    T* operator->() const {
        T* target = get();
        assert(target && "reference to a destroyed or unset object");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* target_ = nullptr;
    const Tracked* tracked_ = nullptr; // kept, so that reading works where T is only declared
    std::weak_ptr<const void> alive_;
    std::uint32_t life_ = 0;
};

} // namespace engine
