// The desktop's notifications, alerts, links, platform facts, local analytics, and the
// assembly of every desktop service.
#include "engine/services_desktop.h"

#include <SDL.h>
#include <fcntl.h>
#include <libnotify/notify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/runtime_library.h"

namespace eng {

// Runs the desktop side of the engine's services: reminders, message boxes, link opening, platform
// facts and a local event log, joined into one Services value at the end. Reminders and links move
// forward through poll(): one call shows what has fallen due and writes postponed changes, the
// other collects helper processes that have ended. The reminder list lives in memory and is
// mirrored to a state file through the shared storage. Link opening rests on the fork and exec
// helpers further down, which report start failures through a pipe. Clocks, the display function
// and the launcher are passed in, so each can be replaced.
double wall_clock_now() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// ---------------------------------------------------------------------------------------
// Notifications

namespace {

// The notification library is loaded the first time a notification is shown: it and what
// it brings (the desktop's object and bus libraries) would otherwise add to every start-up.
struct NotifyLibrary {
  decltype(&notify_init) init = nullptr;
  decltype(&notify_notification_new) notification_new = nullptr;
  decltype(&notify_notification_show) notification_show = nullptr;
  decltype(&g_object_unref) object_unref = nullptr;
  decltype(&g_error_free) error_free = nullptr;
  bool inited = false;
};

// The first call decides for the whole run: a failed load or init is remembered and not tried
// again, and only the first app_name reaches the library. Callers get either a pointer to the
// static table with every function found and init done, or null.
const NotifyLibrary* notify_library(const std::string& app_name) {
  static bool tried = false;
  static NotifyLibrary lib;
  if (tried) return lib.inited ? &lib : nullptr;
  tried = true;
  RuntimeLibrary found("libnotify.so.4");
  found.find(lib.init, "notify_init");
  found.find(lib.notification_new, "notify_notification_new");
  found.find(lib.notification_show, "notify_notification_show");
  found.find(lib.object_unref, "g_object_unref");
  found.find(lib.error_free, "g_error_free");
  if (!found.ok()) {
    log_line("notifications: the desktop notification library is not available: " + found.error());
    return nullptr;
  }
  lib.inited = lib.init(app_name.c_str());
  if (!lib.inited) log_line("notifications: the desktop notification service is not available");
  return lib.inited ? &lib : nullptr;
}

}  // namespace

bool show_desktop_notification(const std::string& app_name, const std::string& text) {
  const NotifyLibrary* lib = notify_library(app_name);
  if (!lib) return false;
  // The application name becomes the title and the text becomes the body; the null stands for no
  // icon.
  NotifyNotification* n = lib->notification_new(app_name.c_str(), text.c_str(), nullptr);
  if (!n) {
    log_line("notifications: could not create a notification");
    return false;
  }
  // GLib errors start as null and are filled in by a failing call. The caller then owns the error
  // and frees it, and the notification's own reference is dropped whether or not it was shown.
  GError* err = nullptr;
  bool ok = lib->notification_show(n, &err);
  if (!ok) {
    log_line(std::string("notifications: could not show \"") + text + "\": " + (err ? err->message : "unknown error"));
  }
  if (err) lib->error_free(err);
  lib->object_unref(n);
  return ok;
}

namespace {

// A text as a quoted, escaped string, safe to put in a log line.
std::string quoted(const std::string& s) {
  // With the replace handler, bytes that are not valid UTF-8 become replacement characters; the
  // default handler would throw from inside a log call.
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string seconds_text(double s) {
  char buf[64];
  // Whole values drop their decimals and others keep three: 90 gives "90", 2.5 gives "2.500".
  std::snprintf(buf, sizeof buf, s == std::floor(s) ? "%.0f" : "%.3f", s);
  return buf;
}

// A whole number of the file within lo..hi (0 <= lo <= hi), tested before it is converted
// (a value beyond the range of long long is stored unsigned).
bool small_whole(const nlohmann::json& v, long long lo, long long hi) {
  // This branch has to come first, because is_number_integer() is also true for unsigned values.
  // Read as long long, 18446744073709551615 would turn into -1 and be compared as a small number.
  if (v.is_number_unsigned()) {
    const unsigned long long u = v.get<unsigned long long>();
    return u >= static_cast<unsigned long long>(lo) && u <= static_cast<unsigned long long>(hi);
  }
  if (!v.is_number_integer()) return false;
  const long long x = v.get<long long>();
  return x >= lo && x <= hi;
}

class DesktopNotifications : public Notifications {
 public:
  DesktopNotifications(std::shared_ptr<Storage> storage, std::string app_name, WallClock clock, ShowNotification show)
      : storage_(std::move(storage)), app_name_(std::move(app_name)), clock_(std::move(clock)), show_(std::move(show)) {
    if (!clock_) clock_ = wall_clock_now;
    load_file();
  }

  // A refused notification gives 0 and leaves the file alone, since the list did not change.
  long long schedule(double offset_s, const std::string& text, int badge) override {
    long long id = add(offset_s, text, badge);
    if (id) save_file();
    return id;
  }

  void cancel_all() override {
    items_.clear();
    log_line("notifications: cancelled all");
    save_file();
  }

  // Replaces the whole list with a single save at the end. The result has one entry per offset in
  // the same order, with 0 for a refused one. Numbering carries on from next_id_, so the new ids
  // do not restart at 1 because the list was emptied.
  std::vector<long long> reschedule(const std::vector<double>& offsets_s, const std::string& text, int badge) override {
    items_.clear();
    log_line("notifications: cancelled all");
    std::vector<long long> ids;
    for (double d : offsets_s) ids.push_back(add(d, text, badge));
    save_file();
    return ids;
  }

  void set_badge(int n) override {
    badge_ = n;
    log_line("notifications: badge " + std::to_string(n));
  }

  std::vector<ScheduledNotification> scheduled() const override { return items_; }

  ~DesktopNotifications() override {
    if (unsaved_) save_file();
  }

  // A batch's changes are written at the next poll (or when the service goes): a refresh at
  // start-up does not hold up the first frame with a file write.
  void begin_batch() override { ++batch_; }
  // Batches nest, and saving resumes when the count is back at 0. The test keeps an unmatched end
  // from driving the count below 0, which would make the next begin_batch() cancel out.
  void end_batch() override {
    if (batch_ > 0) --batch_;
  }

  void poll(double wall_now_s) override {
    // Writes what a finished batch left behind, even when nothing is due; while a batch is open
    // the changes go on waiting.
    if (unsaved_ && batch_ == 0) save_file();
    std::vector<ScheduledNotification> due, later;
    // The boundary counts as due: at time 100, an entry for 100 is shown and one for 100.5 stays.
    // The kept entries hold their relative order.
    for (auto& n : items_) (n.fire_at <= wall_now_s ? due : later).push_back(n);
    if (due.empty()) return;
    // Overdue reminders appear oldest first, and the stable sort leaves those with equal times in
    // list order. The badge therefore ends up as that of the latest one due.
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.fire_at < b.fire_at; });
    // Drop them from the file first: a notification that cannot be shown is not retried
    // on every poll.
    items_ = std::move(later);
    save_file();
    for (auto& n : due) {
      log_line("notifications: showing " + std::to_string(n.id));
      if (show_) show_(app_name_, n.text);
      badge_ = n.badge;
    }
  }

