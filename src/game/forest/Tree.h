#pragma once

#include <vector>

#include "game/combat/IDamageTaker.h"
#include "platform/audio/SoundId.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace th {

class Collider;
class Trunk;

// A tree: a stack of trunk pieces with a crown on top, grown piece by piece. Every blow wears
// down the lowest piece; a broken piece turns into pickups. When the last piece goes the tree is
// felled: it stops being a target, its crown goes a second later and, once the cooldown has run
// out, a new tree of random height grows in its place. Enemy-side by the side rule, so the hero's
// and the soldiers' swings take it as a target; raiders never do.
//
// Felling stops a growth still under way: a felled tree never gains a piece or a crown, and one
// felled before its crown appeared has no crown to take away.
class Tree final : public Component, public IDamageTaker {
public:
    // Starts a new growth with a new random size and crown variant (the first frame, regrowth).
    void SpawnTree();

    void TakeDamage(float damage) override;
    bool IsEnemy() const override { return true; }
    bool IsDeath() const override { return _isDestroy; }
    Vec3 GetPosition() const override;

    // The standing pieces, lowest first, and the crown of the latest growth (empty until it
    // appears and once it is gone).
    const std::vector<Ref<Trunk>>& Trunks() const { return _trunks; }
    SceneObject* Krone() const { return _krone.Get(); }

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnRemove() override;

private:
    void DestroyPiece();
    void DestroyTree();
    Sequence Grow(int size);
    const th::Transform& SpawnPoint() const;

    Ref<SceneObject> _preview;
    std::vector<Template> _kronePrefabs;
    Template _trunkPrefab;
    Ref<SceneObject> _spawnPiecePoint;
    int _minSize = 1;
    int _maxSize = 4;
    float _pieceHP = 2;
    float _respawnCooldown = 30;
    float _spawnPieceDelay = 0.5f;
    float _spawnPieceRange = 2;
    bool _isDestroy = false;
    float _respawnTimer = 0;
    float _currentPieceHP = 0;
    std::vector<Ref<Trunk>> _trunks;
    Ref<SceneObject> _krone;
    Ref<Collider> _collider;
    SoundId _chopSound = kNoSound;
    SoundId _fallSound = kNoSound;

    SequenceHandle _growth;
};

}  // namespace th
