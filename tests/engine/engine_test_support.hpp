#pragma once
// Small helpers shared by the engine tests: a component that records its lifecycle into a journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/engine.hpp"

namespace engine::testing_support {

struct Journal {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
  std::size_t Count(const std::string& line) const {
    std::size_t n = 0;
    for (auto& l : lines) n += l == line ? 1 : 0;
    return n;
  }
};

class Recorder : public Component {
 public:
  Recorder(Journal* journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  std::function<void()> onUpdate;
  std::function<void()> onStart;

 protected:
  void Awake() override { journal_->Add(name_ + ".Awake"); }
  void OnEnable() override { journal_->Add(name_ + ".OnEnable"); }
  void Start() override {
    journal_->Add(name_ + ".Start");
    if (onStart) onStart();
  }
  void Update() override {
    journal_->Add(name_ + ".Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { journal_->Add(name_ + ".LateUpdate"); }
  void OnDisable() override { journal_->Add(name_ + ".OnDisable"); }
  void OnDestroy() override { journal_->Add(name_ + ".OnDestroy"); }

 private:
  Journal* journal_;
  std::string name_;
};

// A component with no behaviour, to own routines in tests.
class Host : public Component {};

}  // namespace engine::testing_support
