#pragma once
// Liveness of an object that nested message loops can destroy. The owner holds a
// LifeToken; code that pumps messages takes a Watch first and, after every pumped wait,
// touches the owner again only while Watch::Alive() holds.
#include <memory>

namespace controls {

class Watch {
 public:
  Watch() = default;
  explicit Watch(std::weak_ptr<const char> life) : life_(std::move(life)) {}
  bool Alive() const { return !life_.expired(); }

 private:
  std::weak_ptr<const char> life_;
};

class LifeToken {
 public:
  LifeToken() = default;
  LifeToken(const LifeToken&) = delete;
  LifeToken& operator=(const LifeToken&) = delete;
  Watch MakeWatch() const { return Watch(life_); }

 private:
  std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');
};

}  // namespace controls
