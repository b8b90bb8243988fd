#pragma once
// A dictionary of dictionaries: indexing by an outer key creates the inner dictionary when absent.
#include <map>

namespace tenstack {

template <typename T1, typename T2, typename T3>
class MultiKeyDictionary : public std::map<T1, std::map<T2, T3>> {
 public:
  bool ContainsKey(const T1& key1, const T2& key2) const {
    auto it = this->find(key1);
    return it != this->end() && it->second.count(key2) > 0;
  }
};

}  // namespace tenstack
