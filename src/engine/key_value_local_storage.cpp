#include "engine/key_value_local_storage.hpp"

#include <emscripten.h>

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/store_value_text.hpp"

namespace {

// Each call answers with a string made by malloc (null for success where noted); the caller frees it.
// localStorage throws for a page that may not use it and for a full quota.

// Writes this page's own mark under the name, which makes it the page that saves; null on success, else
// the browser's reason (a full storage, a page that may not use it).
EM_JS(char*, tenstack_local_storage_claim, (const char* name, const char* mark), {
  try {
    window.localStorage.setItem(UTF8ToString(name), UTF8ToString(mark));
    return 0;
  } catch (e) {
    return allocateUTF8(String(e));
  }
});

// Whether the mark under the name is still this page's (a mark cleared away is written again). A page
// whose mark another has replaced tells the page's script, once, through Module.onStoreTakenOver.
EM_JS(int, tenstack_local_storage_still_claimed, (const char* name, const char* mark), {
  try {
    var item = UTF8ToString(name);
    var own = UTF8ToString(mark);
    var found = window.localStorage.getItem(item);
    if (found === null) {
      window.localStorage.setItem(item, own);
      return 1;
    }
    if (found === own) return 1;
  } catch (e) {
    return 1;  // a storage that fails now says so when it is written to
  }
  if (typeof Module.onStoreTakenOver === "function") Module.onStoreTakenOver();
  return 0;
});

// The items whose names start with the prefix, as a JSON object of name (prefix removed) to text; null
// when the storage cannot be read.
EM_JS(char*, tenstack_local_storage_items, (const char* prefix), {
  var items = {};
  try {
    var start = UTF8ToString(prefix);
    var storage = window.localStorage;
    for (var i = 0; i < storage.length; ++i) {
      var name = storage.key(i);
      if (name !== null && name.startsWith(start)) items[name.substring(start.length)] = storage.getItem(name);
    }
  } catch (e) {
    return 0;
  }
  return allocateUTF8(JSON.stringify(items));
});

// Null on success, else the browser's reason.
EM_JS(char*, tenstack_local_storage_set, (const char* name, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
    return 0;
  } catch (e) {
    return allocateUTF8(String(e));
  }
});

// Removes the named item, or (all set) every item whose name starts with it. Null on success.
EM_JS(char*, tenstack_local_storage_remove, (const char* nameOrPrefix, int all), {
  try {
    var storage = window.localStorage;
    var start = UTF8ToString(nameOrPrefix);
    if (!all) {
      storage.removeItem(start);
      return 0;
    }
    var names = [];
    for (var i = 0; i < storage.length; ++i) {
      var name = storage.key(i);
      if (name !== null && name.startsWith(start)) names.push(name);
    }
    names.forEach(function(name) { storage.removeItem(name); });
    return 0;
  } catch (e) {
    return allocateUTF8(String(e));
  }
});

std::optional<std::string> TakeAnswer(char* answer) {
  if (!answer) return std::nullopt;
  std::string text(answer);
  std::free(answer);
  return text;
}

// An answer that is null on success, as a Status naming the browser's reason otherwise.
engine::Status TakeStatus(char* answer) {
  if (std::optional<std::string> refused = TakeAnswer(answer)) return engine::Error(*refused);
  return engine::Ok();
}

}  // namespace

namespace engine {

LocalStorageKeyValueBackend::Opened LocalStorageKeyValueBackend::Open(const std::string& prefix) {
  // The mark's name lies outside the prefix's items, so that no key of the store is touched. It is unique
  // to this load of the page: the time and a random draw of the browser's.
  const std::string mark = std::to_string(emscripten_get_now()) + "-" + std::to_string(emscripten_random());
  std::unique_ptr<LocalStorageKeyValueBackend> backend(new LocalStorageKeyValueBackend(prefix + "/", prefix + ".owner", mark));
  Opened opened;
  if (std::optional<std::string> refused = TakeAnswer(tenstack_local_storage_claim(backend->markName_.c_str(), mark.c_str()))) {
    opened.refused = "cannot write to the browser's local storage (" + *refused + ")";
    opened.readable = backend->ReadEntries();
    return opened;
  }
  opened.backend = std::move(backend);
  return opened;
}

std::optional<StoreEntries> LocalStorageKeyValueBackend::ReadEntries() const {
  std::optional<std::string> text = TakeAnswer(tenstack_local_storage_items(prefix_.c_str()));
  if (!text) return std::nullopt;
  nlohmann::json items = nlohmann::json::parse(*text, nullptr, false);
  StoreEntries entries;
  int unreadable = 0;
  for (const auto& [key, item] : items.items()) {
    std::optional<StoreValue> value = item.is_string() ? DecodeStoreValue(item.get<std::string>()) : std::nullopt;
    if (value)
      entries.emplace_back(key, *value);
    else
      ++unreadable;
  }
  if (unreadable > 0) {
    Log::Write("KeyValueStore: ignored " + std::to_string(unreadable) + " unreadable item(s) in " + Describe() +
               "; they are left as they are");
  }
  return entries;
}

Status LocalStorageKeyValueBackend::StillSaving() {
  if (!takenOver_ && tenstack_local_storage_still_claimed(markName_.c_str(), mark_.c_str()) == 0) takenOver_ = true;
  if (takenOver_) return Error("the game was opened in another tab since, which saves the progress from now on");
  return Ok();
}

std::string LocalStorageKeyValueBackend::Describe() const {
  return "the browser's local storage, items " + prefix_ + "*";
}

StoreEntries LocalStorageKeyValueBackend::Load() { return ReadEntries().value_or(StoreEntries{}); }

Status LocalStorageKeyValueBackend::Apply(const StoreChanges& changes) {
  if (Status saving = StillSaving(); !saving) return saving;
  for (const StoreChange& change : changes) {
    const std::string item = ItemName(change.key);
    Status done = change.value ? TakeStatus(tenstack_local_storage_set(item.c_str(), EncodeStoreValue(*change.value).c_str()))
                               : TakeStatus(tenstack_local_storage_remove(item.c_str(), 0));
    if (!done) return done;
  }
  return Ok();
}

Status LocalStorageKeyValueBackend::EraseAll() {
  if (Status saving = StillSaving(); !saving) return saving;
  return TakeStatus(tenstack_local_storage_remove(prefix_.c_str(), 1));
}

}  // namespace engine
