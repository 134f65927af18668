#pragma once

#include <string>
#include <string_view>

#include "skype/skype_event.h"

namespace parlino::reply_rules {

// Builds the event a rule yields: EventOf(code).Subject(...).CallId(...).
class EventOf {
 public:
  explicit EventOf(int code) { event_.code = code; }
  EventOf& Subject(std::string_view text) {
    event_.subject = text;
    return *this;
  }
  EventOf& CallId(std::string_view text) {
    event_.callId = text;
    return *this;
  }
  EventOf& Value(std::string_view text) {
    event_.value = text;
    return *this;
  }
  EventOf& Index(std::string_view text) {
    event_.index = text;
    return *this;
  }
  operator SkypeEvent() const { return event_; }

 private:
  SkypeEvent event_;
};

}  // namespace parlino::reply_rules
