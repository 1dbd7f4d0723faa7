#pragma once
// A picker wheel: side-by-side columns of labels, each spun by dragging it up or down; on
// release a column snaps to the nearest row with a short ease. The row in the middle band
// is the column's current value.
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets/ticker.h"

namespace eng {

struct PickerColumn {
  std::vector<std::string> labels;
  std::string align = "center";  // "left", "center" or "right" within the column
  double width = 100;
  int startIndex = 1;  // 1-based
};

struct PickerWheelOptions {
  double left = 0, top = 0;
  std::vector<PickerColumn> columns;
  std::string font = "Lato Light";
  double fontSize = 22;
};

struct PickerValue {
  std::string value;  // the label in the middle band ("" for a column without labels)
  int index = 0;      // 1-based (0 for a column without labels)
};

class PickerWheel : public Group {
 public:
  static constexpr double ROW_HEIGHT = 40;
  static constexpr int VISIBLE_ROWS = 5;
  static constexpr double HEIGHT = ROW_HEIGHT * VISIBLE_ROWS;
  static constexpr double SNAP_MS = 200;
  static constexpr double PADDING = 12;  // between a column's edge and left/right labels

  PickerWheel(Engine& e, PickerWheelOptions opts);
  // The current label of every column, in column order. A column still snapping reports
  // the row it is snapping to.
  std::vector<PickerValue> get_values() const;
  int num_columns() const { return static_cast<int>(cols_.size()); }
  double total_width() const { return total_w_; }

 private:
  struct Column {
    PickerColumn opt;
    double x0 = 0;
    GroupPtr rows;
    bool snapping = false;
    double from = 0, to = 0, t0 = 0;
    int index = 0;  // 0-based row in the band when at rest
  };
  bool on_touch_(TouchEvent& ev);
  bool step_(double now);
  int nearest_row_(const Column& c) const;
  double lowest_(const Column& c) const;  // offset of the last row

  Engine& e_;
  PickerWheelOptions opts_;
  std::vector<Column> cols_;
  double total_w_ = 0;
  GroupPtr viewport_;
  widgets_detail::Ticker ticker_;
  int active_ = -1;  // the column under the finger
  double drag_start_offset_ = 0;
};

std::shared_ptr<PickerWheel> new_picker_wheel(Engine& e, Group* parent, PickerWheelOptions opts);

}  // namespace eng
