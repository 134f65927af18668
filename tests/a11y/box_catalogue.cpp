/*
 * Builds a manual chapter about the program's message boxes out of the program's own source text,
 * so that the manual can be checked against the code. A fixed table says where each box's caption
 * and wording are defined, when the box appears and which call shows it. The sources are read into
 * a map first; the chapter builder then looks up each named literal in that map, assembles the
 * entries and collects what it could not find. A separate scan lists the first arguments of box
 * calls in a source, in the same spelling as the table's expressions.
 */
#include "box_catalogue.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace parlino::a11y {

namespace {

// These paths are looked up as keys in the map made by ReadProgramSources, so they must be
// relative to the root, start with "src/" and use forward slashes. When a source file is moved or
// renamed, its path has to change here too, or its texts are reported as not found.
constexpr std::string_view kLink = "src/skype/skype_link.cpp";
constexpr std::string_view kMainTexts = "src/mainwindow/main_window_constants.h";
constexpr std::string_view kStartup = "src/mainwindow/main_dlg_startup.cpp";
constexpr std::string_view kCallControls = "src/mainwindow/main_dlg_call_controls.cpp";
constexpr std::string_view kModal = "src/mainwindow/main_dlg_modal.cpp";
constexpr std::string_view kCallTexts = "src/calls/call_error_texts.h";
constexpr std::string_view kConferenceTexts = "src/conference/conference_texts.h";
constexpr std::string_view kConference = "src/conference/conference_dlg.cpp";
constexpr std::string_view kConferenceStatus = "src/conference/conference_status_dlg.cpp";
constexpr std::string_view kRinging = "src/calls/ringing_dlg.cpp";
constexpr std::string_view kHistory = "src/calls/history_dlg.cpp";
constexpr std::string_view kContactList = "src/contacts/contact_list_dlg.cpp";
constexpr std::string_view kAddContact = "src/contacts/add_contact_dlg.cpp";
constexpr std::string_view kSearch = "src/contacts/search_progress_dlg.cpp";
constexpr std::string_view kProfile = "src/contacts/profile_dlg.cpp";
constexpr std::string_view kProfileForm = "src/contacts/profile_form.h";
constexpr std::string_view kChatTexts = "src/chat/chat_texts.h";
constexpr std::string_view kChatInput = "src/chat/chat_dlg_input.cpp";
constexpr std::string_view kDebug = "src/diagnostics/debug_dlg.cpp";
constexpr std::string_view kMainPresence = "src/mainwindow/main_dlg_presence.cpp";
constexpr std::string_view kMainGlobalKeyTexts = "src/mainwindow/global_hot_keys.h";
constexpr std::string_view kMainGlobalKeys = "src/mainwindow/main_dlg_global_keys.cpp";
constexpr std::string_view kContactListTexts = "src/contacts/contact_list_dlg.h";
constexpr std::string_view kSpeechSettingsTexts = "src/speech/speech_settings_dlg.h";
constexpr std::string_view kSpeechSettings = "src/speech/speech_settings_dlg.cpp";
constexpr std::string_view kSpeechLibraryTexts = "src/speech/speech_library_texts.h";

// A part whose wording is looked up in a source file under the given name. The empty placeholder
// is what makes BoxChapterBody read the source.
TextPart From(std::string_view file, std::string_view name) {
  return {{}, {file, name}, {}, {}};
}
// A part that is known only when the program runs, such as a name or a number. The placeholder
// goes into the chapter as it stands and no source is read for it.
TextPart Fill(std::string_view placeholder) {
  return {placeholder, {}, {}, {}};
}

// Decodes one string literal and adds it to out. at must be on the opening quote and ends just
// behind the closing one, so the caller can go on from there to a neighbouring literal. If the
// source ends inside the literal, at ends beyond the size, which callers must test with "<" before
// they index.
void AppendLiteral(std::string_view source, std::size_t& at, std::string& out) {
  ++at;  // the opening quote
  while (at < source.size() && source[at] != '"') {
    char c = source[at++];
    if (c == '\\' && at < source.size()) {
      const char escaped = source[at++];
      c = escaped == 'r' ? '\r' : escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
    }
    out += c;
  }
  ++at;  // the closing quote
}

// The cast matters because the sources contain UTF-8 text: where char is signed, its bytes are
// negative, and passing such a value to isalnum is undefined.
bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Turns each run of white space into one blank and drops it at both ends, so an argument wrapped
// over two lines reads like one written on a single line: "kText +\n      taken" becomes "kText +
// taken". Blanks inside quoted text are collapsed as well.
std::string Collapsed(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      if (!out.empty() && out.back() != ' ')
        out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

// "std::string_view text", "const char* text": a parameter, not a box being shown.
bool IsDeclaration(std::string_view argument) {
  // A parameter needs a type and a name, hence a blank between them. A lone word such as "text"
  // therefore counts as an expression, which is why BoxForwarders has to list it.
  if (argument.find(' ') == std::string_view::npos)
    return false;
  for (char c : argument) {
    // One character that cannot occur in a simple parameter settles it. "const char* text" passes
    // the whole loop and is a declaration, while "kHotKeysTakenText + taken" stops at the plus
    // sign and is an expression.
    if (!IsNameCharacter(c) && c != ':' && c != '*' && c != '&' && c != ' ')
      return false;
  }
  return true;
}

// Puts indent after each line break so that later lines of a message stay inside their entry; the
// first line is placed by the caller. Carriage returns are dropped, so with four blanks "a\r\nb"
// becomes "a\n    b".
std::string Indented(std::string_view text, std::string_view indent) {
  std::string out;
  for (char c : text) {
    if (c == '\r')
      continue;
    out += c;
    if (c == '\n')
      out += indent;
  }
  return out;
}

}  // namespace

// The table is built at the first call and the same object is returned from then on. Its order is
// the order of the chapter: entries with a code fill the first list and entries with an empty code
// the second, each in the sequence given here.
const std::vector<BoxEntry>& BoxCatalogue() {
  // Each entry gives the code, where the caption is defined, the parts of the wording in the order
  // they are joined, the situation in which the box appears, the places that show it with the
  // first argument written there, and constants elsewhere that must hold the same wording. The
  // argument has to be spelled as BoxCallArguments returns it, with single blanks, so changing the
  // expression in a call means changing it here.
  static const std::vector<BoxEntry> boxes = {
      {"A002",
       {kLink, "kRefusedCaption"},
       {From(kLink, "kRefusedText")},
       "Skype が Parlino の接続を拒否した時。Skype の設定で Parlino を許可してください",
       {{kLink, "kRefusedText"}},
       {}},
      {"I001",
       {kLink, "kNotInstalledCaption"},
       {From(kLink, "kNotInstalledText")},
       "Skype がインストールされていない時（接続する時の確認）",
       {{kLink, "kNotInstalledText"}},
       {}},
      {"GE001",
       {kMainTexts, "kErrorCaption"},
       {From(kMainTexts, "kSkypeMissingText")},
       "起動した時に Skype がインストールされていない時。Parlino は開いたままですが、Skype の"
       "機能は使えません",
       {{kStartup, "kSkypeMissingText"}},
       {}},
      {"GE002",
       {kMainTexts, "kErrorCaption"},
       {From(kMainTexts, "kCompanionMissingText")},
       "Lumivox が起動していない時、または使っている途中で終了した時。OK の後 Parlino は終了し"
       "ます",
       {{kStartup, "kCompanionMissingText"}},
       {}},
      {"GE003",
       {kMainTexts, "kErrorCaption"},
       {From(kSpeechLibraryTexts, "kLibraryMissingText")},
       "起動した時に Lumivox は起動しているのに、その読み上げライブラリ LumivoxExt.dll が見つから"
       "ない時（Windows の音声で読み上げる設定の時は出ません）。OK の後 Parlino は動き続けますが、"
       "何も読み上げられません",
       {{kStartup, "speech_texts::kLibraryMissingText"}},
       {}},
      {"CA001",
       {kCallTexts, "kCaption"},
       {From(kCallTexts, "kNoPartner")},
       "通話の相手を選ばずに電話をかけようとした時（メイン画面、通話画面、履歴）",
       {{kCallControls, "call_errors::kNoPartner"},
        {"src/calls/call_dlg.cpp", "call_errors::kNoPartner"},
        {kHistory, "kChooseAPartner"}},
       {{kHistory, "kChooseAPartner"}}},
      {"CA002",
       {kCallTexts, "kCaption"},
       {From(kConferenceTexts, "kTooFewParticipants")},
       "会議の参加者を 2 人未満で確定しようとした時",
       {{kConference, "conference_errors::kTooFewParticipants"}},
       {}},
      {"CA003",
       {kCallTexts, "kCaption"},
       {From(kCallTexts, "kCallDuringCall")},
       "通話中・着信中に、ほかの相手へ電話をかけようとした時（履歴からかけ直す時も）",
       {{kCallControls, "call_errors::kCallDuringCall"},
        {"src/mainwindow/main_dlg_history.cpp", "call_errors::kCallDuringCall"}},
       {}},
      {"CA004",
       {kCallTexts, "kCaption"},
       {From(kCallTexts, "kNoCallToSwitchTo")},
       "通話状態一覧で通話を選ばずに選択(S)を押した時",
       {{"src/calls/connecting_dlg.cpp", "call_errors::kNoCallToSwitchTo"}},
       {}},
      {"CA006",
       {kCallTexts, "kCaption"},
       {From(kCallTexts, "kResumeDuringCall")},
       "ほかの通話中・着信中に保留を解除しようとした時",
       {{kCallControls, "call_errors::kResumeDuringCall"},
        {kConferenceStatus, "call_errors::kResumeDuringCall"}},
       {}},
      {"CA007",
       {kRinging, "kErrorCaption"},
       {From(kRinging, "kNoCallToAnswer")},
       "着信一覧で着信を選ばずに応答(S)を押した時",
       {{kRinging, "kNoCallToAnswer"}},
       {}},
      {"CA009",
       {kRinging, "kErrorCaption"},
       {From(kRinging, "kNoCallToRefuse")},
       "着信一覧で着信を選ばずに応答拒否(R)を押した時",
       {{kRinging, "kNoCallToRefuse"}},
       {}},
      {"CO002",
       {kCallTexts, "kCaption"},
       {From(kCallTexts, "kConferenceDuringCall")},
       "通話中・着信中に会議を始めようとした時（会議ステータス画面の会議開始(G)も）",
       {{kCallControls, "call_errors::kConferenceDuringCall"},
        {kConferenceStatus, "call_errors::kConferenceDuringCall"}},
       {}},
      {"CO003",
       {kCallTexts, "kCaption"},
       {From(kCallTexts, "kNoConference")},
       "会議中ではない時に会議ステータス画面を開こうとした時",
       {{kCallControls, "call_errors::kNoConference"}},
       {}},
      {"CO004",
       {kCallTexts, "kCaption"},
       {From(kConferenceTexts, "kNoParticipants")},
       "参加者を決めずに会議を始めようとした時",
       {{kConferenceStatus, "conference_errors::kNoParticipants"}},
       {}},
      {"CO005",
       {kCallTexts, "kCaption"},
       {From(kConferenceTexts, "kParticipantInCall")},
       "通話中の相手を会議の参加者に選んだ時",
       {{kConference, "conference_errors::kParticipantInCall"}},
       {}},
      {"CO999",
       {kCallTexts, "kCaption"},
       {From(kConferenceTexts, "kUnexpected")},
       "会議で予期しないエラーが起きた時",
       {{kConferenceStatus, "conference_errors::kUnexpected"}},
       {}},
      {"DE001",
       {kContactList, "kErrorCaption"},
       {From(kContactList, "kNoDeleteUser")},
       "コンタクトリスト一覧でコンタクトを選ばずに削除しようとした時",
       {{kContactList, "kNoDeleteUser"}},
       {}},
      {"PR001",
       {kContactList, "kErrorCaption"},
       {From(kContactList, "kNoProfileUser")},
       "コンタクトリスト一覧でコンタクトを選ばずにプロフィール確認をしようとした時",
       {{kContactList, "kNoProfileUser"}},
       {}},
      {"PR002",
       {kProfileForm, "kSetRefusedCaption"},
       {From(kProfileForm, "kSetRefusedIntro"), Fill("（項目名）"),
        From(kProfileForm, "kSetRefusedCode")},
       "プロフィール設定で、Skype が項目の設定を受け付けなかった時。画面は開いたままで、"
       "入力した内容も残ります（画面を閉じた後なら、メイン画面に表示されます）",
       {{kProfile, "profile_form::SetRefusedText(refused)"},
        {kMainPresence, "profile_form::SetRefusedText({&property, 1})"}},
       {}},
      {"HI001",
       {kHistory, "kErrorCaption"},
       {From(kHistory, "kNoLine")},
       "履歴を選ばずに「選択中の履歴を削除する(D)」を選んだ時",
       {{kHistory, "kNoLine"}},
       {}},
      {"HI002",
       {kHistory, "kErrorCaption"},
       {From(kHistory, "kUnwritable")},
       "履歴を削除した時に履歴ファイル（HistoryOut.log、HistoryIn.log）を書き換えられなかった"
       "時。ファイルは元のままです",
       {{kHistory, "kUnwritable"}},
       {}},
      {"SE001",
       {kSearch, "kErrorCaption"},
       {From(kSearch, "kTimeoutText")},
       "ユーザー検索が 45 秒たっても終わらない時",
       {{kSearch, "kTimeoutText"}},
       {}},
      {"SE002",
       {kAddContact, "kSearchErrorCaption"},
       {From(kAddContact, "kEmptySearchText")},
       "検索する言葉を入れずに検索(B)を押した時",
       {{kAddContact, "kEmptySearchText"}},
       {}},
      {"AC001",
       {kAddContact, "kAddErrorCaption"},
       {From(kAddContact, "kAddingSelf")},
       "自分自身をコンタクトに追加しようとした時",
       {{kAddContact, "kAddingSelf"}},
       {}},
      {"AC002",
       {kAddContact, "kAddErrorCaption"},
       {Fill("（Skype名） "), From(kAddContact, "kAlreadyListed")},
       "すでにコンタクトの人を追加しようとした時",
       {{kAddContact, "name + \" \" + kAlreadyListed"}},
       {}},
      {"AC003",
       {kAddContact, "kAddErrorCaption"},
       {From(kAddContact, "kNoUserChosen")},
       "検索結果からユーザーを選ばずにコンタクトの追加(S)を押した時",
       {{kAddContact, "kNoUserChosen"}},
       {}},

      {"",
       {kMainTexts, "kExitCaption"},
       {From(kMainTexts, "kExitQuestion")},
       "メイン画面を閉じる時（終了(X)、Alt+F4）。「はい」で設定を保存して終了します",
       {{"src/mainwindow/main_dlg_shutdown.cpp", "kExitQuestion"}},
       {}},
      {"",
       {kMainGlobalKeyTexts, "kHotKeysTakenCaption"},
       {From(kMainGlobalKeyTexts, "kHotKeysTakenText"), Fill("（キーの一覧）")},
       "読み上げ設定で「キーボードショートカットをどのプログラムからでも使う」を入れた時、その"
       "キーをほかのプログラムが使っている時（起動時と設定の OK の時）。ほかのキーはそのまま使"
       "えます",
       {{kMainGlobalKeys, "kHotKeysTakenText + taken"}},
       {}},
      {"",
       {kMainTexts, "kLoggedOutCaption"},
       {From(kMainTexts, "kLoggedOutText")},
       "Skype が終了した時、またはサインアウトした時。Parlino は Skype を探し続けます",
       {{"src/mainwindow/main_dlg_skype.cpp", "kLoggedOutText"}},
       {}},
      {"",
       {kMainTexts, "kErrorCaption"},
       {From(kMainTexts, "kManualFailedText")},
       "オンラインマニュアル(M)（F1）で Manual.txt を開けなかった時",
       {{"src/mainwindow/main_dlg_help.cpp", "kManualFailedText"}},
       {}},
      {"",
       {kMainTexts, "kErrorCaption"},
       {From(kMainTexts, "kWebPageFailedText")},
       "ホームページかフィードバックのアドレスが https のアドレスでない時（Parlino.ini に書いた"
       "アドレス、9 章）",
       {{"src/mainwindow/main_dlg_help.cpp", "kWebPageFailedText"}},
       {}},
      {"",
       {kMainTexts, "kErrorCaption"},
       {From(kMainTexts, "kSkypeStartFailedText")},
       "Skype起動(R) で Skype を起動できなかった時",
       {{"src/mainwindow/main_dlg_menu.cpp", "kSkypeStartFailedText"}},
       {}},
      {"",
       {kMainTexts, "kErrorCaption"},
       {From(kMainTexts, "kStartupShortcutFailedText")},
       "スタートアップに登録(R) でショートカットを作れなかった時",
       {{"src/mainwindow/main_dlg_menu.cpp",
         "create ? kStartupShortcutFailedText : kStartupShortcutRemoveFailedText"}},
       {}},
      {"",
       {kMainTexts, "kErrorCaption"},
       {From(kMainTexts, "kStartupShortcutRemoveFailedText")},
       "スタートアップに登録(R) のチェックを外した時にショートカットを削除できなかった時",
       {{"src/mainwindow/main_dlg_menu.cpp",
         "create ? kStartupShortcutFailedText : kStartupShortcutRemoveFailedText"}},
       {}},
      {"",
       {kCallControls, "kEndConferenceCaption"},
       {From(kCallControls, "kEndConferenceQuestion")},
       "会議を終える時（メイン画面、会議ステータス画面）。「はい」で会議を終了します",
       {{kCallControls, "kEndConferenceQuestion"},
        {kConferenceStatus, "conference_texts::kEndQuestion"}},
       {{kConferenceTexts, "kEndQuestion"}}},
      {"",
       {kCallControls, "kApplicationName"},
       {Fill("（通話中の相手の Skype 名）")},
       "保留中の通話を再開しようとした時に、ほかの相手との通話が続いている時。続けて CA006 が"
       "表示されます",
       {{kCallControls, "otherName"}},
       {}},
      {"",
       {kCallTexts, "kHoldCaption"},
       {From(kCallTexts, "kHoldQuestion")},
       "通話中に着信に応答する時（着信一覧、どのプログラムからでも使える応答のキー）。「はい」で"
       "今の通話を保留にして応答します",
       {{kRinging, "kHoldQuestion"}, {kMainGlobalKeys, "kHoldQuestion"}},
       {}},
      {"",
       {kHistory, "kDeleteAllCaption"},
       {From(kHistory, "kDeleteAllQuestion")},
       "「履歴をすべて削除する(C)」を選んだ時",
       {{kHistory, "kDeleteAllQuestion"}},
       {}},
      {"",
       {kHistory, "kDeleteOneCaption"},
       {From(kHistory, "kDeleteOneQuestion")},
       "「選択中の履歴を削除する(D)」を選んだ時",
       {{kHistory, "kDeleteOneQuestion"}},
       {}},
      {"",
       {kContactList, "kDeleteCaption"},
       {Fill("（一覧に出ている名前）（（Skype名））"), From(kContactList, "kDeleteQuestion")},
       "コンタクトを削除する時。一覧に出ている名前の後に Skype "
       "名が出ます（二つが同じ時は一つだけ）",
       {{kContactList, "DeleteQuestion(name)"}},
       {}},
      {"",
       {kAddContact, "kAddCaption"},
       {Fill("（Skype名） "), From(kAddContact, "kAddQuestion")},
       "検索結果のユーザーをコンタクトに追加する時",
       {{kAddContact, "name + \" \" + kAddQuestion"}},
       {}},
      {"",
       {kSearch, "kFoundCaption"},
       {Fill("（人数）"), From(kSearch, "kFoundText")},
       "ユーザー検索が終わった時（0 人の時も）",
       {{kSearch, "std::to_string(resultCount) + kFoundText"}},
       {}},
      {"",
       {kProfile, "kInputErrorCaption"},
       {From(kProfileForm, "kYearError")},
       "プロフィール設定で、生年月日の年が 1800 から 2100 までの数でない時",
       {{kProfile, "date.error"}},
       {}},
      {"",
       {kProfile, "kInputErrorCaption"},
       {From(kProfileForm, "kMonthError")},
       "プロフィール設定で、生年月日の月が 1 から 12 までの数でない時",
       {{kProfile, "date.error"}},
       {}},
      {"",
       {kProfile, "kInputErrorCaption"},
       {From(kProfileForm, "kDayError")},
       "プロフィール設定で、生年月日の日がその月にない日の時",
       {{kProfile, "date.error"}},
       {}},
      {"",
       {kChatTexts, "kAppTitle"},
       {From(kChatTexts, "kNoLog")},
       "メッセージのないチャットのログを保存しようとした時",
       {{kChatInput, "chat_text::kNoLog"}},
       {}},
      {"",
       {kChatTexts, "kAppTitle"},
       {From(kChatTexts, "kSaveFailed")},
       "チャットログのファイルを書けなかった時",
       {{kChatInput, "chat_text::kSaveFailed"}},
       {}},
      {"",
       {kChatTexts, "kAppTitle"},
       {{{}, {kChatTexts, "CharactersReplaced"}, "%d", "（数）"}},
       "チャットログに Shift-JIS で書けない文字があった時（その文字は「?」で保存されます）",
       {{kChatInput, "chat_text::CharactersReplaced(file.lostCharacters)"}},
       {}},
      {"",
       {kDebug, "kSaveCaption"},
       {From(kDebug, "kSavedText")},
       "デバッグウィンドウの保存で三つのファイルを保存した時",
       {{kDebug, "kSavedText"}},
       {}},
      {"",
       {kDebug, "kSaveCaption"},
       {From(kDebug, "kNotSavedText"), Fill("\n（保存できなかったファイル）")},
       "デバッグウィンドウの保存で書けなかったファイルがあった時",
       {{kDebug, "kNotSavedText + failed"}},
       {}},
      {"",
       {kSpeechSettingsTexts, "kSaveFailedCaption"},
       {From(kSpeechSettingsTexts, "kSaveFailedText")},
       "読み上げ設定の OK で Parlino.ini に書き込めなかった時。選んだ設定は終了するまで使われます",
       {{kSpeechSettings, "kSaveFailedText"}},
       {}},
      {"",
       {kContactListTexts, "kMarkSaveFailedCaption"},
       {From(kContactListTexts, "kMarkSaveFailedText")},
       "コンタクトリスト一覧で読み上げの印を付けたり外したりした時に MarkedContacts.txt に"
       "書き込めなかった時。印は終了するまで使われます",
       {{kContactList, "kMarkSaveFailedText"}},
       {}},
  };
  return boxes;
}

// Arguments that merely pass on a box's text received from elsewhere. They have no wording of
// their own for the chapter, so they are kept apart from the catalogue. Their spelling follows the
// same rule as the expressions there.
const std::vector<ShownAt>& BoxForwarders() {
  static const std::vector<ShownAt> forwarders = {
      {kCallControls, "text"},           // ShowCallError: its callers are the places
      {kModal, "text"},                  // ShowBox: the window's every box goes through it
      {kModal, "box.text"},              // the boxes PostBox keeps until they are shown
      {kStartup, "text"},                // the link's boxes (messageBox_)
      {kLink, "std::move(messageBox)"},  // the link keeping the window's box
  };
  return forwarders;
}

// Finds the text given to name in a source, without parsing the language: the first whole-word
// occurrence followed by "=" or "(" is taken as the definition. A use of that form placed before
// the definition would be taken instead. Returns nothing when no such occurrence exists or no
// quote follows it; an empty literal is a valid result.
std::optional<std::string> LiteralIn(std::string_view source, std::string_view name) {
  for (std::size_t at = source.find(name); at != std::string_view::npos;
       at = source.find(name, at + 1)) {
    // The name must not be the tail of a longer one. The next test does the same for its end, so
    // that looking for "kSaveFailed" does not stop at "kSaveFailedText".
    if (at > 0 && IsNameCharacter(source[at - 1]))
      continue;
    std::size_t after = at + name.size();
    if (after < source.size() && IsNameCharacter(source[after]))
      continue;
    while (after < source.size() && source[after] == ' ')
      ++after;
    // "=" introduces a constant and "(" a function such as CharactersReplaced, whose first literal
    // is then its text. A plain use, followed for example by a comma or a closing parenthesis, is
    // passed over and the search goes on.
    if (after >= source.size() || (source[after] != '=' && source[after] != '('))
      continue;
    // The value may begin on the next line, so everything up to the next quote is skipped. The
    // search does not stop at the end of the statement, so name has to be defined with a literal
    // for the result to belong to it.
    std::size_t quote = source.find('"', after);
    if (quote == std::string_view::npos)
      return std::nullopt;
    std::string text;
    // Neighbouring literals form one string, as in the language itself: "ab" and "cd" on two lines
    // give "abcd". The loop ends at the first other character, such as a semicolon or a plus sign,
    // so only the leading literals of an expression are returned.
    while (quote < source.size() && source[quote] == '"') {
      AppendLiteral(source, quote, text);
      while (quote < source.size() && std::isspace(static_cast<unsigned char>(source[quote])) != 0)
        ++quote;
    }
    return text;
  }
  return std::nullopt;
}

// Reads the .h and .cpp files below root's "src" directory, whole and unchanged, into a map
// ordered by path. A missing directory throws from the iterator. A file that cannot be opened
// still gets an entry, with empty text, so its names are later reported as missing.
std::map<std::string, std::string> ReadProgramSources(const std::string& root) {
  std::map<std::string, std::string> sources;
  const std::filesystem::path base(root);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(base / "src")) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
      continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The generic form has forward slashes on Windows too, which gives keys like
    // "src/calls/ringing_dlg.cpp" that equal the constants at the top.
    sources[entry.path().lexically_relative(base).generic_string()] = text.str();
  }
  return sources;
}

