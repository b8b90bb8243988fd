#include "engine/key_value_local_storage.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/store_value_text.hpp"

namespace {

// Each call answers with a string made by malloc (null for success where noted); the caller frees it.
// localStorage throws for a page that may not use it and for a full quota.

// Null when an item can be written and removed again under the name, else the browser's reason.
EM_JS(char*, tenstack_local_storage_probe, (const char* name), {
  try {
    var item = UTF8ToString(name);
    window.localStorage.setItem(item, "");
    window.localStorage.removeItem(item);
    return 0;
  } catch (e) {
    return allocateUTF8(String(e));
  }
});

// The items whose names start with the prefix, as a JSON object of name (prefix removed) to text.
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

Result<std::unique_ptr<LocalStorageKeyValueBackend>> LocalStorageKeyValueBackend::Open(const std::string& prefix) {
  // The probe's name lies outside the prefix's items, so that no key of the store is touched.
  if (std::optional<std::string> refused = TakeAnswer(tenstack_local_storage_probe((prefix + ".probe").c_str()))) {
    return Error("cannot use the browser's local storage (" + *refused + ")");
  }
  return std::unique_ptr<LocalStorageKeyValueBackend>(new LocalStorageKeyValueBackend(prefix + "/"));
}

std::string LocalStorageKeyValueBackend::Describe() const {
  return "the browser's local storage, items " + prefix_ + "*";
}

StoreEntries LocalStorageKeyValueBackend::Load() {
  std::string text = TakeAnswer(tenstack_local_storage_items(prefix_.c_str())).value_or("{}");
  nlohmann::json items = nlohmann::json::parse(text, nullptr, false);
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

Status LocalStorageKeyValueBackend::Apply(const StoreChanges& changes) {
  for (const StoreChange& change : changes) {
    const std::string item = ItemName(change.key);
    Status done = change.value ? TakeStatus(tenstack_local_storage_set(item.c_str(), EncodeStoreValue(*change.value).c_str()))
                               : TakeStatus(tenstack_local_storage_remove(item.c_str(), 0));
    if (!done) return done;
  }
  return Ok();
}

Status LocalStorageKeyValueBackend::EraseAll() { return TakeStatus(tenstack_local_storage_remove(prefix_.c_str(), 1)); }

}  // namespace engine
