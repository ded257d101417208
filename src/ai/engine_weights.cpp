// The engine's evaluation weights. Written by tools/zemmat-train (see its --help).
#include "ai/engine.h"

namespace zm::engine {

const Weights& TunedWeights() {
  static const Weights w = {
      2.1f,    // HeadExcess
      1.35f,   // PointsHeld
      4.41f,   // TallStack
      0.15f,   // Run2
      0.6f,    // Run3
      0.9f,    // Run4
      1.512f,  // Run5
      7.5f,    // Run6
      0.06f,   // RunReach
      0.98f,   // Hindrance
      5.6f,    // CrowdedHead
      1.8f,    // Outside
      1.44f,   // Tempo
      1.12f,   // Scale
  };
  return w;
}

}  // namespace zm::engine