// Collects the first argument of each box call in source. The results are grouped by the patterns
// in kBoxCalls and then follow the order in the source; repeated arguments are kept. Comments are
// not told apart from code, so a call written in a comment is found as well.
std::vector<std::string> BoxCallArguments(std::string_view source) {
  std::vector<std::string> arguments;
  for (std::string_view call : kBoxCalls) {
    for (std::size_t at = source.find(call); at != std::string_view::npos;
         at = source.find(call, at + 1)) {
      if (at > 0 && IsNameCharacter(source[at - 1]))
        continue;  // another name ending in the same letters
      std::size_t end = at + call.size();
      // The scan starts right behind the pattern at depth 0, so the pattern has to include the
      // call's opening parenthesis. For "SetRefusedText({&property, 1}), caption" the parenthesis
      // raises depth to 1, the comma inside is passed over, the closing one brings depth back to 0
      // and the next comma ends the argument. Braces are not counted: a comma in them is skipped
      // only when parentheses enclose it.
      int depth = 0;
      bool quoted = false;
      for (; end < source.size(); ++end) {
        const char c = source[end];
        if (quoted) {
          // Together with the loop's own step this jumps over the escaped character, so \" does
          // not end the literal. Inside quotes, commas and parentheses have no effect on the scan.
          if (c == '\\')
            ++end;
          else if (c == '"')
            quoted = false;
        } else if (c == '"') {
          quoted = true;
        } else if (c == '(') {
          ++depth;
        } else if (c == ')' || c == ',') {
          if (depth == 0)
            break;
          if (c == ')')
            --depth;
        }
      }
      const std::string argument =
          Collapsed(source.substr(at + call.size(), end - at - call.size()));
      // Calls without an argument and the declarations of the box functions themselves show no
      // text and are left out.
      if (!argument.empty() && !IsDeclaration(argument))
        arguments.push_back(argument);
    }
  }
  return arguments;
}

