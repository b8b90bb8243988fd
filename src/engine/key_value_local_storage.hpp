#pragma once
// The store's back end in a browser: the page's local storage (browser builds only). Each entry is
// one item, "<prefix>/<key>" holding the value as text (store_value_text.hpp). localStorage writes
// are synchronous: once setItem returns, a reload or a closed tab keeps the value. Items under the
// prefix that the store did not write are left alone, and not loaded. The page's storage has no
// transactions: the changes of one Apply are set one after the other in the same task of the page.
//
// Two tabs of the page share one storage: the tab opened last saves. Each load of the page writes a mark
// of its own beside the items when it opens them ("<prefix>.owner"), and checks before each write that
// the mark is still its own; a tab whose mark a later tab has replaced writes nothing more (its writes
// fail, which the store says once), plays on from its values in memory, and tells the page's script
// through Module.onStoreTakenOver. So an older tab never writes over the progress of a newer one.
#include <memory>
#include <optional>
#include <string>

#include "engine/key_value_store.hpp"
#include "engine/result.hpp"

namespace engine {

class LocalStorageKeyValueBackend final : public KeyValueBackend {
 public:
  struct Opened {
    // The storage, when this page can write to it; it saves from now on.
    std::unique_ptr<LocalStorageKeyValueBackend> backend;
    // Otherwise why not, naming the browser's reason (a full storage, storage switched off, a sandboxed
    // frame), and the entries it still holds when they can be read (a full storage reads as usual).
    std::string refused;
    std::optional<StoreEntries> readable;
  };
  static Opened Open(const std::string& prefix);

  std::string Describe() const override;
  bool Persistent() const override { return true; }
  StoreEntries Load() override;
  Status Apply(const StoreChanges& changes) override;
  Status EraseAll() override;

 private:
  LocalStorageKeyValueBackend(std::string prefix, std::string markName, std::string mark)
      : prefix_(std::move(prefix)), markName_(std::move(markName)), mark_(std::move(mark)) {}
  std::string ItemName(const std::string& key) const { return prefix_ + key; }
  // The items, or none when the storage cannot be read.
  std::optional<StoreEntries> ReadEntries() const;
  // An error once a later tab has taken the storage over, for good.
  Status StillSaving();

  std::string prefix_;  // with its trailing '/'
  std::string markName_;
  std::string mark_;
  bool takenOver_ = false;
};

}  // namespace engine
