// The one kind of cache the platform keeps: values by key, least recently
// used first out, within a budget of entries and of bytes. A key is a plain
// struct whose fields are listed once, by a `Fields()` that ties them;
// hashing and comparing follow from that list. A lookup may go by another
// struct whose `Fields()` compare and hash alike (a string_view for a
// string), so finding costs no copy of the key.
// A cache is not locked: each says where it is declared which thread may
// touch it.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace platform {

// The hash of a key's fields, combined in order.
template <typename Key> std::size_t HashFields(const Key& key) {
    std::size_t hash = 0;
    std::apply(
        [&](const auto&... field) {
            ((hash ^= std::hash<std::remove_cvref_t<decltype(field)>>{}(field) + 0x9e3779b9 +
                      (hash << 6) + (hash >> 2)),
             ...);
        },
        key.Fields());
    return hash;
}

template <typename Key, typename Value> class BudgetCache {
public:
    // At most `entries` values and `bytes` of them (as their puts counted);
    // 0 bytes for no byte budget.
    explicit BudgetCache(std::size_t entries, std::size_t bytes = 0)
        : m_entryBudget(entries), m_byteBudget(bytes) {}

    // The value of a key, now the most recently used; null when absent.
    template <typename Lookup> Value* Find(const Lookup& key) {
        // The most recent is asked again most often, and then costs no hash.
        if (!m_order.empty() && m_order.front().key.Fields() == key.Fields())
            return &m_order.front().value;
        const auto it = Locate(key, HashFields(key));
        if (it == m_order.end())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, it);
        return &it->value;
    }

    // The first value, most recently used first, whose key and value satisfy
    // `match`; it becomes the most recently used.
    template <typename Match> Value* FindIf(Match match) {
        for (auto it = m_order.begin(); it != m_order.end(); ++it) {
            if (match(std::as_const(it->key), std::as_const(it->value))) {
                m_order.splice(m_order.begin(), m_order, it);
                return &it->value;
            }
        }
        return nullptr;
    }

    // Keeps a value as the most recently used, in place of the key's old one,
    // and lets the least recently used go while over budget. The value just
    // put always stays: one larger than the byte budget is held alone until
    // the next put.
    Value& Put(Key key, Value value, std::size_t bytes = 0) {
        const std::size_t hash = HashFields(key);
        if (const auto old = Locate(key, hash); old != m_order.end())
            Remove(old);
        m_order.push_front(Slot{std::move(key), std::move(value), bytes, hash});
        m_index.emplace(hash, m_order.begin());
        m_bytes += bytes;
        while (m_order.size() > 1 &&
               (m_order.size() > m_entryBudget || (m_byteBudget != 0 && m_bytes > m_byteBudget)))
            Remove(std::prev(m_order.end()));
        return m_order.front().value;
    }

    // Lets go every entry whose key and value satisfy `match`.
    template <typename Match> void EraseIf(Match match) {
        for (auto it = m_order.begin(); it != m_order.end();) {
            const auto next = std::next(it);
            if (match(std::as_const(it->key), std::as_const(it->value)))
                Remove(it);
            it = next;
        }
    }

    template <typename Lookup> void Erase(const Lookup& key) {
        if (const auto it = Locate(key, HashFields(key)); it != m_order.end())
            Remove(it);
    }

    void Clear() {
        m_index.clear();
        m_order.clear();
        m_bytes = 0;
    }

    std::size_t Size() const { return m_order.size(); }
    std::size_t Bytes() const { return m_bytes; }

private:
    struct Slot {
        Key key;
        Value value;
        std::size_t bytes = 0;
        std::size_t hash = 0;
    };
    using Order = std::list<Slot>; // most recently used first

    template <typename Lookup>
    typename Order::iterator Locate(const Lookup& key, std::size_t hash) {
        const auto [first, last] = m_index.equal_range(hash);
        for (auto it = first; it != last; ++it)
            if (it->second->key.Fields() == key.Fields())
                return it->second;
        return m_order.end();
    }

    void Remove(typename Order::iterator slot) {
        const auto [first, last] = m_index.equal_range(slot->hash);
        for (auto it = first; it != last; ++it) {
            if (it->second == slot) {
                m_index.erase(it);
                break;
            }
        }
        m_bytes -= slot->bytes;
        m_order.erase(slot);
    }

    std::size_t m_entryBudget;
    std::size_t m_byteBudget;
    std::size_t m_bytes = 0;
    Order m_order;
    std::unordered_multimap<std::size_t, typename Order::iterator> m_index;
};

} // namespace platform
