// Replays whole Skype sessions from tests/unit/data/skype/*.txt and checks the event sequence.
//
// Transcript lines:
//   > COMMAND[\tNOTE]      what the program sends; the driver calls the catalogue operation that
//                          sends it and checks the bytes. NOTE carries what the wire does not:
//                          purpose=N, mode=N, marker=N, search (a search detail request) or
//                          viewer (a profile viewer request).
//   < TEXT[\tCODE[\tfield=value]...]   what Skype sends and the event expected (code 0 and
//                          empty fields when nothing follows the text).
//   ! attach               Skype's attach reply with success.
//   ? NAME EXPECTED        a state check (see Check below).
//   # ...                  a comment.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "skype_link_fixture.h"
#include "test_paths.h"

namespace parlino::testing {
namespace {

// Separators next to each other give empty parts and an empty text gives one empty part, so "a,,b"
// splits into three. The result thus has at least one element, and callers may read element 0
// without a check.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (true) {
    const std::size_t next = text.find(separator, pos);
    // For the last part next is npos, and substr cuts the oversized length at the end of the text,
    // so that part needs no case of its own.
    parts.emplace_back(text.substr(pos, next - pos));
    if (next == std::string_view::npos)
      return parts;
    pos = next + 1;
  }
}

// Puts a comma, without a blank, before a name once out holds something. Transcripts must write
// expected lists the same way: "a,b", though Skype's own lists have a blank after the comma.
std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names)
    out += (out.empty() ? "" : ",") + n;
  return out;
}

// The key must stand at the very start of the note, so a note carries one number at most:
// "purpose=3" read with "marker=" gives 0, as does an empty note. Text after the key that is not a
// number makes stoi throw.
int NoteNumber(std::string_view note, std::string_view key) {
  if (!note.starts_with(key))
    return 0;
  return std::stoi(std::string(note.substr(key.size())));
}

// Replay reads a transcript line by line and hands each one to Attach, SendCommand, ExpectEvent or
// Check. They all work on the fixture's one link and transport, so every line runs against the
// state the lines before it left behind, and moving a line can change what later ones see.
class TranscriptReplay : public SkypeLinkTest {
 protected:
  void Replay(const std::filesystem::path& path) {
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string line;
    int number = 0;
    int replies = 0;
    while (std::getline(in, line)) {
      // Counted before blank lines and comments are skipped, so that the number in the trace is
      // the line's number in the file.
      ++number;
      // The helpers below report failures at their own source lines; this trace adds the
      // transcript line that led there.
      SCOPED_TRACE(path.filename().string() + ":" + std::to_string(number) + ": " + line);
      if (line.empty() || line[0] == '#')
        continue;
      // substr(2) throws on a text of one character. The body starts after the marker and the one
      // character that follows it.
      ASSERT_GE(line.size(), 2u);
      const std::string body = line.substr(2);
      switch (line[0]) {
        case '!':
          ASSERT_EQ(body, "attach");
          Attach();
          break;
        case '>':
          // A fatal assertion inside a helper leaves only that helper. Replay goes on with the
          // next line, so one mistake may be followed by further failures that stem from it.
          SendCommand(body);
          break;
        case '<':
          ExpectEvent(body);
          ++replies;
          break;
        case '?':
          Check(body);
          break;
        default:
          FAIL() << "unknown line";
      }
    }
    // A transcript without any "<" line would otherwise pass having checked no event at all.
    EXPECT_GT(replies, 0);
  }

  void SendCommand(const std::string& body) {
    const auto tab = body.find('\t');
    // Without a tab, find gives npos and substr takes the whole body as the command.
    const std::string command = body.substr(0, tab);
    const std::string note = tab == std::string::npos ? "" : body.substr(tab + 1);
    // Taken before the call, so that an operation which sends nothing, or sends two commands,
    // fails the count below.
    const std::size_t before = transport.sent.size();
    ASSERT_TRUE(Perform(command, note)) << "no operation sends this";
    ASSERT_EQ(transport.sent.size(), before + 1);
    // The terminating zero is part of what goes over the wire: PING is compared as five bytes.
    EXPECT_EQ(transport.sent.back().bytes, command + '\0');
  }

