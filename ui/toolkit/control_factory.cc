#include "ui/toolkit/control_factory.h"

#include <map>
#include <mutex>

namespace toolkit {
namespace {

struct Registry {
  std::mutex lock;
  std::map<std::string, ControlFactory, std::less<>> factories;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterControlType(std::string className, ControlFactory factory) {
  auto& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  registry.factories[std::move(className)] = std::move(factory);
}

std::unique_ptr<Control> CreateRegisteredControl(std::string_view className) {
  ControlFactory factory;
  {
    auto& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    auto it = registry.factories.find(className);
    if (it == registry.factories.end()) return nullptr;
    factory = it->second;
  }
  return factory ? factory() : nullptr;
}

bool IsControlTypeRegistered(std::string_view className) {
  auto& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  return registry.factories.find(className) != registry.factories.end();
}

}  // namespace toolkit
