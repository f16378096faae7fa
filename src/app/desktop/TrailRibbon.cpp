/*
 * Keeps recent cross-sections of a moving edge in a queue and joins each neighbouring pair with
 * two triangles. Advance ages the sections, drops the expired ones and then adds the newest;
 * AppendTo only reads them.
 */
#include "app/desktop/TrailRibbon.h"

namespace th {

void TrailRibbon::Advance(float delta, float lifetime, Vec3 centre, Vec3 edgeDirection, float width) {
    for (Section& section : _sections) {
        section.age += delta;
    }
    // Sections enter at the back with age 0 and all age alike, so the scan can stop at the first
    // one still young enough.
    while (!_sections.empty() && _sections.front().age >= lifetime) {
        _sections.pop_front();
    }
    // A paused game records nothing, or the sections would pile up in one place.
    if (width > 0 && delta > 0) {
        _sections.push_back({centre, edgeDirection.Normalized() * (width * 0.5f), 0});
        if (_sections.size() > kMaxSections) {
            _sections.pop_front();
        }
    }
}

void TrailRibbon::AppendTo(std::vector<TrailVertex>& out, Color color, float lifetime) const {
    auto vertex = [&](Vec3 p, float alpha) {
        out.push_back({{p.x, p.y, p.z}, {color.r, color.g, color.b, color.a * alpha}});
    };
    for (std::size_t i = 1; i < _sections.size(); ++i) {
        const Section& a = _sections[i - 1];
        const Section& b = _sections[i];
        // The fade narrows the ribbon as well as thinning its alpha: age 0.1 of a lifetime of 0.4
        // gives 0.75 for both.
        float fadeA = lifetime > 0 ? Clamp01(1 - a.age / lifetime) : 0;
        float fadeB = lifetime > 0 ? Clamp01(1 - b.age / lifetime) : 0;
        Vec3 a0 = a.centre - a.halfEdge * fadeA, a1 = a.centre + a.halfEdge * fadeA;
        Vec3 b0 = b.centre - b.halfEdge * fadeB, b1 = b.centre + b.halfEdge * fadeB;
        vertex(a0, fadeA);
        vertex(a1, fadeA);
        vertex(b1, fadeB);
        vertex(a0, fadeA);
        vertex(b1, fadeB);
        vertex(b0, fadeB);
    }
}

}  // namespace th