  // Calls the catalogue operation that sends command.
  bool Perform(const std::string& command, const std::string& note) {
    // The words serve to pick the operation. Arguments that may hold blanks are taken from command
    // itself through rest, which keeps them as they were written.
    const std::vector<std::string> w = Split(command, ' ');
    // Returns what follows the first words blanks. For "SET USERSTATUS AWAY" and 2, pos moves from
    // 0 to 4 to 15, which leaves "AWAY".
    const auto rest = [&](std::size_t words) {
      std::size_t pos = 0;
      for (std::size_t i = 0; i < words; ++i)
        pos = command.find(' ', pos) + 1;
      return command.substr(pos);
    };
    const int purpose = NoteNumber(note, "purpose=");
    // The comma operator drops whatever the operation returns. True means only that an operation
    // was found for the command; whether it sent the right bytes is for SendCommand to check.
    if (command == "GET CURRENTUSERHANDLE")
      return link.RequestCurrentUserHandle(), true;
    if (command == "GET USERSTATUS")
      return link.RequestUserStatus(), true;
    if (command == "SEARCH ACTIVECALLS")
      return link.SearchActiveCalls(NoteNumber(note, "mode=")), true;
    if (command == "SEARCH FRIENDS")
      return link.SearchFriends(), true;
    if (command == "PING")
      return link.Ping(), true;
    if (command == "SEARCH MISSEDCHATMESSAGES")
      return link.SearchMissedMessages(), true;
    // The commands above are matched whole, and PING is a single word. From here on w[1] is read.
    if (w.size() < 2)
      return false;
    if (w[0] == "SET" && w[1] == "USERSTATUS")
      return link.SetUserStatus(rest(2)), true;
    if (w[0] == "SEARCH" && w[1] == "USERS")
      return link.SearchUsers(rest(2)), true;
    if (w[0] == "GET" && w[1] == "PROFILE")
      return link.RequestOwnProfile(rest(2)), true;
    if (w[0] == "SET" && w[1] == "PROFILE")
      return link.SetOwnProfile(w[2], rest(3)), true;
    if (w[0] == "CALL") {
      // The same command word serves two operations, and a comma among the handles is what tells
      // them apart.
      if (command.find(',') == std::string::npos)
        return link.PlaceCall(rest(1)), true;
      std::vector<std::string> handles = Split(rest(1), ',');
      // Splitting "a, b" at the comma leaves " b", so leading blanks are removed. The blanks come
      // back only if PlaceConferenceCall writes them itself, which the byte check then shows.
      for (auto& h : handles)
        h.erase(0, h.find_first_not_of(' '));
      return link.PlaceConferenceCall(handles), true;
    }
    if (w[0] == "CHAT" && w[1] == "CREATE")
      return link.CreateChat(rest(2)), true;
    // The message text may contain blanks, so it is taken with rest rather than from w[2], which
    // would hold its first word only.
    if (w[0] == "CHATMESSAGE")
      return link.SendChatMessage(w[1], rest(2)), true;
    if (w[0] == "OPEN" && w[1] == "FILETRANSFER")
      return link.OpenFileTransfer(rest(2)), true;
    // Everything below reads w[3], so shorter commands end here as unknown.
    if (w.size() < 4)
      return false;
    const std::string& id = w[2];
    const std::string& property = w[3];
    if (w[0] == "GET" && w[1] == "USER") {
      // Several operations send the same bytes, for instance GET USER x FULLNAME for the viewer, a
      // search hit or a friend. The note decides between them, and the viewer has to be tested
      // first because it accepts any property.
      if (note == "viewer")
        return link.RequestUserProperty(id, property), true;
      if (property == "ONLINESTATUS")
        return link.RequestOnlineStatus(id), true;
      // Must come before the plain FULLNAME test, which would otherwise take the search requests
      // as well.
      if (property == "FULLNAME" && note == "search")
        return link.RequestSearchFullName(id), true;
      if (property == "FULLNAME")
        return link.RequestFriendFullName(id), true;
      if (property == "COUNTRY")
        return link.RequestSearchCountry(id), true;
      if (property == "CITY")
        return link.RequestSearchCity(id), true;
      if (property == "LANGUAGE")
        return link.RequestSearchLanguage(id), true;
      return false;
    }
    // Five words are needed for w[4], the value. ISAUTHORIZED is tested first because the tests
    // for 2 and 1 after it look at the value alone and not at the property.
    if (w[0] == "SET" && w[1] == "USER" && w.size() == 5) {
      if (property == "ISAUTHORIZED")
        return link.AnswerContactRequest(id, w[4] == "TRUE"), true;
      if (w[4] == "2")
        return link.AddContact(id), true;
      if (w[4] == "1")
        return link.RemoveContact(id), true;
      return false;
    }
    if (w[0] == "SET" && w[1] == "CALL" && w.size() == 5) {
      // The marker is not on the wire, so it comes from the note; without one, EndCall gets 0.
      if (w[4] == "FINISHED")
        return link.EndCall(id, NoteNumber(note, "marker=")), true;
      if (w[4] == "ONHOLD")
        return link.HoldCall(id), true;
      if (w[4] == "INPROGRESS")
        return link.ResumeCall(id), true;
      return false;
    }
    if (w[0] == "GET" && w[1] == "CALL") {
      if (property == "STATUS")
        return link.RequestCallStatus(id), true;
      if (property == "PARTNER_HANDLE")
        return link.RequestPartnerHandle(id, purpose), true;
      if (property == "PARTNER_DISPNAME")
        return link.RequestPartnerDisplayName(id, purpose), true;
      if (property == "TYPE")
        return link.RequestCallType(id, purpose), true;
      if (property == "CONF_PARTICIPANTS_COUNT")
        return link.RequestParticipantCount(id, purpose), true;
      if (property == "CONF_ID")
        return link.RequestConferenceId(id, purpose), true;
      if (property == "VIDEO_STATUS")
        return link.RequestVideoStatus(id, purpose), true;
      // The one call question with a fifth word: "GET CALL 12 CONF_PARTICIPANT 1" asks for
      // participant 1 of call 12. Without that word the command counts as unknown.
      if (property == "CONF_PARTICIPANT" && w.size() == 5) {
        return link.RequestParticipant(id, std::stoi(w[4]), purpose), true;
      }
      return false;
    }
    if (w[0] == "ALTER" && w[1] == "CALL") {
      if (property == "START_VIDEO_SEND")
        return link.StartVideo(id), true;
      if (property == "STOP_VIDEO_SEND")
        return link.StopVideo(id), true;
      return false;
    }
    // A property not listed here falls through to the final return, and SendCommand then reports
    // that no operation sends the command.
    if (w[0] == "GET" && w[1] == "CHATMESSAGE") {
      if (property == "CHATNAME")
        return link.RequestMessageChatName(id), true;
      if (property == "FROM_HANDLE")
        return link.RequestMessageSender(id), true;
      if (property == "TIMESTAMP")
        return link.RequestMessageTimestamp(id), true;
      if (property == "BODY")
        return link.RequestMessageBody(id), true;
      if (property == "TYPE")
        return link.RequestMessageType(id), true;
      if (property == "USERS")
        return link.RequestMessageUsers(id), true;
    }
    return false;
  }

