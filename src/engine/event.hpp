#pragma once
// A multicast notification: handlers are called in the order they subscribed.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint32_t;

  Token Subscribe(Handler handler) {
    Token token = ++lastToken_;
    handlers_.push_back({token, std::move(handler)});
    return token;
  }
  void Unsubscribe(Token token) {
    std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
  }
  void Clear() { handlers_.clear(); }
  bool HasSubscribers() const { return !handlers_.empty(); }

  // Handlers added while raising are called from the next raise on.
  void Invoke(Args... args) {
    auto snapshot = handlers_;
    for (auto& e : snapshot) e.handler(args...);
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  Token lastToken_ = 0;
};

}  // namespace engine
