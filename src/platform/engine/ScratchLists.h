#pragma once

#include <utility>
#include <vector>

namespace th {

// Working lists kept from one use to the next, so a run of uses allocates nothing once the lists
// have grown. A use may begin while another is under way (a creation step copying a template
// while a batch comes to life): each borrows a list of its own.
template <class T>
class ScratchLists {
public:
    // The list is empty when borrowed and goes back to the spare ones at the end of the scope.
    class Loan {
    public:
        explicit Loan(ScratchLists& owner) : _owner(owner) {
            if (!owner._spare.empty()) {
                _list = std::move(owner._spare.back());
                owner._spare.pop_back();
            }
        }
        ~Loan() {
            _list.clear();
            _owner._spare.push_back(std::move(_list));
        }
        Loan(const Loan&) = delete;
        Loan& operator=(const Loan&) = delete;

        std::vector<T>& operator*() { return _list; }
        std::vector<T>* operator->() { return &_list; }

    private:
        ScratchLists& _owner;
        std::vector<T> _list;
    };

    Loan Borrow() { return Loan(*this); }

private:
    std::vector<std::vector<T>> _spare;
};

}  // namespace th
