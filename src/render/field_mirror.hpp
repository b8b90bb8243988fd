#pragma once
// Copies of fields as a reader last read them, to tell later whether any of them is different now. For the
// scene's public fields that a tween or the game writes in place, where no setter can say so: the scene's
// reader keeps those it read, and asks the mirror instead of reading the scene again. Values are compared
// bit for bit, texts by their characters. The fields must outlive the copies (until the next Clear).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace render {

class FieldMirror {
 public:
  // Forgets every copy; the storage stays for the next read.
  void Clear();

  template <typename T>
    requires std::is_trivially_copyable_v<T>
  void Keep(const T& field) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 4 || sizeof(T) == 8 || sizeof(T) == 16, "a size the mirror keeps");
    std::get<Copies<sizeof(T)>>(copies_).Keep(&field);
  }
  void Keep(const std::string& field);

  // Whether any field kept since the last Clear holds something else now.
  bool Differs() const;
  std::size_t size() const;

 private:
  // Fields of one size, each with its bytes as they were: compared in one tight loop per size.
  template <std::size_t N>
  struct Copies {
    struct Copy {
      const void* at;
      unsigned char kept[N];
    };
    std::vector<Copy> copies;
    void Keep(const void* at) {
      Copy& copy = copies.emplace_back();
      copy.at = at;
      std::memcpy(copy.kept, at, N);
    }
    bool Differ() const {
      for (const Copy& copy : copies)
        if (std::memcmp(copy.at, copy.kept, N) != 0) return true;
      return false;
    }
  };
  struct Text {
    const std::string* at = nullptr;
    std::string kept;
  };
  std::tuple<Copies<1>, Copies<4>, Copies<8>, Copies<16>> copies_;
  // The first textsKept_ are this read's; the rest keep their storage for the next.
  std::vector<Text> texts_;
  std::size_t textsKept_ = 0;
};

}  // namespace render
