/*
 * Turns the stored reminder settings into delays for the notification service and sends rating
 * requests to a link, a popup or an alert. refresh_notifications loads the settings, gets the
 * delays from reminder_offsets and hands them over within one batch. A missing service ends the
 * call early, and the overloads without arguments work on app().
 */
#include "app/reminder.h"

#include "app/app.h"
#include "app/state_files.h"
#include "engine/log.h"

namespace sg {

std::vector<long long> reminder_offsets(std::time_t now, int hour, int minute) {
  std::tm local{};
  localtime_r(&now, &local);
  std::vector<long long> out;
  for (int k = 0; k <= REMINDER_DAYS; ++k) {
    std::tm day{};
    day.tm_year = local.tm_year;
    day.tm_mon = local.tm_mon;
    // mktime carries an overflowing day into the next month, so 31 January plus 1 comes out as 1
    // February.
    day.tm_mday = local.tm_mday + k;
    day.tm_hour = hour;
    day.tm_min = minute;
    day.tm_sec = 0;
    day.tm_isdst = -1;
    std::time_t at = std::mktime(&day);
    long long d = static_cast<long long>(at) - static_cast<long long>(now);
    // At 17:59:30 a reminder for 18:00 is 30 s away and is skipped, leaving ten; at 12:00 it is
    // 21600 s away and eleven are returned.
    if (k == 0 && d <= 60) continue;
    out.push_back(d);
  }
  return out;
}

void refresh_notifications(App& a) {
  auto& service = a.services().notifications;
  if (!a.has_notifications || !service) {
    eng::log_line("refresh_notifications: no reminders on this build");
    return;
  }
  // The whole refresh is one change of the stored schedule.
  struct Batch {
    eng::Notifications& s;
    explicit Batch(eng::Notifications& n) : s(n) { s.begin_batch(); }
    // The destructor closes the batch on the early return below as well as at the end.
    ~Batch() { s.end_batch(); }
  } batch(*service);
  service->set_badge(0);
  nlohmann::json n = load_notifications(a.storage());
  if (!n["notifications"].get<bool>()) {
    service->cancel_all();
    eng::log_line("refresh_notifications: reminders are off; none scheduled");
    return;
  }
  int hour = n["notifications_hour"].get<int>(), minute = n["notifications_min"].get<int>();
  std::time_t now = a.engine.wall_time();
  std::vector<long long> offsets = reminder_offsets(now, hour, minute);
  eng::log_line("refresh_notifications: reminder at " + std::to_string(hour) + ":" + (minute < 10 ? "0" : "") +
                std::to_string(minute) + ", " + std::to_string(offsets.size()) + " scheduled");
  // The old stock is cancelled and the new one scheduled in one change.
  std::vector<double> seconds;
  for (long long d : offsets) {
    seconds.push_back(static_cast<double>(d));
    eng::log_line("refresh_notifications: scheduled in " + std::to_string(d) + " s");
  }
  service->reschedule(seconds, REMINDER_TEXT, 1);
}

void refresh_notifications() { refresh_notifications(app()); }

void rate_app(App& a) {
  eng::log_line("rate app");
  auto& links = a.services().links;
  if (!links) return;
  if (a.device.isWindowsPhone) {
    links->open("zune:reviewapp");
    return;
  }
  links->show_rate_popup(a.settings.store_page);
}

void rate_app() { rate_app(app()); }

void show_rate_modal(App& a) {
  auto& alerts = a.services().alerts;
  if (!alerts) return;
  // The alert may be answered after the app is gone, so the handler checks this weak pointer
  // before it uses ap.
  std::weak_ptr<int> alive = a.life();
  App* ap = &a;
  alerts->show("Serenigma",
               "If you are enjoying my game, please take a moment to rate it! If you have suggestions for the game, "
               "please email me!",
               {"Rate!", "Cancel"}, [alive, ap](int index) {
                 if (index == 1 && !alive.expired()) rate_app(*ap);
               });
}

void show_rate_modal() { show_rate_modal(app()); }

}  // namespace sg
