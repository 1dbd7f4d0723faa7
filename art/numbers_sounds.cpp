// The numbers game's sounds: the tap of a tile settling in its box, the xylophone chime of
// a solved row and the clink of the inkwell's glass.
#include <cmath>
#include <vector>

#include "art/art.h"
#include "art/synth.h"

using namespace art::synth;

namespace {

// A xylophone bar: the fundamental with its bright fourth-octave overtone, both short.
void xylo(Buf& b, double t0, double freq, double amp) {
  partial(b, t0, freq, amp, 0.32, 0.0015);
  partial(b, t0, freq * 3.93, amp * 0.28, 0.06, 0.001);
  partial(b, t0, freq * 9.2, amp * 0.06, 0.02, 0.0008);
}

}  // namespace

ART_PRODUCT(numbers_sounds) {
  {  // a wooden tile set down in its box: a dull click and a short body note
    Buf b = silence(0.18);
    knock(b, 0.0, 2.1, 0.9, 4101);
    partial(b, 0.0, 1250, 0.25, 0.018, 0.0006);
    normalise(b, 0.18);
    art::write_mp3(ctx, "sound/tap2.mp3", b);
  }
  {  // the row solved: a rising xylophone arpeggio, the top note doubled an octave up
    Buf b = silence(1.6);
    const double notes[] = {587.33, 739.99, 880.0, 1174.66};
    for (int i = 0; i < 4; ++i) xylo(b, 0.085 * i, notes[i], i == 3 ? 0.9 : 0.7);
    xylo(b, 0.34, 2349.3, 0.18);
    normalise(b, 0.17);
    art::write_mp3(ctx, "sound/success_xylo.mp3", b);
  }
  {  // glass touched by the brush: high inharmonic partials that ring a little
    Buf b = silence(1.4);
    partial(b, 0.0, 2637.0, 0.8, 0.45, 0.0008);
    partial(b, 0.0, 3951.1, 0.45, 0.32, 0.0008);
    partial(b, 0.0, 6120.0, 0.22, 0.18, 0.0006);
    partial(b, 0.0, 8430.0, 0.1, 0.09, 0.0005);
    partial(b, 0.09, 2637.0, 0.25, 0.35, 0.0008);  // the glass settling back
    normalise(b, 0.15);
    art::write_mp3(ctx, "sound/glass_clink.mp3", b);
  }
}