 private:
  std::shared_ptr<Storage> storage_;
  std::string app_name_;
  WallClock clock_;
  ShowNotification show_;
  std::vector<ScheduledNotification> items_;
  long long next_id_ = 1;
  int badge_ = 0;
  int batch_ = 0;         // open batches: saving waits for them to end
  bool unsaved_ = false;  // changes of a batch not written yet

  // Ids run from 1 to MAX_ID; a stock of a dozen reminders is renewed a few times a day,
  // so the range lasts for ages, and then numbering starts again from 1.
  static constexpr long long MAX_ID = 1LL << 31;

  static bool valid_id(const nlohmann::json& v) { return small_whole(v, 1, MAX_ID); }

  // A schedule is an object with a list of items (entries that are not sound are skipped).
  static std::string schedule_shape(const nlohmann::json& j) {
    // Gives the reason a document is rejected, or an empty text when its shape is accepted.
    // Loading and saving both pass this same check, so they agree on what a schedule is.
    if (!j.is_object()) return must_be_object(j);
    return j.contains("items") && j["items"].is_array() ? "" : "has no list of items";
  }

  long long take_id() {
    // The counter may stand one past MAX_ID after loading an entry that holds the highest id; it
    // then wraps to 1 before it is used.
    if (next_id_ < 1 || next_id_ > MAX_ID) next_id_ = 1;
    // Tries one candidate more than there are items, so at least one of them must be free. With
    // ids 1 and 2 taken and the counter at 1, the third try returns 3 and leaves the counter at 4.
    for (long long tries = 0; tries <= static_cast<long long>(items_.size()); ++tries) {
      const long long id = next_id_;
      next_id_ = id >= MAX_ID ? 1 : id + 1;
      if (std::none_of(items_.begin(), items_.end(), [id](const auto& n) { return n.id == id; })) return id;
    }
    return next_id_;  // not reached: fewer items than ids
  }

