#pragma once
// The store's back end in a browser: the page's local storage (browser builds only). Each entry is
// one item, "<prefix>/<key>" holding the value as text (store_value_text.hpp). localStorage writes
// are synchronous: once setItem returns, a reload or a closed tab keeps the value. Items under the
// prefix that the store did not write are left alone, and not loaded. The page's storage has no
// transactions: the changes of one Apply are set one after the other in the same task of the page.
#include <memory>
#include <optional>
#include <string>

#include "engine/key_value_store.hpp"
#include "engine/result.hpp"

namespace engine {

class LocalStorageKeyValueBackend final : public KeyValueBackend {
 public:
  // An error naming the browser's reason when the page may not use its local storage (storage
  // switched off, a sandboxed frame) or cannot write to it.
  static Result<std::unique_ptr<LocalStorageKeyValueBackend>> Open(const std::string& prefix);

  std::string Describe() const override;
  bool Persistent() const override { return true; }
  StoreEntries Load() override;
  Status Apply(const StoreChanges& changes) override;
  Status EraseAll() override;

 private:
  explicit LocalStorageKeyValueBackend(std::string prefix) : prefix_(std::move(prefix)) {}
  std::string ItemName(const std::string& key) const { return prefix_ + key; }

  std::string prefix_;  // with its trailing '/'
};

}  // namespace engine
