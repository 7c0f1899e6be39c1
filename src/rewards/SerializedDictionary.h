#pragma once
// A dictionary stored with its owner as two parallel lists, keyData and valueData (what a
// template or a saved asset holds). OnAfterDeserialize rebuilds the dictionary from the
// lists (pairs up to the shorter list's length; a repeated key keeps the later value);
// OnBeforeSerialize refills the lists from the dictionary, in its order. The dictionary
// keeps the order in which keys were first added.
#include <algorithm>
#include <utility>
#include <vector>

template <class TKey, class TValue>
class SerializedDictionary {
public:
    std::vector<TKey> keyData;
    std::vector<TValue> valueData;

    void OnAfterDeserialize() {
        _items.clear();
        const size_t count = std::min(keyData.size(), valueData.size());
        for (size_t i = 0; i < count; ++i) Set(keyData[i], valueData[i]);
    }
    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : _items) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    // Adds the pair, or replaces the value of an existing key in its place.
    void Set(const TKey& key, TValue value) {
        for (auto& item : _items)
            if (item.first == key) {
                item.second = std::move(value);
                return;
            }
        _items.emplace_back(key, std::move(value));
    }
    // The value of `key`, or null.
    const TValue* Find(const TKey& key) const {
        for (const auto& item : _items)
            if (item.first == key) return &item.second;
        return nullptr;
    }
    void Clear() { _items.clear(); }
    size_t size() const { return _items.size(); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

private:
    std::vector<std::pair<TKey, TValue>> _items;
};
