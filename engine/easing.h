#pragma once
// Easing functions: pure functions of t in [0, 1] returning the eased fraction.
#include <functional>
#include <string>

namespace eng {

using Easing = double (*)(double t);

namespace easing {
double linear(double t);
double in_quad(double t);
double out_quad(double t);
double in_out_quad(double t);
double out_in_quad(double t);
double in_cubic(double t);
double out_cubic(double t);
double in_out_cubic(double t);
double in_quart(double t);
double out_quart(double t);
double in_out_quart(double t);
double in_quint(double t);
double out_quint(double t);
double in_out_quint(double t);
double in_sine(double t);
double out_sine(double t);
double in_out_sine(double t);
double in_expo(double t);
double out_expo(double t);
double in_out_expo(double t);
double in_circ(double t);
double out_circ(double t);
double in_out_circ(double t);
double in_back(double t);
double out_back(double t);
double in_out_back(double t);
double in_elastic(double t);
double out_elastic(double t);
double in_out_elastic(double t);
double in_bounce(double t);
double out_bounce(double t);
double in_out_bounce(double t);
// By name ("linear", "inOutQuad", "outBounce", ...); linear for an unknown name.
Easing by_name(const std::string& name);
}  // namespace easing

}  // namespace eng