  // Adds one to the list without saving; its id, or 0 when refused.
  long long add(double offset_s, const std::string& text, int badge) {
    // An infinite or NaN offset would spoil the comparison and the sort in poll(). Negative
    // offsets pass and give a time before the current clock reading.
    if (!std::isfinite(offset_s)) {
      log_line("notifications: refused a notification at a non-numeric offset");
      return 0;
    }
    ScheduledNotification n;
    n.id = take_id();
    // The absolute time is stored rather than the offset, so a reminder keeps its moment across a
    // restart.
    n.fire_at = clock_() + offset_s;
    n.text = text;
    n.badge = badge;
    items_.push_back(n);
    log_line("notifications: scheduled " + std::to_string(n.id) + " in " + seconds_text(offset_s) + " s: " + quoted(text));
    return n.id;
  }

  void load_file() {
    // Without storage the schedule still works, but lives in memory only; save_file() makes the
    // same test.
    if (!storage_) return;
    auto j = load_state_file(*storage_, NOTIFICATIONS_FILE, schedule_shape);
    if (!j) return;
    // Every value is checked before it is used in any sum: the file may have been edited.
    std::vector<size_t> fresh;  // entries whose id is out of range or taken
    for (const auto& it : (*j)["items"]) {
      // The order of these tests matters: each key is known to exist before it is read, because
      // indexing a const JSON object with a missing key is not allowed.
      if (!it.is_object() || !it.contains("id") || !it["id"].is_number_integer() || !it.contains("fire_at") ||
          !it["fire_at"].is_number() || !std::isfinite(it["fire_at"].get<double>()) || !it.contains("text") ||
          !it["text"].is_string()) {
        log_line(std::string("notifications: skipped a malformed entry of ") + NOTIFICATIONS_FILE);
        continue;
      }
      ScheduledNotification n;
      n.fire_at = it["fire_at"].get<double>();
      n.text = it["text"].get<std::string>();
      const nlohmann::json& b = it.contains("badge") ? it["badge"] : nlohmann::json();
      // A missing, negative, fractional or too large badge becomes 0 and the reminder itself is
      // kept.
      n.badge = small_whole(b, 0, 9999) ? b.get<int>() : 0;
      const bool ok = valid_id(it["id"]);
      n.id = ok ? it["id"].get<long long>() : 0;
      // The first entry with a given id keeps it and later ones are renumbered. An id out of range
      // is not compared at all, since the left side already decides.
      if (!ok || std::any_of(items_.begin(), items_.end(), [&](const auto& o) { return o.id == n.id; })) {
        log_line("notifications: entry id " + it["id"].dump() + " of " + NOTIFICATIONS_FILE +
                 " is out of range or taken; it gets a fresh one");
        n.id = 0;
        // Remembers the position the entry is about to take, so this must run before the push_back
        // below.
        fresh.push_back(items_.size());
      } else {
        next_id_ = std::max(next_id_, n.id + 1);
      }
      items_.push_back(n);
    }
    if (j->contains("next_id")) {
      if (valid_id((*j)["next_id"]))
        next_id_ = std::max(next_id_, (*j)["next_id"].get<long long>());
      else
        log_line("notifications: next_id " + (*j)["next_id"].dump() + " of " + NOTIFICATIONS_FILE + " is out of range");
    }
    // Fresh ids are handed out only after every entry and next_id have been read, so they cannot
    // clash with an id further down the file. For ids 5 and 5 with next_id 9, the first keeps 5,
    // the second gets 9 and the counter moves to 10.
    for (size_t k : fresh) items_[k].id = take_id();
  }

