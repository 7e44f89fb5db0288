#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// Memory of bulk index builds: key lists, rank arrays and radix scratch are written whole
// before they are read, so they are taken without zero-filling (a vector that grows leaves
// its new elements as they are), and whoever builds more than once keeps them from one build
// to the next. Zeroing megabytes only to overwrite them, and having the kernel map fresh
// pages for them on every build, was most of what a reindex spent on a busy machine.
namespace xbase {

// An allocator whose value-initialisation (`resize(n)`, `vector(n)`) leaves trivial
// elements uninitialised; any other construction is the ordinary one.
template <typename T>
class UninitAllocator : public std::allocator<T> {
public:
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = UninitAllocator<U>;
    };

    UninitAllocator() noexcept = default;
    template <typename U>
    UninitAllocator(const UninitAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <typename T, typename U>
bool operator==(const UninitAllocator<T>&, const UninitAllocator<U>&) noexcept {
    return true;
}

// A vector for build memory: `resize` grows it without writing the new elements.
// REQUIRES (by use): every element is written before it is read.
template <typename T>
using BuildVector = std::vector<T, UninitAllocator<T>>;

}  // namespace xbase
