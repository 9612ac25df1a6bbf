#include "driver/recent_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace tavrino {
namespace {

TEST(IsRepeatOf, TheSameNumberWithinTheWindowOnly) {
  const RecentSearch last{"0312345678", 100000};
  const struct {
    const char* what;
    std::optional<RecentSearch> last;
    std::string telNo;
    std::int64_t nowMs;
    std::int32_t repeatSec;
    bool expected;
  } cases[] = {
      {"at once", last, "0312345678", 100000, 5, true},
      {"just inside", last, "0312345678", 104999, 5, true},
      {"at the end", last, "0312345678", 105000, 5, false},
      {"after", last, "0312345678", 160000, 5, false},
      {"another number", last, "0312345679", 101000, 5, false},
      {"the same digits in another form", last, "03-1234-5678", 101000, 5, false},
      {"no record", std::nullopt, "0312345678", 101000, 5, false},
      {"off", last, "0312345678", 101000, 0, false},
      {"negative", last, "0312345678", 101000, -5, false},
      {"a clock that runs back", last, "0312345678", 99000, 5, false},
      {"no number", RecentSearch{"", 100000}, "", 100000, 5, false},
      {"a long window", last, "0312345678", 100000 + 86400000LL, 86401, true},
      {"the largest window", last, "0312345678", 100000 + 2147483647LL * 999, 2147483647, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsRepeatOf(c.last, c.telNo, c.nowMs, c.repeatSec), c.expected);
  }
}

TEST(RecentSearchRecord, ReadsBackWhatWasWrittenAndNothingElse) {
  EXPECT_EQ(ReadRecentSearchRecord(MakeRecentSearchRecord("0312345678", 42)), (RecentSearch{"0312345678", 42}));
  const std::string longest(kMaxTelNoBytes, '1');
  EXPECT_EQ(ReadRecentSearchRecord(MakeRecentSearchRecord(longest, 7)), (RecentSearch{longest, 7}));

  // Never written (the shared memory starts zeroed), too long, half written
  // or scribbled on: no record.
  EXPECT_EQ(ReadRecentSearchRecord(RecentSearchRecord{}), std::nullopt);
  EXPECT_EQ(ReadRecentSearchRecord(MakeRecentSearchRecord(longest + "1", 7)), std::nullopt);
  EXPECT_EQ(ReadRecentSearchRecord(MakeRecentSearchRecord("", 7)), std::nullopt);
  for (std::size_t byte = 0; byte < offsetof(RecentSearchRecord, Seal) + sizeof(std::uint32_t); ++byte) {
    SCOPED_TRACE(byte);
    RecentSearchRecord record = MakeRecentSearchRecord("0312345678", 42);
    reinterpret_cast<unsigned char*>(&record)[byte] ^= 0x01;
    EXPECT_EQ(ReadRecentSearchRecord(record), std::nullopt);
  }
}

class FakeStore : public RecentSearchStore {
 public:
  std::optional<RecentSearchRecord> record = RecentSearchRecord{};
  bool usable = true;
  int reads = 0;
  std::optional<RecentSearchRecord> Read() override {
    ++reads;
    return usable ? record : std::nullopt;
  }
  void Write(const RecentSearchRecord& written) override {
    if (usable) record = written;
  }
};

class FakeClock : public Clock {
 public:
  std::int64_t micros = 5'000'000'000;
  std::int64_t MonotonicMicroseconds() override { return micros; }
};

TEST(RepeatWindow, ASecondLaunchWithinTheWindowRepeatsTheFirst) {
  FakeStore store;
  FakeClock clock;
  RepeatWindow first(store, clock);
  RepeatWindow second(store, clock);
  EXPECT_EQ(second.RepeatAgeMs("0312345678", 5), std::nullopt);
  first.NoteSearchOpened("0312345678");
  clock.micros += 2'300'000;
  EXPECT_EQ(second.RepeatAgeMs("0312345678", 5), 2300);
  EXPECT_EQ(second.RepeatAgeMs("0662345678", 5), std::nullopt);
  clock.micros += 2'700'000;
  EXPECT_EQ(second.RepeatAgeMs("0312345678", 5), std::nullopt);
}

// Once another caller's search was opened, Tavrino shows that caller: the
// first number links again, whatever the window says.
TEST(RepeatWindow, OnlyTheLastSearchCounts) {
  FakeStore store;
  FakeClock clock;
  RepeatWindow window(store, clock);
  window.NoteSearchOpened("0312345678");
  clock.micros += 1'000'000;
  window.NoteSearchOpened("0662345678");
  clock.micros += 1'000'000;
  EXPECT_EQ(window.RepeatAgeMs("0312345678", 5), std::nullopt);
  EXPECT_EQ(window.RepeatAgeMs("0662345678", 5), 1000);
}

TEST(RepeatWindow, OffOrWithoutItsStoreEveryLaunchLinks) {
  FakeStore store;
  FakeClock clock;
  RepeatWindow window(store, clock);
  window.NoteSearchOpened("0312345678");
  EXPECT_EQ(window.RepeatAgeMs("0312345678", 0), std::nullopt);
  EXPECT_EQ(store.reads, 0) << "off reads nothing";
  store.usable = false;
  EXPECT_EQ(window.RepeatAgeMs("0312345678", 5), std::nullopt);
}

}  // namespace
}  // namespace tavrino
