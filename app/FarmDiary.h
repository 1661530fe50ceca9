#pragma once
// The farm diary: which chores the child finished on each of the last days,
// for a grown-up to see in the corner. Kept beside the settings as
// diary.ini, one line a day (`2027-01-02 = VegWash CowScence1`); read as a
// pure function of the bytes (a damaged file gives an empty diary and its one
// problem) and written whole, atomically, like the settings.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/SettingsStore.h"

namespace app {

// A day as the count of days since 1970-01-01 (the local calendar's date).
using DiaryDay = int;

struct DiaryPage {
  DiaryDay day = 0;
  // Each chore once, in the order the child first finished it that day.
  std::vector<std::string> chores;
  bool operator==(const DiaryPage&) const = default;
};

class FarmDiary {
 public:
  // Today and the seven days before it.
  static constexpr int kDaysKept = 8;
  // A day's line holds no more chores than this (the circuit has fewer).
  static constexpr std::size_t kMostChoresADay = 32;

  // The child finished `chore` on `today`: days older than the kept ones go.
  void finished(DiaryDay today, std::string_view chore);
  // The chores finished on `day`; empty for a day with none.
  std::vector<std::string> on(DiaryDay day) const;
  void clear() { pages_.clear(); }
  // Oldest first.
  const std::vector<DiaryPage>& pages() const { return pages_; }

  bool operator==(const FarmDiary&) const = default;

 private:
  friend struct DiaryReader;
  std::vector<DiaryPage> pages_;
};

struct DiaryRead {
  FarmDiary diary;
  std::string problem;  // empty when the bytes were read whole
};

inline constexpr std::size_t kMaxDiaryBytes = 16 * 1024;

DiaryRead readDiary(std::string_view bytes);
std::string writeDiary(const FarmDiary& diary);
// "2027-01-02" and back; false for anything that is not a real date so written.
std::string diaryDate(DiaryDay day);
bool parseDiaryDate(std::string_view text, DiaryDay& day);
// Today in the local calendar.
DiaryDay localToday();

// diary.ini in the settings file's folder; empty for an empty settings path.
std::string diaryPathBeside(const std::string& settingsPath);
// A missing file is an empty diary with no problem (nothing done yet).
DiaryRead loadDiaryFile(const std::string& path);
bool saveDiaryFile(const std::string& path, const FarmDiary& diary, std::string& error);

// Where the diary is kept: the file beside the settings, or the page's
// storage. An empty store (no functions) keeps nothing.
struct DiaryStore {
  std::function<DiaryRead()> load;
  std::function<bool(const FarmDiary&, std::string& error)> save;
};
// An empty path keeps nothing.
DiaryStore diaryFileStore(std::string path);
// The same text as the file, kept under a name (the page's storage).
DiaryStore diaryTextStore(TextStore text);

}  // namespace app
