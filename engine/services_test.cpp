// Test doubles of the platform services.
#include "engine/services_test.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/services_desktop.h"

namespace eng::testing {

// Anything but a clean read gives nullopt, so a caller that must tell an absent file from a
// damaged or unreadable one has to use load_checked.
std::optional<nlohmann::json> MemoryStorage::load(const std::string& file_name) {
  LoadedFile f = load_checked(file_name);
  if (f.state != FileState::Read) return std::nullopt;
  return std::move(f.value);
}

// Checks run in a fixed order: name, presence, the unreadable fault, then decoding. A name listed
// in unreadable but missing from files therefore counts as absent and logs nothing.
LoadedFile MemoryStorage::load_checked(const std::string& file_name) {
  LoadedFile out;
  if (!is_safe_file_name(file_name)) {
    log_line("refused to read the file name \"" + file_name + "\": not a plain file name");
    out.state = FileState::Unreadable;
    out.error = "not a plain file name";
    return out;
  }
  auto it = files.find(file_name);
  if (it == files.end()) return out;
  if (unreadable.count(file_name)) {
    out.state = FileState::Unreadable;
    out.error = "Input/output error";
    log_line("could not read " + file_name + ": " + out.error);
    return out;
  }
  // FileStorage decodes through the same function, so the size limit, the depth limit and the
  // parse errors match those of real files. A test can put broken text straight into files to
  // reach them.
  decode_stored_text(it->second, out);
  if (out.state != FileState::Read) log_line("could not read " + file_name + ": " + out.error);
  return out;
}

bool MemoryStorage::save(const std::string& file_name, const nlohmann::json& value) {
  if (!is_safe_file_name(file_name)) {
    log_line("refused to save the file name \"" + file_name + "\": not a plain file name");
    return false;
  }
  if (full) {
    ++failed_saves;
    log_line("could not save " + file_name + ": No space left on device");
    return false;
  }
  // The value is kept as text, with invalid UTF-8 replaced as in FileStorage, so a later load
  // parses it again instead of getting the same object back.
  files[file_name] = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  saves.push_back(file_name);
  return true;
}

bool MemoryStorage::copy(const std::string& from, const std::string& to) {
  if (!is_safe_file_name(from) || !is_safe_file_name(to)) {
    log_line("refused to copy \"" + from + "\" to \"" + to + "\": not a plain file name");
    return false;
  }
  auto it = files.find(from);
  if (it == files.end() || unreadable.count(from) || full) {
    // When several causes hold, the missing file is named first, then the full disk, then the read
    // fault: an unreadable file on a full disk reports no space.
    log_line("could not copy " + from + " to " + to + ": " +
             (it == files.end() ? "No such file or directory" : full ? "No space left on device" : "Input/output error"));
    return false;
  }
  // The raw text is copied without parsing, so damaged content arrives unchanged. An existing
  // target is replaced, and saves does not record the copy.
  files[to] = it->second;
  return true;
}

// Returns the channel used, or 0 for a channel out of range, which leaves no entry in plays.
// Channel 0 asks for a free one: with reserved at 2, the sound is recorded on channel 3.
int FakeAudio::play(const std::string& path, int channel, int loops) {
  if (channel < 0 || channel > NUM_CHANNELS) return 0;
  if (channel == 0) channel = find_free_channel();
  plays.push_back({path, channel, loops});
  return channel;
}

long long FakeNotifications::schedule(double offset_s, const std::string& text, int badge) {
  // The new id is one above the highest still in items: after 1 and 2 comes 3, but after
  // cancel_all numbering starts at 1 again.
  long long id = 1;
  for (const auto& n : items) id = std::max(id, n.id + 1);
  items.push_back({id, wall_now + offset_s, text, badge});
  return id;
}

// The alert stays in shown, so pressing twice runs its callback twice. The index is passed on
// unchecked.
void FakeAlerts::press(int index) {
  if (shown.empty()) return;
  auto done = shown.back().done;  // a copy: the callback may show another alert
  if (done) done(index);
}

Services make_test_services(const std::string& storage_folder) {
  Services s;
  if (storage_folder.empty())
    s.storage = std::make_shared<MemoryStorage>();
  else
    s.storage = make_file_storage(storage_folder);
  s.audio = std::make_shared<FakeAudio>();
  s.notifications = std::make_shared<FakeNotifications>();
  s.alerts = std::make_shared<FakeAlerts>();
  s.links = std::make_shared<FakeLinks>();
  s.platform = std::make_shared<FakePlatform>();
  s.analytics = std::make_shared<FakeAnalytics>();
  return s;
}

}  // namespace eng::testing
