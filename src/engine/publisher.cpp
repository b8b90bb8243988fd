/*
 * Each thread holds its own package in one slot, filled on demand, so installing one affects only
 * the calling thread.
 */
#include "engine/publisher.hpp"

#include <utility>

#include "engine/local_events_publisher.hpp"

namespace engine {

namespace {
std::unique_ptr<PublisherPackage>& Slot() {
  thread_local std::unique_ptr<PublisherPackage> package;
  return package;
}
}  // namespace

PublisherPackage& PublisherPackage::Current() {
  auto& package = Slot();
  if (!package) package = std::make_unique<LocalEventsPublisher>();
  return *package;
}

void PublisherPackage::SetCurrent(std::unique_ptr<PublisherPackage> package) {
  // References obtained earlier from Current() on this thread must not be used after this.
  Slot() = std::move(package);
}

}  // namespace engine
