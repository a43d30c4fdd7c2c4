// What the host's pictures (the plan and the elevations) share: numbers and texts as SVG
// writes them, a canvas that fits model coordinates (metres, y up) into a drawing area of a
// fixed size with y turned down, contours as paths, the scale bar, and the parameter values
// of placed parts that the pictures read.
#pragma once
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/model/library.h"
#include "host/model/model.h"
#include "host/model/wall_bodies.h"

namespace host::svg {

constexpr double kDrawing = 1000;  // width (or height) of the drawing area, px
constexpr double kMargin = 30;
constexpr double kScaleBarRoom = 50;  // below the drawing and legend

struct Pt {
    double x = 0, y = 0;
};

// With two decimals, and without a negative zero, so that the text follows from the model.
std::string number(double v);
std::string escaped(const std::string& s);

class Canvas {
public:
    void include(Pt p);
    // The scale that makes the larger side of what was included kDrawing wide.
    void fit();
    double width() const;
    double height() const;
    double scale() const { return scale_; }
    double plan_width() const { return hi_.x - lo_.x; }
    std::string x(double v) const;
    std::string y(double v) const;
    std::string at(Pt p) const { return x(p.x) + "," + y(p.y); }

private:
    Pt lo_{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    Pt hi_{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    double scale_ = 1;
};

// A contour as a path: straight edges as lines, curved ones as circular arcs.
std::string path_of(const Canvas& c, const std::vector<Plan_point>& contour);
// The middle of the arc from p to q: a counter-clockwise arc bulges to the right of its chord.
Pt arc_middle(const Plan_point& p, const Plan_point& q);
void include_contour(Canvas& canvas, const std::vector<Plan_point>& contour);

// The opening of a picture of this size with its style sheet, and its end.
void open_picture(std::ostream& out, double width, double height, const std::string& style);
void close_picture(std::ostream& out);
// The scale bar at the drawing's left at height y, a group of its own: a round length near a
// fifth of the drawing's width, in metres or millimetres.
void scale_bar(std::ostream& out, const Canvas& canvas, double y);

// A linear dimension as the pictures draw it: its dimension line through the reference
// point (along x for a horizontal one, along y for a vertical one, else along its stored
// direction), the points it measures in the order they lie on that line, and between each
// two successive ones the measured length in millimetres.
struct Dimension_chain {
    std::string guid;
    std::int16_t layer = 0;
    Pt reference;
    Pt direction;                // of unit length
    std::vector<Pt> points;      // the measured points, in order along the line
    std::vector<double> along;   // each point's position along the line from the reference
};
// The chain of a linear dimension (type 11) that measures along a line between at least
// two points; none for any other element.
std::optional<Dimension_chain> dimension_chain(const Element& e);
void include_chain(Canvas& canvas, const Dimension_chain& chain);
// The chains as a group "dimensions": per chain its line, a witness line and a tick at each
// point, and the measured texts.
void write_dimension_chains(std::ostream& out, const Canvas& canvas, const std::vector<Dimension_chain>& chains);
// The style sheet rules of the chains.
extern const char kDimensionStyle[];

// Values of a placed part's parameters, by name without regard to case: cell [row][column]
// of a numeric parameter (its value when it is single), 0 when there is none; the rows of a
// numeric array; cell [row][0] of a text parameter, "" when there is none.
std::optional<ParameterView> numeric_parameter(const Element& e, const char* name);
double cell(const Element& e, const char* name, int row, int column);
int rows_of(const Element& e, const char* name);
int whole_cell(const Element& e, const char* name, int row, int column);
std::string text_cell(const Element& e, const char* name, int row);
inline std::string text_parameter(const Element& e, const char* name) { return text_cell(e, name, 0); }

// A detail's identifier text.
std::string detail_id(const Element& e);

}  // namespace host::svg
