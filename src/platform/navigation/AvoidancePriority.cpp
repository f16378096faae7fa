#include "platform/navigation/AvoidancePriority.h"

#include <DetourCrowd.h>

#include <algorithm>

namespace th {

namespace {

// Detour holds eight configurations: four priority bands, each at both qualities.
constexpr int kBands = DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS / 2;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

unsigned char Slot(int band, SamplingQuality quality) {
    return static_cast<unsigned char>(band * 2 + (quality == SamplingQuality::Coarse ? 1 : 0));
}

// 0 for the agents that hold their line, 1 for those that give way most.
float Yielding(int priority) {
    return static_cast<float>(std::clamp(priority, 0, 99)) / 99.0f;
}

}  // namespace

void ConfigurePriorityBands(dtCrowd& crowd) {
    for (int band = 0; band < kBands; ++band) {
        const float t = static_cast<float>(band) / (kBands - 1);
        dtObstacleAvoidanceParams params{};
        params.velBias = 0.4f;
        params.weightDesVel = Lerp(2.5f, 1.2f, t);
        params.weightCurVel = 0.75f;
        params.weightSide = Lerp(0.5f, 1.5f, t);
        params.weightToi = Lerp(1.5f, 4.0f, t);
        params.horizTime = Lerp(2.0f, 3.0f, t);
        params.gridSize = 33;
        // Fine: 45 samples in three refinements of two rings of seven; coarse: 11, one pass.
        params.adaptiveDivs = 7;
        params.adaptiveRings = 2;
        params.adaptiveDepth = 3;
        crowd.setObstacleAvoidanceParams(Slot(band, SamplingQuality::Fine), &params);
        params.adaptiveDivs = 5;
        params.adaptiveDepth = 1;
        crowd.setObstacleAvoidanceParams(Slot(band, SamplingQuality::Coarse), &params);
    }
}

unsigned char AvoidanceConfiguration(int priority, SamplingQuality quality) {
    return Slot(std::clamp(priority, 0, 99) * kBands / 100, quality);
}

float PrioritySeparationWeight(int priority) {
    return Lerp(0.5f, 3.0f, Yielding(priority));
}

}  // namespace th
