/*
 * Builds one frame's draw lists from the scene's active components. Collect gathers them and marks
 * objects that carry an outline, ruin or body part; AdvanceRigs adds rig marks, and FindNearest
 * later walks up the parents to learn which marks govern a mesh or trail. Meshes are first placed
 * unposed, then posed, collapsed, faded and emitted, followed by particles and trails. The marks
 * must therefore last until the trails are done, and the camera must be set before sight lines are
 * found. Fades, rigs, emitters and ribbons persist between frames, with object ids telling a
 * reused slot from its former owner.
 */
#include "app/desktop/SceneBatcher.h"

#include <algorithm>

#include "app/desktop/ExactType.h"
#include "app/desktop/SightBlock.h"
#include "platform/engine/Engine.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/MeshView.h"
#include "platform/presentation/Outline.h"
#include "platform/presentation/ParticleEffect.h"
#include "platform/presentation/Ruin.h"
#include "platform/presentation/SightLine.h"
#include "platform/presentation/Trail.h"

namespace th {

namespace {

// Towards the sun: high, from the front left of a camera looking along +z.
constexpr Vec3 kSunDirection{-0.42f, 0.82f, -0.39f};
constexpr Color kHurtColor{1, 0.3f, 0.25f, 1};
constexpr Color kCharred{0.12f, 0.1f, 0.09f, 1};

// The unit primitive (fitting the unit box) placed at the mesh's centre and size.
Affine MeshLocal(const MeshView& mesh) {
    // Size and centre are in the object's own space. With height 2 and centre y 1, the unit box's
    // top at 0.5 lands at 0.5 * 2 + 1 = 2.
    Vec3 s = mesh.Size();
    return {{s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}, mesh.Center()};
}

// Widens the box by `width` on both sides of each axis, whatever its scale: an axis of length 2
// with width 0.1 is multiplied by 1.1 and becomes 2.2. A nearly zero axis has no usable direction
// and would divide by zero, so it stays as it is.
Affine Grown(const Affine& world, float width) {
    auto grow = [width](Vec3 axis) {
        float length = axis.Length();
        return length > 1e-6f ? axis * ((length + 2 * width) / length) : axis;
    };
    return {grow(world.x), grow(world.y), grow(world.z), world.t};
}

// Alpha stays that of `a`, so tinting never changes how opaque a mesh is. `t` is not clamped.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

// A piece of a ruin, `collapse` of the way down: sunk towards the ground to `height` of what it
// stood above it, then tipped over about its foot. Every piece (`seed`) falls its own way.
Affine Ruined(const Affine& world, float ground, float height, float collapse, std::uint32_t seed) {
    // The share of the height above ground that is left: height 0.25 at collapse 0.5 gives 1 -
    // 0.75 * 0.5 = 0.625, so a centre 2 above the ground sinks to 1.25.
    const float keep = 1 - (1 - height) * collapse;
    Affine sunk = world;
    // Scaling the y component of all three axes squashes along the world's vertical, so a piece
    // that is already rotated also sinks straight down.
    sunk.x.y *= keep;
    sunk.y.y *= keep;
    sunk.z.y *= keep;
    sunk.t.y = ground + (world.t.y - ground) * keep;
    // The product wraps, which is fine for a hash. The upper 24 bits become a heading from 0 up to
    // 360 degrees, the low 8 a lean of 8 to 18 degrees at full collapse. Seed 1 gives a heading of
    // about 222 and a lean of about 15. The same seed gives the same fall each frame, so pieces do
    // not jitter.
    const std::uint32_t hash = seed * 2654435761u;
    const float heading = static_cast<float>(hash >> 8) * (360.0f / 16777216.0f);
    const float lean = (8 + static_cast<float>(hash & 0xffu) * (10.0f / 255)) * collapse;
    const Vec3 axis = Quat::Euler({0, heading, 0}) * Vec3::Right();
    return Affine::RotationAbout({sunk.t.x, ground, sunk.t.z}, Quat::AngleAxis(lean, axis)) * sunk;
}

}  // namespace

void SceneBatcher::Build(Engine& engine, float delta, float aspect, FrameBatch& out) {
    // A new stamp makes all cached world matrices stale at once, without clearing them. Slots
    // start at stamp 0, which no build uses because the first one is 1.
    ++_frameStamp;
    out.Clear();
    Collect(engine);
    out.camera = CameraView::Of(_camera, aspect);
    out.environment = engine.Environment();
    out.sunDirection = kSunDirection.Normalized();

    // Rigs go first: PlaceMeshes needs their marks and inverse matrices to move meshes into
    // character space.
    AdvanceRigs(delta);
    PlaceMeshes();
    FindSightLines(out);
    EmitMeshes(delta, out);
    EmitParticles(delta, out);
    EmitTrails(delta, out);
    ClearMarks();
}

// Counts what the last build left alive; emitters whose effect was not seen in that build are
// already gone.
std::size_t SceneBatcher::LiveParticles() const {
    std::size_t count = 0;
    for (const auto& [effect, slot] : _emitters) {
        count += slot.emitter.LiveCount();
    }
    return count;
}

void SceneBatcher::Collect(Engine& engine) {
    _meshViews.clear();
    _animators.clear();
    _outlines.clear();
    _effects.clear();
    _trails.clear();
    _ruins.clear();
    _sightLines.clear();
    _rigs.clear();
    _camera = nullptr;
    // Exact type tests: the presentation components are final, and this runs over every
    // component of the scene each frame. The main camera is picked here too, as Camera::Main
    // would pick it (the first live one marked main), so no second pass looks for it.
    for (Component* component : engine.Components()) {
        // A component on an inactive object is left out entirely, which also makes its emitter or
        // ribbon go at the end of this build.
        if (!component->Object().IsActiveInHierarchy()) {
            continue;
        }
        const std::type_info& type = typeid(*component);
        if (IsExactly<MeshView>(type)) {
            _meshViews.push_back(static_cast<MeshView*>(component));
        } else if (IsExactly<Animator>(type)) {
            _animators.push_back(static_cast<Animator*>(component));
        } else if (IsExactly<Outline>(type)) {
            _outlines.push_back(static_cast<const Outline*>(component));
        } else if (IsExactly<ParticleEffect>(type)) {
            _effects.push_back(static_cast<ParticleEffect*>(component));
        } else if (IsExactly<Trail>(type)) {
            _trails.push_back(static_cast<const Trail*>(component));
        } else if (IsExactly<Ruin>(type)) {
            _ruins.push_back(static_cast<const Ruin*>(component));
        } else if (IsExactly<SightLine>(type)) {
            _sightLines.push_back(static_cast<const SightLine*>(component));
        } else if (IsExactly<Camera>(type)) {
            const auto* camera = static_cast<const Camera*>(component);
            if (!_camera && camera->IsMain()) {
                _camera = camera;
            }
        }
    }
    for (std::size_t i = 0; i < _outlines.size(); ++i) {
        // A disabled outline leaves no mark, so an enabled one further up the hierarchy still
        // applies. If one object has several enabled, the last collected wins.
        if (_outlines[i]->IsEnabled()) {
            Mark& mark = MarkOf(_outlines[i]->Object());
            mark.outline = static_cast<int>(i);
        }
    }
    // Standing ones too: the nearest decides, so a standing gate in a fallen fort stays whole.
    for (std::size_t i = 0; i < _ruins.size(); ++i) {
        MarkOf(_ruins[i]->Object()).ruin = static_cast<int>(i);
    }
    for (const MeshView* mesh : _meshViews) {
        BodyPart part = mesh->Part();
        // Plain meshes are not marked, which keeps the list that ClearMarks walks short.
        if (part != BodyPart::None) {
            MarkOf(mesh->Object()).part = part;
        }
    }
}

Affine SceneBatcher::WorldOf(const SceneObject& object) {
    ObjectId id = object.Id();
    // The generation is checked as well as the stamp because an object index can be reused by a
    // later object.
    if (id.index < _worlds.size() && _worlds[id.index].stamp == _frameStamp &&
        _worlds[id.index].generation == id.generation) {
        return _worlds[id.index].world;
    }
    const th::Transform& t = object.Transform();
    Affine world = Affine::FromPose(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    if (t.Parent()) {
        world = WorldOf(t.Parent()->Object()) * world;
    }
    // The recursion may already have grown _worlds, so no reference to a slot is held across it
    // and the size is checked only now.
    if (id.index >= _worlds.size()) {
        _worlds.resize(id.index + 1);
    }
    _worlds[id.index] = {id.generation, _frameStamp, world};
    return world;
}

// The reference is good only until the next call, which may grow _marks and move its contents.
SceneBatcher::Mark& SceneBatcher::MarkOf(const SceneObject& object) {
    ObjectId id = object.Id();
    if (id.index >= _marks.size()) {
        _marks.resize(id.index + 1);
    }
    Mark& mark = _marks[id.index];
    // First mark on this object since the last clear: start from empty and remember the index for
    // ClearMarks. Later calls in the same frame add to the same mark, so one object can hold a
    // rig, an outline and a part together.
    if (mark.generation != id.generation) {
        mark = Mark{id.generation};
        _markedIndices.push_back(id.index);
    }
    return mark;
}

void SceneBatcher::ClearMarks() {
    // Resets just the slots touched this frame, so the cost follows the number of marks and not
    // the size of the scene.
    for (std::uint32_t index : _markedIndices) {
        _marks[index] = Mark{};
    }
    _markedIndices.clear();
}

// Walks from the object itself up to the root and settles each field separately at its first hit.
// A mesh marked Tool below one marked ArmR counts as Tool, and may still take its outline from the
// character's root.
SceneBatcher::Nearest SceneBatcher::FindNearest(const SceneObject& object) {
    Nearest nearest;
    for (const th::Transform* t = &object.Transform(); t; t = t->Parent()) {
        ObjectId id = t->Object().Id();
        // Generation 0 means an empty slot, so it must never match.
        if (id.index < _marks.size() && _marks[id.index].generation == id.generation && id.generation != 0) {
            const Mark& mark = _marks[id.index];
            // The rig is settled before the part is tested below; this order is what makes a part
            // on the root itself be ignored.
            if (nearest.rig < 0 && mark.rig >= 0) {
                nearest.rig = mark.rig;
            }
            if (nearest.outline < 0 && mark.outline >= 0) {
                nearest.outline = mark.outline;
            }
            if (nearest.ruin < 0 && mark.ruin >= 0) {
                nearest.ruin = mark.ruin;
            }
            // A part counts only below its character's root; the root itself moves as the body.
            if (nearest.part == BodyPart::None && nearest.rig < 0 && mark.part != BodyPart::None) {
                nearest.part = mark.part;
            }
        }
    }
    return nearest;
}

// The reference is valid until another call grows _rigStates; AdvanceRigs therefore copies the rig
// into its slot.
CharacterRig& SceneBatcher::RigStateOf(const SceneObject& object, Animator& animator) {
    ObjectId id = object.Id();
    if (id.index >= _rigStates.size()) {
        _rigStates.resize(id.index + 1);
        _rigGenerations.resize(id.index + 1, 0);
    }
    // Another object now has this index, so it must not inherit the previous character's animation
    // state.
    if (_rigGenerations[id.index] != id.generation) {
        _rigStates[id.index] = CharacterRig{};
        _rigGenerations[id.index] = id.generation;
    }
    CharacterRig& rig = _rigStates[id.index];
    if (!rig.IsBound()) {
        rig.Bind(animator);
    }
    return rig;
}

void SceneBatcher::AdvanceRigs(float delta) {
    for (Animator* animator : _animators) {
        if (animator->Rig() != AnimatorRig::Character) {
            continue;
        }
        const SceneObject& object = animator->Object();
        CharacterRig& rig = RigStateOf(object, *animator);
        // Must come before the copy below, so that the slot holds this frame's pose.
        rig.Advance(*animator, delta);
        Affine world = WorldOf(object);
        // The slot's index is the current size, because it is pushed right after.
        MarkOf(object).rig = static_cast<int>(_rigs.size());
        _rigs.push_back({rig, world, world.Inverse(), rig.RootPose(), {}, false});
    }
}

void SceneBatcher::PlaceMeshes() {
    _placed.clear();
    for (const MeshView* mesh : _meshViews) {
        Nearest owner = FindNearest(mesh->Object());
        Affine world = WorldOf(mesh->Object()) * MeshLocal(*mesh);
        if (owner.rig >= 0) {
            RigSlot& slot = _rigs[owner.rig];
            // Takes the character's own placement out, so that Posed can put the pose between it
            // and the mesh.
            world = slot.worldInverse * world;
            // The first right-arm mesh sets the shoulder, at the top centre of its box. It is
            // recorded in this pass because a tool may come before the arm in the list, and Posed
            // needs the shoulder for it.
            if (owner.part == BodyPart::ArmR && !slot.hasShoulder) {
                slot.shoulder = world.Apply({0, 0.5f, 0});
                slot.hasShoulder = true;
            }
        }
        _placed.push_back({mesh, world, owner});
    }
}

// Applies the part's motion about its pivot first, then the root pose, then the character's world
// placement. Without a rig the input is already a world matrix and is returned unchanged.
Affine SceneBatcher::Posed(const Affine& characterSpace, const Nearest& owner) const {
    if (owner.rig < 0) {
        return characterSpace;
    }
    const RigSlot& slot = _rigs[owner.rig];
    Vec3 pivot;
    switch (owner.part) {
        case BodyPart::ArmL:
        case BodyPart::ArmR:
        case BodyPart::LegL:
        case BodyPart::LegR:
            pivot = characterSpace.Apply({0, 0.5f, 0});  // shoulder or hip: the top of the limb
            break;
        case BodyPart::Head:
            pivot = characterSpace.Apply({0, -0.5f, 0});  // the neck
            break;
        case BodyPart::Tool:
            // A tool turns about the shoulder, so it swings with the arm holding it. With no right
            // arm it turns about its own lower end.
            pivot = slot.hasShoulder ? slot.shoulder : characterSpace.Apply({0, -0.5f, 0});
            break;
        case BodyPart::Body:
        case BodyPart::None:
            break;
    }
    return slot.world * slot.pose * slot.rig.PartPose(owner.part, pivot) * characterSpace;
}

void SceneBatcher::FindSightLines(const FrameBatch& out) {
    _sights.clear();
    // Leaving _sights empty also lets EmitMeshes skip the opacity work.
    if (_sightLines.empty()) {
        return;
    }
    // One alpha and fade time serve all meshes, taken from the first sight line collected.
    _sightAlpha = _sightLines.front()->Alpha();
    _sightFadeTime = _sightLines.front()->FadeTime();
    const Vec3 eye = out.camera.position;
    for (const SightLine* sight : _sightLines) {
        const Vec3 foot = WorldOf(sight->Object()).t;
        // Feet, middle and head; each line stops short of the body, so what it touches (a
        // gate swinging by him) is not taken for a wall in the way.
        for (const float up : {0.2f, 0.55f, 0.9f}) {
            // With a height of 2 the three points lie 0.4, 1.1 and 1.8 above the foot.
            const Vec3 at = foot + Vec3{0, sight->Height() * up, 0};
            const Vec3 back = eye - at;
            const float length = back.Length();
            // The line ends 0.25 units from the body towards the camera: over a length of 10 that
            // is 0.025 of `back`. Points within 0.5 of the camera are skipped, which also keeps
            // the division away from zero.
            if (length > 0.5f) {
                _sights.push_back({eye, at + back * (0.25f / length)});
            }
        }
    }
}

// Changes the stored fade as well as returning the opacity, so call it at most once per mesh in a
// frame, or the fade runs too fast.
float SceneBatcher::Opacity(const MeshView& mesh, const Affine& world, float delta) {
    const ObjectId id = mesh.Object().Id();
    bool blocks = false;
    for (const Sight& sight : _sights) {
        if (BlocksSight(world, sight.from, sight.to)) {
            blocks = true;
            break;
        }
    }
    if (!blocks && (id.index >= _fades.size() || _fades[id.index].generation != id.generation)) {
        return 1;  // in nobody's way, now or lately: the common case, kept cheap
    }
    if (id.index >= _fades.size()) {
        _fades.resize(id.index + 1);
    }
    FadeSlot& slot = _fades[id.index];
    // A mesh new to this slot starts fully opaque, whatever the former owner's fade was.
    if (slot.generation != id.generation) {
        slot = {id.generation, 0};
    }
    // With a fade time of 0.5 and a delta of 0.1 each frame moves the amount by 0.2, so a full
    // fade takes five frames. A fade time of zero or less switches at once.
    const float step = _sightFadeTime > 0 ? delta / _sightFadeTime : 1;
    slot.amount = blocks ? std::min(1.0f, slot.amount + step) : std::max(0.0f, slot.amount - step);
    if (slot.amount <= 0 && !blocks) {
        slot.generation = 0;  // fully back: forget it
        return 1;
    }
    // With a sight alpha of 0.3, an amount of 0.5 gives 1 - 0.7 * 0.5 = 0.65.
    return 1 - (1 - _sightAlpha) * slot.amount;
}

void SceneBatcher::EmitMeshes(float delta, FrameBatch& out) {
    for (const PlacedMesh& placed : _placed) {
        const MeshView& mesh = *placed.mesh;
        Affine world = Posed(placed.world, placed.owner);
        Color color = mesh.MeshColor();
        // A rig takes precedence: a character's meshes flash when hurt but do not collapse, even
        // under a ruin.
        if (placed.owner.rig >= 0) {
            color = Mix(color, kHurtColor, 0.75f * _rigs[placed.owner.rig].rig.HurtFlash());
        } else if (placed.owner.ruin >= 0) {
            const Ruin& ruin = *_ruins[placed.owner.ruin];
            // A nearest ruin that still stands leaves the mesh whole and unchanged in colour.
            if (const float collapse = ruin.Collapse(); collapse > 0) {
                // The ground is the height of the ruin's own object, so all its pieces sink to the
                // same level. The mesh's object index is the seed.
                world = Ruined(world, WorldOf(ruin.Object()).t.y, ruin.Height(), collapse,
                               mesh.Object().Id().index);
                color = Mix(color, kCharred, 0.75f * collapse);
            }
        }
        auto shape = static_cast<std::size_t>(mesh.Shape());
        // Tested with the collapsed matrix, so a fallen wall stops blocking once it is low enough.
        // Character meshes are never faded.
        const float opacity = placed.owner.rig < 0 && !_sights.empty() ? Opacity(mesh, world, delta) : 1;
        if (opacity < 1) {
            // Replaces the mesh's own alpha; at full opacity that alpha is kept.
            color.a = opacity;
            out.seeThrough[shape].push_back(MeshInstance::Of(world, color));
        } else {
            out.meshes[shape].push_back(MeshInstance::Of(world, color));
        }

        if (placed.owner.outline >= 0) {
            const Outline& outline = *_outlines[placed.owner.outline];
            // Uses the final matrix, so the outline follows the pose or the collapse.
            out.outlines[shape].push_back(
                MeshInstance::Of(Grown(world, outline.Width()), outline.OutlineColor()));
        }
        if (mesh.CastsBlobShadow()) {
            // A character's shadow stays at the height of its root while its parts move. For other
            // meshes the ground is the underside of the box, half its upright extent below the
            // centre.
            float groundY = placed.owner.rig >= 0 ? _rigs[placed.owner.rig].world.t.y
                                                  : world.t.y - 0.5f * std::abs(world.y.y);
            // A mesh 1 wide gets a radius of 0.65; the 0.2 floor keeps thin ones at 0.13 or more.
            float radius = 0.65f * std::max(std::max(world.x.Length(), world.z.Length()), 0.2f);
            // The ground quad is one unit wide, hence twice the radius. The lift of 0.02 keeps the
            // disc from flickering against the ground.
            Affine disc{
                {radius * 2, 0, 0}, {0, 1, 0}, {0, 0, radius * 2}, {world.t.x, groundY + 0.02f, world.t.z}};
            // A fully dead character keeps half its shadow: alpha 0.175 instead of 0.35.
            float strength = placed.owner.rig >= 0 ? 1 - 0.5f * _rigs[placed.owner.rig].rig.DeathBlend() : 1;
            out.shadows.push_back(MeshInstance::Of(disc, {0, 0, 0, 0.35f * strength}));
        }
    }
}

void SceneBatcher::EmitParticles(float delta, FrameBatch& out) {
    // Clears all flags first; emitters still unflagged after the loop are erased at the end.
    for (auto& [effect, slot] : _emitters) {
        slot.seen = false;
    }
    for (ParticleEffect* effect : _effects) {
        ObjectId owner = effect->Object().Id();
        auto found = _emitters.find(effect);
        // The map is keyed by address, and a new effect can be allocated where a removed one was.
        // The owner's id tells them apart, so the newcomer gets a fresh emitter.
        if (found == _emitters.end() || !(found->second.owner == owner)) {
            // Steps the seed so that emitters created one after another differ; `| 1u` keeps the
            // value passed on from being zero.
            _nextSeed = _nextSeed * 1664525u + 1013904223u;
            found = _emitters
                        .insert_or_assign(
                            effect,
                            EmitterSlot{
                                owner, ParticleEmitter(ParticlePresetNamed(effect->Preset()), _nextSeed | 1u),
                                false})
                        .first;
        }
        EmitterSlot& slot = found->second;
        slot.seen = true;
        slot.emitter.Advance(delta, effect->Object().Transform().Position(), effect->IsPlaying(),
                             effect->PlayCount(), effect->Tint());
        slot.emitter.AppendTo(out.particles);
    }
    // An effect switched off or removed takes its particles with it.
    std::erase_if(_emitters, [](const auto& entry) { return !entry.second.seen; });
}

void SceneBatcher::EmitTrails(float delta, FrameBatch& out) {
    // The same flag-and-erase scheme as for particles, including the owner check for reused
    // addresses.
    for (auto& [trail, slot] : _ribbons) {
        slot.seen = false;
    }
    for (const Trail* trail : _trails) {
        ObjectId owner = trail->Object().Id();
        auto found = _ribbons.find(trail);
        if (found == _ribbons.end() || !(found->second.owner == owner)) {
            found = _ribbons.insert_or_assign(trail, RibbonSlot{owner, TrailRibbon{}, false}).first;
        }
        RibbonSlot& slot = found->second;
        slot.seen = true;
        Nearest owned = FindNearest(trail->Object());
        Affine world = WorldOf(trail->Object());
        if (owned.rig >= 0) {
            // Goes into character space and back out through the pose, so a trail on a tool
            // follows the drawn swing and not the resting position.
            world = Posed(_rigs[owned.rig].worldInverse * world, owned);
        }
        // Runs with a delta of 0 too, and the ribbon is still appended, so trails stay visible
        // while paused.
        slot.ribbon.Advance(delta, trail->Lifetime(), world.t, world.y, trail->StartWidth());
        slot.ribbon.AppendTo(out.trailTriangles, trail->TrailColor(), trail->Lifetime());
    }
    // A trail no longer collected loses its remaining ribbon at once.
    std::erase_if(_ribbons, [](const auto& entry) { return !entry.second.seen; });
}

}  // namespace th
