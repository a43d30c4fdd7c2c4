// A standard window's or door's "A" and "B" are the placed opening's width and height. A
// casement window's width is its sashes side by side within its frame, its height a sash's
// within the frame; a panel door's width is its leaf within the frame, its height the leaf,
// the head of the frame and the threshold. Changing "A" or "B" sizes the sash or leaf to
// match, so the sizes always agree with the parts they are made of.
#include "host/parts/standard_scripts.h"

#include <algorithm>

#include "api/library_records.h"
#include "host/model/element_store.h"
#include "host/model/library.h"
#include "host/model/text.h"

namespace host {

namespace {

// The value of a single numeric parameter, or nullptr when the part has none.
double* number(std::vector<Parameter>& values, const std::string& name) {
    for (Parameter& p : values)
        if (!p.is_array() && !p.numbers.empty() && text::equal_ignoring_ascii_case(p.name, name)) return &p.numbers.front();
    return nullptr;
}

bool changed(const ScriptRun& run, const char* name) {
    return run.event == ScriptEvent::ParameterChanged && text::equal_ignoring_ascii_case(run.changed, name);
}

// "A" and "B" of a placed opening are its width and height, unless just changed.
void opening_sizes(ScriptRun& run) {
    namespace op = api::rec::library::opening;
    double* a = number(run.values, "A");
    double* b = number(run.values, "B");
    if (!a || !b || !run.element) return;
    if (!changed(run, "A")) *a = run.element->field<double>(op::Width);
    if (!changed(run, "B")) *b = run.element->field<double>(op::Height);
}

void casement_window(ScriptRun& run) {
    double* a = number(run.values, "A");
    double* b = number(run.values, "B");
    double* count = number(run.values, "sash_count");
    double* sash_w = number(run.values, "sash_width");
    double* sash_h = number(run.values, "sash_height");
    double* frame = number(run.values, "frame_width");
    if (!a || !b || !count || !sash_w || !sash_h || !frame) return;
    *count = std::max(1.0, *count);
    if (changed(run, "A")) *sash_w = std::max(0.0, (*a - 2 * *frame) / *count);
    if (changed(run, "B")) *sash_h = std::max(0.0, *b - 2 * *frame);
    *a = *count * *sash_w + 2 * *frame;
    *b = *sash_h + 2 * *frame;
}

void panel_door(ScriptRun& run) {
    double* a = number(run.values, "A");
    double* b = number(run.values, "B");
    double* leaf_w = number(run.values, "leaf_width");
    double* leaf_h = number(run.values, "leaf_height");
    double* frame = number(run.values, "frame_width");
    double* threshold = number(run.values, "threshold");
    if (!a || !b || !leaf_w || !leaf_h || !frame || !threshold) return;
    if (changed(run, "A")) *leaf_w = std::max(0.0, *a - 2 * *frame);
    if (changed(run, "B")) *leaf_h = std::max(0.0, *b - *frame - *threshold);
    *a = *leaf_w + 2 * *frame;
    *b = *leaf_h + *frame + *threshold;
}

}  // namespace

void register_standard_part_scripts() {
    register_part_script(u"Window (Wall)", &opening_sizes);
    register_part_script(u"Door (Wall)", &opening_sizes);
    register_part_script(u"Tarnwick Arched Window", &opening_sizes);
    register_part_script(u"Tarnwick Casement Window", &casement_window);
    register_part_script(u"Tarnwick Panel Door", &panel_door);
}

}  // namespace host
