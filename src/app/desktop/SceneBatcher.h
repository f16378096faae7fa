#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/desktop/CharacterRig.h"
#include "app/desktop/FrameBatch.h"
#include "app/desktop/ParticleSimulator.h"
#include "app/desktop/TrailRibbon.h"
#include "platform/core/ObjectRegistry.h"

namespace th {

class Animator;
class Camera;
class Engine;
class MeshView;
class Outline;
class ParticleEffect;
class Ruin;
class SceneObject;
class SightLine;
class Trail;

// Turns the engine's presentation state into a FrameBatch: poses characters from their
// animators, brings down ruins, fades what hides a SightLine's object, simulates particles and
// trails, and sorts every mesh into its shape's instance list. Keeps only the drawing-side state (rig clocks,
// live particles, trail sections); it never changes the game's state beyond consuming the animators'
// triggers, which exist for it.
class SceneBatcher {
public:
    // `delta` is the game time the engine advanced since the last build (0 while paused).
    void Build(Engine& engine, float delta, float aspect, FrameBatch& out);

    std::size_t LiveParticles() const;

private:
    struct Mark {
        std::uint32_t generation = 0;
        int rig = -1;      // index into _rigs
        int outline = -1;  // index into _outlines
        int ruin = -1;     // index into _ruins
        BodyPart part = BodyPart::None;
    };
    struct RigSlot {
        CharacterRig rig;  // this frame's pose state (a copy: _rigStates may grow while collecting)
        Affine world;
        Affine worldInverse;
        Affine pose;  // the root pose in character space
        Vec3 shoulder;
        bool hasShoulder;
    };
    struct Nearest {
        int rig = -1;
        int outline = -1;
        int ruin = -1;
        BodyPart part = BodyPart::None;
    };
    struct PlacedMesh {
        const MeshView* mesh;
        Affine world;  // unposed, or in character space when rigged
        Nearest owner;
    };
    struct EmitterSlot {
        ObjectId owner;
        ParticleEmitter emitter;
        bool seen;
    };
    struct RibbonSlot {
        ObjectId owner;
        TrailRibbon ribbon;
        bool seen;
    };

    // This frame's world matrix of an object: its parent's times its own local pose, kept by
    // object index so a character's parts share their ancestors' products.
    Affine WorldOf(const SceneObject& object);
    void Collect(Engine& engine);
    void MarkObject(const SceneObject& object, Mark value);
    Mark& MarkOf(const SceneObject& object);
    Nearest FindNearest(const SceneObject& object);
    void AdvanceRigs(float delta);
    void PlaceMeshes();
    Affine Posed(const Affine& characterSpace, const Nearest& owner) const;
    void FindSightLines(const FrameBatch& out);
    // How opaque the mesh is drawn: faded while it stands in a sight line, back as it leaves.
    float Opacity(const MeshView& mesh, const Affine& world, float delta);
    void EmitMeshes(float delta, FrameBatch& out);
    void EmitParticles(float delta, FrameBatch& out);
    void EmitTrails(float delta, FrameBatch& out);
    void ClearMarks();
    CharacterRig& RigStateOf(const SceneObject& object, Animator& animator);

    // This frame's components, gathered in one pass over the engine.
    std::vector<MeshView*> _meshViews;
    std::vector<Animator*> _animators;
    std::vector<const Outline*> _outlines;
    std::vector<ParticleEffect*> _effects;
    std::vector<const Trail*> _trails;
    std::vector<const Ruin*> _ruins;
    std::vector<const SightLine*> _sightLines;
    const Camera* _camera = nullptr;

    struct WorldSlot {
        std::uint32_t generation = 0;
        std::uint64_t stamp = 0;
        Affine world;
    };
    std::uint64_t _frameStamp = 0;
    std::vector<WorldSlot> _worlds;  // by object index
    std::vector<Mark> _marks;        // by object index
    std::vector<std::uint32_t> _markedIndices;
    std::vector<RigSlot> _rigs;
    std::vector<PlacedMesh> _placed;
    struct Sight {
        Vec3 from, to;
    };
    std::vector<Sight> _sights;  // this frame's, from the camera
    float _sightAlpha = 1;
    float _sightFadeTime = 0;

    // Kept between frames, keyed by object index and checked by generation.
    std::vector<CharacterRig> _rigStates;
    std::vector<std::uint32_t> _rigGenerations;
    struct FadeSlot {
        std::uint32_t generation = 0;
        float amount = 0;  // 0 opaque .. 1 as see-through as the sight line asks
    };
    std::vector<FadeSlot> _fades;  // by the mesh's object index
    std::unordered_map<const ParticleEffect*, EmitterSlot> _emitters;
    std::unordered_map<const Trail*, RibbonSlot> _ribbons;
    std::uint32_t _nextSeed = 0x9e3779b9u;
};

}  // namespace th
