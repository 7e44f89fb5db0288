#pragma once

#include <type_traits>
#include <utility>

// A reference to a callable for the length of one call: what std::function gives a callee,
// without copying the callable to the heap. The callable must outlive the reference (pass a
// lambda straight into the call that uses it).
namespace core {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
    FunctionRef(const F& f)  // NOLINT(google-explicit-constructor)
        : m_object(&f), m_call([](const void* object, Args... args) -> R {
              return (*static_cast<const F*>(object))(std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return m_call(m_object, std::forward<Args>(args)...); }

private:
    const void* m_object;
    R (*m_call)(const void*, Args...);
};

}  // namespace core