  // Starts from a default event and sets only the fields named, so a field the line leaves out is
  // still compared, with its default. "TEXT\t5\tcallId=12" expects code 5, call id 12 and the rest
  // unset; "TEXT" alone expects that no event comes out.
  void ExpectEvent(const std::string& body) {
    const std::vector<std::string> parts = Split(body, '\t');
    SkypeEvent expected;
    if (parts.size() > 1)
      expected.code = std::stoi(parts[1]);
    // Fields start in the third column. The second is always read as the code, so a line with
    // fields must give a code too, even 0.
    for (std::size_t i = 2; i < parts.size(); ++i) {
      // Splits at the first equals sign, so the value may contain others.
      const auto eq = parts[i].find('=');
      ASSERT_NE(eq, std::string::npos);
      const std::string key = parts[i].substr(0, eq);
      const std::string value = parts[i].substr(eq + 1);
      if (key == "subject")
        expected.subject = value;
      else if (key == "callId")
        expected.callId = value;
      else if (key == "value")
        expected.value = value;
      else if (key == "index")
        expected.index = value;
      else
        FAIL() << "unknown field " << key;
    }
    // Reached only when all fields were readable. After a malformed field the text is never given
    // to the link, and later lines run without its effect.
    EXPECT_EQ(Receive(parts[0]), expected);
  }

