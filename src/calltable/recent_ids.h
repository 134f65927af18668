#pragma once

#include <cstddef>
#include <deque>
#include <set>
#include <string>
#include <string_view>

namespace parlino {

// The ids most recently noted, at most `limit` of them: a Skype that repeats its notices, or
// lists a message again, is recognised without the set growing for the whole run.
class RecentIds {
 public:
  explicit RecentIds(std::size_t limit) : limit_(limit) {}

  bool Contains(std::string_view id) const { return ids_.find(id) != ids_.end(); }
  void Note(std::string_view id) {
    if (!ids_.emplace(id).second)
      return;
    order_.emplace_back(id);
    if (order_.size() > limit_) {
      ids_.erase(order_.front());
      order_.pop_front();
    }
  }
  std::size_t Size() const { return ids_.size(); }

 private:
  std::size_t limit_;
  std::set<std::string, std::less<>> ids_;
  std::deque<std::string> order_;
};

}  // namespace parlino
