#include "game/forest/Tree.h"

#include "game/forest/DestroyInTime.h"
#include "game/forest/Trunk.h"
#include "platform/audio/SoundService.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/core/RandomSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace th {

namespace {
constexpr float kKroneLifeTime = 1;
}  // namespace

void Tree::Describe(Fields& f) {
    f("_preview", _preview);
    f("_kronePrefabs", _kronePrefabs, FieldFlag::Required);
    f("_trunkPrefab", _trunkPrefab, FieldFlag::Required);
    f("_spawnPiecePoint", _spawnPiecePoint, FieldFlag::Required);
    f("_minSize", _minSize);
    f("_maxSize", _maxSize);
    f("_pieceHP", _pieceHP);
    f("_respawnCooldown", _respawnCooldown);
    f("_spawnPieceDelay", _spawnPieceDelay);
    f("_spawnPieceRange", _spawnPieceRange);
}

// Settings the loader cannot judge are said once here, and the tree still grows what it can; a
// growth of no pieces would leave a crown standing on bare ground.
void Tree::OnCreate() {
    World().Index().Add(*this);
    _collider = GetComponent<Collider>();
    _chopSound = Sound().Find("chop");
    _fallSound = Sound().Find("tree_fall");
    const std::string owner = "Tree on " + Object().Name() + ": ";
    if (_minSize < 1) {
        Log().Warn(owner + "_minSize must be at least 1; using 1");
        _minSize = 1;
    }
    if (_kronePrefabs.empty()) {
        Log().Warn(owner + "_kronePrefabs is empty; it grows without a crown");
    }
    SceneObject* piece = _trunkPrefab.Prototype();
    if (piece && !piece->GetComponent<Trunk>()) {
        Log().Warn(owner + "template " + _trunkPrefab.Name() + " has no Trunk; its pieces cannot be broken");
    }
}

void Tree::OnRemove() {
    World().Index().Remove(*this);
}

void Tree::OnFirstFrame() {
    if (_preview) {
        Destroy(*_preview);
    }
    SpawnTree();
}

// The countdown starts on the frame after felling; the first frame that finds it below zero
// grows the new tree.
void Tree::OnFrame() {
    if (!_isDestroy) {
        return;
    }
    _respawnTimer -= Time().Delta();
    if (_respawnTimer < 0) {
        SpawnTree();
    }
}

Vec3 Tree::GetPosition() const {
    return Transform().Position();
}

void Tree::SpawnTree() {
    _isDestroy = false;
    NoteTakerRising();
    if (_collider) {
        _collider->SetEnabled(true);
    }
    _currentPieceHP = _pieceHP;
    const int size = Random().RangeInclusive(_minSize, _maxSize);
    // One growth at a time: an earlier one left running would keep adding to this tree.
    StopSequence(_growth);
    _growth = StartSequence(Grow(size));
}

// A spawn point removed from the scene leaves the tree's own base.
const th::Transform& Tree::SpawnPoint() const {
    return _spawnPiecePoint ? _spawnPiecePoint->Transform() : Transform();
}

// Pieces and crown stand above the spawn point as it is when each appears, turned as it is.
Sequence Tree::Grow(int size) {
    _trunks.clear();
    _krone = nullptr;
    const int variant = Random().Range(0, static_cast<int>(_kronePrefabs.size()));
    float h = 0;
    for (int i = 0; i < size; ++i) {
        const th::Transform& point = SpawnPoint();
        const Vec3 p = point.Position();
        SceneObject* piece = Instantiate(_trunkPrefab, Transform(), {p.x, p.y + h, p.z}, point.Rotation());
        if (Trunk* trunk = piece ? piece->GetComponent<Trunk>() : nullptr) {
            _trunks.emplace_back(trunk);
        }
        h += _spawnPieceRange;
        co_await Wait::Seconds(_spawnPieceDelay);
    }
    co_await Wait::Seconds(_spawnPieceDelay);
    if (_kronePrefabs.empty()) {
        co_return;
    }
    const th::Transform& point = SpawnPoint();
    const Vec3 p = point.Position();
    h = static_cast<float>(size) * _spawnPieceRange;
    _krone = Instantiate(_kronePrefabs[static_cast<std::size_t>(variant)], Transform(), {p.x, p.y + h, p.z},
                         point.Rotation());
}

// Damage past the piece's hit points is lost: one blow breaks at most one piece.
void Tree::TakeDamage(float damage) {
    if (_isDestroy) {
        return;
    }
    Log().Write("Take Damage");
    Sound().Play(_chopSound, GetPosition());
    _currentPieceHP -= damage;
    if (_currentPieceHP <= 0) {
        DestroyPiece();
        _currentPieceHP = _pieceHP;
    }
}

// The pieces above keep their places.
void Tree::DestroyPiece() {
    if (!_trunks.empty()) {
        Ref<Trunk> lowest = _trunks.front();
        _trunks.erase(_trunks.begin());
        if (lowest) {
            lowest->DestroyTrunk();
        }
    }
    if (_trunks.empty()) {
        DestroyTree();
    }
}

void Tree::DestroyTree() {
    Sound().Play(_fallSound, GetPosition());
    _isDestroy = true;
    if (_collider) {
        _collider->SetEnabled(false);
    }
    StopSequence(_growth);
    _growth = {};
    if (_krone) {
        _krone->AddComponent<DestroyInTime>().lifeTime = kKroneLifeTime;
    }
    _respawnTimer = _respawnCooldown;
}

}  // namespace th
