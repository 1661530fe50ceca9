/*
 * Keeps a short run of days, oldest first, with the chores finished on each, and turns it into
 * text and back. A day is a plain count of days in the calendar, so comparing and subtracting need
 * no calendar rules; dates appear only in the text. Loading goes from a file or a text store
 * through readDiary, and saving goes through writeDiary to the same place. A text that breaks a
 * rule is refused whole, with the reason in `problem`, and the two store makers put the path or
 * the store's name before it.
 */
#include "app/FarmDiary.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>

#include "app/AtomicFile.h"

namespace app {

namespace fs = std::filesystem;
namespace chrono = std::chrono;

// Lets readDiary fill the pages directly, without the pruning in finished(), which depends on
// today. Whoever uses it must keep the pages oldest first and each day once.
struct DiaryReader {
  static std::vector<DiaryPage>& pages(FarmDiary& d) { return d.pages_; }
};

namespace {

constexpr std::size_t kLongestChoreName = 64;

// Letters, digits and underscores alone: a space would split a name in two when the line is read
// back.
bool isChoreName(std::string_view name) {
  if (name.empty() || name.size() > kLongestChoreName) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// Pairs the problem with an empty diary, so pages read before the fault are not handed out.
DiaryRead broken(std::string problem) {
  return {FarmDiary{}, std::move(problem)};
}

}  // namespace

void FarmDiary::finished(DiaryDay today, std::string_view chore) {
  // Keeps exactly kDaysKept days, today included. Were that 7 and today day 100, days 94 to 100
  // would stay and 93 would go.
  std::erase_if(pages_, [today](const DiaryPage& p) {
    return p.day <= today - kDaysKept || p.day > today;  // a clock set back forgets the future
  });
  // With later days gone, the last page is today's or an older one, so adding at the end keeps the
  // order that readDiary demands.
  if (pages_.empty() || pages_.back().day != today) pages_.push_back({today, {}});
  std::vector<std::string>& chores = pages_.back().chores;
  // A chore done again the same day is noted once, and one beyond the day's limit is dropped
  // silently, which keeps the written line readable by readDiary.
  if (std::find(chores.begin(), chores.end(), chore) == chores.end() &&
      chores.size() < kMostChoresADay) {
    chores.emplace_back(chore);
  }
}

std::vector<std::string> FarmDiary::on(DiaryDay day) const {
  for (const DiaryPage& p : pages_)
    if (p.day == day) return p.chores;
  return {};
}

std::string diaryDate(DiaryDay day) {
  const chrono::year_month_day date{chrono::sys_days{chrono::days{day}}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// Takes exactly four, two and two digits with dashes between. `day` is left untouched when the
// text is refused.
bool parseDiaryDate(std::string_view text, DiaryDay& day) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  auto number = [&](std::size_t at, std::size_t length, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + length; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      // Builds the number digit by digit: "12" gives 1, then 1 * 10 + 2 = 12.
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  int y = 0, m = 0, d = 0;
  if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d)) return false;
  const chrono::year_month_day date{chrono::year{y}, chrono::month{static_cast<unsigned>(m)},
                                    chrono::day{static_cast<unsigned>(d)}};
  // The digits alone would allow a month 13 or a 31st of April; ok() refuses them.
  if (!date.ok()) return false;
  day = static_cast<DiaryDay>(chrono::sys_days{date}.time_since_epoch().count());
  return true;
}

// Takes the date from the local clock face and counts its days as if it were UTC, so the day
// changes at local midnight and the time zone does not shift the number.
DiaryDay localToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  const chrono::year_month_day date{chrono::year{local.tm_year + 1900},
                                    chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                    chrono::day{static_cast<unsigned>(local.tm_mday)}};
  return static_cast<DiaryDay>(chrono::sys_days{date}.time_since_epoch().count());
}

// Reads line by line, skipping blank lines and comments, and returns at the first fault. An empty
// text gives an empty diary without a problem.
DiaryRead readDiary(std::string_view bytes) {
  if (bytes.size() > kMaxDiaryBytes) return broken("larger than 16 KiB");
  FarmDiary diary;
  std::vector<DiaryPage>& pages = DiaryReader::pages(diary);
  int lineNumber = 0;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view raw = bytes.substr(0, end);
    // The last line may lack its newline; then everything left is taken, and the loop ends.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    ++lineNumber;
    const std::string at = "line " + std::to_string(lineNumber) + ": ";
    // Checks the raw line before trimming, so comments are covered too. Tab and carriage return
    // pass, the latter for files with Windows line ends.
    for (const char c : raw) {
      const auto byte = static_cast<unsigned char>(c);
      if ((byte < 0x20 && c != '\t' && c != '\r') || byte == 0x7F) {
        return broken(at + "a control character");
      }
    }
    const std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return broken(at + "expected DATE = CHORES");
    DiaryPage page;
    const std::string_view date = trim(line.substr(0, eq));
    if (!parseDiaryDate(date, page.day))
      return broken(at + "\"" + std::string(date.substr(0, 16)) + "\" is not a date (YYYY-MM-DD)");
    // Strictly later than the page before, which rules out both a wrong order and a repeated day.
    if (!pages.empty() && page.day <= pages.back().day)
      return broken(at + "the days must come oldest first, each once");
    std::string_view rest = trim(line.substr(eq + 1));
    while (!rest.empty()) {
      const std::size_t space = rest.find_first_of(" \t");
      const std::string_view name = rest.substr(0, space);
      if (!isChoreName(name))
        return broken(at + "\"" + std::string(name.substr(0, 16)) + "\" is not a chore's name");
      // Tested before the name is added, so a page cannot grow past the limit.
      if (page.chores.size() == FarmDiary::kMostChoresADay)
        return broken(at + "more chores than a day holds");
      if (std::find(page.chores.begin(), page.chores.end(), name) == page.chores.end())
        page.chores.emplace_back(name);
      rest = trim(rest.substr(space == std::string_view::npos ? rest.size() : space));
    }
    pages.push_back(std::move(page));
    if (pages.size() > static_cast<std::size_t>(FarmDiary::kDaysKept))
      return broken("more days than the diary keeps");
  }
  return {std::move(diary), {}};
}

