#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace Engine {

// A work list that lives for one call and keeps its storage for the next: the frame loop's hot paths (activating and
// deactivating pooled objects every frame) allocate nothing once warmed up. Nested uses on one thread each get their
// own list, handed out like a stack.
//
//     ScratchVector<Behaviour*> list;
//     CollectBehaviours(*list, true);
template <class T> class ScratchVector {
public:
    ScratchVector() : _list(Take()) { _list.clear(); }
    ~ScratchVector() { --State().depth; }
    ScratchVector(const ScratchVector&) = delete;
    ScratchVector& operator=(const ScratchVector&) = delete;

    std::vector<T>& operator*() { return _list; }
    std::vector<T>* operator->() { return &_list; }

private:
    struct Stack {
        std::deque<std::vector<T>> lists; // a deque: handing out a new list never moves the ones in use
        std::size_t depth = 0;
    };
    static Stack& State() {
        thread_local Stack stack;
        return stack;
    }
    static std::vector<T>& Take() {
        Stack& stack = State();
        if (stack.depth == stack.lists.size()) {
            stack.lists.emplace_back();
        }
        return stack.lists[stack.depth++];
    }

    std::vector<T>& _list;
};

} // namespace Engine
