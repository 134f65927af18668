#include "calls/history_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>

#include "fakes/fake_system_services.h"
#include "fakes/worker_gate.h"

namespace parlino::testing {
namespace {

using namespace std::chrono_literals;
using Running = HistoryWriter::Running;

constexpr const char* kOut = "C:\\Parlino\\HistoryOut.log";
constexpr const char* kIn = "C:\\Parlino\\HistoryIn.log";

// The disk as the writer's thread meets it, seen from the test's thread: while the gate is shut,
// every rewrite blocks before it is carried out, as a disk slow to flush does.
struct DiskProbe : WorkerGate {
  int writesEntered = 0;
  int writesDone = 0;
};

// The fake files behind the gate. A rewrite of a path in `throwing` throws, as a failed
// allocation would. The test's thread touches the files only while the writer's thread is held at
// the gate or has nothing to write.
class GatedFiles : public FakeSystemServices {
 public:
  bool WriteFileAtomic(std::string_view path, std::string_view bytes) override {
    const std::shared_ptr<DiskProbe> probe = probe_;  // the writer may outlive this object
    {
      std::unique_lock lock(probe->mutex);
      ++probe->writesEntered;
      probe->changed.notify_all();
      probe->changed.wait(lock, [&] { return probe->gateOpen; });
    }
    const bool throws = throwing.count(std::string(path)) != 0;
    const bool written = !throws && FakeSystemServices::WriteFileAtomic(path, bytes);
    {
      std::lock_guard lock(probe->mutex);
      ++probe->writesDone;
    }
    probe->changed.notify_all();
    if (throws)
      throw std::bad_alloc();
    return written;
  }

  std::shared_ptr<DiskProbe> probe_ = std::make_shared<DiskProbe>();
  DiskProbe& probe = *probe_;
  std::set<std::string> throwing;
};

class HistoryWriterTest : public ::testing::Test {
 protected:
  // The writer's thread is inside the rewrite for "first", with the gate shut.
  std::unique_ptr<HistoryWriter> StartBlocked(
      std::chrono::milliseconds closingWait = HistoryWriter::kClosingWait) {
    files.probe.Shut();
    auto writer = std::make_unique<HistoryWriter>(files, Running::kOnItsThread, closingWait);
    writer->Append(false, "first");
    EXPECT_TRUE(files.probe.WaitFor([this] { return files.probe.writesEntered == 1; }));
    return writer;
  }

  GatedFiles files;
};

// Append returns while the disk has not come back, and a line tells when its call began, not
// when the disk got to it.
TEST_F(HistoryWriterTest, ALineCarriesTheTimeOfItsCallNotOfItsWrite) {
  files.now = {2026, 12, 16, 18, 0, 1, 3};
  auto writer = StartBlocked();
  writer->Append(true, "second");
  files.now = {2026, 12, 16, 18, 5, 0, 3};  // the thread is held at the gate meanwhile
  EXPECT_EQ(files.files.size(), 0u);
  files.probe.Open();
  writer->WaitUntilWritten();
  EXPECT_EQ(files.files[kOut], "2026/12/16 18:00:01,first\r\n");
  EXPECT_EQ(files.files[kIn], "2026/12/16 18:00:01,second\r\n");
}

// In both ways of running: the lines of both files in the order they were queued, the oldest
// ones dropped past a hundred.
TEST_F(HistoryWriterTest, LinesKeepTheirOrderAndTheHundredLineRule) {
  for (const Running running : {Running::kOnItsThread, Running::kWhenWaited}) {
    SCOPED_TRACE(running == Running::kOnItsThread ? "its thread" : "when waited");
    files.files.clear();
    HistoryWriter writer(files, running);
    std::string out;
    std::string in;
    for (int n = 0; n < 130; ++n) {
      files.now.second = n % 60;
      files.now.minute = n / 60;
      const std::string name = "user" + std::to_string(n);
      char time[32];
      std::snprintf(time, sizeof time, "2026/12/15 12:%02d:%02d,", n / 60, n % 60);
      const bool incoming = n % 10 == 0;
      (incoming ? in : out) += time + name + "\r\n";
      writer.Append(incoming, name);
    }
    writer.WaitUntilWritten();
    // 117 outgoing lines: the first 17 are gone.
    std::size_t cut = 0;
    for (int line = 0; line < 17; ++line)
      cut = out.find('\n', cut) + 1;
    EXPECT_EQ(files.files[kOut], out.substr(cut));
    EXPECT_EQ(files.files[kIn], in);
  }
}

TEST_F(HistoryWriterTest, TheEndWritesWhatIsQueued) {
  auto writer = StartBlocked();
  writer->Append(false, "second");
  writer->Append(true, "third");
  files.probe.Open();
  writer.reset();
  EXPECT_EQ(files.files[kOut], "2026/12/15 12:34:56,first\r\n2026/12/15 12:34:56,second\r\n");
  EXPECT_EQ(files.files[kIn], "2026/12/15 12:34:56,third\r\n");

  // Run by waiting, the end writes on the ending thread.
  files.files.clear();
  writer = std::make_unique<HistoryWriter>(files, Running::kWhenWaited);
  writer->Append(false, "queued");
  EXPECT_EQ(files.files.count(kOut), 0u);
  writer.reset();
  EXPECT_EQ(files.files[kOut], "2026/12/15 12:34:56,queued\r\n");
}

TEST_F(HistoryWriterTest, TheEndDoesNotWaitForADiskThatHangs) {
  auto writer = StartBlocked(1ms);
  writer->Append(false, "dropped");
  writer.reset();  // returns although the disk has not come back from "first"
  EXPECT_EQ(files.files.count(kOut), 0u);
  // When the disk comes back at last, the thread left behind ends without another write.
  files.probe.Open();
  EXPECT_TRUE(files.probe.WaitFor([this] { return files.probe.writesDone == 1; }));
  std::lock_guard lock(files.probe.mutex);
  EXPECT_EQ(files.probe.writesEntered, 1);
  EXPECT_EQ(files.files[kOut], "2026/12/15 12:34:56,first\r\n");
}

// A file that cannot be written, or a write that throws, loses its own line only: the lines
// before and after it are written.
TEST_F(HistoryWriterTest, ALineThatCannotBeWrittenIsLostAlone) {
  for (const Running running : {Running::kOnItsThread, Running::kWhenWaited}) {
    SCOPED_TRACE(running == Running::kOnItsThread ? "its thread" : "when waited");
    files.files.clear();
    HistoryWriter writer(files, running);
    files.unwritable = {kOut};
    writer.Append(true, "a");
    writer.Append(false, "lost");
    writer.Append(true, "b");
    writer.WaitUntilWritten();
    EXPECT_EQ(files.files.count(kOut), 0u);
    EXPECT_EQ(files.files[kIn], "2026/12/15 12:34:56,a\r\n2026/12/15 12:34:56,b\r\n");

    files.unwritable.clear();
    files.throwing = {kIn};
    writer.Append(true, "thrown");
    writer.Append(false, "c");
    writer.WaitUntilWritten();
    files.throwing.clear();
    EXPECT_EQ(files.files[kOut], "2026/12/15 12:34:56,c\r\n");
    EXPECT_EQ(files.files[kIn], "2026/12/15 12:34:56,a\r\n2026/12/15 12:34:56,b\r\n");
  }
}

}  // namespace
}  // namespace parlino::testing
