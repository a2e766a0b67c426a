#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "common/algorithm/ObjectPool.h"
#include "engine/core/Exceptions.h"

namespace Tolvex::Common::Algorithm {

// A queue of distinct values ordered by last use: enqueueing a queued value makes it the newest again, and Dequeue
// takes the least recently used one. Every step is O(1); the chain's nodes are recycled through a pool, so a steady
// state allocates nothing.
template <class T> class QueueLRU {
public:
    explicit QueueLRU(std::int32_t initCapacity = 0)
        : _pool([] { return std::make_unique<Node>(); }, initCapacity), _headNode(std::make_unique<Node>()),
          _tailNode(std::make_unique<Node>()) {
        _nodes.reserve(static_cast<std::size_t>(initCapacity));
        _headNode->next = _tailNode.get();
        _tailNode->prev = _headNode.get();
    }

    QueueLRU(const QueueLRU&) = delete;
    QueueLRU& operator=(const QueueLRU&) = delete;

    std::int32_t Count() const { return static_cast<std::int32_t>(_nodes.size()); }
    bool Contains(const T& val) const { return _nodes.contains(val); }

    // A queued value becomes the newest; a new one is appended as the newest.
    void Enqueue(const T& val) {
        if (auto it = _nodes.find(val); it != _nodes.end()) {
            RefreshNode(it->second.get());
            return;
        }
        std::unique_ptr<Node> node = _pool.Get();
        node->val = val;
        Node* linked = node.get();
        _nodes.emplace(val, std::move(node));
        QueueNode(linked);
    }

    // Removes and returns the oldest value.
    T Dequeue() {
        RequireValue();
        Node* node = _headNode->next;
        RemoveNode(node);
        auto entry = _nodes.extract(node->val);
        T val = std::move(entry.key());
        _pool.Recycle(std::move(entry.mapped()));
        return val;
    }

    // The oldest value; the queue stays as it was.
    const T& Peek() const {
        RequireValue();
        return _headNode->next->val;
    }

    void Clear() {
        while (_headNode->next != _tailNode.get()) {
            Node* node = _headNode->next;
            RemoveNode(node);
            auto entry = _nodes.extract(node->val);
            _pool.Recycle(std::move(entry.mapped()));
        }
        _nodes.clear();
    }

private:
    // A node leaves the chain with its links and value as they were, and keeps its value in the pool.
    struct Node {
        T val{};
        Node* next = nullptr;
        Node* prev = nullptr;
    };

    void RequireValue() const {
        if (_nodes.empty()) {
            throw ::Engine::InvalidOperationException("The LRU queue is empty when dequeued.");
        }
    }

    void RefreshNode(Node* node) {
        if (node->next != _tailNode.get()) {
            RemoveNode(node);
            QueueNode(node);
        }
    }

    static void RemoveNode(Node* node) {
        node->prev->next = node->next;
        node->next->prev = node->prev;
    }

    void QueueNode(Node* node) {
        node->prev = _tailNode->prev;
        node->next = _tailNode.get();
        _tailNode->prev->next = node;
        _tailNode->prev = node;
    }

    ObjectPool<Node> _pool;
    // Owns the nodes that are in the chain.
    std::unordered_map<T, std::unique_ptr<Node>> _nodes;
    std::unique_ptr<Node> _headNode;
    std::unique_ptr<Node> _tailNode;
};

} // namespace Tolvex::Common::Algorithm
