/*
 * Turns animation progress from 0 to 1 into eased progress with stateless curves, and looks a
 * curve up by a loosely spelled name. Input outside 0..1 is clamped, so the curves hold their end
 * values there. They run from 0 to 1, but the back and elastic ones leave that range on the way.
 * The in_out forms join two half-height curves at t = 0.5.
 */
#include "engine/easing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace eng::easing {
namespace {
// Sets the overshoot of the back curves: in_back dips to about -0.1 near t = 0.42.
constexpr double BACK_S = 1.70158;
double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }
}  // namespace

double linear(double t) { return clamp01(t); }

double in_quad(double t) { t = clamp01(t); return t * t; }
double out_quad(double t) { t = clamp01(t); return t * (2 - t); }
double in_out_quad(double t) {
  t = clamp01(t);
  // The halves mirror each other: 0.25 gives 0.125 and 0.75 gives 0.875.
  return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}
// Fast at both ends and slow in the middle: 0.25 gives 0.375 and 0.75 gives 0.625.
double out_in_quad(double t) {
  t = clamp01(t);
  return t < 0.5 ? out_quad(2 * t) / 2 : 0.5 + in_quad(2 * t - 1) / 2;
}

double in_cubic(double t) { t = clamp01(t); return t * t * t; }
double out_cubic(double t) { t = clamp01(t); double u = 1 - t; return 1 - u * u * u; }
double in_out_cubic(double t) {
  t = clamp01(t);
  // 2 - 2 * t falls from 1 to 0 over the second half, giving the first half reversed; 0.75 yields
  // 1 - 0.125 / 2 = 0.9375.
  return t < 0.5 ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3) / 2;
}

double in_quart(double t) { t = clamp01(t); return std::pow(t, 4); }
double out_quart(double t) { t = clamp01(t); return 1 - std::pow(1 - t, 4); }
double in_out_quart(double t) {
  t = clamp01(t);
  return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(2 - 2 * t, 4) / 2;
}

double in_quint(double t) { t = clamp01(t); return std::pow(t, 5); }
double out_quint(double t) { t = clamp01(t); return 1 - std::pow(1 - t, 5); }
double in_out_quint(double t) {
  t = clamp01(t);
  return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(2 - 2 * t, 5) / 2;
}

double in_sine(double t) { t = clamp01(t); return 1 - std::cos(t * M_PI / 2); }
double out_sine(double t) { t = clamp01(t); return std::sin(t * M_PI / 2); }
double in_out_sine(double t) { t = clamp01(t); return -(std::cos(M_PI * t) - 1) / 2; }

double in_expo(double t) {
  t = clamp01(t);
  // The power alone gives about 0.001 at t = 0, so the start is returned as an exact 0.
  return t <= 0 ? 0 : std::pow(2, 10 * t - 10);
}
double out_expo(double t) {
  t = clamp01(t);
  return t >= 1 ? 1 : 1 - std::pow(2, -10 * t);
}
double in_out_expo(double t) {
  t = clamp01(t);
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
}

// The clamp also keeps the root real: an unclamped t of 2 would take the root of -3.
double in_circ(double t) { t = clamp01(t); return 1 - std::sqrt(1 - t * t); }
double out_circ(double t) { t = clamp01(t); return std::sqrt(1 - (t - 1) * (t - 1)); }
double in_out_circ(double t) {
  t = clamp01(t);
  return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
}

double in_back(double t) { t = clamp01(t); return (BACK_S + 1) * t * t * t - BACK_S * t * t; }
double out_back(double t) {
  t = clamp01(t);
  // This equals 1 - in_back(1 - t), so it passes 1 and settles back.
  double u = t - 1;
  return 1 + (BACK_S + 1) * u * u * u + BACK_S * u * u;
}
double in_out_back(double t) {
  t = clamp01(t);
  // Each half is scaled by 1/2; the larger s keeps the overshoot at about 0.1.
  const double s = BACK_S * 1.525;
  return t < 0.5 ? (std::pow(2 * t, 2) * ((s + 1) * 2 * t - s)) / 2
                 : (std::pow(2 * t - 2, 2) * ((s + 1) * (t * 2 - 2) + s) + 2) / 2;
}

double in_elastic(double t) {
  t = clamp01(t);
  // Ends are returned exactly, as the formula would start near -0.0005.
  if (t <= 0 || t >= 1) return t;
  const double c4 = (2 * M_PI) / 3;
  return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4);
}
double out_elastic(double t) {
  t = clamp01(t);
  if (t <= 0 || t >= 1) return t;
  // One oscillation takes 0.3 of the duration, while the power shrinks the swing.
  const double c4 = (2 * M_PI) / 3;
  return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1;
}
double in_out_elastic(double t) {
  t = clamp01(t);
  if (t <= 0 || t >= 1) return t;
  const double c5 = (2 * M_PI) / 4.5;
  return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                 : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5)) / 2 + 1;
}

// Four parabolas that meet at 1, with low points 0, 0.75, 0.9375 and 0.984375. For t = 0.5 the
// second applies: t becomes about -0.045 and the result about 0.766.
double out_bounce(double t) {
  t = clamp01(t);
  const double n1 = 7.5625, d1 = 2.75;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) { t -= 1.5 / d1; return n1 * t * t + 0.75; }
  if (t < 2.5 / d1) { t -= 2.25 / d1; return n1 * t * t + 0.9375; }
  t -= 2.625 / d1;
  return n1 * t * t + 0.984375;
}
// Plays out_bounce backwards and upside down, so the small bounces come first.
double in_bounce(double t) { return 1 - out_bounce(1 - clamp01(t)); }
double in_out_bounce(double t) {
  t = clamp01(t);
  return t < 0.5 ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
}

Easing by_name(const std::string& name) {
  // Keys must be lower case without separators, as the lookup key is reduced to that form.
  static const std::map<std::string, Easing> table = {
      {"linear", linear},           {"inquad", in_quad},          {"outquad", out_quad},
      {"inoutquad", in_out_quad},   {"outinquad", out_in_quad},   {"incubic", in_cubic},
      {"outcubic", out_cubic},      {"inoutcubic", in_out_cubic}, {"inquart", in_quart},
      {"outquart", out_quart},      {"inoutquart", in_out_quart}, {"inquint", in_quint},
      {"outquint", out_quint},      {"inoutquint", in_out_quint}, {"insine", in_sine},
      {"outsine", out_sine},        {"inoutsine", in_out_sine},   {"inexpo", in_expo},
      {"outexpo", out_expo},        {"inoutexpo", in_out_expo},   {"incirc", in_circ},
      {"outcirc", out_circ},        {"inoutcirc", in_out_circ},   {"inback", in_back},
      {"outback", out_back},        {"inoutback", in_out_back},   {"inelastic", in_elastic},
      {"outelastic", out_elastic},  {"inoutelastic", in_out_elastic}, {"inbounce", in_bounce},
      {"outbounce", out_bounce},    {"inoutbounce", in_out_bounce},
  };
  // "inOutQuad", "in_out_quad" and "easing.inOutQuad" all name the same function.
  std::string key;
  std::string n = name;
  if (n.rfind("easing.", 0) == 0) n = n.substr(7);
  // tolower needs a value in unsigned char range, hence the cast.
  for (char c : n)
    if (c != '_' && c != '-') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto it = table.find(key);
  // An unknown name yields linear, so the result can be called without a check.
  return it == table.end() ? linear : it->second;
}

}  // namespace eng::easing