  // A check is "NAME EXPECTED" with NAME one of userStatus, currentUserHandle, attached,
  // friendList, searchResults, conferenceActive, pendingCall, friendSearchPending,
  // userSearchPending, searchDetailAwaited (the hit, or - for none), own.fullName, own.moodText,
  // viewed.fullName, contactRequests (the askers), chatCreatesAwaited, or "KIND KEY FIELD EXPECTED"
  // with KIND call (status, partner), friend (fullName, onlineStatus) or search (fullName, country,
  // city, language).
  void Check(const std::string& body) {
    const std::vector<std::string> words = Split(body, ' ');
    const std::string& name = words[0];
    // Keeps the blanks inside an expected value: "own.moodText out to lunch" expects "out to
    // lunch".
    const auto restFrom = [&](std::size_t word) {
      std::size_t pos = 0;
      for (std::size_t i = 0; i < word; ++i)
        pos = body.find(' ', pos) + 1;
      return body.substr(pos);
    };
    std::string actual;
    // A name with nothing after it checks for an empty value.
    std::string expected = words.size() > 1 ? restFrom(1) : "";
    if (name == "call" || name == "friend" || name == "search") {
      // An empty expected value still needs the blank before it: "call 12 partner " splits into
      // four words, the last one empty, while without the blank there are three and the check
      // fails.
      ASSERT_GE(words.size(), 4u);
      const std::string& key = words[1];
      const std::string& field = words[2];
      expected = restFrom(3);
      if (name == "call") {
        // With at, an unknown key is an error. A mistyped id therefore cannot pass as a record
        // with empty fields.
        const CallRecord& c = link.calls.at(key);
        // The status is compared as the number the record holds, not as Skype's word for it.
        if (field == "status")
          actual = std::to_string(c.status);
        else if (field == "partner")
          actual = c.partner;
        else
          FAIL() << "unknown check " << body;
      } else if (name == "friend") {
        const ContactInfo& contact = link.friends.at(key);
        if (field == "fullName")
          actual = contact.fullName;
        else if (field == "onlineStatus")
          actual = contact.onlineStatus;
        else
          FAIL() << "unknown check " << body;
      } else {
        const UserInfo& u = link.searchDetails.at(key);
        if (field == "fullName")
          actual = u.fullName;
        else if (field == "country")
          actual = u.country;
        else if (field == "city")
          actual = u.city;
        else if (field == "language")
          actual = u.language;
        else
          FAIL() << "unknown check " << body;
      }
    } else if (name == "userStatus")
      actual = link.userStatus;
    else if (name == "currentUserHandle")
      actual = link.currentUserHandle;
    else if (name == "attached")
      actual = link.skypeWindow == kSkypeWindow ? "yes" : "no";
    else if (name == "friendList")
      actual = Joined(link.friendList);
    else if (name == "searchResults")
      actual = Joined(link.searchResults);
    else if (name == "conferenceActive")
      actual = std::to_string(link.conferenceActive);
    else if (name == "pendingCall")
      actual = std::to_string(link.pendingCall.active);
    else if (name == "friendSearchPending")
      actual = std::to_string(link.friendSearchPending);
    else if (name == "userSearchPending")
      actual = std::to_string(link.userSearchPending);
    else if (name == "searchDetailAwaited")
      actual = link.searchDetailRequest.active != 0 ? link.searchDetailRequest.text1 : "-";
    else if (name == "own.fullName")
      actual = link.ownProfile.fullName;
    else if (name == "own.moodText")
      actual = link.ownProfile.moodText;
    else if (name == "viewed.fullName")
      actual = link.viewedProfile.fullName;
    else if (name == "contactRequests") {
      std::vector<std::string> askers;
      // Takes the keys only, in the container's own order, which is the order the transcript has
      // to use.
      for (const auto& request : link.contactRequests)
        askers.push_back(request.first);
      actual = Joined(askers);
    } else if (name == "chatCreatesAwaited")
      actual = Joined({link.chatCreatesAwaited.begin(), link.chatCreatesAwaited.end()});
    else
      FAIL() << "unknown check " << name;
    // Everything is compared as text. Flags are written as digits, so an active conference is
    // "conferenceActive 1"; only attached uses yes and no.
    EXPECT_EQ(actual, expected) << name;
  }
};

// Runs while the tests are being registered, before any of them starts. A .txt file put into the
// directory becomes a test without a change here; subdirectories are not searched.
std::vector<std::string> TranscriptFiles() {
  std::vector<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(test_paths::TestDataDir() / "skype")) {
    if (entry.path().extension() == ".txt")
      files.push_back(entry.path().filename().string());
  }
  // The directory iterator promises no order; sorting keeps the order of the tests the same
  // everywhere.
  std::sort(files.begin(), files.end());
  return files;
}

// Adds the file name as test parameter. Every transcript becomes a test of its own with a fresh
// fixture, so no state passes from one session to the next.
class SkypeTranscript : public TranscriptReplay,
                        public ::testing::WithParamInterface<std::string> {};

TEST_P(SkypeTranscript, ProducesTheEventsItExpects) {
  Replay(test_paths::TestDataDir() / "skype" / GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sessions, SkypeTranscript, ::testing::ValuesIn(TranscriptFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and they must be unique: "group-call.txt" becomes
                           // "group_call", so a second file "group_call.txt" would clash with it.
                           std::string name = info.param.substr(0, info.param.find('.'));
                           for (char& c : name) {
                             // isalnum is undefined for negative values, which a plain char can
                             // have for bytes above 127; hence the cast.
                             if (!isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           }
                           return name;
                         });

// A transcript that goes missing would just mean one test fewer and no failure. The lower bound
// catches that and still lets new files be added.
TEST(SkypeTranscripts, AllSessionsAreThere) {
  EXPECT_GE(TranscriptFiles().size(), 7u);
}

}  // namespace
}  // namespace parlino::testing
