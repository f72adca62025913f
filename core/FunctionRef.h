#pragma once
// A non-owning reference to a callable: residuals and curve functions are passed on hot paths,
// where std::function's allocation is not wanted. The callable must outlive the call it is
// passed to.
#include <memory>
#include <type_traits>
#include <utility>

namespace kolvane {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
 public:
  FunctionRef(R (*fn)(Args...)) noexcept  // NOLINT: implicit, like the pointer itself
      : fn_(fn), call_([](const FunctionRef& self, Args... args) -> R {
          return self.fn_(std::forward<Args>(args)...);
        }) {}

  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef> &&
                                              !std::is_function_v<std::remove_reference_t<F>> &&
                                              std::is_invocable_r_v<R, F&, Args...>>>
  FunctionRef(F&& f) noexcept  // NOLINT: implicit on purpose
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](const FunctionRef& self, Args... args) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(self.object_))(
              std::forward<Args>(args)...);
        }) {}

  R operator()(Args... args) const { return call_(*this, std::forward<Args>(args)...); }

 private:
  union {
    void* object_;
    R (*fn_)(Args...);
  };
  R (*call_)(const FunctionRef&, Args...);
};

}  // namespace kolvane
