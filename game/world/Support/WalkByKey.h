#pragma once
// A walk over an ordered map by ascending key that survives changes made by
// the visitor: each value is held while it is visited, an entry erased meanwhile
// is simply not met again, and entries added with a later key join the walk.

#include <map>

// fn(value) returns true to go on.
template <class Key, class Value, class Fn>
void walkByKey(const std::map<Key, Value>& map, Fn&& fn)
{
    bool first = true;
    Key last{};
    for (;;) {
        auto it = first ? map.begin() : map.upper_bound(last);
        if (it == map.end())
            return;
        first = false;
        last = it->first;
        const Value value = it->second;
        if (!fn(value))
            return;
    }
}