// Builds the chapter from the catalogue and the sources. Problems are added to what the vector
// already holds and never stop the work, so one run reports them all; the returned text is
// complete only if none was added.
std::string BoxChapterBody(const std::map<std::string, std::string>& sources,
                           std::vector<std::string>& problems) {
  const auto read = [&](const SourceText& text) -> std::string {
    const auto file = sources.find(std::string(text.file));
    std::optional<std::string> literal;
    if (file != sources.end())
      literal = LiteralIn(file->second, text.name);
    // A file that is not in the map and a name that is not in its file end up here alike. The "?"
    // keeps the entry in place in the chapter while the problem says which text is missing.
    if (!literal) {
      problems.push_back(std::string(text.file) + ": no text " + std::string(text.name));
      return "?";
    }
    return *literal;
  };
  const auto boxText = [&](const BoxEntry& box) {
    std::string text;
    for (const TextPart& part : box.text) {
      if (!part.placeholder.empty()) {
        text += part.placeholder;
        continue;
      }
      std::string literal = read(part.source);
      // Swaps a format mark for words a reader understands, for example "%d" for "（数）". Only the
      // first occurrence is replaced. If the mark is no longer in the literal, the text stays as
      // it is and a problem is noted.
      if (!part.replace.empty()) {
        const std::size_t at = literal.find(part.replace);
        if (at == std::string::npos)
          problems.push_back(std::string(part.source.name) + " has no " +
                             std::string(part.replace));
        else
          literal.replace(at, part.replace.size(), part.with);
      }
      text += literal;
    }
    // Some wordings are defined a second time in another file. Each is compared with the whole
    // assembled text, so a change to one of the two is reported: for CA001, kChooseAPartner must
    // equal kNoPartner.
    for (const SourceText& same : box.sameText) {
      if (read(same) != text)
        problems.push_back(std::string(same.file) + ": " + std::string(same.name) +
                           " differs from the text of its box");
    }
    return text;
  };

  std::string coded;
  std::string others;
  for (const BoxEntry& box : BoxCatalogue()) {
    const std::string text = boxText(box);
    // Captions are read anew for each box, so a shared caption that cannot be found is reported
    // once for every box that uses it.
    const std::string caption = read(box.caption);
    if (!box.code.empty()) {
      std::string code(box.code);
      // Pads the code to seven characters: "A002" gets three blanks and "GE001" two. With the two
      // blanks in front, the bracket then starts after nine columns in each entry, and the nine
      // blanks before the description put it under the bracket. A code longer than seven
      // characters would be cut.
      code.resize(7, ' ');
      coded += "  " + code + "「" + Indented(text, "          ") + "」（" + caption + "）\n" +
               "         " + std::string(box.when) + "\n";
    } else {
      others += "  「" + Indented(text, "    ") + "」（" + caption + "）\n" + "      " +
                std::string(box.when) + "\n";
    }
  }
  // Both lists already end in a line break, so the "\n" that follows each of them makes an empty
  // line. The headings are written even if a list is empty. Spaces and empty lines here are part
  // of the result, so changing one changes the chapter that is compared.
  return "\n"
         "Parlino が表示するメッセージの一覧です。「」の中がメッセージ、（）の中が\n"
         "画面のタイトルです。（Skype名）のような部分には、その時の名前や数が入り\n"
         "ます。この章はプログラムの文章から作られ、テストで照らし合わせています。\n"
         "\n"
         "10.1 エラーコードのあるメッセージ\n"
         "\n" +
         coded +
         "\n"
         "10.2 そのほかのメッセージ\n"
         "\n" +
         others + "\n\n";
}

}  // namespace parlino::a11y
