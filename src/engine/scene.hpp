#pragma once
// A scene owns every node made in it. Destroying a node deactivates and detaches it at once, but its memory
// lives until the scene is unloaded, so a raw pointer to anything of the scene stays valid for the scene's
// life. Each frame phase walks the components that are active and enabled and use it, in creation order
// (phase_list.hpp): what is created during a phase acts from the next frame on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/phase_list.hpp"

namespace engine {

class Engine;
class Graphic;

// A template: builds a fresh node tree with its components and authored values under a parent.
using Prefab = std::function<Node*(Scene& scene, Node* parent)>;

class Scene {
 public:
  Scene(Engine* engine, int buildIndex);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Engine* engine() const { return engine_; }
  int buildIndex() const { return buildIndex_; }

  Node* CreateNode(std::string name, Node* parent = nullptr);
  Node* Instantiate(const Prefab& prefab, Node* parent = nullptr);
  Node* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Node* parent = nullptr);
  void Destroy(Node* node);
  void Destroy(Component* component);

  // First root-level or descendant node with this name, depth first.
  Node* Find(const std::string& name) const;
  const std::vector<Node*>& roots() const { return roots_; }
  std::size_t NodeCount() const { return nodes_.size(); }

  // Frame phases, called by the engine.
  void RunStart();
  void RunUpdate();
  void RunLateUpdate();
  // How many components each phase would visit now: those active and enabled that may still use it.
  std::size_t StartListSize() const { return starters_.size(); }
  std::size_t UpdateListSize() const { return updaters_.size(); }
  std::size_t LateUpdateListSize() const { return lateUpdaters_.size(); }
  // The scene's graphics that are active and enabled, in creation order: all a touch can reach. The
  // pooled and hidden ones, most of them, are not there.
  const std::vector<Graphic*>& enabledGraphics() const { return enabledGraphics_; }
  // Ends every component (OnDisable for the active ones, then OnDestroy) and stops their routines.
  void Unload();

 private:
  friend class Node;
  friend class Component;
  void Register(Component* component);
  // A component became active and enabled, or stopped being so.
  void JoinPhases(Component* component);
  void LeavePhases(Component* component);
  void AddRoot(Node* node);
  void RemoveRoot(Node* node);
  void DestroyTree(Node* node);
  void CompactComponents();

  Engine* engine_;
  int buildIndex_;
  bool unloading_ = false;
  bool componentsDirty_ = false;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<Node*> roots_;
  std::vector<Component*> components_;
  std::uint64_t nextSequence_ = 0;
  // Active and enabled components not started yet, and those whose Update or LateUpdate has not turned
  // out to be the empty default.
  PhaseList starters_;
  PhaseList updaters_;
  PhaseList lateUpdaters_;
  std::vector<Graphic*> enabledGraphics_;
};

}  // namespace engine
