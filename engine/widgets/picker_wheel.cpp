/*
 * Shows columns of labels that turn under a finger and settle with one row in the middle band. The
 * constructor repairs the options and builds the display tree, with one movable group of rows per
 * column. A touch shifts that group, and a release picks the nearest row and lets a shared ticker
 * slide the column there. Row k is centred when its group's offset is -k * ROW_HEIGHT, and the
 * drag limits, the snapping and the reported values all rest on that relation.
 */
#include "engine/widgets/picker_wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/widgets/ticker.h"
#include "engine/widgets/scroll_view.h"

namespace eng {

namespace {

const Color FACE = Color::rgb255(252, 250, 246);
const Color LABEL = Color::rgb255(70, 58, 48);
const Color BAND = Color::rgb255(156, 118, 82, 0.10);
const Color BAND_LINE = Color::rgb255(156, 118, 82, 0.55);
// Strips per edge that approximate the fade; more of them give a smoother fade but add two
// rectangles each.
constexpr int FADE_STEPS = 10;

}  // namespace

// Unusable options are replaced rather than refused, so a wheel always results. The order of
// insertion matters: the face and band come before the rows, the fade strips, lines and frame
// after them.
PickerWheel::PickerWheel(Engine& e, PickerWheelOptions opts) : e_(e), opts_(std::move(opts)) {
  if (!std::isfinite(opts_.left)) opts_.left = 0;
  if (!std::isfinite(opts_.top)) opts_.top = 0;
  if (!std::isfinite(opts_.fontSize) || opts_.fontSize <= 0) {
    log_line("Picker wheel: font size " + widgets_detail::num(opts_.fontSize) + " is not usable; using 22");
    opts_.fontSize = 22;
  }
  if (opts_.font.empty()) opts_.font = "Lato Light";
  if (opts_.columns.empty()) log_line("Picker wheel: no columns given");
  x = opts_.left;
  y = opts_.top;
  name = "picker_wheel";

  for (size_t i = 0; i < opts_.columns.size(); ++i) {
    Column c;
    c.opt = opts_.columns[i];
    const std::string which = "Picker wheel column " + std::to_string(i + 1) + ": ";
    if (!std::isfinite(c.opt.width) || c.opt.width <= 0) {
      log_line(which + "width must be above 0; using 100");
      c.opt.width = 100;
    }
    if (c.opt.align != "left" && c.opt.align != "center" && c.opt.align != "right") {
      log_line(which + "unknown alignment \"" + c.opt.align + "\"; using center");
      c.opt.align = "center";
    }
    const int n = static_cast<int>(c.opt.labels.size());
    if (n == 0) {
      log_line(which + "no labels");
    } else if (c.opt.startIndex < 1 || c.opt.startIndex > n) {
      log_line(which + "start index " + std::to_string(c.opt.startIndex) + " is outside 1 to " + std::to_string(n) +
               "; clamped");
    }
    // Start indexes count from 1 and index from 0: with 5 labels, a start of 9 clamps to 5 and
    // becomes 4. The empty case is split off first because std::clamp must not get an upper bound
    // of 0 below its lower bound of 1.
    c.index = n == 0 ? 0 : std::clamp(c.opt.startIndex, 1, n) - 1;
    // Each column begins where the previous one ends: widths 100 and 60 give starts 0 and 100 and
    // a total of 160.
    c.x0 = total_w_;
    total_w_ += c.opt.width;
    cols_.push_back(std::move(c));
  }
  // Widths are already above 0 here, so this applies only to a wheel without columns, which still
  // gets a visible face.
  if (total_w_ <= 0) total_w_ = 100;

  auto face = new_rect(this, 0, 0, total_w_, HEIGHT);
  face->anchorX = face->anchorY = 0;
  face->fill = FACE;
  face->name = "picker_face";

  const double band_top = (HEIGHT - ROW_HEIGHT) / 2;
  auto band = new_rect(this, 0, band_top, total_w_, ROW_HEIGHT);
  band->anchorX = band->anchorY = 0;
  band->fill = BAND;
  band->name = "picker_band";

  viewport_ = new_group(this);
  // Cuts off the rows that lie above or below the wheel.
  viewport_->clip = Bounds{0, 0, total_w_, HEIGHT};
  viewport_->name = "picker_viewport";
  for (size_t i = 0; i < cols_.size(); ++i) {
    Column& c = cols_[i];
    auto col = new_group(viewport_.get());
    col->x = c.x0;
    col->name = "picker_column_" + std::to_string(i + 1);
    c.rows = new_group(col.get());
    // Lifts the start row into the band: for index 2 the group moves up two rows, cancelling the
    // two rows that label lies below the middle.
    c.rows->y = -c.index * ROW_HEIGHT;
    for (size_t k = 0; k < c.opt.labels.size(); ++k) {
      auto t = new_text(c.rows.get(), c.opt.labels[k], opts_.font, opts_.fontSize);
      t->color = LABEL;
      t->y = HEIGHT / 2 + static_cast<double>(k) * ROW_HEIGHT;
      if (c.opt.align == "left") {
        t->anchorX = 0;
        t->x = PADDING;
      } else if (c.opt.align == "right") {
        t->anchorX = 1;
        t->x = c.opt.width - PADDING;
      } else {
        t->x = c.opt.width / 2;
      }
      t->align = c.opt.align;
    }
  }

  // Rows fade out towards the top and bottom edges.
  const double strip = band_top / FADE_STEPS;
  // Strips run from each edge towards the band, the outermost at opacity 0.85 and the tenth at
  // 0.085. They share the viewport with the columns and are added later, so they cover the labels.
  for (int s = 0; s < FADE_STEPS; ++s) {
    const double a = 0.85 * (1 - static_cast<double>(s) / FADE_STEPS);
    Color c = FACE;
    c.a = a;
    // The extra 0.5 makes neighbouring strips overlap slightly, so no gap shows between them; the
    // bottom strips mirror this.
    auto top_strip = new_rect(viewport_.get(), 0, s * strip, total_w_, strip + 0.5);
    top_strip->anchorX = top_strip->anchorY = 0;
    top_strip->fill = c;
    auto bottom_strip = new_rect(viewport_.get(), 0, HEIGHT - (s + 1) * strip - 0.5, total_w_, strip + 0.5);
    bottom_strip->anchorX = bottom_strip->anchorY = 0;
    bottom_strip->fill = c;
  }
  for (double ly : {band_top, band_top + ROW_HEIGHT}) {
    auto l = new_line(this, {{0, ly}, {total_w_, ly}});
    l->color = BAND_LINE;
    l->stroke_width = 1;
  }
  auto frame = new_rect(this, 0, 0, total_w_, HEIGHT);
  frame->anchorX = frame->anchorY = 0;
  // Without a fill only the outline is drawn; a filled frame, added last, would hide the wheel.
  frame->fill.reset();
  frame->stroke = Color::rgb255(200, 188, 170);
  frame->stroke_width = 1;

  on_touch = [this](TouchEvent& ev) { return on_touch_(ev); };
}

// With a null parent the wheel is left out of any group, and the returned pointer is what keeps it
// alive.
std::shared_ptr<PickerWheel> new_picker_wheel(Engine& e, Group* parent, PickerWheelOptions opts) {
  auto p = std::make_shared<PickerWheel>(e, std::move(opts));
  if (parent) parent->insert(p);
  return p;
}

// The offset that centres the last row, so 5 labels give -4 * ROW_HEIGHT. The other limit is 0,
// which centres the first row.
double PickerWheel::lowest_(const Column& c) const {
  const double n = static_cast<double>(c.opt.labels.size());
  return n > 0 ? -(n - 1) * ROW_HEIGHT : 0;
}

int PickerWheel::nearest_row_(const Column& c) const {
  const int n = static_cast<int>(c.opt.labels.size());
  if (n == 0) return 0;
  // An offset of -2.6 rows rounds to row 3. Clamping matters because a column pulled past its end
  // would otherwise give a row that does not exist.
  return std::clamp(static_cast<int>(std::lround(-c.rows->y / ROW_HEIGHT)), 0, n - 1);
}

// Gives one entry per column, in order, with positions counted from 1; a column without labels
// gives position 0.
std::vector<PickerValue> PickerWheel::get_values() const {
  std::vector<PickerValue> out;
  for (size_t i = 0; i < cols_.size(); ++i) {
    const Column& c = cols_[i];
    if (c.opt.labels.empty()) {
      out.push_back({"", 0});
      continue;
    }
    // A column under the finger reports the row nearest the band at that moment. A snapping one
    // already reports its target, since index is set on release.
    const int row = static_cast<int>(i) == active_ ? nearest_row_(c) : c.index;
    out.push_back({c.opt.labels[static_cast<size_t>(row)], row + 1});
  }
  return out;
}

// Takes every touch it receives. After "began" has chosen a column, any phase other than "moved"
// ends the drag, so a cancelled touch settles like a release.
bool PickerWheel::on_touch_(TouchEvent& ev) {
  if (ev.phase == "began") {
    const double lx = content_to_local({ev.x, ev.y}).x;
    active_ = -1;
    // The right edge is excluded so that a shared edge belongs to one column: with widths 100 and
    // 60, x = 100 falls in the second.
    for (size_t i = 0; i < cols_.size(); ++i)
      if (lx >= cols_[i].x0 && lx < cols_[i].x0 + cols_[i].opt.width) active_ = static_cast<int>(i);
    if (active_ < 0 || cols_[static_cast<size_t>(active_)].opt.labels.empty()) {
      active_ = -1;
      return true;  // the face takes the touch but nothing turns
    }
    Column& c = cols_[static_cast<size_t>(active_)];
    c.snapping = false;  // the finger catches a column still snapping
    // Taken from the current offset, not from index, so a column caught in mid-snap does not jump.
    drag_start_offset_ = c.rows->y;
    e_.set_focus(this);
    return true;
  }
  if (active_ < 0) return true;
  Column& c = cols_[static_cast<size_t>(active_)];
  // Computed from the start of the drag each time, so the rubber effect is not applied again to an
  // already damped offset.
  const double raw = drag_start_offset_ + (ev.y - ev.yStart);
  const double lo = lowest_(c);
  // Between the limits the rows follow the finger exactly. Past either end only the excess goes
  // through rubber, with the sign turned for the lower end.
  c.rows->y = raw > 0 ? scroll_detail::rubber(raw, HEIGHT / 2)
              : raw < lo ? lo - scroll_detail::rubber(lo - raw, HEIGHT / 2)
                         : raw;
  DisplayObject::dirty_flag() = true;
  if (ev.phase == "moved") return true;
  // Released (or cancelled): settle on the nearest row.
  c.index = nearest_row_(c);
  c.snapping = true;
  c.from = c.rows->y;
  c.to = -c.index * ROW_HEIGHT;
  c.t0 = e_.now_ms();
  active_ = -1;
  // One ticker serves all columns: if it is already running, step_ picks up the newly released
  // column by its snapping flag. The last callback puts columns still snapping straight on their
  // targets.
  if (!ticker_.running())
    ticker_.start(e_, weak(), [this](double now) { return step_(now); }, [this] {
      for (auto& col : cols_)
        if (col.snapping) {
          col.rows->y = col.to;
          col.snapping = false;
        }
    });
  return true;
}

// Each column is timed from its own t0, so columns released at different moments finish
// separately. The result is true while at least one is still moving.
bool PickerWheel::step_(double now) {
  bool any = false;
  for (auto& c : cols_) {
    if (!c.snapping) continue;
    const double t = (now - c.t0) / SNAP_MS;
    if (t >= 1) {
      c.rows->y = c.to;
      c.snapping = false;
    } else {
      // A tick stamped before t0 counts as progress 0, which holds the column at its release
      // position.
      c.rows->y = c.from + (c.to - c.from) * easing::out_quad(std::max(0.0, t));
      any = true;
    }
  }
  DisplayObject::dirty_flag() = true;
  return any;
}

}  // namespace eng
