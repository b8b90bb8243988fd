/*
 * Keeps each field's address beside a copy of its content, and Differs reads the addresses again,
 * stopping at the first change. Fixed-size values are sorted into one list per size; texts have
 * their own.
 */
#include "render/field_mirror.hpp"

namespace render {

void FieldMirror::Clear() {
  std::apply([](auto&... sized) { (sized.copies.clear(), ...); }, copies_);
  textsKept_ = 0;
}

void FieldMirror::Keep(const std::string& field) {
  // Entries past textsKept_ are left from an earlier read; reusing them saves allocating their
  // strings again.
  if (textsKept_ == texts_.size()) texts_.emplace_back();
  Text& text = texts_[textsKept_++];
  text.at = &field;
  text.kept = field;
}

bool FieldMirror::Differs() const {
  if (std::apply([](const auto&... sized) { return (sized.Differ() || ...); }, copies_)) return true;
  for (std::size_t i = 0; i < textsKept_; ++i) {
    const std::string& now = *texts_[i].at;
    const std::string& kept = texts_[i].kept;
    if (now.size() != kept.size() || std::memcmp(now.data(), kept.data(), now.size()) != 0) return true;
  }
  return false;
}

std::size_t FieldMirror::size() const {
  return std::apply([](const auto&... sized) { return (sized.copies.size() + ...); }, copies_) + textsKept_;
}

}  // namespace render
