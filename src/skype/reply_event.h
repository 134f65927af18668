/*
 * Lets a rule assemble its event in one expression: the constructor sets the code, each setter
 * fills one field and passes the same object on, and the conversion at the end moves the finished
 * event out. The setters and the conversion work on temporaries only, so a named EventOf would
 * need std::move.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "skype/skype_event.h"

namespace parlino::reply_rules {

// Builds the event a rule yields, as a temporary: EventOf(code).Subject(...).CallId(...).
class EventOf {
 public:
  explicit EventOf(int code) { event_.code = code; }
  EventOf&& Subject(std::string_view text) && {
    event_.subject = text;
    // This refers to the temporary itself, so the chain must become a SkypeEvent within the same
    // full expression; an auto&& bound to it would dangle.
    return std::move(*this);
  }
  EventOf&& CallId(std::string_view text) && {
    event_.callId = text;
    return std::move(*this);
  }
  EventOf&& Value(std::string_view text) && {
    event_.value = text;
    return std::move(*this);
  }
  EventOf&& Index(std::string_view text) && {
    event_.index = text;
    return std::move(*this);
  }
  EventOf&& Type(CallType type) && {
    event_.callType = type;
    return std::move(*this);
  }
  EventOf&& Video(CallVideo video) && {
    event_.video = video;
    return std::move(*this);
  }
  EventOf&& VideoSend(VideoStream stream) && {
    event_.videoSend = stream;
    return std::move(*this);
  }
  operator SkypeEvent() && { return std::move(event_); }

 private:
  SkypeEvent event_;
};

}  // namespace parlino::reply_rules
