#pragma once
// A non-owning reference to a callable: what a function taking a callback for the length of
// one call needs, without std::function's copy of a large lambda onto the heap. It refers to
// the callable it was made from, which must outlive it (a lambda passed straight to the call
// does: the temporary lives until the call returns).
#include <memory>
#include <type_traits>
#include <utility>

namespace eng {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    FunctionRef(F&& f) noexcept // NOLINT(google-explicit-constructor): stands in for a callable
        : _object(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          _call([](void* object, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return _call(_object, std::forward<Args>(args)...); }

private:
    void* _object;
    R (*_call)(void*, Args...);
};

} // namespace eng
