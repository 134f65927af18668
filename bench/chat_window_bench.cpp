// The chat window on fake seams.
//   BM_OpenChatWindow/<entries>: showing the chat window on a chat whose log holds that many
//     entries (every row added and measured, the member list built); time per opening.
//   BM_AppendToShownChat/<entries>: one message arriving for the chat on show whose log held
//     that many entries when the window opened (entry built, row added and measured, row
//     selected, read out); time per message. It must not grow with the log: no refill.
#include <benchmark/benchmark.h>

#include <string>

#include "app/app_settings.h"
#include "chat/chat_dlg.h"
#include "fakes/fake_platform.h"
#include "skype/skype_link.h"

namespace {

using parlino::AppSettings;
using parlino::CChatDlg;
using parlino::ChatMessage;
using parlino::SkypeLink;
using parlino::testing::FakePlatform;

constexpr parlino::WindowHandle kOwner = 0x4000;
constexpr int kToday = 1797296707;
const std::string kChat = "#hanako.sato/$taro.yamada;5f1c2a9e";

struct ChatWorld {
  FakePlatform fake;
  AppSettings settings;
  SkypeLink link{fake.transport, fake.system, [](std::string_view, std::string_view, unsigned) {},
                 kOwner, 0};
  parlino::Announcer announcer{fake.speech, fake.system};
  CChatDlg dlg{fake.platform, link, settings, announcer};

  explicit ChatWorld(int entries) {
    link.currentUserHandle = "taro.yamada";
    link.friends["hanako.sato"].fullName = "佐藤 花子";
    settings.ViewMode = 1;
    for (int i = 0; i < entries; ++i)
      dlg.ChatMessageArrived({kChat, i % 2 ? "hanako.sato" : "taro.yamada", kToday + i,
                              "メッセージ番号 " + std::to_string(i) + " です。"},
                             false);
    fake.speech.spoken.clear();
  }
};

void BM_OpenChatWindow(benchmark::State& state) {
  ChatWorld world(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    world.fake.dialogs.CreateModeless(world.dlg, kOwner, true);
    state.PauseTiming();
    world.fake.dialogs.Destroy(world.dlg);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenChatWindow)->Arg(1)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_AppendToShownChat(benchmark::State& state) {
  ChatWorld world(static_cast<int>(state.range(0)));
  world.fake.dialogs.CreateModeless(world.dlg, kOwner, true);
  const ChatMessage message{kChat, "hanako.sato", kToday, "新しいメッセージです。"};
  for (auto _ : state) {
    world.dlg.ChatMessageArrived(message, true);
    state.PauseTiming();
    world.fake.speech.spoken.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AppendToShownChat)->Arg(1)->Arg(5000)->Iterations(5000);

}  // namespace

BENCHMARK_MAIN();
