#pragma once
// The daily reminder and the two ways of asking for a rating.
#include <ctime>
#include <string>
#include <vector>

namespace sg {

class App;

inline constexpr const char* REMINDER_TEXT = "Time for your daily serenigma workout!";
constexpr int REMINDER_DAYS = 10;

// The offsets in seconds from `now` of the reminders to schedule for hour:minute local
// time: today's when it is more than 60 s ahead, then one on each of the next ten days.
// Each day's time is that day's local hour:minute, so a change of daylight-saving time does
// not move it.
std::vector<long long> reminder_offsets(std::time_t now, int hour, int minute);

// Replaces every scheduled reminder by a fresh stock (nothing on a build without
// reminders; none when the reminder is off).
void refresh_notifications(App& a);
void refresh_notifications();

// Logs "rate app" and opens the rate popup (on Windows Phone the review link).
void rate_app(App& a);
void rate_app();
// The native alert that leads to rate_app; it does not change `rated`.
void show_rate_modal(App& a);
void show_rate_modal();

}  // namespace sg