  void save_file() {
    // Every change goes through here, so an open batch turns any number of saves into one pending
    // mark.
    if (batch_ > 0) {
      unsaved_ = true;
      return;
    }
    unsaved_ = false;
    if (!storage_) return;
    nlohmann::json items = nlohmann::json::array();
    for (const auto& n : items_)
      items.push_back({{"id", n.id}, {"fire_at", n.fire_at}, {"text", n.text}, {"badge", n.badge}});
    save_state_file(*storage_, NOTIFICATIONS_FILE, {{"next_id", next_id_}, {"items", std::move(items)}}, schedule_shape);
  }
};

// ---------------------------------------------------------------------------------------
// Alerts

bool video_available() {
  // SDL's "dummy" and "offscreen" drivers count as initialised video but have no screen to show a
  // box on, so they are ruled out by name.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  return std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

// Message boxes block until a button is pressed; `done` is called before show() returns.
// Without a window system (headless runs, no video) the alert is logged and answered with
// its last button, the "Cancel"-like one.
class DesktopAlerts : public Alerts {
 public:
  void show(const std::string& title, const std::string& text, const std::vector<std::string>& given,
            std::function<void(int)> done) override {
    std::vector<std::string> buttons = given.empty() ? std::vector<std::string>{"OK"} : given;
    // Button numbers start at 1, so the count is also the number of the last button. An empty list
    // has already become a single "OK", which keeps this at 1 or more.
    int last = static_cast<int>(buttons.size());
    std::string all;
    for (const auto& b : buttons) all += (all.empty() ? "" : " | ") + b;
    int pressed = last;
    if (video_available()) {
      std::vector<SDL_MessageBoxButtonData> data;
      for (int i = 0; i < last; ++i) {
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // Return picks the first button and Escape the last; a lone button gets both flags.
        if (i == last - 1) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // SDL receives bare pointers into the strings of `buttons`, which stays unchanged until
        // the box has closed.
        data.push_back({flags, i + 1, buttons[static_cast<size_t>(i)].c_str()});
      }
      SDL_MessageBoxData box{};
      box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
      box.window = SDL_GetKeyboardFocus();
      box.title = title.c_str();
      box.message = text.c_str();
      box.numbuttons = last;
      box.buttons = data.data();
      int id = -1;
      if (SDL_ShowMessageBox(&box, &id) != 0) {
        log_line(std::string("alert: could not show a message box: ") + SDL_GetError());
        id = last;
      }
      // SDL reports -1 when the box is closed without a button. With three buttons that becomes 3,
      // so `done` receives a number from 1 to the button count.
      pressed = (id >= 1 && id <= last) ? id : last;  // closing the box counts as the last button
    }
    log_line("alert \"" + title + "\": \"" + text + "\" [" + all + "] -> " + std::to_string(pressed));
    if (done) done(pressed);
  }
};

// ---------------------------------------------------------------------------------------
// Links

bool starts_with_nocase(const std::string& s, const char* prefix) {
  // Only the text is lowered, so the prefix must be given in lower case. The cast to unsigned char
  // below is needed because std::tolower is undefined for negative values.
  size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

class DesktopLinks : public Links {
 public:
  DesktopLinks(Launcher launch, LinkFailed failed) : launch_(std::move(launch)), failed_(std::move(failed)) {}

  // Does not wait: programs still running stay in the list for the next poll. An ended one is
  // removed at once, because its exit status can be collected only once.
  void poll() override {
    for (auto it = watched_.begin(); it != watched_.end();) {
      std::optional<int> status = watched_exit(it->first);
      if (!status) {
        ++it;
        continue;
      }
      if (*status != 0) {
        log_line("links: could not open " + it->second + " (xdg-open ended with " + std::to_string(*status) + ")");
        if (failed_) failed_(it->second);
      }
      it = watched_.erase(it);
    }
  }

  bool open(const std::string& url) override {
    if (!is_openable_link(url)) {
      // A refused link may hold control characters, hence the quoting here; one that passed the
      // check has none and is logged as it is below.
      log_line("links: refused to open " + quoted(url) + ": only web and mail links are opened");
      if (failed_) failed_(url);
      return false;
    }
    log_line("links: opening " + url);
    bool started = false;
    // A given launcher reports only whether the start worked. The built-in route also keeps the
    // process id, so that a later failure of xdg-open itself reaches `failed_` through poll().
    if (launch_) {
      started = launch_({"xdg-open", url});
    } else {
      const long long pid = start_watched({"xdg-open", url});
      started = pid > 0;
      if (started) watched_.emplace_back(pid, url);
    }
    if (!started) {
      log_line("links: could not open " + url);
      if (failed_) failed_(url);
      return false;
    }
    return true;
  }

  void show_rate_popup(const std::string& store_page_url) override {
    log_line("links: rate popup, store page " + store_page_url);
    // The desktop opens the page directly without asking first; a failure is reported by open()
    // through the log and the callback.
    open(store_page_url);
  }

 private:
  Launcher launch_;
  LinkFailed failed_;
  std::vector<std::pair<long long, std::string>> watched_;  // xdg-open still running, and its link
};

// ---------------------------------------------------------------------------------------
// Platform

std::string trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

class DesktopPlatform : public Platform {
 public:
  explicit DesktopPlatform(PlatformInfo info) : info_(std::move(info)) {}
  PlatformInfo info() const override { return info_; }

  // The screen stays on while the idle timer is off.
  void set_idle_timer(bool enabled) override {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (enabled)
      SDL_EnableScreenSaver();
    else
      SDL_DisableScreenSaver();
  }

  // Takes the first source that gives a name: TZ, then /etc/timezone, then the target of the
  // /etc/localtime link, and "UTC" at last. A leading colon in TZ is dropped, and an absolute path
  // there is passed over because it is a file and not a zone name.
  std::string timezone_name() const override {
    if (const char* tz = std::getenv("TZ"); tz && tz[0] != '\0') {
      std::string name = tz[0] == ':' ? tz + 1 : tz;
      if (!name.empty() && name[0] != '/') return name;
    }
    std::ifstream f("/etc/timezone");
    std::string line;
    if (f && std::getline(f, line) && !trim(line).empty()) return trim(line);
    std::error_code ec;
    auto target = std::filesystem::read_symlink("/etc/localtime", ec).string();
    if (!ec) {
      auto pos = target.find("zoneinfo/");
      // The 9 is the length of "zoneinfo/": "/usr/share/zoneinfo/Europe/Paris" gives
      // "Europe/Paris".
      if (pos != std::string::npos && pos + 9 < target.size()) return target.substr(pos + 9);
    }
    return "UTC";
  }

 private:
  PlatformInfo info_;
};

// ---------------------------------------------------------------------------------------
// Analytics

std::string iso8601(double t) {
  if (!std::isfinite(t)) t = 0;
  // Rounding down keeps the millisecond part positive for times before 1970: -0.25 gives second -1
  // and 750 ms, printed as 1969-12-31T23:59:59.750Z.
  std::time_t secs = static_cast<std::time_t>(std::floor(t));
  int ms = static_cast<int>(std::floor((t - std::floor(t)) * 1000));
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  char out[48];
  std::snprintf(out, sizeof out, "%s.%03dZ", buf, std::clamp(ms, 0, 999));
  return out;
}

// Writes everything to a local log; nothing leaves the machine.
class LocalAnalytics : public Analytics {
 public:
  LocalAnalytics(std::string data_dir, WallClock clock) : dir_(std::move(data_dir)), clock_(std::move(clock)) {
    if (!clock_) clock_ = wall_clock_now;
  }

  void init(bool live, const std::string& test_id, const std::string& prod_id, bool debug,
            const nlohmann::json& default_params) override {
    // Anything but an object is replaced by an empty one, so each logged line has an object under
    // "defaults".
    defaults_ = default_params.is_object() ? default_params : nlohmann::json::object();
    auto j = line("init");
    j["live"] = live;
    j["test_id"] = test_id;
    j["prod_id"] = prod_id;
    j["debug"] = debug;
    append(j);
  }

  void screen_view(const std::string& name) override {
    auto j = line("screen");
    j["name"] = name;
    append(j);
  }

  void event(const std::string& category, const std::string& action, const std::string& label,
             std::optional<double> value) override {
    auto j = line("event");
    j["category"] = category;
    j["action"] = action;
    j["label"] = label;
    // JSON has no infinity or NaN, so such a value is left out and the event is still logged.
    if (value && std::isfinite(*value)) j["value"] = *value;
    append(j);
  }

 private:
  std::string dir_;
  WallClock clock_;
  nlohmann::json defaults_ = nlohmann::json::object();
  bool failing_ = false;

  // The ordered JSON type keeps keys in the order they are added, so a line starts with its time
  // and type and ends with the defaults that append() adds.
  nlohmann::ordered_json line(const char* type) {
    nlohmann::ordered_json j;
    j["t"] = iso8601(clock_());
    j["type"] = type;
    return j;
  }

  void append(nlohmann::ordered_json& j) {
    j["defaults"] = defaults_;
    std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::error_code ec;
    // Repeated for each line, so a folder removed during the run is made again. An error here is
    // not examined, because opening the file then fails and gives the reason.
    std::filesystem::create_directories(dir_, ec);
    std::string path = dir_ + "/" + ANALYTICS_FILE;
    // Must come before the file is opened, so that the descriptor belongs to the file now at this
    // path.
    rotate_if_large(path);
    std::string why;
    int fd = open_log_for_append(path, &why);
    bool ok = fd >= 0;
    if (ok) {
      ok = write_whole(fd, text);
      // errno is read before the close, which could overwrite it.
      if (!ok) why = std::strerror(errno);
      ::close(fd);
    }
    if (!ok && !failing_) log_line("analytics: could not write " + path + ": " + why);
    // Only the first failure in a row is logged. With the outcomes fail, fail, success, fail, the
    // first and the fourth are reported.
    failing_ = !ok;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------

bool is_openable_link(const std::string& url) {
  size_t scheme_len = 0;
  if (starts_with_nocase(url, "https://"))
    scheme_len = 8;
  else if (starts_with_nocase(url, "http://"))
    scheme_len = 7;
  else if (starts_with_nocase(url, "mailto:"))
    scheme_len = 7;
  else
    return false;
  // A bare scheme such as "mailto:" is refused.
  if (url.size() <= scheme_len) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Without the cast, bytes of 0x80 and above could be negative where char is signed and be
    // taken for control characters; with it, UTF-8 text passes.
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

namespace {

// In a forked child: runs the program in a session of its own, or writes why it could not
// to `report` and ends.
[[noreturn]] void exec_or_report(std::vector<char*>& argv, int report) {
  ::setsid();
  ::execvp(argv[0], argv.data());
  // execvp() returns only when it failed. The error is saved before write() can change it, and
  // _exit() then ends the child without running the parent's exit handlers or flushing its copied
  // buffers.
  int e = errno;
  ssize_t ignored = ::write(report, &e, sizeof e);
  (void)ignored;
  ::_exit(127);
}

// Starts a program (no shell); a close-on-exec pipe tells whether the exec itself worked.
// Detached, a grandchild runs it, so nobody has to wait for it, and the result is 0;
// otherwise the child runs it and the result is its process id. -1 when it did not start.
long long spawn(const std::vector<std::string>& args, bool detached) {
  if (args.empty()) return -1;
  // Built before the fork, since allocating memory in the child of a process with several threads
  // can deadlock. The pointers refer to the caller's strings, and the closing null marks the end
  // of the list for execvp().
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
  pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return -1;
  }
  if (child == 0) {
    ::close(fds[0]);
    if (!detached) exec_or_report(argv, fds[1]);
    // The middle child exits straight away, which leaves the grandchild to be adopted and reaped
    // by the system instead of by this process.
    pid_t grandchild = ::fork();
    if (grandchild == 0) exec_or_report(argv, fds[1]);
    // A failed second fork uses the same pipe, so the parent treats it just like a failed exec.
    if (grandchild < 0) {
      int e = errno;
      ssize_t ignored = ::write(fds[1], &e, sizeof e);
      (void)ignored;
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  // Waits for this child alone and starts again when a signal interrupts the wait.
  auto reap = [child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  };
  if (detached) reap();
  int err = 0;
  ssize_t n;
  do {
    // Blocks until an error number arrives or every write end is closed. A successful exec closes
    // the child's end and gives 0 bytes; the parent's own copy must be closed before this, or the
    // read would not end.
    n = ::read(fds[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  ::close(fds[0]);
  if (n > 0) {
    // The caller gets no process id in this case, so the failed child has to be collected here or
    // it would remain as a zombie.
    if (!detached) reap();
    log_line("could not start " + args[0] + ": " + std::strerror(err));
    return -1;
  }
  return detached ? 0 : static_cast<long long>(child);
}

}  // namespace

// A detached start gives 0 for success, so the test is for zero or more, not for a positive id.
bool launch_program(const std::vector<std::string>& args) { return spawn(args, true) >= 0; }

long long start_watched(const std::vector<std::string>& args) { return spawn(args, false); }

std::optional<int> watched_exit(long long pid) {
  // waitpid() reads 0 and negative numbers as "any child" or a process group, so letting them
  // through could collect the status of some other program.
  if (pid <= 0) return -1;
  int status = 0;
  const pid_t r = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
  if (r == 0) return std::nullopt;
  // ECHILD means there is no such child left to wait for and is taken as success; after any other
  // error the program counts as still running and can be asked about again.
  if (r < 0) return errno == ECHILD ? std::optional<int>(0) : std::nullopt;  // reaped elsewhere: not ours to judge
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell's convention for a program ended by a signal: signal 9 gives 137, which
  // callers see as a failure.
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::shared_ptr<Notifications> make_desktop_notifications(std::shared_ptr<Storage> storage, const std::string& app_name,
                                                          WallClock clock, ShowNotification show) {
  return std::make_shared<DesktopNotifications>(std::move(storage), app_name, std::move(clock), std::move(show));
}

std::shared_ptr<Notifications> make_desktop_notifications(std::shared_ptr<Storage> storage, const std::string& app_name) {
  return make_desktop_notifications(std::move(storage), app_name, wall_clock_now, show_desktop_notification);
}

std::shared_ptr<Alerts> make_desktop_alerts() { return std::make_shared<DesktopAlerts>(); }

std::shared_ptr<Links> make_desktop_links(Launcher launch, LinkFailed failed) {
  return std::make_shared<DesktopLinks>(std::move(launch), std::move(failed));
}
std::shared_ptr<Links> make_desktop_links(Launcher launch) { return make_desktop_links(std::move(launch), {}); }
// The empty launcher is what makes DesktopLinks start xdg-open itself and watch it.
std::shared_ptr<Links> make_desktop_links() { return make_desktop_links(Launcher{}, LinkFailed{}); }

std::shared_ptr<Platform> make_desktop_platform(const PlatformInfo& info) { return std::make_shared<DesktopPlatform>(info); }

std::shared_ptr<Analytics> make_local_analytics(const std::string& data_dir, WallClock clock) {
  return std::make_shared<LocalAnalytics>(data_dir, std::move(clock));
}
std::shared_ptr<Analytics> make_local_analytics(const std::string& data_dir) {
  return make_local_analytics(data_dir, wall_clock_now);
}

Services make_desktop_services(const DesktopOptions& opts, double scale) {
  std::string data_dir = opts.data_dir.empty() ? default_data_dir() : opts.data_dir;
  PlatformInfo info;
  info.model = opts.model.empty() ? "Linux desktop" : opts.model;
  info.scale = scale;
  Services s;
  // Storage comes before the notifications, which read their saved schedule from it as soon as
  // they are constructed.
  s.storage = make_file_storage(data_dir);
  // The library loads while the window is made; the music starts once the first frame is shown.
  s.audio = make_sdl_audio(opts.program_dir, true, true);
  s.notifications = make_desktop_notifications(s.storage, opts.app_name);
  s.alerts = make_desktop_alerts();
  s.links = make_desktop_links();
  s.platform = make_desktop_platform(info);
  s.analytics = make_local_analytics(data_dir);
  return s;
}

}  // namespace eng