// Writes the form readDiary takes: a comment line, then one line a day, as DATE = Name Name.
std::string writeDiary(const FarmDiary& diary) {
  std::string out =
      "# Brindlewick Farm: the chores finished each day; the game writes this file.\n";
  for (const DiaryPage& p : diary.pages()) {
    out += diaryDate(p.day) + " =";
    for (const std::string& c : p.chores) out += " " + c;
    out += "\n";
  }
  return out;
}

// Swaps the file name and keeps the folder: conf/settings.ini gives conf/diary.ini. An empty path
// stays empty, and diaryFileStore then returns a store with no functions, so nothing is kept.
std::string diaryPathBeside(const std::string& settingsPath) {
  if (settingsPath.empty()) return {};
  return (fs::path(settingsPath).parent_path() / "diary.ini").string();
}

// A file that does not exist is a first run, not a problem, and gives an empty diary.
DiaryRead loadDiaryFile(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return broken(path + ": cannot be read: " + std::strerror(errno));
  // One byte more than the limit is asked for, so an oversized file shows itself to readDiary
  // without being read whole.
  std::string bytes(kMaxDiaryBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  DiaryRead read = readDiary(bytes);
  if (!read.problem.empty()) read.problem = path + ": " + read.problem;
  return read;
}

bool saveDiaryFile(const std::string& path, const FarmDiary& diary, std::string& error) {
  return replaceFileAtomically(path, writeDiary(diary), error);
}

DiaryStore diaryFileStore(std::string path) {
  if (path.empty()) return {};
  return {[path] { return loadDiaryFile(path); },
          [path](const FarmDiary& diary, std::string& error) {
            return saveDiaryFile(path, diary, error);
          }};
}

// Both functions need the same text store, so they share ownership of it and it lives as long as
// either does. No bytes and no problem means that nothing was saved yet, which gives an empty
// diary.
DiaryStore diaryTextStore(TextStore text) {
  auto shared = std::make_shared<TextStore>(std::move(text));
  return {[shared] {
            std::string problem;
            const std::optional<std::string> bytes = shared->read(kMaxDiaryBytes + 1, problem);
            if (!bytes)
              return problem.empty() ? DiaryRead{} : broken(shared->name + ": " + problem);
            DiaryRead read = readDiary(*bytes);
            if (!read.problem.empty()) read.problem = shared->name + ": " + read.problem;
            return read;
          },
          [shared](const FarmDiary& diary, std::string& error) {
            if (shared->write(writeDiary(diary), error)) return true;
            error = shared->name + ": " + error;
            return false;
          }};
}

}  // namespace app
