/*
 * Empties a frame's instance lists and sums them up, either as items held or as the draws they
 * cost.
 */
#include "app/desktop/FrameBatch.h"

namespace th {

// Vector clear keeps the capacity, so a batch refilled each frame soon stops allocating; camera,
// environment and sun direction keep their old values.
void FrameBatch::Clear() {
    for (auto& list : meshes) {
        list.clear();
    }
    for (auto& list : outlines) {
        list.clear();
    }
    for (auto& list : seeThrough) {
        list.clear();
    }
    shadows.clear();
    particles.clear();
    trailTriangles.clear();
}

std::size_t FrameBatch::MeshCount() const {
    std::size_t count = 0;
    for (const auto& list : meshes) {
        count += list.size();
    }
    for (const auto& list : seeThrough) {
        count += list.size();
    }
    return count;
}

std::size_t FrameBatch::OutlineCount() const {
    std::size_t count = 0;
    for (const auto& list : outlines) {
        count += list.size();
    }
    return count;
}

// Each non-empty list adds one, however long it is: 300 meshes of one shape plus their outlines
// make 2. The ceiling is 5 * 3 + 3 = 18.
std::size_t FrameBatch::DrawCalls() const {
    std::size_t calls = 0;
    for (std::size_t shape = 0; shape < kMeshShapeCount; ++shape) {
        calls += !meshes[shape].empty();
        calls += !outlines[shape].empty();
        calls += !seeThrough[shape].empty();
    }
    calls += !shadows.empty();
    calls += !particles.empty();
    calls += !trailTriangles.empty();
    return calls;
}

}  // namespace th
