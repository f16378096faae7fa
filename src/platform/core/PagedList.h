#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace th {

// A list that grows by whole pages and keeps them when it shrinks. Adding never moves what is
// already there, and the bytes it takes stay close to what it holds: a doubling vector hands
// out about twice its final size over its growth, each block copied into the next. Reading an
// element costs one more load (its page) than in a vector.
template <class T>
class PagedList {
public:
    static constexpr std::size_t kPageSize = 512;  // elements; a power of two

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;
        Iterator(const PagedList* list, std::size_t index) : _list(list), _index(index) {}
        const T& operator*() const { return (*_list)[_index]; }
        const T* operator->() const { return &(*_list)[_index]; }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++_index;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a._index == b._index; }

    private:
        const PagedList* _list = nullptr;
        std::size_t _index = 0;
    };

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    T& operator[](std::size_t i) { return _pages[i / kPageSize][i % kPageSize]; }
    const T& operator[](std::size_t i) const { return _pages[i / kPageSize][i % kPageSize]; }
    T& back() { return (*this)[_size - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, _size}; }

    void push_back(T value) {
        if (_size == _pages.size() * kPageSize) {
            _pages.push_back(std::make_unique<T[]>(kPageSize));
        }
        (*this)[_size++] = std::move(value);
    }
    // The element left behind is reset, so an owning one lets go of what it owned.
    void pop_back() { (*this)[--_size] = T{}; }

    // Removes the elements of [first, last) that `remove` picks, keeping the order of the rest
    // (those after `last` included); returns how many went.
    template <class Pick>
    std::size_t EraseIf(std::size_t first, std::size_t last, Pick remove) {
        std::size_t kept = first;
        for (std::size_t i = first; i < last; ++i) {
            if (!remove(std::as_const((*this)[i]))) {
                MoveDown(i, kept++);
            }
        }
        const std::size_t erased = last - kept;
        if (erased > 0) {
            for (std::size_t i = last; i < _size; ++i) {
                MoveDown(i, kept++);
            }
            while (_size > kept) {
                pop_back();
            }
        }
        return erased;
    }
    template <class Pick>
    std::size_t EraseIf(Pick remove) {
        return EraseIf(0, _size, remove);
    }

private:
    void MoveDown(std::size_t from, std::size_t to) {
        if (from != to) {
            (*this)[to] = std::move((*this)[from]);
        }
    }

    std::vector<std::unique_ptr<T[]>> _pages;
    std::size_t _size = 0;
};

}  // namespace th
