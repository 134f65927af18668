/*
 * Turns the simulator's argument list into a SimOptions value and lays the parts that concern the
 * scenario over a loaded one. ParseOptions walks the list once and stops at the first bad option
 * with a message in error. ApplyOptions needs the scenario to be loaded already, because it
 * renames its own user and overrides its attach status and noise. The paths, habits and remaining
 * flags stay in SimOptions for the caller.
 */
#include "skype-sim/core/options.h"

#include "skype-sim/core/text_util.h"

namespace parlino::skypesim {

// Kept by hand beside ParseOptions: an option added there needs its line here too. The stated
// default --nested is SimOptions::posted starting as false.
const std::string_view kUsage =
    "usage: skype-sim [options]\n"
    "  --scenario FILE       world and script (tools/skype-sim/README.md)\n"
    "  --log FILE            append every received command: <ms>\\t<command>\n"
    "  --trace FILE          append both directions: <ms>\\t-> <command>, <ms>\\t<- <text>\n"
    "  --attach-status N     answer a discover with N: 0 success (default), 1 pending,\n"
    "                        2 refused, 3 not available\n"
    "  --user NAME           the own Skype name (default: the scenario's, else \"me\")\n"
    "  --nested              send each reply from inside the client's call (default)\n"
    "  --posted              send each reply after the client's call returned\n"
    "  --noise               slip unrelated notices in between requests and replies\n"
    "  --answers-in-own-send answer each command inside its own send (default: inside\n"
    "                        the next command's send, or after the send returned)\n"
    "  --message-object W    MESSAGE or CHATMESSAGE (default) in chat message texts\n"
    "  --empty-value-blank   end an empty property value with its blank (default: not)\n"
    "  --connstatus-logout   tell a logout as CONNSTATUS LOGGEDOUT (default: USERSTATUS)\n"
    "  --ask-permission MS   answer the first discover 1 (pending), then attach MS later\n"
    "  --main-window         show a window of Skype's main window class\n"
    "                        (\"tSkMainForm.UnicodeClass\"); closing it only hides it\n"
    "  --help                this text\n";

std::optional<SimOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  SimOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // The rfind from position 0 is a prefix test, so an argument without leading dashes is left
    // whole. The split is at the first equals sign: --log=a=b gives the name --log and the value
    // a=b.
    if (std::size_t equals = name.find('=');
        name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    // An attached value wins, even an empty one. Otherwise the next argument is consumed by
    // advancing the loop's own i, so that it is not read again as an option. It is taken whatever
    // it looks like: --log --noise names a log file "--noise".
    auto takeValue = [&]() -> std::optional<std::string> {
      if (value) {
        return value;
      }
      if (i + 1 < args.size()) {
        return args[++i];
      }
      error = name + " needs a value";
      return std::nullopt;
    };
    // A flag written as --noise=on is refused instead of having its value silently dropped.
    auto noValue = [&] {
      if (value) {
        error = name + " takes no value";
      }
      return !value;
    };
    if (name == "--scenario" || name == "--log" || name == "--trace" || name == "--user") {
      std::optional<std::string> text = takeValue();
      if (!text) {
        return std::nullopt;
      }
      // Catches --log= as well as a separate empty argument. ApplyOptions reads an empty user as
      // "not given", so an empty value must not get through.
      if (text->empty()) {
        error = name + " needs a value";
        return std::nullopt;
      }
      if (name == "--user" && !IsValidHandle(*text)) {
        error = "--user: '" + *text + "' is not a Skype name";
        return std::nullopt;
      }
      std::string& target = name == "--scenario" ? options.scenarioPath
                            : name == "--log"    ? options.logPath
                            : name == "--trace"  ? options.tracePath
                                                 : options.user;
      target = *text;
    } else if (name == "--attach-status") {
      std::optional<std::string> text = takeValue();
      if (!text) {
        return std::nullopt;
      }
      std::optional<std::int64_t> status = ParseInteger(*text);
      // Any 16-bit number passes, not just the four that the message lists; the range also keeps
      // the cast to int exact.
      if (!status || *status < 0 || *status > 0xFFFF) {
        error = "--attach-status needs a number (0, 1, 2, 3)";
        return std::nullopt;
      }
      options.attachStatus = static_cast<int>(*status);
    } else if (name == "--ask-permission") {
      std::optional<std::string> text = takeValue();
      if (!text) {
        return std::nullopt;
      }
      std::optional<std::int64_t> ms = ParseInteger(*text);
      if (!ms || *ms < 1 || *ms > 600000) {
        error = "--ask-permission needs milliseconds (1 to 600000)";
        return std::nullopt;
      }
      options.habits.permissionAfterMs = *ms;
    } else if (name == "--message-object") {
      std::optional<std::string> text = takeValue();
      if (!text) {
        return std::nullopt;
      }
      if (*text != "MESSAGE" && *text != "CHATMESSAGE") {
        error = "--message-object needs MESSAGE or CHATMESSAGE";
        return std::nullopt;
      }
      options.habits.messageObject = *text;
    } else if (name == "--answers-in-own-send" || name == "--empty-value-blank" ||
               name == "--connstatus-logout") {
      if (!noValue()) {
        return std::nullopt;
      }
      if (name == "--answers-in-own-send") {
        options.habits.lateAnswers = false;
      } else if (name == "--empty-value-blank") {
        options.habits.emptyValueBlank = true;
      } else {
        options.habits.connStatusLogout = true;
      }
    } else if (name == "--nested" || name == "--posted" || name == "--noise" ||
               name == "--main-window" || name == "--help" || name == "-h" || name == "/?") {
      if (!noValue()) {
        return std::nullopt;
      }
      if (name == "--nested" || name == "--posted") {
        // Both options write one flag, so the later one wins: --posted --nested leaves posted
        // false.
        options.posted = name == "--posted";
      } else if (name == "--noise") {
        options.noise = true;
      } else if (name == "--main-window") {
        options.mainWindow = true;
      } else {
        // Parsing goes on after a help option, so a bad option behind it still makes the whole
        // call fail.
        options.help = true;
      }
    } else {
      error = "unknown option '" + name + "'";
      return std::nullopt;
    }
  }
  return options;
}

// The rename comes first because it alone can fail; on false the attach status and noise are still
// as loaded. attachStatus is an optional, so an explicit 0 overrides too, whereas noise can be
// switched on from here but not off.
bool ApplyOptions(const SimOptions& options, Scenario& scenario, std::string& error) {
  if (!options.user.empty() && !scenario.world.RenameOwn(options.user)) {
    error = "--user: '" + options.user + "' is already another user of the scenario";
    return false;
  }
  if (options.attachStatus) {
    scenario.attachStatus = *options.attachStatus;
  }
  if (options.noise) {
    scenario.noise = true;
  }
  return true;
}

}  // namespace parlino::skypesim
