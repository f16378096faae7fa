#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace th {

// A list for the few entries a scene object has of a kind (its components, its children). The
// first entry is kept in the list itself, so the many objects with one need no block of their
// own; from two on, the entries live in a block that grows by doubling. Every slot up to the
// capacity holds a value (empty ones a default one), so an owning entry lets go when erased.
template <class T>
class ShortList {
public:
    ShortList() : _one() {}
    ~ShortList() { Release(); }
    ShortList(const ShortList&) = delete;
    ShortList& operator=(const ShortList&) = delete;

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    T* begin() { return Data(); }
    T* end() { return Data() + _size; }
    const T* begin() const { return Data(); }
    const T* end() const { return Data() + _size; }
    T& operator[](std::size_t i) { return Data()[i]; }
    const T& operator[](std::size_t i) const { return Data()[i]; }
    std::span<const T> View() const { return {Data(), _size}; }

    void reserve(std::size_t count) {
        if (count > _capacity) {
            Grow(count);
        }
    }
    void push_back(T value) {
        if (_size == _capacity) {
            Grow(2 * std::size_t{_capacity});
        }
        Data()[_size++] = std::move(value);
    }
    // Removes [first, last), keeping the order of the rest.
    void erase(T* first, T* last) {
        T* const oldEnd = end();
        for (T* slot = std::move(last, oldEnd, first); slot != oldEnd; ++slot) {
            *slot = T{};
        }
        _size -= static_cast<std::uint32_t>(last - first);
    }

private:
    bool OnHeap() const { return _capacity > 1; }
    T* Data() { return OnHeap() ? _many : &_one; }
    const T* Data() const { return OnHeap() ? _many : &_one; }

    void Grow(std::size_t capacity) {
        std::allocator<T> allocator;
        T* block = allocator.allocate(capacity);
        std::uninitialized_move(begin(), end(), block);
        std::uninitialized_value_construct(block + _size, block + capacity);
        Release();
        _many = block;
        _capacity = static_cast<std::uint32_t>(capacity);
    }
    void Release() {
        if (OnHeap()) {
            std::destroy_n(_many, _capacity);
            std::allocator<T>().deallocate(_many, _capacity);
        } else {
            _one.~T();
        }
    }

    union {
        T _one;    // while the capacity is one
        T* _many;  // from two on
    };
    std::uint32_t _size = 0;
    std::uint32_t _capacity = 1;
};

}  // namespace th
